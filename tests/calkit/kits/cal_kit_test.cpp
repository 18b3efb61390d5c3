// A kit's standards, class tables and kit file.
#include "calkit/kits/cal_kit.h"
#include "calkit/calkit_fixture.h"
#include "foundation/settings/fast_ini.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Kits are built in memory, edited through their methods and compared with literal values, or
// saved and loaded again and compared as text. A standard is addressed by its zero-based index,
// and the class tables hold those indexes, so adding, deleting or exchanging standards has to
// rewrite the table entries too. The file tests depend on this link as well, because a kit file
// stores the same entries one higher.
FObjectPtr<TCalKit> KitWith(int standards) {
  auto kit = CreateFObject<TCalKit>(nullptr);
  for (int i = 0; i < standards; ++i) kit->AddStd(i);
  return kit;
}

// Goes through SaveToStore, so two kits compare equal when their saved sections match, whatever
// else differs in memory. The tenth standard is looked up as STD010 because that is the name it is
// saved under.
std::string KitText(const TCalKit& kit) {
  TFastIni store;
  kit.SaveToStore(store);
  std::string text;
  for (const char* section : {"CalKit", "CLSs", "STD01", "STD02", "STD010", "STD11", "STD12"}) {
    std::vector<std::string> lines;
    store.ReadSectionValues(section, lines);
    // The section name in front keeps equal keys of two standards apart.
    for (const auto& l : lines) text += std::string(section) + ":" + l + "\n";
  }
  return text;
}

TEST(CalKit, AddingNumbersAndLabels) {
  auto kit = CreateFObject<TCalKit>(nullptr);
  int events = 0;
  kit->OnChange = [&](TCalKit&) { ++events; };
  kit->AddStd(0);
  EXPECT_EQ(kit->Label, "User");  // an empty kit that is not modified
  EXPECT_TRUE(kit->Modified);
  EXPECT_EQ(events, 1);
  // The kit holds one standard here, so position 5 lies past the end. The standard is appended,
  // which is why index 2 exists after the second call.
  kit->AddStd(5);
  kit->AddStd(5);
  kit->GetStd(2).SetNo(4);
  kit->SetLabel("Mine");
  // Each deletion moves the rest down, so deleting index 0 three times empties the kit.
  kit->DeleteStd(0);
  kit->DeleteStd(0);
  kit->DeleteStd(0);
  kit->AddStd(0);  // a modified kit keeps its label
  EXPECT_EQ(kit->Label, "Mine");

  auto numbered = KitWith(3);
  numbered->GetStd(2).SetNo(4);  // numbers 1, 2, 4
  // The new number is the lowest free one, not the count plus one: 1, 2, 4 leaves 3 free, and 1,
  // 2, 3, 4 then leaves 5.
  EXPECT_EQ(numbered->AddStd(3)->No, 3);
  EXPECT_EQ(numbered->AddStd(4)->No, 5);
}

TEST(CalKit, AddDeleteAndExchangeRenumberClassEntries) {
  auto kit = KitWith(4);
  kit->Open[0][0] = 0;
  kit->Short[1][3] = 3;
  kit->Thru[0][1] = 1;
  kit->Load[0][0] = 17;  // names no standard: left alone
  // Inserting at 0 pushes the old standards up by one, so the entries 0, 3 and 1 become 1, 4 and 2
  // and still name the same standards.
  kit->AddStd(0);
  EXPECT_EQ(kit->Open[0][0], 1);
  EXPECT_EQ(kit->Short[1][3], 4);
  EXPECT_EQ(kit->Thru[0][1], 2);
  EXPECT_EQ(kit->Load[0][0], 17);
  // The entry that named the deleted standard becomes -1, and entries above it drop by one: 4 to 3
  // and 2 to 1.
  kit->DeleteStd(1);
  EXPECT_EQ(kit->Open[0][0], -1);
  EXPECT_EQ(kit->Short[1][3], 3);
  EXPECT_EQ(kit->Thru[0][1], 1);
  // Both directions are rewritten in one pass. Changing 1 to 3 first and then 3 to 1 would leave
  // both entries at 1.
  kit->ExchangeStds(1, 3);
  EXPECT_EQ(kit->Thru[0][1], 3);
  EXPECT_EQ(kit->Short[1][3], 1);
}

