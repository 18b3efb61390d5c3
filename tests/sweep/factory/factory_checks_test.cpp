// The synthesizer correction tables of the start-up checks, read from memory images.
#include "sweep/factory/factory_checks.h"

#include "foundation/files/crc32.h"
#include "link/device.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/power_module.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_7614.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

// A memory written block by block: each block is its bytes and their CRC-32.
class BlockWriter {
public:
  explicit BlockWriter(std::size_t size, std::uint32_t at = 0) : bytes(size, 0xFF), at_(at) {}
  BlockWriter& Block(std::initializer_list<std::uint16_t> words) {
    const std::uint32_t start = at_;
    for (std::uint16_t w : words) Put16(w);
    Crc(start);
    return *this;
  }
  // Main-memory power entries: u32 MHz, u16 value (or two codes), 2 spare bytes.
  BlockWriter& PowerEntries(std::initializer_list<std::array<std::uint32_t, 2>> entries) {
    const std::uint32_t start = at_;
    for (const auto& e : entries) {
      Put16(static_cast<std::uint16_t>(e[0]));
      Put16(static_cast<std::uint16_t>(e[0] >> 16));
      Put16(static_cast<std::uint16_t>(e[1]));
      Put16(0);
    }
    Crc(start);
    return *this;
  }
  BlockWriter& At(std::uint32_t at) {
    at_ = at;
    return *this;
  }
  std::vector<std::uint8_t> bytes;

private:
  void Put16(std::uint16_t v) {
    bytes.at(at_++) = static_cast<std::uint8_t>(v);
    bytes.at(at_++) = static_cast<std::uint8_t>(v >> 8);
  }
  void Crc(std::uint32_t start) {
    const std::uint32_t crc = CalcCrc32(0, &bytes[start], at_ - start);
    Put16(static_cast<std::uint16_t>(crc));
    Put16(static_cast<std::uint16_t>(crc >> 16));
  }
  std::uint32_t at_;
};

constexpr std::size_t kModule = 4096;

