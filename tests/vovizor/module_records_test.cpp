// A module's characterizations on the emulated module: the header and its bounds, block reads
// with and without thermal compensation, damaged and blank memory, writing blocks back, and the
// data-based standards built into the kit library's temporary kit.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/kits/cal_kits_dm.h"
#include "support/temp_dir.h"
#include "support/vovizor/module_fixture.h"
#include "support/vovizor/module_image.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/records/module_standards.h"

namespace orbel::test {
namespace {

constexpr int kPoints = 5;

// Block k, point i: a value of its own.
Complex Stored(int k, int i) { return {0.05 + 0.01 * k + 0.002 * i, -0.03 + 0.004 * k}; }

std::vector<Complex> StoredBlock(int k) {
  std::vector<Complex> v;
  for (int i = 0; i < kPoints; ++i) v.push_back(Stored(k, i));
  return v;
}

double Db(Complex v) { return 20 * std::log10(std::hypot(v.re, v.im)); }
double Degrees(Complex v) { return std::atan2(v.im, v.re) * 180 / std::numbers::pi; }

void ExpectNear(const std::vector<Complex>& got, const std::vector<Complex>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].re, expected[i].re, 1e-6) << i;
    EXPECT_NEAR(got[i].im, expected[i].im, 1e-6) << i;
  }
}

class ModuleRecordsTest : public ModuleCollectionFixture, public ::testing::Test {
protected:
  // A module of the type with the factory characterization of kPoints points (1..5 GHz at
  // 25 degrees) and a thermal record of three grid points per block (1..5 GHz).
  ModuleImage Image(int type) {
    ModuleImage image(type, "RC" + std::to_string(100000 + type));
    std::vector<std::vector<Complex>> blocks;
    std::vector<std::pair<std::vector<double>, std::vector<double>>> tables;
    for (int k = 0; k < (ModulePortCount(type) == 4 ? 60 : 18); ++k) {
      blocks.push_back(StoredBlock(k));
      tables.push_back({{0.01, 0.02, 0.03}, {0.5, 0.5, 0.5}});
    }
    image.PutCharacterization(0, LinearHeader(kPoints, 1e9, 5e9, 25), blocks);
    image.PutThermal({.start = 1e9, .stop = 5e9, .points = 3}, tables);
    return image;
  }
  // Plugs the image as module "rec" (then "rec2", ...); `at` addresses its slot.
  void Plug(const ModuleImage& image) {
    const std::string n = std::to_string(++images);
    const std::string path = (dir.path() / ("image" + n + ".bin")).string();
    ASSERT_TRUE(image.Save(path));
    id = images == 1 ? "rec" : "rec" + n;
    ASSERT_TRUE(emu.plug(id, image.type(), "RC000000", "image=" + path));
    modules->RefreshModules();
    at.slot = -1;
    for (int slot = 0; slot < TECalModuleCollection::kSlotCount; ++slot)
      if (modules->IsIdentified(slot) && modules->GetModuleType(slot) == image.type()) at.slot = slot;
    ASSERT_GE(at.slot, 0);
  }
  std::vector<double> Frequencies() {
    CharacterizationHeader h;
    EXPECT_TRUE(LoadCharacterizationHeader(at, 0, h));
    std::vector<double> f;
    CharacterizationFrequencies(h, f);
    return f;
  }

  TempDir dir;
  int images = 0;
  std::string id;
  std::unique_ptr<TECalModuleCollection> modules = MakeCollection();
  ModuleRecords at{*modules, 0, nullptr, nullptr};
};

