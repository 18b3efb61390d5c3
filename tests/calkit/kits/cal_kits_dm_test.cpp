// The kit library: start-up from built-in kits and kit files, "CalKits.dat", the system
// impedance, temporary kits, copy and paste, and the invariants of the 35 built-in kits.
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/calkit_fixture.h"
#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "model/scan_range.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Each test constructs a kit library over the fixture's data folder, changes it, and often
// constructs a second one to see what the next start reads. The constructor fills 64 slots, the
// first 35 from built-in resources unless a kit file for the slot replaces them. SaveAll writes
// only what differs from the defaults, so the presence or absence of files is as much a result as
// the kits themselves. The hardware family and prepared files have to be in place before
// construction, because that is when they are read.
class KitLibraryTest : public KitTest {
protected:
  void SetUp() override {
    KitTest::SetUp();
    // Family 0 is the plain case in which kits keep their standards; tests of other families
    // overwrite it before they construct a library.
    device.HardwareFamily = 0;
  }
  std::string KitFile(int slot) const { return TCalKitsDM::KitFilePath(slot, false); }
};

TEST_F(KitLibraryTest, FirstStartHoldsTheBuiltInKits) {
  // Declared outside the block because the handler may still run while the library is being
  // destroyed.
  std::vector<TCalKit*> senders;
  {
    TCalKitsDM library;
    // The handler is attached after construction, so it records changes made by reading kits,
    // saving or closing, and none are expected.
    library.OnChange = [&](TCalKit* sender) { senders.push_back(sender); };
    for (int slot = 0; slot < kKitSlots; ++slot) {
      const TCalKit& kit = library.GetKit(slot);
      EXPECT_FALSE(kit.Modified) << slot;
      // Slots 0 to 34 hold built-in kits, 35 to 63 start empty.
      EXPECT_EQ(kit.Predefined, slot < 35) << slot;
      EXPECT_EQ(kit.PredefinedIsTRL, slot == 18 || slot == 19) << slot;
      if (slot >= 35) {
        EXPECT_EQ(kit.StdCount(), 0) << slot;
      }
    }
    EXPECT_EQ(library.GetKit(0).Label, "85032F");
    EXPECT_EQ(library.GetKit(0).Description, "Type-N 50Ω 9GHz Cal Kit (KeySight)");
    EXPECT_EQ(library.SelectedKitIndex, 0);
    EXPECT_EQ(library.SystemZ0[0], 50);
    library.SaveAll();
  }
  // Checked after the library is gone, so a file or an event produced on closing would also fail
  // the test.
  EXPECT_TRUE(senders.empty());
  EXPECT_FALSE(fs::exists(GetDataFolder(DataFolder::CalKit, false) + "CalKits.dat"));
  for (int slot = 0; slot < kKitSlots; ++slot) EXPECT_FALSE(fs::exists(KitFile(slot))) << slot;
}

TEST_F(KitLibraryTest, SlotOneHoldsItsFixedStructure) {
  TCalKitsDM library;
  const TCalKit& kit = library.GetKit(0);
  ASSERT_EQ(kit.StdCount(), 9);
  // Class entries are zero-based indexes, so 1 means the second standard, not the one numbered 1.
  EXPECT_EQ(kit.GetOpenStd(0, 0), 1);
  EXPECT_EQ(kit.GetShortStd(1, 0), 3);
  EXPECT_EQ(kit.GetLoadStd(0, 0), 4);
  EXPECT_EQ(kit.GetThruStd(0, 1, 0), 5);
  EXPECT_EQ(kit.GetOpenStd(1, 1), 0);
  EXPECT_EQ(kit.GetShortStd(0, 1), 2);
  // The last of the nine standards sits in the second Thru subclass. It is the one dropped for
  // hardware family 1.
  EXPECT_EQ(kit.GetThruStd(0, 1, 1), 8);
  const TCalStd& open = kit.GetStd(7);
  EXPECT_EQ(open.Label, "Open -M-");
  EXPECT_EQ(open.No, 8);
  // Exact comparison is intended: the decimal text in the resource and the literal here must parse
  // to the same double.
  EXPECT_EQ(open.C0, 8.9939E-14);
  EXPECT_EQ(open.C3, 1.34E-44);
  EXPECT_EQ(open.OffsetDelay, 4.08688E-11);
  EXPECT_EQ(open.OffsetLoss, 930e6);
  EXPECT_EQ(open.Fmax, 999e9);
}

