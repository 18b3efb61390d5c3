/*
 * Checks the saved switches for beeps and direct receiver access: how they load and save, report
 * changes and hold back tones. A setup reads its file when it is constructed, so a test makes a
 * new one to see what an earlier one saved. Save writes just the values that differ from their
 * defaults and leaves other sections alone. Tones play in the background on a recording beeper, so
 * a test waits for them before comparing the list.
 */
#include "foundation/alerts/misc_setup.h"

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "support/recording_beeper.h"
#include "support/foundation/clean_data_root.h"
#include "support/foundation/refused_file_writes.h"
#include "support/scoped_install.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace orbel {
namespace {

namespace fs = std::filesystem;
using Tone = test::RecordingBeeper::Tone;

// Gives each test a clean data root and its own beeper. The test and the setup share the beeper,
// so the recorded tones can still be read whatever the setup does with its pointer.
class MiscSetupTest : public test::CleanDataRootTest {
protected:
  void TearDown() override {
    // The query is shared by the whole process and may refer to a local variable of the test that
    // set it, so it is cleared after every test.
    SetDirectReceiverAccessQuery({});
    CleanDataRootTest::TearDown();
  }
  std::unique_ptr<TMiscSetup> MakeSetup() { return std::make_unique<TMiscSetup>(beeper_); }
  std::string SetupText() const { return test::readFile(GetSetupFilePath(false)); }