TEST_F(ModuleRecordsTest, BlocksReadAsStoredAndCompensatedForTheDrift) {
  Plug(Image(1));
  const std::vector<double> f = Frequencies();
  ASSERT_EQ(f, (std::vector<double>{1e9, 2e9, 3e9, 4e9, 5e9}));
  std::vector<Complex> values;
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 7, false, 35, 25, values, f), kReadUncompensated);
  ExpectNear(values, StoredBlock(7));
  // 10 degrees above: 0.01..0.03 dB and 0.5 degree per degree, interpolated on the grid.
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 7, true, 35, 25, values, f), kReadCompensated);
  const double dB[] = {0.1, 0.15, 0.2, 0.25, 0.3};
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_NEAR(Db(values[i]) - Db(Stored(7, i)), dB[i], 1e-4) << i;
    EXPECT_NEAR(Degrees(values[i]) - Degrees(Stored(7, i)), 5, 1e-3) << i;
  }
  // No drift; and a temperature of 0 (not recorded) reads uncompensated.
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 7, true, 25, 25, values, f), kReadCompensated);
  ExpectNear(values, StoredBlock(7));
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 7, true, 35, 0, values, f), kReadUncompensated);
  ExpectNear(values, StoredBlock(7));
  // Cancelled before the block: nothing read, the values kept.
  bool cancel = true;
  const ModuleRecords cancelled{*modules, at.slot, [&] { return cancel; }, nullptr};
  values = {{9, 9}};
  EXPECT_EQ(ReadCharacterizationBlock(cancelled, 0, 7, false, 25, 25, values, f), kReadFailed);
  EXPECT_EQ(values.size(), 1u);
}

TEST_F(ModuleRecordsTest, DamagedOrBlankMemoryReadsAsMissingNeverOutsideItsArea) {
  ModuleImage image = Image(1);
  // User1 blank (zeros), User2 erased (0xFF), User3 a header whose CRC checks over garbage.
  std::uint32_t size = 0;
  const std::uint32_t user2 = CharacterizationArea(1, 2, size), user3 = CharacterizationArea(1, 3, size);
  std::fill_n(image.bytes().begin() + user2, kHeaderRecordSize, 0xFF);
  std::vector<std::uint8_t> garbage(kHeaderSize);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  image.PutChecked(user3, garbage.data(), garbage.size());
  Plug(image);
  CharacterizationHeader h;
  for (int n : {1, 2, 3}) {
    h.points = 7;
    EXPECT_FALSE(LoadCharacterizationHeader(at, n, h)) << n;
    EXPECT_EQ(h.points, 0) << n;  // cleared
  }
  const std::vector<double> f = Frequencies();
  std::vector<Complex> values;
  // A block beyond the area, and one whose CRC fails.
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 1000000, false, 25, 25, values, f), kReadFailed);
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 20, false, 25, 25, values, f), kReadFailed);  // zeros
  // The module pulled in the middle of a block read.
  ASSERT_TRUE(emu.command("fault " + id + " unplug 1"));
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 3, false, 25, 25, values, f), kReadFailed);
}

TEST_F(ModuleRecordsTest, HeaderAndThermalCountsAreCheckedAgainstTheirAreas) {
  ModuleImage image = Image(1);
  // The factory header at N = 3699 (its CRC checks), the thermal record at an M whose tables
  // leave the thermal area from block 1 on.
  image.PutCharacterization(0, LinearHeader(3699, 1e9, 5e9, 25), {});
  image.PutThermal({.start = 1e9, .stop = 5e9, .points = 100000}, {});
  Plug(image);
  CharacterizationHeader h;
  EXPECT_FALSE(LoadCharacterizationHeader(at, 0, h));
  const std::vector<double> f{1e9, 2e9, 3e9, 4e9, 5e9};
  std::vector<Complex> values;
  // The blocks are the old five-point ones: read, but left uncompensated.
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 0, true, 35, 25, values, f), kReadUncompensated);
  EXPECT_EQ(ReadCharacterizationBlock(at, 0, 3, true, 35, 25, values, f), kReadUncompensated);
  ExpectNear(values, StoredBlock(3));
}