// Every built-in kit: its text, the number of standards, where the unknown thru sits, the
// waveguide and TRL slots.
TEST_F(KitLibraryTest, InvariantsOfTheBuiltInKits) {
  TCalKitsDM library;
  for (int slot = 0; slot < 35; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot + 1));
    const bool trl = slot == 18 || slot == 19;
    const bool waveguide = slot >= 21 && slot <= 25;
    // The slot decides which of the two resource names applies, and the check further down makes
    // sure that the other name does not exist, so a slot has one source.
    const std::string name = trl ? TCalKitsDM::TrlResourceName(slot) : TCalKitsDM::SoltResourceName(slot);
    TResourceFile resource(name);
    ASSERT_TRUE(resource.Exists()) << name;
    const std::string text(reinterpret_cast<const char*>(resource.Data()), resource.Size());
    // The resource starts with a UTF-8 byte order mark, which the reader has to skip or it would
    // miss the first section.
    EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF[CalKit]"));
    EXPECT_NE(text.find("[CLSs]"), std::string::npos);
    // The kit tables know only ports 0 and 1, so loading must pass over the keys of further ports.
    EXPECT_NE(text.find("[3]["), std::string::npos) << "keys for port 3";
    EXPECT_FALSE(TResourceFile(trl ? TCalKitsDM::SoltResourceName(slot) : TCalKitsDM::TrlResourceName(slot)).Exists());

    const TCalKit& kit = library.GetKit(slot);
    EXPECT_GE(kit.StdCount(), 5);
    EXPECT_LE(kit.StdCount(), 12);
    EXPECT_FALSE(kit.Label.empty());
    int unknownThrus = 0;
    for (int i = 0; i < kit.StdCount(); ++i)
      if (kit.GetStd(i).StdType == kStdUnknownThru) {
        ++unknownThrus;
        bool assigned = false;
        // An unknown thru outside the Thru subclasses could not be chosen for a calibration, so
        // one subclass has to name it.
        for (int s = 0; s < kKitSubclasses; ++s) assigned |= kit.GetThruStd(0, 1, s) == i;
        EXPECT_TRUE(assigned) << "unknown thru in a Thru subclass";
      }
    // Slots 18 to 25 have no unknown thru; that range includes both TRL kits and the waveguide
    // kits.
    const bool hasUnknownThru = slot <= 17 || slot >= 26;
    EXPECT_EQ(unknownThrus, hasUnknownThru ? 1 : 0);

    EXPECT_EQ(kit.IsWaveguideKit(), waveguide);
    EXPECT_EQ(kit.OffsetUnit, waveguide ? 1 : 0);
    // A method counts as available only when its classes are filled together. Reflection standards
    // are counted per port, thrus and lines per port pair.
    const bool trlClasses = kit.GetTRLThruCount(0, 1) > 0 && kit.GetTRLLineCount(0, 1) > 0 && kit.GetTRLReflCount(0) > 0;
    const bool soltClasses = kit.GetOpenCount(0) > 0 && kit.GetShortCount(1) > 0 && kit.GetLoadCount(0) > 0 &&
                             kit.GetThruCount(0, 1) > 0;
    // Waveguide kits and slot 10 support both methods, so this condition is wider than the TRL
    // flag.
    EXPECT_EQ(trlClasses, trl || waveguide || slot == 10);
    EXPECT_EQ(soltClasses, !trl);
    if (trl) {
      EXPECT_LE(kit.GetTRLLineCount(0, 1), 4);
    }
    // Unassigned entries are negative and pass. An entry at or above the count would name a
    // standard the kit does not have.
    for (int s = 0; s < kKitSubclasses; ++s)
      for (int row = 0; row < kClassRowCount; ++row) EXPECT_LT(kit.GetClassRowStd(row, s), kit.StdCount());
  }
  // The TRL kits keep their stored -1 entries.
  EXPECT_EQ(library.GetKit(18).Open[0][0], -2);
}

TEST_F(KitLibraryTest, RenamedKitIsWrittenAndReadAtTheNextStart) {
  {
    TCalKitsDM library;
    library.GetKit(0).SetLabel("Renamed");
    EXPECT_TRUE(library.GetKit(0).Modified);
    // Only modified kits are written, so slot 0 gets a file and slot 1 does not.
    library.SaveAll();
  }
  ASSERT_TRUE(fs::exists(KitFile(0)));
  EXPECT_FALSE(fs::exists(KitFile(1)));
  TCalKitsDM library;
  EXPECT_EQ(library.GetKit(0).Label, "Renamed");
  // The kit from the file stays modified, so the next SaveAll keeps it instead of treating it as
  // the built-in one.
  EXPECT_TRUE(library.GetKit(0).Modified);
  EXPECT_EQ(library.GetKit(0).StdCount(), 9);
  // Restoring also deletes the kit file at once; otherwise the renamed kit would return at the
  // next start.
  library.LoadBuiltInKit(0);  // "Restore Cal Kit"
  EXPECT_EQ(library.GetKit(0).Label, "85032F");
  EXPECT_FALSE(library.GetKit(0).Modified);
  EXPECT_FALSE(fs::exists(KitFile(0)));
}