TEST(CalKit, SameStandardsOnAllPortsMoveOnceEach) {
  auto kit = KitWith(4);
  kit->SetSameStdsOnAllPorts(true);
  // With the option on, a set on port 1 also writes port 0.
  kit->SetOpenStd(1, 2, 2);
  EXPECT_EQ(kit->Open[0][2], 2);
  EXPECT_EQ(kit->Open[1][2], 2);
  // Each port's entry may shift only once, from 2 to 3. Repeating the shift for the second port
  // would give 4.
  kit->AddStd(0);
  EXPECT_EQ(kit->Open[0][2], 3);
  EXPECT_EQ(kit->Open[1][2], 3);
  kit->DeleteStd(1);
  EXPECT_EQ(kit->Open[0][2], 2);
  EXPECT_EQ(kit->Open[1][2], 2);
  // An exchange applied twice would undo itself and leave 2, so this catches a double pass that a
  // shift test could miss.
  kit->ExchangeStds(2, 0);
  EXPECT_EQ(kit->Open[0][2], 0);
  EXPECT_EQ(kit->Open[1][2], 0);
}

TEST(CalKit, FullKit) {
  auto kit = KitWith(kMaxKitStds);
  // A full kit answers AddStd with null, while GetOrAddStd must return a reference and therefore
  // raises error 200.
  EXPECT_EQ(kit->AddStd(0), nullptr);
  EXPECT_EQ(ErrorOf([&] { kit->GetOrAddStd(30); }), 200);
  EXPECT_EQ(ErrorOf([&] { kit->GetStd(-1); }), 200);
  auto small = KitWith(1);
  // One standard is present, so three are added until index 3 exists; the last gets number 4.
  EXPECT_EQ(small->GetOrAddStd(3).No, 4);
  EXPECT_EQ(small->StdCount(), 4);
}

TEST(CalKit, PortAndSubclassChecks) {
  auto kit = KitWith(2);
  // ErrorOf gives the number of the raised error, or -1 when nothing was raised.
  EXPECT_EQ(ErrorOf([&] { kit->GetOpenStd(2, 9); }), 221);  // the port first
  EXPECT_EQ(ErrorOf([&] { kit->GetOpenStd(0, 8); }), 222);
  EXPECT_EQ(ErrorOf([&] { kit->GetThruStd(0, 0, 0); }), -1);  // equal ports read pair 0
  // Reading tolerates equal ports but writing does not, since no thru joins a port to itself.
  EXPECT_EQ(ErrorOf([&] { kit->SetThruStd(0, 0, 0, 1); }), 221);
  EXPECT_EQ(ErrorOf([&] { kit->GetThruCount(1, 1); }), 221);
  EXPECT_EQ(ErrorOf([&] { kit->GetTRLLineCount(1, 1); }), -1);
  EXPECT_EQ(ErrorOf([&] { kit->GetLoadCount(-1); }), 221);
  EXPECT_EQ(kit->GetClassRowStd(11, 0), -1);

  kit->SetThruStd(0, 1, 0, 0);
  kit->SetThruStd(0, 1, 1, 1);
  kit->SetThruStd(0, 1, 2, 5);  // stored unchecked, counted as unassigned
  kit->GetStd(0).SetStdType(kStdThru);
  kit->GetStd(1).SetStdType(kStdUnknownThru);
  // Entry 5 names nothing in a kit of two, so only subclasses 0 and 1 count.
  EXPECT_EQ(kit->GetThruCount(0, 1), 2);
  // The unknown thru is left out, and ports 1, 0 address the same pair as 0, 1.
  EXPECT_EQ(kit->GetKnownThruCount(1, 0), 1);
  EXPECT_EQ(kit->GetThruStd(1, 0, 2), -1);
  // Row access and the named getter reach the same table cell.
  kit->SetClassRowStd(kRowTRLLine, 3, 1);
  EXPECT_EQ(kit->GetTRLLineStd(0, 1, 3), 1);
}

