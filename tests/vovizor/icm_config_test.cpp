// The in-line modules' configuration on the emulated modules: the list in the order found,
// assignments by serial number, characterizations, "IcmConfig.dat" with its bad forms, and the
// auto-configuration's decision on measured means.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "support/expect_abort.h"
#include "support/file_size_limit.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/icm_config.h"
#include "vovizor/in_line/auto_config.h"

namespace orbel::test {
namespace {

// Checks which module each of two ports holds, how that survives unplugging, reassignment, saving
// and loading, and how measured reflections decide which port sees a module. Plug and Unplug
// rescan at once, so the configuration can be read on the next line, and icmChanges counts the
// change events. Tests of the file start without one, write it through SaveSettings or WriteFile,
// then read it through a second configuration from Loaded. The decision test at the end needs no
// fixture, as it works on plain numbers.
class IcmConfig : public FrontEndFixture, public ::testing::Test {
protected:
  IcmConfig() {
    std::filesystem::remove(File());
    icm = std::make_unique<TInLineModuleConfig>(*modules, *ecal, &context);
    icm->OnChange = [this] { ++icmChanges; };
  }
  // The callback writes icmChanges, which is declared after icm and so destroyed before it;
  // resetting here ends the configuration while all members exist.
  ~IcmConfig() override { icm.reset(); }
  void Plug(const std::string& id, const std::string& serial) {
    ASSERT_TRUE(emu.plug(id, 16, serial));
    modules->RefreshModules();
  }
  void Unplug(const std::string& id) {
    ASSERT_TRUE(emu.command("unplug " + id));
    modules->RefreshModules();
  }
  static std::string File() { return GetDataFolder(DataFolder::CalKit, true) + kIcmConfigFileName; }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load.
  // Binary mode keeps control bytes and line ends as given.
  static void WriteFile(const std::string& text) { std::ofstream(File(), std::ios::binary) << text; }
  // A configuration loaded from the present file.
  std::unique_ptr<TInLineModuleConfig> Loaded() {
    // The former configuration goes first, so that only one is attached to the modules. After this
    // call icm is null, and the returned object has no OnChange, so icmChanges no longer moves.
    icm.reset();
    auto loaded = std::make_unique<TInLineModuleConfig>(*modules, *ecal, &context);
    loaded->LoadSettings();
    return loaded;
  }