// The built-in kits are decoded once and copied into the slots: a restore after edits gives
// what the resource reads as, whatever another library or an earlier edit did with its copy.
TEST_F(KitLibraryTest, RestoredKitsAreTheResourceWhateverTheEditsBefore) {
  auto text = [](const TCalKit& kit) {
    TFastIni store;
    kit.SaveToStore(store);
    std::string all;
    for (const char* section : {"CalKit", "CLSs"}) {
      std::vector<std::string> lines;
      store.ReadSectionValues(section, lines);
      for (const auto& l : lines) all += std::string(section) + ":" + l + "\n";
    }
    for (int i = 0; i < kit.StdCount(); ++i) {
      std::vector<std::string> lines;
      // The zero is put in front for indexes below 10, so index 9 gives STD010, the name used when
      // saving.
      store.ReadSectionValues("STD" + std::string(i < 10 ? "0" : "") + std::to_string(i + 1), lines);
      for (const auto& l : lines) all += std::to_string(i) + ":" + l + "\n";
    }
    return all;
  };
  TCalKitsDM first;
  for (int slot : {0, 18, 30}) {
    SCOPED_TRACE("slot " + std::to_string(slot + 1));
    const std::string name = slot == 18 ? TCalKitsDM::TrlResourceName(slot) : TCalKitsDM::SoltResourceName(slot);
    // Decoding the resource here, without the library, gives a reference that the library's own
    // copies cannot influence.
    TFastIni store;
    store.Parse(TResourceFile(name).ReadLines());
    auto fromResource = CreateFObject<TCalKit>(nullptr);
    fromResource->LoadFromStore(store);
    // Without this check two empty kits would compare equal and the test would prove nothing.
    ASSERT_GT(fromResource->StdCount(), 0);

    TCalKit& kit = first.GetKit(slot);
    EXPECT_EQ(text(kit), text(*fromResource));
    // These two writes go straight to the fields and bypass the setters, so no change event
    // announces them; the restore has to replace the contents regardless.
    kit.GetStd(0).Label = "Edited";
    kit.GetStd(0).C0 = 1e-15;
    kit.SetOpenStd(0, 0, 2);
    kit.DeleteStd(kit.StdCount() - 1);
    kit.SetLabel("Edited kit");
    int events = 0;
    // Attached after the edits, so only the events of the restore are counted.
    kit.OnChange = [&](TCalKit&) { ++events; };
    first.LoadBuiltInKit(slot);
    EXPECT_EQ(text(kit), text(*fromResource));
    EXPECT_FALSE(kit.Modified);
    EXPECT_EQ(events, 2) << "one change for the copy, one for the restore";
    // A second library beside the first shows that the edits did not reach the shared decoded kit.
    TCalKitsDM second;
    EXPECT_EQ(text(second.GetKit(slot)), text(*fromResource));
  }
}

TEST_F(KitLibraryTest, UnreadableKitFileIsKeptAsideForTheBuiltInKit) {
  const std::string damaged = "\xFF\xFE" "garbage without sections";
  writeFile(KitFile(2), damaged);
  TCalKitsDM library;
  EXPECT_EQ(library.GetKit(2).Label, "KA11/12");
  EXPECT_FALSE(library.GetKit(2).Modified);
  // The damaged file is renamed, not overwritten, so its bytes survive and the next start does not
  // stumble over it again.
  EXPECT_FALSE(fs::exists(KitFile(2)));
  EXPECT_EQ(readFile(KitFile(2) + ".unreadable"), damaged);
}

TEST_F(KitLibraryTest, EmptySlotBecomesUserKitAndErases) {
  TCalKitsDM library;
  // Slot 40 has no built-in kit, so a reload has nothing to fall back on and leaves it empty.
  library.SetSelectedKit(40);
  library.SelectedKit().AddStd(0);
  EXPECT_EQ(library.GetKit(40).Label, "User");
  library.ReloadSelectedKit();  // CKIT:RESet
  EXPECT_EQ(library.GetKit(40).StdCount(), 0);
  EXPECT_EQ(library.GetKit(40).Label, "");
  EXPECT_FALSE(library.GetKit(40).Modified);
}