TEST_F(ModuleRecordsTest, BlocksWrittenBackReadAsWritten) {
  Plug(Image(1));
  CharacterizationHeader header = LinearHeader(3, 1e9, 3e9, 30);
  ASSERT_TRUE(WriteCharacterizationHeader(at, 1, header));
  CharacterizationHeader back;
  ASSERT_TRUE(LoadCharacterizationHeader(at, 1, back));
  EXPECT_EQ(back.temperature, 30);
  std::vector<double> f;
  CharacterizationFrequencies(back, f);
  const std::vector<Complex> open{{0.9, 0.1}, {0.8, -0.3}, {0.1, -0.7}}, thru{{0.5, 0.5}, {0, 0.7}, {-0.6, 0.1}};
  int steps = 0;
  const ModuleRecords writing{*modules, at.slot, nullptr, [&] { ++steps; }};
  EXPECT_TRUE(WriteOnePortBlock(writing, 1, 2, open, kKindOpen));
  EXPECT_TRUE(WriteThruBlocks(writing, 1, 16, thru, open, open, thru));
  EXPECT_TRUE(WriteCheckBlocks(writing, 1, 0, 1, thru, open, open, thru, false));
  EXPECT_EQ(steps, 7);
  std::vector<Complex> values;
  EXPECT_EQ(ReadCharacterizationBlock(at, 1, OnePortBlock(1, 2, kKindOpen), false, 0, 0, values, f), 1);
  ExpectNear(values, open);
  EXPECT_EQ(ReadCharacterizationBlock(at, 1, 9, false, 0, 0, values, f), 1);  // S_jj of AB
  ExpectNear(values, thru);
  EXPECT_EQ(ReadCharacterizationBlock(at, 1, 10 + 1 * 2 + 0, false, 0, 0, values, f), 1);  // S_01: column 1
  ExpectNear(values, open);
  // Empty lists, other lengths, blocks that would leave the area and ports the type lacks
  // refuse.
  EXPECT_FALSE(WriteOnePortBlock(at, 1, 1, {}, kKindShort));
  EXPECT_FALSE(WriteThruBlocks(at, 1, 16, thru, open, open, {}));
  EXPECT_FALSE(WriteOnePortBlock(at, 1, 2, std::vector<Complex>(1615), kKindOpen2));
  EXPECT_FALSE(WriteOnePortBlock(at, 4, 1, open, kKindShort));
  EXPECT_FALSE(WriteCheckBlocks(at, 1, 0, 2, thru, open, open, thru, false));
}

TEST_F(ModuleRecordsTest, KindsTheTypeLacksAreDoneWithoutWriting) {
  Plug(Image(0));
  emu.command("log clear");
  EXPECT_TRUE(WriteOnePortBlock(at, 1, 1, {{1, 0}}, kKindLoad2));
  EXPECT_TRUE(emu.logOf(id).empty());
}

class ModuleStandardsTest : public ModuleRecordsTest {
protected:
  TCalKit& TemporaryKit() {
    kits.SetSelectedKit(4);
    const int slot = kits.BeginTemporaryKit();
    EXPECT_EQ(slot, kTemporaryKitSlot);
    kits.SetSelectedKit(slot);
    kits.GetKit(slot).ClearStds(false);
    return kits.GetKit(slot);
  }
  TCalKitsDM kits;
};

TEST_F(ModuleStandardsTest, OnePortStandardsOfAPortTakeTheirClassesAtTheAnalyzerPort) {
  Plug(Image(0));
  TCalKit& kit = TemporaryKit();
  const std::vector<double> f = Frequencies();
  EXPECT_EQ(BuildOnePortStandards(at, {.tNow = 35, .tChar = 25}, kit, 1, 1, f), kReadCompensated);
  ASSERT_EQ(kit.StdCount(), 3);
  const char* labels[] = {"Short A", "Open A", "Load A"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(kit.GetStd(i).Label, labels[i]);
    EXPECT_EQ(kit.GetStd(i).StdType, kStdDataBased);
    EXPECT_EQ(kit.GetStd(i).ArbImpedance, 50);
    EXPECT_EQ(kit.GetStd(i).RowCount(), kPoints);
  }
  EXPECT_EQ(kit.GetShortStd(1, 0), 0);
  EXPECT_EQ(kit.GetOpenStd(1, 0), 1);
  EXPECT_EQ(kit.GetLoadStd(1, 0), 2);
  EXPECT_EQ(kit.GetStd(1).DataFreq, f);
  // Uncompensated when asked so: the open is block 2 as stored.
  EXPECT_EQ(BuildOnePortStandards(at, {.compensate = false}, kit, 0, 1, f), kReadUncompensated);
  ExpectNear(kit.GetStd(4).DataS11, StoredBlock(2));
  // The user's kit comes back.
  kits.RestoreSelectedKit();
  EXPECT_EQ(kits.SelectedKitIndex, 4);
}