TEST(FactoryChecks, SlopeTablesSpreadTheirEntriesOverTheirFrequencies) {
  struct Case {
    std::initializer_list<std::uint16_t> header, values;
    std::vector<double> mhz;
  } cases[] = {
      {{1, 100, 6100, 7}, {10, 20, 30, 40, 50, 60, 70}, {100, 1100, 2100, 3100, 4100, 5100, 6100}},
      // One entry has no spacing: it belongs to the first frequency.
      {{1, 500, 900, 1}, {42}, {500}},
      {{2, 100, 6100, 2}, {1, 2}, {}},  // version 2
      {{1, 100, 6100, 0}, {}, {}},
      {{1, 100, 6100, 1001}, {1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mhz.size());
    BlockWriter w(kModule);
    w.Block(c.header).Block(c.values);
    TMemoryImage memory({});
    memory.SetModule(1, w.bytes);
    const auto table = ReadSlopeTable(memory, 1);
    ASSERT_EQ(table.has_value(), !c.mhz.empty());
    if (!table) continue;
    ASSERT_EQ(table->size(), c.mhz.size());
    for (std::size_t i = 0; i < c.mhz.size(); ++i) {
      EXPECT_DOUBLE_EQ((*table)[i].Frequency, c.mhz[i] * 1e6);
      EXPECT_DOUBLE_EQ((*table)[i].Value1, *(c.values.begin() + i) * 0.1);
    }
  }
}

TEST(FactoryChecks, ARefusedSlopeTableKeepsTheModelsTable) {
  TDevice device;
  device.ModelType = 11;  // family 6
  device.LoadModelRow();
  TSynthHardware hardware;
  TSynt2694 model(hardware);
  model.AddTablePoint(0, 7.5, 1e9);
  const auto before = model.LoChannel.Tables[0];
  TPowerModule power(device.ModelType);

  BlockWriter lo(kModule), rf(kModule);
  lo.Block({2, 100, 200, 2}).Block({1, 2});  // version 2: refused
  rf.Block({1, 100, 200, 2}).Block({30, 40});
  TMemoryImage memory({});
  memory.SetModule(0, lo.bytes);
  memory.SetModule(1, rf.bytes);
  const TFactoryCheckTarget target{memory, device, power, &model};
  EXPECT_EQ(CheckSlopeTables(target), (std::pair<bool, bool>{false, true}));
  EXPECT_EQ(model.LoChannel.Tables[0], before);
  ASSERT_EQ(model.RfChannel.Tables[0].size(), 2u);
  EXPECT_DOUBLE_EQ(model.RfChannel.Tables[0][1].Frequency, 200e6);
  EXPECT_DOUBLE_EQ(model.RfChannel.Tables[0][1].Code, 4.0);

  // Models without slope tables pass.
  device.ModelType = 44;
  device.LoadModelRow();
  EXPECT_EQ(CheckSlopeTables(target), (std::pair<bool, bool>{true, true}));
}

TEST(FactoryChecks, LoPowerFlagsByFamily) {
  // The LO level table of the paged memory (families 6, 13, 14, 17) and the power module's.
  BlockWriter level(kModule, 2048);
  level.Block({1, 2}).Block({1000, 5, 2000, 9});
  struct Case {
    int type;
    bool levelTable, moduleTable, ok;
  } cases[] = {
      {11, true, false, true},   // family 6: the level table alone
      {11, false, false, false},
      {31, true, false, false},  // family 14: both tables
      {31, true, true, true},
      {16, false, true, true},   // family 9: the power module's alone
      {16, false, false, false},
      {44, false, false, true},  // the PXI module uses none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.levelTable << c.moduleTable);
    TDevice device;
    device.ModelType = c.type;
    device.LoadModelRow();
    TPowerModule power(device.ModelType);
    std::vector<std::uint8_t> module0 = c.levelTable ? level.bytes : std::vector<std::uint8_t>(kModule, 0xFF);
    if (c.moduleTable) {
      // The power module's LO power table: kind 2, two points from 1 to 2 GHz, three rows.
      BlockWriter w(kModule, device.HardwareFamily == 9 || device.HardwareFamily == 15 ? 2048 : 2560);
      w.bytes = module0;
      w.Block({2, 2, 0x6B28, 0x4E6E, 0x6B28, 0x4EEE});
      for (int r = 0; r < 3; ++r) w.Block({0, 100, 0, 0});
      module0 = w.bytes;
    }
    TMemoryImage memory({});
    memory.SetModule(0, module0);
    TSynthHardware hardware;
    TSynt2694 model(hardware);
    EXPECT_EQ(CheckLoPowerTables({memory, device, power, &model}), c.ok);
    if (c.levelTable && device.AltLoPowerTable) {
      ASSERT_EQ(model.LevelTable.size(), 2u);
      EXPECT_DOUBLE_EQ(model.LevelTable[1].Frequency, 2e9);
      EXPECT_DOUBLE_EQ(model.LevelTable[1].Code, 9);
    }
  }
}

TEST(FactoryChecks, MainMemoryTablesOfFamily23) {
  constexpr std::uint32_t kSize = 65536;
  TDevice device;
  device.ModelType = 46;
  device.LoadModelRow();
  device.MemorySize = kSize;
  TPowerModule power(device.ModelType);
  BlockWriter w(kSize);
  w.At(kSize - 8192).Block({3, 2}).PowerEntries({{1000, 7}, {2000, 8}});  // LO power
  w.At(kSize - 9216).Block({1, 1}).PowerEntries({{1500, 0x0201}});          // RF ALC codes 1, 2
  w.At(kSize - 10240).Block({3, 169}).PowerEntries({{1000, 1}});            // LO LMX: count too large
  w.At(kSize - 11264).Block({3, 1}).PowerEntries({{1000, 1}});              // RF LMX
  TMemoryImage memory(w.bytes);
  const TFactoryCheckTarget target{memory, device, power, nullptr};
  EXPECT_TRUE(CheckLoPowerTables(target));
  EXPECT_TRUE(CheckAlcTable(target));
  EXPECT_EQ(CheckLmxPowerTables(target), (std::pair<bool, bool>{true, false}));
  const auto alc = ReadSynthPowerTable(memory, kSize, TSynthPowerTable::RfAlc);
  ASSERT_TRUE(alc);
  EXPECT_EQ((*alc)[0].Frequency, 1.5e9);
  EXPECT_EQ((*alc)[0].Value1, 1);
  EXPECT_EQ((*alc)[0].Value2, 2);
  // A memory too small for the tables refuses them.
  EXPECT_FALSE(ReadSynthPowerTable(memory, 4096, TSynthPowerTable::RfLmxPower));

  // Family 23's model takes every table that read well, each into its own table, and keeps
  // its LO LMX table.
  TSynt7614 model(SynthHardwareOfDevice(device));
  const TFrequencyTable loLmx = model.LoPowerTable();
  const TFactoryCheckTarget onModel{memory, device, power, &model};
  EXPECT_TRUE(CheckLoPowerTables(onModel));
  EXPECT_TRUE(CheckAlcTable(onModel));
  EXPECT_EQ(CheckLmxPowerTables(onModel), (std::pair<bool, bool>{true, false}));
  EXPECT_EQ(model.LoDacTable, (TFrequencyTable{{1e9, 7}, {2e9, 8}}));
  EXPECT_EQ(model.RfAlcTable, (TFrequencyTableEx{{1.5e9, 1, 2}}));
  EXPECT_EQ(model.RfPowerTable(), (TFrequencyTable{{1e9, 1}}));
  EXPECT_EQ(model.LoPowerTable(), loLmx);
}

}  // namespace
}  // namespace orbel