  std::unique_ptr<TInLineModuleConfig> icm;
  int icmChanges = 0;
};

TEST_F(IcmConfig, WithoutAFileBothSwitchesAreOnAndNoPortIsAssigned) {
  icm->LoadSettings();
  EXPECT_TRUE(icm->AutoConfig());
  EXPECT_TRUE(icm->SameCharacterization());
  EXPECT_EQ(icm->RecorrectionScope(), kRecorrectActiveChannel);
  for (int p : {0, 1}) EXPECT_FALSE(icm->GetPortConfig(p).assigned);
  // Ports are counted from 0 and only 0 and 1 exist, so 2 and -1 fall just outside on either side.
  ExpectAbort([&] { (void)icm->GetPortConfig(2); }, 221, "Invalid port index");
  ExpectAbort([&] { icm->AssignModule(-1, "X"); }, 221, "Invalid port index");
  // Neither loading without a file nor a call that aborts counts as a change.
  EXPECT_EQ(icmChanges, 0);
}

TEST_F(IcmConfig, TheListKeepsTheOrderFoundAndAModuleBackMovesToItsEnd) {
  Plug("a", "ICMA0001");
  Plug("b", "ICMB0002");
  EXPECT_EQ(icm->ListedSerials(), (std::vector<std::string>{"ICMA0001", "ICMB0002"}));
  // Unplug rescans before the module returns, so its absence is seen and it is appended anew
  // instead of keeping its first place.
  Unplug("a");
  Plug("a", "ICMA0001");
  EXPECT_EQ(icm->ListedSerials(), (std::vector<std::string>{"ICMB0002", "ICMA0001"}));
  // Two modules fill slots 0 and 1; a slot past the end gives -1.
  EXPECT_EQ(icm->List().GetSlot(2), -1);
}

TEST_F(IcmConfig, AssignmentsFollowTheirRules) {
  Plug("a", "ICMA0001");
  Plug("b", "ICMB0002");
  icm->AssignModule(0, "ICMA0001");
  IcmPortConfig c = icm->GetPortConfig(0);
  EXPECT_TRUE(c.assigned && c.present);
  EXPECT_EQ(c.model, "ICM2316.1");
  // The module of port 1 to port 2: port 1 unassigned, its serial kept, one change.
  icmChanges = 0;
  icm->AssignModule(1, "ICMA0001");
  EXPECT_EQ(icmChanges, 1);
  EXPECT_FALSE(icm->GetPortConfig(0).assigned);
  // A serial number alone does not mean the port is in use; assigned has to be checked as well.
  EXPECT_EQ(icm->GetPortConfig(0).serialNumber, "ICMA0001");
  EXPECT_TRUE(icm->GetPortConfig(1).present);
  // The same module again: nothing fires.
  icm->AssignModule(1, "ICMA0001");
  EXPECT_EQ(icmChanges, 1);
  // SameChar (on) sets both assigned ports; an unassigned port keeps its value.
  icm->SetPortCharNum(1, 2);
  EXPECT_EQ(icm->GetPortConfig(1).charNum, 2);
  // Port 0 still has a serial number but is not assigned, so it stays at 0 while port 1 goes to 2.
  EXPECT_EQ(icm->GetPortConfig(0).charNum, 0);
  icm->AssignModule(0, "ICMB0002");
  icm->SetPortCharNum(0, 7);  // stored as 3
  EXPECT_EQ(icm->GetPortConfig(0).charNum, 3);
  EXPECT_EQ(icm->GetPortConfig(1).charNum, 3);
  // A serial used before gets its last characterization back.
  icm->SetSameCharacterization(false);
  // With the switch off only port 1 takes the 1. The earlier shared value was 3, so reading 1
  // after the reassignment below shows that the serial's own last value came back.
  icm->SetPortCharNum(1, 1);
  icm->AssignModule(1, "");
  EXPECT_FALSE(icm->GetPortConfig(1).assigned);
  EXPECT_FALSE(icm->GetPortConfig(1).present);
  icm->AssignModule(1, "ICMA0001");
  EXPECT_EQ(icm->GetPortConfig(1).charNum, 1);
  // Unplugged: not present, and a running in-line procedure would be cancelled; back: present.
  Unplug("a");
  EXPECT_FALSE(icm->GetPortConfig(1).present);
  EXPECT_TRUE(icm->GetPortConfig(1).assigned);
  // The assignment outlives the module, but the model is empty while the module is away.
  EXPECT_EQ(icm->GetPortConfig(1).model, "");
  Plug("a", "ICMA0001");
  EXPECT_TRUE(icm->GetPortConfig(1).present);
}

TEST_F(IcmConfig, OneModuleSeenOnBothPortsStaysWithThePortExaminedLast) {
  Plug("a", "ICMA0001");
  icm->AssignModule(0, "ICMA0001");
  icm->AssignModule(1, "ICMA0001");
  EXPECT_FALSE(icm->GetPortConfig(0).assigned);
  EXPECT_TRUE(icm->GetPortConfig(1).assigned);
}

TEST_F(IcmConfig, OnlyAnAssignedPortsKeysAreSavedAndReadBack) {
  Plug("b", "ICMB0002");
  icm->SetAutoConfig(false);
  icm->AssignModule(1, "ICMB0002");
  icm->SetPortCharNum(1, 2);
  icm->SaveSettings();
  // The file is opened separately here, so the checks see what was written and not what icm holds
  // in memory.
  const TFastIni file(File());
  EXPECT_EQ(file.ReadString(kIcmConfigSection, "assigned[1]", ""), "1");
  EXPECT_EQ(file.ReadString(kIcmConfigSection, "serial number[1]", ""), "ICMB0002");
  EXPECT_EQ(file.ReadString(kIcmConfigSection, "charNum[1]", ""), "2");
  EXPECT_EQ(file.ReadString(kIcmConfigSection, "AutoConfig", ""), "0");
  // SameChar was left on, its value without a file, and has no key, whereas the AutoConfig
  // switched off above is written as 0.
  for (const char* key : {"assigned[0]", "serial number[0]", "charNum[0]", "SameChar", "thermoComp[1]"})
    EXPECT_FALSE(file.ValueExists(kIcmConfigSection, key)) << key;
  auto loaded = Loaded();
  EXPECT_FALSE(loaded->AutoConfig());
  const IcmPortConfig c = loaded->GetPortConfig(1);
  EXPECT_TRUE(c.assigned);
  EXPECT_EQ(c.serialNumber, "ICMB0002");
  EXPECT_EQ(c.charNum, 2);
  EXPECT_FALSE(c.present) << "the first module report sets it";
  modules->RefreshModules();
  // The module was plugged in before this configuration was built, so the report is raised by hand
  // instead of by a new plug.
  modules->OnModulesChanged2();
  EXPECT_TRUE(loaded->GetPortConfig(1).present);
}

TEST_F(IcmConfig, BadFilesGiveStartValuesOrTheAssignmentRules) {
  struct Row {
    const char* name;
    std::string text;
    bool assigned0, assigned1;
    int charNum1;
    std::string serial1;
  };
  const std::string head = "[ICM Config]\n";
  // Port 1 wins when both ports name one serial. A charNum is brought into 0 to 3, so -5 gives 0
  // and 99 gives 3, and text that is no number gives 0. An assignment without a serial number is
  // dropped.
  const std::vector<Row> rows = {
      {"one serial on both ports", head + "assigned[0]=1\nserial number[0]=S1\nassigned[1]=1\nserial number[1]=S1\n",
       false, true, 0, "S1"},
      {"charNum -5", head + "assigned[1]=1\nserial number[1]=S1\ncharNum[1]=-5\n", false, true, 0, "S1"},
      {"charNum 99", head + "assigned[1]=1\nserial number[1]=S1\ncharNum[1]=99\n", false, true, 3, "S1"},
      {"charNum x", head + "assigned[1]=1\nserial number[1]=S1\ncharNum[1]=x\n", false, true, 0, "S1"},
      {"assigned without a serial", head + "assigned[1]=1\ncharNum[1]=-5\n", false, false, 0, ""},
      {"a long serial with a control character",
       head + "assigned[1]=1\nserial number[1]=ABCDEFGHIJ\x01Z\n", false, true, 0, "ABCDEFGHIJ\x01Z"},
      {"binary", std::string("\0\xff\xfe[ICM Config\n\x01\x02", 14), false, false, 0, ""},
      {"truncated", "[ICM Con", false, false, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(row.text);
    auto loaded = Loaded();
    EXPECT_EQ(loaded->GetPortConfig(0).assigned, row.assigned0);
    EXPECT_EQ(loaded->GetPortConfig(1).assigned, row.assigned1);
    EXPECT_EQ(loaded->GetPortConfig(1).charNum, row.charNum1);
    // The serial number is compared only for an assigned port, so serial1 has no effect in the
    // other rows.
    if (row.assigned1) EXPECT_EQ(loaded->GetPortConfig(1).serialNumber, row.serial1);
    // Presence does not come from the file, and no module is plugged in here.
    EXPECT_FALSE(loaded->GetPortConfig(1).present);
  }
}

TEST_F(IcmConfig, AFailedSaveRaisesAndKeepsTheFormerFile) {
  icm->SetAutoConfig(false);
  // This first save leaves a file with AutoConfig at 0 and no port keys; the assignment below
  // would add assigned[0], which tells the two versions apart.
  icm->SaveSettings();
  Plug("a", "ICMA0001");
  icm->AssignModule(0, "ICMA0001");
  // A limit below the new file's size stops the write once it began.
  bool raised = false;
  // The section line "[ICM Config]" alone takes 12 bytes, so a limit of 8 stops the write. EAbort
  // is caught inside the lambda so that it does not unwind through WithFileSizeLimit.
  WithFileSizeLimit(8, [&] {
    try {
      icm->SaveSettings();
    } catch (const EAbort&) {
      raised = true;
    }
  });
  EXPECT_TRUE(raised);
  const TFastIni file(File());
  // A truncated file would give the empty default here, and a replaced one would have the key
  // checked next.
  EXPECT_EQ(file.ReadString(kIcmConfigSection, "AutoConfig", ""), "0");
  EXPECT_FALSE(file.ValueExists(kIcmConfigSection, "assigned[0]"));
}

// The change of one port's mean reflection from all-SHORT to one module in LOAD.
TEST(IcmAutoConfigDecision, APortSeesTheModuleWhenItsReflectionChangesByMoreThanMinus40Db) {
  struct Row {
    const char* name;
    double changeDb;  // NaN: no change at all
    bool lowSignal, seen;
  };
  const Row rows[] = {{"-39.9 dB", -39.9, false, true},
                      {"exactly -40 dB", -40.0, false, false},
                      {"no change (-200 dB)", NAN, false, false},
                      {"a large change on a low-signal port", 0.0, true, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Complex allShort{0, 0};  // so the change is the load's value exactly
    // Decibels of amplitude: -40 gives 10^(-40/20) = 0.01 and is not seen, while -39.9 gives about
    // 0.0101 and is, so the change must exceed the limit. NaN stands for no change and gives 0.
    const double magnitude = std::isnan(row.changeDb) ? 0 : std::pow(10.0, row.changeDb / 20);
    const Complex load = allShort + Complex{magnitude, 0};
    // Port 0 has the same value in both measurements, so it must not be seen in any row. In the
    // last row port 1 changes by a full 1.0, yet its low-signal flag overrules that.
    const auto seen = IcmPortsSeeingModule({allShort, allShort}, {false, row.lowSignal}, {allShort, load});
    EXPECT_FALSE(seen[0]);
    EXPECT_EQ(seen[1], row.seen);
  }
}

}  // namespace
}  // namespace orbel::test
