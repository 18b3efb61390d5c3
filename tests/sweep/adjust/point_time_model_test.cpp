#include "sweep/adjust/point_time_model.h"

#include "foundation/files/resource_file.h"
#include "foundation/settings/fast_ini.h"
#include "link/device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace orbel {
namespace {

TEST(PointTimeModel, KeysFollowTheValueEditorsPrefixes) {
  EXPECT_EQ(PointTimeKey(1e6), "ifbw_1_MHz");
  EXPECT_EQ(PointTimeKey(1.5e3), "ifbw_1.5_kHz");
  EXPECT_EQ(PointTimeKey(10), "ifbw_10_Hz");
}

TEST(PointTimeModel, PxiPointTimes) {
  const TPointTimeModule m("pxi7312.2");
  EXPECT_EQ(m.CwTable.size(), 31u);
  EXPECT_EQ(m.TypTable.size(), 31u);
  EXPECT_DOUBLE_EQ(m.PointTimeLimit, 8.41482e-6);
  struct Case {
    double ifbw, cw, typical;
  };
  for (const Case& c : {Case{1e6, 8.42712e-6, 2.16923e-5}, Case{3e6, 8.42712e-6 / 3, 2.16923e-5 / 3},
                        Case{5, 0.23753, 0.166292 * 2}, Case{800e3, 8.91616e-6 * 700 / 800, 2.21944e-5 * 700 / 800},
                        Case{10, 0.118765, 0.166292}}) {
    EXPECT_NEAR(m.CwPointTime(0, c.ifbw), c.cw, c.cw * 1e-12) << c.ifbw;
    EXPECT_NEAR(m.TypicalPointTime(1e6, c.ifbw), c.typical, c.typical * 1e-12) << c.ifbw;
  }
  EXPECT_NEAR(m.CwPointTime(1e-3, 1e3), 1e-3 + 0.00119459, 1e-12);
}

TEST(PointTimeModel, LimitTermAndUnknownTimeIds) {
  TPointTimeModule m("pxi7312.2");
  // A limit above the first row's time: exactly the limit where delay + f equals it, then
  // fading as 1 / (1 + l^2).
  m.PointTimeLimit = 9e-6;
  const double h = m.CwTable.front().Time;
  EXPECT_NEAR(m.CwPointTime(0, 1e6), 9e-6, 1e-18);
  const double delay = 3.5e-7;
  EXPECT_NEAR(m.CwPointTime(delay, 1e6), delay + h + (9e-6 - h) / 2, 1e-18);

  const TPointTimeModule none("sx7312.2");
  ASSERT_EQ(none.CwTable.size(), 1u);
  EXPECT_EQ(none.PointTimeLimit, 0);
  EXPECT_DOUBLE_EQ(none.CwPointTime(0.5, 1000), 0.5 + 1.0 / 1000);
  EXPECT_DOUBLE_EQ(none.TypicalPointTime(0, 200), 1.0 / 200);
}

TEST(PointTimeModel, EachFamilyPlansFromItsOwnRows) {
  // Every model type whose time class has rows finds them, CW and typical; family 16's class
  // and the families without a class fall back to 1 / IFBW.
  std::set<std::string> classes;
  for (int type = 0; type <= 58; ++type) {
    TDevice device;
    device.ModelType = type;
    device.LoadModelRow();
    const TPointTimeModule m(device.TimingId);
    SCOPED_TRACE(type);
    const bool withoutRows = device.HardwareFamily == 16 || device.HardwareFamily == 27 || device.HardwareFamily == 28;
    EXPECT_EQ(m.CwTable.size() == 1, withoutRows) << device.TimingId;
    EXPECT_EQ(m.TypTable.size() == 1, withoutRows) << device.TimingId;
    if (device.HardwareFamily == 16) {
      EXPECT_EQ(device.TimingId, "sx7312.2");
    }
    if (!withoutRows) {
      classes.insert(device.TimingId);
      EXPECT_GT(m.PointTimeLimit, 0);
      EXPECT_LT(m.PointTimeLimit, m.CwTable.front().Time);
      // No row wider than the analyzers' IF bandwidths (the DDS class serves types of 10 and
      // 30 kHz); the times grow as the bandwidth narrows.
      EXPECT_LE(m.CwTable.front().Bandwidth, std::max(device.MaxIfBandwidth, 30e3));
      for (std::size_t i = 1; i < m.TypTable.size(); ++i) EXPECT_GT(m.TypTable[i].Time, m.TypTable[i - 1].Time);
      EXPECT_GT(m.TypicalPointTime(0, 1e3), m.CwPointTime(0, 1e3));
    }
  }
  EXPECT_EQ(classes, (std::set<std::string>{"pxi7312.2", "sc7312.2", "7368.2", "739.3", "2694.1", "2694.3", "2683.1",
                                            "2683.2", "617.3", "7397.2", "s7614.1", "s7459.1", "7426.1", "7426.2"}));

  // The generator's model of a point at one row: overhead + filter time (CW), plus the retuning.
  const TPointTimeModule dds("617.3");
  EXPECT_NEAR(dds.CwPointTime(0, 1e3), 450e-6 + 1.25 / 1e3, 1e-9);
  EXPECT_NEAR(dds.TypicalPointTime(0, 1e3), 450e-6 + 300e-6 + 1.1 * 1.25 / 1e3, 1e-9);
  // Wider than the class allows: its widest row, scaled.
  EXPECT_NEAR(dds.TypicalPointTime(0, 60e3), (750e-6 + 1.1 * 1.25 / 30e3) / 2, 1e-9);

  // The longer sweeps' sections are in the resource too, from 1 kHz up.
  TFastIni typ;
  typ.Parse(TResourceFile("TypTimeData").ReadLines());
  for (const char* points : {"401", "1601"}) {
    const std::string section = std::string("Typ time ") + points + " points id=s7614.1";
    EXPECT_TRUE(typ.ValueExists(section, "ifbw_1_kHz")) << section;
    EXPECT_FALSE(typ.ValueExists(section, "ifbw_700_Hz")) << section;
  }
  EXPECT_FALSE(typ.SectionExists("Typ time 401 points id=sx7312.2"));
}

}  // namespace
}  // namespace orbel