TEST_F(KitTest, KitFileRoundTripWithTenthStandardInSTD010) {
  auto kit = KitWith(12);
  kit->SetLabel("Bench kit");
  kit->SetDescription("Twelve standards");
  kit->SetOffsetUnit(kOffsetMeters);
  kit->SetOffsetEpsilon(2.1);
  for (int i = 0; i < 12; ++i) {
    // A different label and delay per standard make swapped or lost sections visible.
    kit->GetStd(i).SetLabel("S" + std::to_string(i));
    kit->GetStd(i).SetOffsetDelay(i * 1e-12);
  }
  kit->GetStd(9).SetDataArray({1, 1e9, 0.5, -0.25});
  kit->SetOpenStd(0, 0, 9);
  kit->SetTRLThruStd(0, 1, 7, 11);
  // A bare name is completed with the kit folder and the extension ".ckd".
  kit->SaveToFile("bench");
  const fs::path file = GetDataFolder(DataFolder::CalKit, false) + "bench.ckd";
  ASSERT_TRUE(fs::exists(file));
  const std::string text = readFile(file);
  EXPECT_NE(text.find("[STD010]"), std::string::npos);
  EXPECT_EQ(text.find("[STD10]"), std::string::npos);

  auto back = CreateFObject<TCalKit>(nullptr);
  back->LoadFromFile("bench");
  // A kit read from a file counts as modified, even when nothing was edited after loading.
  EXPECT_TRUE(back->Modified);
  EXPECT_EQ(back->GetStd(9).Label, "S9");
  EXPECT_EQ(KitText(*back), KitText(*kit));
}

TEST_F(KitTest, ClassValueMinusOneReadsAsMinusTwoAndIsWrittenBack) {
  TempDir dir;
  // File values are one-based: the reader subtracts one, so -1, 0 and 1 become -2, -1 and 0.
  writeFile(dir / "old.ckd", "[CalKit]\nLabel=TRL\n[CLSs]\nOpen[0][0]=-1\nShort[1][2]=0\nThru[0][0]=1\n[STD01]\nStdType=3\n");
  auto kit = CreateFObject<TCalKit>(nullptr);
  kit->LoadFromFile((dir / "old.ckd").string());
  EXPECT_EQ(kit->Open[0][0], -2);
  // The getter reports -1 for an entry that names no standard, so callers do not meet the raw -2.
  EXPECT_EQ(kit->GetOpenStd(0, 0), -1);
  EXPECT_EQ(kit->Short[1][2], -1);
  EXPECT_EQ(kit->GetThruStd(0, 1, 0), 0);
  kit->SaveToFile((dir / "again.ckd").string());
  const std::string again = readFile(dir / "again.ckd");
  // Writing adds the one back, so -2 returns as -1. An entry of -1 is unassigned and gets no key,
  // which is why Short[1][2] disappears.
  EXPECT_NE(again.find("Open[0][0]=-1"), std::string::npos);
  EXPECT_EQ(again.find("Short[1][2]"), std::string::npos);
  // Assigning a standard and then clearing it replaces the stored -2 with a plain -1, and the key
  // is no longer written.
  kit->SetOpenStd(0, 0, 0);
  kit->SetOpenStd(0, 0, -1);
  kit->SaveToFile((dir / "again.ckd").string());
  EXPECT_EQ(readFile(dir / "again.ckd").find("Open[0][0]"), std::string::npos);
}