TEST_F(KitLibraryTest, HardwareFamilyRules) {
  device.HardwareFamily = 1;
  {
    TCalKitsDM library;
    const TCalKit& kit = library.GetKit(0);
    // Family 1 drops the unknown thru while loading: nine standards become eight. It was the last
    // one, so the index 5 below keeps its meaning.
    EXPECT_EQ(kit.StdCount(), 8);
    EXPECT_EQ(kit.GetThruStd(0, 1, 1), -1);  // the unknown thru's subclass is unassigned
    EXPECT_EQ(kit.GetThruStd(0, 1, 0), 5);
    // The removal must not mark the kit as modified, or SaveAll would write a file for an
    // untouched kit.
    EXPECT_FALSE(kit.Modified);
    EXPECT_EQ(library.SelectedKitIndex, 0);
  }
  // The first library has left its block by now, so the second one reads the new family.
  device.HardwareFamily = 4;
  TCalKitsDM library;
  EXPECT_EQ(library.SelectedKitIndex, 14);
  EXPECT_EQ(library.SystemZ0[0], 75);
  EXPECT_EQ(library.SystemZ0[1], 75);
  EXPECT_EQ(library.GetKit(0).StdCount(), 9);
  // Kit 14 and 75 ohms are the defaults of this family, so they count as unchanged although they
  // differ from those of family 0.
  library.SaveAll();  // defaults only: nothing written
  EXPECT_FALSE(fs::exists(TCalKitsDM::SettingsFilePath(false)));
}

TEST_F(KitLibraryTest, SettingsFile) {
  // A SystemZ0 key without an index sets both ports. The [AutoCal] section belongs to other code
  // and has to survive the save.
  writeFile(TCalKitsDM::SettingsFilePath(true), "[CalKits]\nSystemZ0=75\n[AutoCal]\nKeep=1\n");
  {
    TCalKitsDM library;
    EXPECT_EQ(library.GetSystemZ0(0), 75);
    EXPECT_EQ(library.GetSystemZ0(1), 75);
    library.SetSelectedKit(3);
    library.SetAutoSelectZ0(false);
    library.SaveAll();
  }
  TFastIni store(TCalKitsDM::SettingsFilePath(false));
  std::vector<std::string> lines;
  store.ReadSectionValues("CalKits", lines);
  // The single impedance key has been replaced by one key per port.
  EXPECT_EQ(lines, (std::vector<std::string>{"SelectedKitIndex=3", "AutoSelectZ0=0", "SystemZ0[0]=75", "SystemZ0[1]=75"}));
  EXPECT_EQ(store.ReadString("AutoCal", "Keep", ""), "1");

  writeFile(TCalKitsDM::SettingsFilePath(false), "[CalKits]\nSelectedKitIndex=99\nSystemZ0[1]=60\n");
  TCalKitsDM library;
  EXPECT_EQ(library.SelectedKitIndex, 0);  // a slot that does not exist keeps the default
  // Only port 1 has a key in this file, so port 0 stays at 50.
  EXPECT_EQ(library.GetSystemZ0(0), 50);
  EXPECT_EQ(library.GetSystemZ0(1), 60);
}

TEST_F(KitLibraryTest, SystemImpedanceIsInstalledWhileTheLibraryLives) {
  // The free function answers 50 when no library exists and follows the library while one lives.
  EXPECT_EQ(GetSystemZ0(1), 50);
  {
    TCalKitsDM library;
    int hooks = 0;
    std::vector<TCalKit*> senders;
    library.OnSystemZ0Change = [&] { ++hooks; };
    library.OnChange = [&](TCalKit* sender) { senders.push_back(sender); };
    library.SetSystemZ0(0, 0.5);
    // Impedances are held between 1 and 1000, so 0.5 becomes 1 and 5000 becomes 1000.
    EXPECT_EQ(library.GetSystemZ0(0), 1);
    library.SetSystemZ0(1, 5000);
    EXPECT_EQ(GetSystemZ0(1), 1000);
    library.SetSystemZ0(1, 1000 * (1 + 1e-13));  // within the tolerance
    EXPECT_EQ(hooks, 2);
    // The sender is null for an impedance change because no single kit changed; selecting a kit
    // passes that kit.
    EXPECT_EQ(senders, (std::vector<TCalKit*>{nullptr, nullptr}));
    EXPECT_EQ(ErrorOf([&] { library.SetSystemZ0(2, 50); }), 221);
    EXPECT_EQ(ErrorOf([&] { library.GetSystemZ0(2); }), 221);
    EXPECT_EQ(ErrorOf([&] { library.SetSelectedKit(64); }), 222);
    EXPECT_EQ(ErrorOf([&] { library.SetSelectedOrder(8); }), 222);
    library.SetSelectedKit(5);
    EXPECT_EQ(senders.back(), &library.GetKit(5));
  }
  EXPECT_EQ(GetSystemZ0(1), 50);
  EXPECT_EQ(TCalKitsDM::Current(), nullptr);
}