  std::shared_ptr<test::RecordingBeeper> beeper_ = std::make_shared<test::RecordingBeeper>();
};

TEST_F(MiscSetupTest, SettingsRoundTripAndOnlyChangedKeysAreSaved) {
  {
    auto setup = MakeSetup();
    EXPECT_TRUE(setup->BeepCompleteEnable());
    EXPECT_TRUE(setup->BeepWarningEnable());
    EXPECT_FALSE(setup->RcvDirectAccess());
    setup->Save();
  }
  TFastIni saved(GetSetupFilePath(false));
  // With every value at its default, saving creates no section at all.
  EXPECT_FALSE(saved.SectionExists("MiscSetup"));
  EXPECT_FALSE(saved.SectionExists("RemoteUSB"));

  {
    // These tests pass true when they are about to write the file and false when they just read
    // it.
    TFastIni other(GetSetupFilePath(true));
    other.WriteString("Language", "Code", "de");
    other.Save();
  }
  {
    auto setup = MakeSetup();
    setup->SetBeepWarningEnable(false);
    setup->Save();
  }
  TFastIni ini(GetSetupFilePath(false));
  std::vector<std::string> lines;
  ini.ReadSectionValues("MiscSetup", lines);
  // Of the three switches one was changed, so a single line is stored.
  EXPECT_EQ(lines, std::vector<std::string>{"BeepWarningEnable=0"});
  EXPECT_EQ(ini.ReadString("Language", "Code", ""), "de");  // other owners' sections stay

  {
    auto setup = MakeSetup();
    EXPECT_TRUE(setup->BeepCompleteEnable());
    EXPECT_FALSE(setup->BeepWarningEnable());
    setup->SetBeepCompleteEnable(false);
    // This value goes back to its default while the file still says 0. Saving must not leave the
    // old line behind, or the next load would switch the warning off again.
    setup->SetBeepWarningEnable(true);
    setup->SetRcvDirectAccess(true);
    setup->Save();
  }
  auto setup = MakeSetup();
  EXPECT_FALSE(setup->BeepCompleteEnable());
  EXPECT_TRUE(setup->BeepWarningEnable());
  EXPECT_TRUE(setup->RcvDirectAccess());
}

TEST_F(MiscSetupTest, AMissingOrDamagedKeyLoadsItsDefault) {
  // One key is missing, one has a value that is no boolean, and one is good, so each way of
  // loading is met once.
  test::writeFile(GetSetupFilePath(true), "[MiscSetup]\r\nBeepWarningEnable=loud\r\nRcvDirectAccessC3694=1\r\n");
  auto setup = MakeSetup();
  EXPECT_TRUE(setup->BeepCompleteEnable());  // missing
  EXPECT_TRUE(setup->BeepWarningEnable());   // damaged
  EXPECT_TRUE(setup->RcvDirectAccess());
  setup->Save();
  std::vector<std::string> lines;
  TFastIni(GetSetupFilePath(false)).ReadSectionValues("MiscSetup", lines);
  // The damaged line is gone after the save: its value loaded as the default, and defaults aren't
  // stored.
  EXPECT_EQ(lines, std::vector<std::string>{"RcvDirectAccessC3694=1"});
}

TEST_F(MiscSetupTest, RemoteUsbValuesStayAtTheirDefaults) {
  test::writeFile(GetSetupFilePath(true),
                  "[RemoteUSB]\r\nRemoteUSBEnable=1\r\nRemoteUSBServerAddres=10.0.0.9\r\nRemoteUSBServerPort=80\r\n");
  auto setup = MakeSetup();
  // Neither the file's values nor the setters may have an effect, so both are tried before the
  // defaults are checked.
  setup->SetRemoteUsbEnable(true);
  setup->SetRemoteUsbServerPort(81);
  EXPECT_FALSE(setup->RemoteUSBEnable());
  EXPECT_EQ(setup->RemoteUSBServerAddres(), "127.0.0.1");
  EXPECT_EQ(setup->RemoteUSBServerPort(), 3315);
  setup->Save();
  // The section was in the file at the start, so its absence shows that saving removes it.
  EXPECT_FALSE(TFastIni(GetSetupFilePath(false)).SectionExists("RemoteUSB"));
}

TEST_F(MiscSetupTest, OnChangeFiresOnlyWhenAValueChanges) {
  auto setup = MakeSetup();
  int changes = 0;
  setup->OnChange = [&](TMiscSetup& sender) {
    EXPECT_EQ(&sender, setup.get());
    ++changes;
  };
  // The switch is already on by default, so setting it again must not raise the event.
  setup->SetBeepCompleteEnable(true);
  EXPECT_EQ(changes, 0);
  setup->SetBeepCompleteEnable(false);
  setup->SetBeepCompleteEnable(true);
  // Off and on again count as two changes, though the value ends where it began.
  EXPECT_EQ(changes, 2);
  setup->SetRcvDirectAccess(true);
  setup->SetBeepWarningEnable(false);
  EXPECT_EQ(changes, 4);
}

TEST_F(MiscSetupTest, SwitchesSilenceTheBeepsButNotThePlayedTones) {
  auto setup = MakeSetup();
  setup->SetBeepCompleteEnable(false);
  setup->SetBeepWarningEnable(false);
  // BeepComplete and BeepWarning obey the switches; the Play calls further down sound with both
  // switched off.
  setup->BeepComplete();
  setup->BeepWarning();
  setup->WaitForTones();
  EXPECT_TRUE(beeper_->Tones().empty());

  setup->PlayCompleteBeep();
  // A tone asked for while another sounds can be skipped, so each one is waited for before the
  // next is started.
  setup->WaitForTones();
  setup->PlayWarningBeep();
  setup->WaitForTones();
  setup->SetBeepCompleteEnable(true);
  setup->BeepComplete();
  setup->WaitForTones();
  EXPECT_EQ(beeper_->Tones(), (std::vector<Tone>{{2500, 60}, {3000, 350}, {2500, 60}}));
}

TEST_F(MiscSetupTest, ToneWhileATonePlays) {
  auto setup = MakeSetup();
  // Held tones don't end until Release(), so the requests below overlap whatever the timing.
  beeper_->Hold();
  setup->BeepComplete();
  // The first tone must have reached the beeper before the second request, or the test wouldn't
  // show that a sounding tone is what blocks it.
  beeper_->WaitForTones(1);
  setup->BeepComplete();  // a completion tone sounds: skipped
  setup->BeepWarning();   // a warning may start during a completion tone
  beeper_->WaitForTones(2);
  setup->BeepWarning();   // not during another warning
  setup->BeepComplete();
  // Release comes before WaitForTones, which would otherwise wait for tones that can't end.
  beeper_->Release();
  setup->WaitForTones();
  // Five requests were made, but just one completion tone and one warning were played.
  EXPECT_EQ(beeper_->Tones(), (std::vector<Tone>{{2500, 60}, {3000, 350}}));

  setup->BeepComplete();  // all tones ended: the state is clear again
  setup->WaitForTones();
  EXPECT_EQ(beeper_->Tones().size(), 3u);
}

TEST_F(MiscSetupTest, DirectAccessTakesEffectWhereTheModelOffersIt) {
  auto setup = MakeSetup();
  setup->SetRcvDirectAccess(true);
  // The user's switch alone isn't enough: with no query set, the access stays out of effect.
  EXPECT_FALSE(setup->RcvDirectAccessInEffect());
  bool offered = true;
  // The function refers to the local variable, so changing offered later changes its answer
  // without setting the query again.
  SetDirectReceiverAccessQuery([&] { return offered; });
  EXPECT_TRUE(setup->RcvDirectAccessInEffect());
  offered = false;  // read at every use
  EXPECT_FALSE(setup->RcvDirectAccessInEffect());
}

TEST_F(MiscSetupTest, ShutDownSavesTheInstalledSetup) {
  auto setup = MakeSetup();
  setup->SetRcvDirectAccess(true);
  {
    // The install lasts for this block, so the second ShutDownMiscSetup below finds nothing
    // installed.
    test::ScopedInstall setupSeam{InstallMiscSetup, setup.get()};
    ShutDownMiscSetup();
  }
  // Save was never called here, so the stored value shows that the shutdown wrote it. The default
  // passed is false, so a missing key would fail the check.
  EXPECT_TRUE(TFastIni(GetSetupFilePath(false)).ReadBool("MiscSetup", "RcvDirectAccessC3694", false));
  EXPECT_NO_THROW(ShutDownMiscSetup());  // nothing installed: nothing to do
}

// A failed save is swallowed, and what was there stays whole.
TEST_F(MiscSetupTest, FailedSaveIsSilent) {
  {
    TFastIni other(GetSetupFilePath(true));
    other.WriteString("Language", "Code", "de");
    other.Save();
  }
  // The whole text is kept for comparison, so a partly written file would be noticed as well as a
  // changed value.
  const std::string before = SetupText();
  auto setup = MakeSetup();
  setup->SetBeepWarningEnable(false);
  {
    test::RefusedFileWrites refused;  // the disk takes no new file
    EXPECT_NO_THROW(setup->Save());
  }
  EXPECT_EQ(SetupText(), before);

  fs::remove_all(GetDataRoot());
  // A second kind of failure: a plain file has the name the folder needs, so the setup file's
  // folder can't be created.
  const std::string blocker = GetDataRoot() + "System";
  test::writeFile(blocker, "a file where the folder should be");
  // The earlier save failed, so the changed switch is still waiting to be written and this call
  // has something to save.
  EXPECT_NO_THROW(setup->Save());
  EXPECT_EQ(test::readFile(blocker), "a file where the folder should be");
}

}  // namespace
}  // namespace orbel
