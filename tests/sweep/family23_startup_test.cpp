// A family-23 analyzer on the scripted module: every connection refills the synthesizer
// model's power and correction tables from the analyzer's memory blocks before the points are
// built, so the programme's point and step records carry them; a block that does not read
// well leaves its table as it was and the start-up goes on.
#include "sweep/synth/synt_7614_table_store.h"

#include "support/sweep/family23_blocks.h"
#include "support/sweep/family23_points.h"
#include "support/sweep/swept_channels.h"
#include "sweep/synth/synth_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbel {
namespace {

using test::Family23Block;
using test::TPointFields;

class Family23StartUp : public ::testing::Test {
protected:
  Family23StartUp() {
    EXPECT_EQ(sc.device.HardwareFamily, 23);
    sc.AddMeasuringChannel(5);  // 1 to 3 GHz in 0.5 GHz steps
  }

  void Place(T7614Table table, const std::vector<std::uint8_t>& block) {
    const auto address = static_cast<std::uint32_t>(sc.device.MemorySize) - Synt7614BlockDistance(table);
    sc.scripted->SetMemory(test::TScriptedMemory::Main, 0, address, block);
  }
  TSynt7614& Model() { return dynamic_cast<TSynt7614&>(*sc.scanner->Model()); }
  std::vector<TPointFields> Points() {
    if (sc.scanner->SweepList().empty()) return {};
    return test::Family23PointFields(*sc.scanner->SweepList().front().Commands);
  }
  // Flags of the four tables' reads: RF LMX power, LO LMX power, RF ALC, LO DAC.
  std::vector<bool> Flags() const {
    const TScanner& s = *sc.scanner;
    const TStartupChecks& c = s.Status().Checks();
    return {c.RFLMXPowerCalOk, c.LOLMXPowerCalOk, c.RFALCCalOk, c.LOPowerCalOk};
  }

  test::SweptChannels sc{test::SweepBackend::ScriptedModule, 52};
};

TEST_F(Family23StartUp, EachConnectionRefillsTheTablesThatTheProgrammeCarries) {
  // Without blocks the built-in tables serve: at 1 GHz RF and LO power 34, LO DAC 10000, ALC
  // codes 215 and 255.
  ASSERT_TRUE(sc.Connect());
  std::vector<TPointFields> builtIn = Points();
  ASSERT_EQ(builtIn.size(), 10u);  // five points from each source port
  EXPECT_EQ(builtIn[0], (TPointFields{34, 34, 0xFFFF ^ 10000, 215, 255}));
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false}));
  sc.scanner->Disconnect();

  // Rows in MHz, looked up between them and held beyond them.
  Place(T7614Table::RfPower, Family23Block(3, 2, {{1000, 10}, {3000, 30}}));
  Place(T7614Table::LoPower, Family23Block(3, 1, {{2000, 9}}));
  Place(T7614Table::RfAlc, Family23Block(1, 2, {{1000, 200 | (100 << 8)}, {3000, 220 | (120 << 8)}}));
  Place(T7614Table::LoDac, Family23Block(3, 2, {{1000, 1000}, {3000, 3000}}));
  ASSERT_TRUE(sc.Connect());
  EXPECT_EQ(Flags(), (std::vector<bool>{true, true, true, true}));
  const std::vector<TPointFields> refilled = Points();
  ASSERT_EQ(refilled.size(), 10u);
  for (std::size_t i = 0; i < refilled.size(); ++i) {
    SCOPED_TRACE(i);
    const int k = static_cast<int>(i % 5);  // 1 GHz + k x 0.5 GHz
    EXPECT_EQ(refilled[i], (TPointFields{10 + 5 * k, 9, 0xFFFF ^ (1000 + 500 * k), 200 + 5 * k, 100 + 5 * k}));
  }

  // The next connection finds the ALC block damaged and the LO DAC block too large: those
  // two tables keep what the last good read gave, the other two are read again.
  sc.scanner->Disconnect();
  std::vector<std::uint8_t> damaged = Family23Block(1, 1, {{1000, 1}});
  damaged[9] ^= 0x10;
  Place(T7614Table::RfAlc, damaged);
  Place(T7614Table::LoDac, Family23Block(3, 169, std::vector<test::TFamily23Row>(169, {1000, 1})));
  Place(T7614Table::LoPower, Family23Block(3, 1, {{2000, 7}}));
  ASSERT_TRUE(sc.Connect());
  EXPECT_EQ(Flags(), (std::vector<bool>{true, true, false, false}));
  const std::vector<TPointFields> again = Points();
  ASSERT_EQ(again.size(), refilled.size());
  for (std::size_t i = 0; i < again.size(); ++i) {
    TPointFields expected = refilled[i];
    expected.LoPower = 7;
    EXPECT_EQ(again[i], expected) << i;
  }
}

TEST_F(Family23StartUp, BlocksThatDoNotReadWellLeaveTheBuiltInTablesAndTheSweepRuns) {
  std::vector<std::uint8_t> damagedRows = Family23Block(3, 2, {{1000, 10}, {3000, 30}});
  damagedRows[12] ^= 0x01;
  Place(T7614Table::RfPower, damagedRows);
  Place(T7614Table::LoPower, Family23Block(2, 1, {{1000, 9}}));  // another version
  Place(T7614Table::RfAlc, Family23Block(1, 0, {}));
  // The highest block: its count runs past the memory's end, so the rows' read comes back short.
  Place(T7614Table::LoDac, Family23Block(3, 168, {{1000, 1000}}));

  ASSERT_TRUE(sc.Connect());
  EXPECT_EQ(Flags(), (std::vector<bool>{false, false, false, false}));
  const TSynt7614 builtIn(SynthHardwareOfDevice(sc.device));
  TSynt7614& model = Model();
  EXPECT_EQ(model.RfChannel.PowerTable, builtIn.RfChannel.PowerTable);
  EXPECT_EQ(model.LoChannel.PowerTable, builtIn.LoChannel.PowerTable);
  EXPECT_EQ(model.RfAlcTable, builtIn.RfAlcTable);
  EXPECT_EQ(model.LoDacTable, builtIn.LoDacTable);

  // One sweep of the channel runs to its end on the module.
  ASSERT_TRUE(sc.RunSweeps(1));
  EXPECT_TRUE(sc.scanner->Started());
}

}  // namespace
}  // namespace orbel