TEST_F(KitTest, OldStyleClassKeys) {
  TempDir dir;
  // Keys with one index, or none for Thru, fill subclass 0. The two-index key sits in [CalKit]
  // instead of [CLSs], so it is ignored.
  writeFile(dir / "old.ckd", "[CalKit]\nOpen[0]=3\nShort[1]=2\nLoad[0]=1\nThru=4\nOpen[1][1]=2\n");
  auto kit = CreateFObject<TCalKit>(nullptr);
  kit->LoadFromFile((dir / "old.ckd").string());
  EXPECT_EQ(kit->Open[0][0], 2);
  EXPECT_EQ(kit->Short[1][0], 1);
  EXPECT_EQ(kit->Load[0][0], 0);
  EXPECT_EQ(kit->Thru[0][0], 3);
  EXPECT_EQ(kit->Open[1][1], -1);
  EXPECT_EQ(kit->Open[1][0], -1);
}

TEST_F(KitTest, FailedLoadsKeepTheKit) {
  TempDir dir;
  writeFile(dir / "empty.ckd", "");
  writeFile(dir / "text.ckd", "this is no kit\nat all\n");
  writeFile(dir / "other.ckd", "[Loss Compensation]\nCount=1\n");
  auto kit = KitWith(3);
  kit->SetLabel("Keep me");
  kit->SetOpenStd(0, 0, 2);
  // The snapshot is taken after the edits, so a load that clears the kit before it fails would
  // show up.
  const std::string before = KitText(*kit);
  EXPECT_EQ(ErrorOf([&] { kit->LoadFromFile((dir / "missing.ckd").string()); }), 256);
  // A missing file gives 256, but a file that exists without kit sections gives 200, even when it
  // is otherwise well formed like other.ckd.
  for (const char* name : {"empty.ckd", "text.ckd", "other.ckd"})
    EXPECT_EQ(ErrorOf([&] { kit->LoadFromFile((dir / name).string()); }), 200) << name;
  EXPECT_EQ(KitText(*kit), before);
}

TEST_F(KitTest, DamagedValuesAreGuarded) {
  TempDir dir;
  writeFile(dir / "bad.ckd",
            "[CalKit]\nOffsetEpsilon=0\nOffsetUnit=x\n[CLSs]\nOpen[0][0]=-2147483648\nLoad[0][0]=abc\n"
            "[STD01]\nStdType=0\nOffsetZ0=nonsense\nFmax=1e\n");
  auto kit = CreateFObject<TCalKit>(nullptr);
  kit->LoadFromFile((dir / "bad.ckd").string());
  EXPECT_EQ(kit->OffsetEpsilon, 1.0);  // a permittivity of 0 would give NaN lengths
  EXPECT_EQ(kit->OffsetUnit, 0);
  // Subtracting one from the smallest int would overflow, so the entry is held at -2147483648 and
  // reads as unassigned. Saving adds one, which gives the -2147483647 checked below.
  EXPECT_EQ(kit->GetOpenStd(0, 0), -1);
  EXPECT_EQ(kit->Load[0][0], -1);
  EXPECT_EQ(kit->GetStd(0).OffsetZ0, 50);
  kit->SaveToFile((dir / "bad2.ckd").string());  // the extreme entry writes back without overflow
  EXPECT_NE(readFile(dir / "bad2.ckd").find("Open[0][0]=-2147483647"), std::string::npos);
}

TEST_F(KitTest, EmptyKitLeavesNoFileAndSaveFailuresAreReported) {
  TempDir dir;
  writeFile(dir / "old.ckd", "[CalKit]\nLabel=x\n");
  auto kit = CreateFObject<TCalKit>(nullptr);
  // Saving an empty kit deletes the file already there, so that an erased kit does not come back
  // from it.
  kit->SaveToFile((dir / "old.ckd").string());
  EXPECT_FALSE(fs::exists(dir / "old.ckd"));

  kit->SetLabel("K");
  // A folder at the file's path makes the write fail whatever the user's rights are.
  fs::create_directories(dir / "blocked.ckd");
  EXPECT_NE(ErrorOf([&] { kit->SaveToFile((dir / "blocked.ckd").string()); }), -1);
}

}  // namespace
}  // namespace orbel::test