TEST_F(ModuleStandardsTest, SecondStandardsTakeTheSecondSubclass) {
  Plug(Image(1));
  TCalKit& kit = TemporaryKit();
  EXPECT_EQ(BuildOnePortStandards(at, {.compensate = false}, kit, 0, 2, Frequencies()), kReadUncompensated);
  ASSERT_EQ(kit.StdCount(), 5);
  EXPECT_EQ(kit.GetStd(3).Label, "Load2 B");
  EXPECT_EQ(kit.GetStd(4).Label, "Open2 B");
  EXPECT_EQ(kit.GetLoadStd(0, 1), 3);
  EXPECT_EQ(kit.GetOpenStd(0, 1), 4);
  ExpectNear(kit.GetStd(3).DataS11, StoredBlock(15));
  ExpectNear(kit.GetStd(4).DataS11, StoredBlock(17));
}

TEST_F(ModuleStandardsTest, SeventyFiveOhmTypes) {
  for (int type : {2, 19, 7}) {
    SCOPED_TRACE(type);
    Plug(Image(type));
    TCalKit& kit = TemporaryKit();
    ASSERT_NE(BuildOnePortStandards(at, {}, kit, 0, 1, Frequencies()), kReadFailed);
    EXPECT_EQ(kit.GetStd(0).ArbImpedance, type == 7 ? 50 : 75);
    EXPECT_EQ(kit.GetStd(0).OffsetZ0, type == 7 ? 50 : 75);
    emu.command("unplug " + id);
    modules->RefreshModules();
  }
}

TEST_F(ModuleStandardsTest, ThruOfAPairOnCrossedPortsIsReversed) {
  Plug(Image(5));  // four ports: pair BD (256) is blocks 36..39
  TCalKit& kit = TemporaryKit();
  const std::vector<double> f = Frequencies();
  EXPECT_EQ(BuildThruStandard(at, {.compensate = false}, kit, false, 1, 0, 256, f), kReadUncompensated);
  ASSERT_EQ(kit.StdCount(), 1);
  const TCalStd& thru = kit.GetStd(0);
  EXPECT_EQ(thru.Label, "Thru BD");
  EXPECT_TRUE(thru.ReversePorts);
  EXPECT_EQ(kit.GetThruStd(0, 1, 0), 0);
  ExpectNear(thru.DataS11, StoredBlock(36));
  ExpectNear(thru.DataS21, StoredBlock(37));
  ExpectNear(thru.DataS12, StoredBlock(38));
  ExpectNear(thru.DataS22, StoredBlock(39));
  // Forced unknown: nothing read; a pair the type lacks fails.
  emu.command("log clear");
  EXPECT_EQ(BuildThruStandard(at, {}, kit, true, 0, 1, 16, f), kReadCompensated);
  EXPECT_TRUE(emu.logOf(id).empty());
  EXPECT_EQ(kit.GetStd(1).Label, "Unk Thru AB");
  EXPECT_EQ(kit.GetStd(1).StdType, kStdUnknownThru);
  EXPECT_EQ(kit.GetThruStd(0, 1, 1), 1);
  EXPECT_EQ(BuildThruStandard(at, {}, kit, false, 0, 1, 3, f), kReadFailed);
  EXPECT_EQ(BuildThruStandard(at, {}, kit, false, -1, 1, 16, f), kReadFailed);
}

}  // namespace
}  // namespace orbel::test