TEST_F(KitLibraryTest, TemporaryKitInSlot63) {
  TCalKitsDM library;
  library.SetSelectedKit(4);
  // Returns the temporary slot and remembers slot 4, but does not select 63; the caller does that
  // next.
  EXPECT_EQ(library.BeginTemporaryKit(), 63);
  library.SetSelectedKit(63);
  library.SelectedKit().AddStd(0);
  // Going back also empties slot 63 and resets the remembered index to -1, so that a later restore
  // has nothing stale to return to.
  library.RestoreSelectedKit();
  EXPECT_EQ(library.SelectedKitIndex, 4);
  EXPECT_EQ(library.GetKit(63).StdCount(), 0);
  EXPECT_EQ(library.SavedKitIndex, -1);

  library.SetSelectedKit(63);
  library.BeginTemporaryKit();  // slot 63 itself is not remembered
  library.SelectedKit().AddStd(0);
  library.RestoreSelectedKit();
  EXPECT_EQ(library.SelectedKitIndex, 63);
  // With nothing remembered, the restore neither moves the selection nor clears the user's own kit
  // in slot 63.
  EXPECT_EQ(library.GetKit(63).StdCount(), 1);
}

TEST_F(KitLibraryTest, CopyAndPaste) {
  TCalKitsDM library;
  TCalKit& target = library.GetKit(40);
  // A kit holds at most 30 standards, so 28 leave room for two of the seven.
  for (int i = 0; i < 28; ++i) target.AddStd(i);
  library.CopyStds(29, 0, true);  // a kit of 7 standards
  ASSERT_TRUE(library.CanPasteStds());
  library.PasteStds(40, 0);
  EXPECT_EQ(target.StdCount(), 30);  // two fit
  EXPECT_EQ(target.GetStd(0).Label, library.GetKit(29).GetStd(0).Label);
  EXPECT_EQ(target.GetStd(1).Label, library.GetKit(29).GetStd(1).Label);
  // A paste uses up the clipboard, even when only part of it fitted.
  EXPECT_FALSE(library.CanPasteStds());

  // A whole kit into itself copies its standards first.
  TCalKit& self = library.GetKit(2);
  const int n = self.StdCount();
  library.CopyStds(2, 0, true);
  library.PasteStds(2, n);
  // The kit grows while it is pasted into, so reading the source live could copy standards just
  // inserted. The count must double exactly and the order must hold.
  ASSERT_EQ(self.StdCount(), 2 * n);
  for (int i = 0; i < n; ++i) EXPECT_EQ(self.GetStd(n + i).Label, self.GetStd(i).Label);

  // Copying a single standard that does not exist leaves the clipboard empty, and the paste after
  // it changes nothing.
  library.CopyStds(2, 99, false);
  EXPECT_FALSE(library.CanPasteStds());
  library.PasteStds(41, 0);
  EXPECT_EQ(library.GetKit(41).StdCount(), 0);
  EXPECT_EQ(library.ClipKit, -1);
}

TEST_F(KitLibraryTest, SaveFailuresAreReportedAndTheOthersSaved) {
  TCalKitsDM library;
  library.GetKit(0).SetLabel("A");
  library.GetKit(1).SetLabel("B");
  fs::create_directories(TCalKitsDM::KitFilePath(0, true));  // a folder in the file's place
  std::string message;
  // The failure is raised only after the remaining kits were tried, so the file of slot 1 exists
  // although slot 0 failed before it.
  EXPECT_NE(ErrorOf([&] { library.SaveAll(); }, &message), -1);
  EXPECT_NE(message.find("CalKit01"), std::string::npos) << message;
  EXPECT_TRUE(fs::exists(KitFile(1)));
}

}  // namespace
}  // namespace orbel::test
