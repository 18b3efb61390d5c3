#include "sweep/points/family_point_commands.h"

#include "sweep/points/pxi_point_commands.h"
#include "sweep/synth/synt_2683.h"
#include "sweep/synth/synt_2694.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7614.h"
#include "sweep/points/control_records.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synth_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

namespace orbel {
namespace {

// A family's model and the programme of a small sweep built with it.
struct TFamilyRig {
  TFamilyRig(int family, int revision, double ifFrequency, double delayStep, int modelType = 0) {
    TSynthHardware h;
    h.ModelType = modelType;
    h.IfFrequency = ifFrequency;
    h.HardwareRevision = revision;
    h.DelayStep = delayStep;
    model = CreateSynthModel(family, h);
    setup.Family = family;
    setup.HardwareRevision = revision;
    setup.IfFrequency = ifFrequency;
    setup.DelayStep = delayStep;
    setup.EncodeStep = [](std::uint16_t v) { return static_cast<std::uint16_t>(v ^ 0x5000); };
    setup.LevelMax = 4095;
  }

  TFamilyPoint Point(std::uint32_t index, double f, double ifbw = 1e3) const {
    TFamilyPoint p;
    p.Index = index;
    model->CalcSourceWords(p.Rf, f);
    model->CalcLoWords(p.Lo, f, model->SourceFrequency(p.Rf));
    p.Power0 = 7;
    p.Power1 = 100;
    p.FLo = p.FRf = f;
    p.Ifbw = ifbw;
    return p;
  }

  TCommandList Sweep(std::initializer_list<double> frequencies, double pointDelay = 0, bool timed = false) {
    TCommandList list;
    std::uint32_t i = 0;
    for (double f : frequencies) {
      TFamilyPoint p = Point(i++, f);
      p.Delay = pointDelay;
      p.Timed = timed;
      AppendFamilyPointCommands(list, state, setup, *model, p);
    }
    return list;
  }

  std::unique_ptr<TSynthModel> model;
  TFamilyProgrammeSetup setup;
  TFamilyProgrammeState state;
};

// The sequence as step delays (the record's D) and points ('P').
std::vector<std::int64_t> Shape(const TCommandList& list, bool shortForm) {
  std::vector<std::int64_t> shape;
  for (const TCmdRequest& r : list)
    shape.push_back(r.Code() != cmd::Step ? -1 : shortForm ? std::int64_t{r.U16(2)} : std::int64_t{r.U32(2)});
  return shape;
}

constexpr std::int64_t P = -1;

TEST(FamilyPointCommands, SmallSweepsGiveTheRecordSequence) {
  struct Case {
    int family, revision;
    double ifFrequency, delayStep;
    std::initializer_list<double> frequencies;
    bool shortForm;
    std::vector<std::int64_t> shape;
  };
  const Case cases[] = {
      // 7397 (5-us ticks): Delay1 (1 ms) at the first point, where every switch counts; then
      // the Tagc delay 3 (0.01 ms); a VCO drop of 1.96 GHz adds the back-scan delay (0.4 ms).
      {8, 2, 4.6e6, 5e-6, {700e6, 800e6, 900e6}, true, {200, P, 2, P, P}},
      {8, 2, 4.6e6, 5e-6, {1.19e9, 700e6}, true, {200, P, 80, P}},
      // X7312 (100-ns steps): the down-mixer delay (0.05 ms) at the first point, then the
      // common delay (0.001 ms).
      {27, 1, 6.04e6, 1e-7, {1e9, 1.1e9, 1.2e9}, false, {500, P, 10, P, P}},
      // 8156: the first point as X7312; the common delay is 0 afterwards.
      {26, 1, 4.6e6, 1e-7, {1e9, 1.05e9, 1.1e9}, false, {500, P, 0, P, P}},
      // 7426 revision 2: the back-scan and divider delays (0.05 ms) first, the common one then.
      {12, 2, 4.6e6, 1e-7, {4e9, 4.1e9, 4.2e9}, false, {500, P, 10, P, P}},
      // No synthesizer delay: one step record for the sweep.
      {28, 1, 6.04e6, 1e-7, {1e9, 2e9, 3e9}, false, {0, P, P, P}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.family);
    TFamilyRig rig(c.family, c.revision, c.ifFrequency, c.delayStep);
    const TCommandList list = rig.Sweep(c.frequencies);
    EXPECT_EQ(Shape(list, c.shortForm), c.shape);
    const TCmdRequest& step = list.front();
    EXPECT_EQ(step.U8(c.shortForm ? 4 : 6), 0);                    // source port
    EXPECT_EQ(step.U16(c.shortForm ? 6 : 8), IFBWCode(1e3));       // IFBW code
    if (!c.shortForm) {
      EXPECT_EQ(step.U8(7), 0);  // timed flag
    }
  }
}

TEST(FamilyPointCommands, DdsFamilyAddsTheSwitchingTime) {
  TFamilyRig rig(6, 1, 3.6e6, 1e-7);
  const TCommandList list = rig.Sweep({1e9, 1.01e9});
  ASSERT_EQ(list.size(), 4u);
  // The first point: the synthesizer switching delay (0.1 ms) outweighs the PLL's first time.
  EXPECT_EQ(list[0].U32(2), 1000u);
  const auto& m = dynamic_cast<const TSynt2694&>(*rig.model);
  const TFamilyPoint a = rig.Point(0, 1e9), b = rig.Point(1, 1.01e9);
  EXPECT_EQ(list[2].U32(2), static_cast<std::uint32_t>(std::lround(m.SwitchTime(b.Rf, b.Lo, a.Rf, a.Lo, 1e3) / 1e-7)));
  EXPECT_EQ(list[2].U32(10), 0u);  // the model's port switching delay is 0
}

TEST(FamilyPointCommands, PointCommandLayouts) {
  struct Case {
    int family;
    double ifFrequency;
    std::size_t loAt, loBytes, rfAt, rfBytes;
    int levelAt, stepAt;  // -1: none
  };
  for (const Case& c : {Case{6, 3.6e6, 2, 10, 14, 10, 24, 26}, Case{8, 4.6e6, 2, 12, 14, 12, 26, 28},
                        Case{12, 4.6e6, 2, 10, 12, 10, 22, 24}, Case{26, 4.6e6, 2, 10, 12, 10, 22, 24},
                        Case{27, 6.04e6, 2, 10, 12, 10, 22, 24}, Case{28, 6.04e6, 2, 10, 12, 10, -1, -1}}) {
    SCOPED_TRACE(c.family);
    TFamilyRig rig(c.family, 2, c.ifFrequency, 1e-7);
    TFamilyPoint p = rig.Point(300, 13e9);
    p.SourcePort = 1;
    p.LoPort = 1;
    p.Power1 = 5000;  // above the level range: sent as the complement of 4095
    TCommandList list;
    AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
    const TCmdRequest& r = list.back();
    EXPECT_EQ(r.Code(), 0x112C);  // index 300: 0x2C, source port 1, LO port 1
    EXPECT_EQ(r.U16(30), 1);
    for (std::size_t b = 0; b < c.loBytes; ++b) EXPECT_EQ(r.U8(c.loAt + b), p.Lo[b]) << b;
    for (std::size_t b = 0; b < c.rfBytes; ++b) EXPECT_EQ(r.U8(c.rfAt + b), p.Rf[b]) << b;
    if (c.levelAt >= 0) {
      EXPECT_EQ(r.U16(static_cast<std::size_t>(c.levelAt)), static_cast<std::uint16_t>(~4095u));
      EXPECT_EQ(r.U16(static_cast<std::size_t>(c.stepAt)), 7 ^ 0x5000);
    } else {
      for (std::size_t b = 22; b < 30; ++b) EXPECT_EQ(r.U8(b), 0) << b;
    }
    if (c.family == 6) {
      EXPECT_EQ(r.U16(12), EncodeLevelWord(static_cast<std::uint16_t>(p.Lo[10] | p.Lo[11] << 8), 4095));
      EXPECT_EQ(r.U16(28), p.Rf[10] | p.Rf[11] << 8);
    }
  }
}

TEST(FamilyPointCommands, BandwidthLimits) {
  struct Case {
    int family, revision;
    double fLo, ifbw, expected;
  };
  for (const Case& c : {Case{8, 2, 1.2201e6, 10e3, 3e3}, Case{8, 2, 30e3, 1e6, 10e3}, Case{26, 1, 200e3, 30e3, 10e3},
                        Case{26, 1, 4e6, 1e3, 1e3}, Case{26, 1, 4e6, 1e6, 100e3}, Case{27, 1, 10e6, 10e6, 1e6},
                        Case{27, 1, 5e6, 10e6, 300e3}, Case{28, 1, 60e6, 30e6, 10e6},
                        Case{12, 2, 1.2e6, 100e3, 30e3}, Case{12, 1, 1.5e6, 1e6, 360e3},
                        Case{6, 1, 7e6, 1e6, 3e5}, Case{6, 1, 5.8e6, 1e6, 5.9e6 / 6}, Case{6, 3, 3.2e6, 1e6, 7e5}, Case{6, 3, 30e6, 1e6, 1e6},
                        Case{5, 1, 7e6, 1e6, 3e5}, Case{5, 2, 3.2e6, 1e6, 7e5}}) {
    TFamilyRig rig(c.family, c.revision, 3.6e6, 1e-7);
    EXPECT_NEAR(FamilyPointBandwidth(rig.setup, *rig.model, c.fLo, c.ifbw), c.expected, 1e-6)
        << c.family << " " << c.fLo;
  }
}

TEST(FamilyPointCommands, StepRecordForms) {
  // The short form's 16-bit delay saturates instead of wrapping.
  TFamilyRig frac(8, 2, 4.6e6, 5e-6);
  frac.setup.UltimateDelay = 1.0;
  TCommandList list = frac.Sweep({1e9});
  EXPECT_EQ(list.front().U16(2), 65535);
  EXPECT_EQ(list.front().U16(8), 40);  // port switching 0.2 ms
  frac.setup.PortSwitchDelayEnable = false;
  frac.state = {};
  list = frac.Sweep({1e9});
  EXPECT_EQ(list.front().U16(8), 0);

  // The long form: a timed sweep only carries the point delay after its first point, the
  // flag is set, and families 12 and 20 carry the pulse point count.
  TFamilyRig dmx(12, 2, 4.6e6, 1e-7);
  TFamilyPoint p = dmx.Point(0, 2e9);
  p.Timed = true;
  p.PulsePoints = 33;
  p.Delay = 1e-4;
  list.clear();
  AppendFamilyPointCommands(list, dmx.state, dmx.setup, *dmx.model, p);
  p = dmx.Point(1, 2e9);
  p.Timed = true;
  p.Delay = 1e-4;
  AppendFamilyPointCommands(list, dmx.state, dmx.setup, *dmx.model, p);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0].U8(7), 1);
  EXPECT_EQ(list[0].U32(14), 33u);
  EXPECT_EQ(list[0].U32(10), 2000u);  // port switching 0.2 ms
  EXPECT_EQ(list[2].U32(2), 1000u);   // the point delay alone
  // The same point untimed: the timed flag changed, so a step record is due although
  // nothing else did.
  TFamilyRig plain(28, 1, 6.04e6, 1e-7);
  list = plain.Sweep({1e9});
  list.clear();
  p = plain.Point(1, 1e9);
  p.Timed = true;
  AppendFamilyPointCommands(list, plain.state, plain.setup, *plain.model, p);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].U8(7), 1);
  EXPECT_EQ(list[0].U32(10), 0u);
}

TEST(FamilyPointCommands, LevelRangesByModelType) {
  struct Case {
    int modelType;
    std::uint16_t max;
  };
  for (const Case& c : {Case{11, 65535}, Case{41, 65535}, Case{58, 65535}, Case{34, 0}, Case{42, 0}, Case{12, 4095},
                        Case{57, 4095}})
    EXPECT_EQ(LevelMaxOfModel(c.modelType), c.max) << c.modelType;
  EXPECT_EQ(EncodeLevelWord(0, 0), 0xFFFF);
  EXPECT_EQ(EncodeLevelWord(1000, 4095), static_cast<std::uint16_t>(~1000u));
  EXPECT_FALSE(HasFamilyPointCommands(21));
  EXPECT_TRUE(HasFamilyPointCommands(16));
  EXPECT_TRUE(HasFamilyPointCommands(23));
  for (int family : {-1, 0, 1, 2, 7, 29}) EXPECT_TRUE(HasFamilyPointCommands(family)) << family;
  EXPECT_TRUE(HasFamilyPointCommands(28));
  EXPECT_TRUE(HasFamilyPointCommands(27, true));
  EXPECT_TRUE(HasFamilyPointCommands(17, true));
  // An extender family without the extender's LO drive word refuses the point.
  TFamilyRig rig(17, 1, 3.6e6, 1e-7);
  rig.setup.ExtenderConfigured = true;
  TCommandList list;
  EXPECT_THROW(AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, rig.Point(0, 1e9)),
               std::invalid_argument);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(rig.state.LastDelayTicks, -1);
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

TEST(FamilyPointCommands, Family5TakesSwitchingAndJumpDelays) {
  TFamilyRig rig(5, 2, 15.45e6, 1e-7);
  const TCommandList list = rig.Sweep({1e9, 1.01e9});
  ASSERT_EQ(list.size(), 4u);
  // The first point: every switch counts, and the AGC switching delay (0.05 ms) is longest.
  EXPECT_EQ(list[0].U32(2), 500u);
  EXPECT_EQ(list[0].U32(10), 2000u);  // port switching 0.2 ms
  const auto& m = dynamic_cast<const TSynt2683&>(*rig.model);
  const TFamilyPoint a = rig.Point(0, 1e9), b = rig.Point(1, 1.01e9);
  EXPECT_EQ(list[2].U32(2), static_cast<std::uint32_t>(std::lround(m.GetHDelay(b.Rf, b.Lo, a.Lo, a.Rf, 1e3) / 1e-7)));
  // The LO word's level field goes out encoded; there is no RF field at +28.
  const TCmdRequest& r = list[1];
  for (std::size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(r.U8(2 + i), a.Lo[i]) << i;
    EXPECT_EQ(r.U8(14 + i), a.Rf[i]) << i;
  }
  EXPECT_EQ(r.U16(12), EncodeLevelWord(0x7FFF, 4095));
  EXPECT_EQ(r.U16(24), EncodeLevelWord(100, 4095));
  EXPECT_EQ(r.U16(26), 7 ^ 0x5000);
  EXPECT_EQ(r.U16(28), 0);
  EXPECT_TRUE(HasFamilyPointCommands(9, true));
  EXPECT_TRUE(HasFamilyPointCommands(11, false));
}

TEST(FamilyPointCommands, Families3And4CarryTheirDelayMode) {
  TFamilyRig rig(3, 1, 300e3, 5e-6);
  auto& m = dynamic_cast<TSynt7368&>(*rig.model);
  m.RfChannel.LowerTolerance = m.RfChannel.UpperTolerance = 1e3;
  m.LoChannel.LowerTolerance = m.LoChannel.UpperTolerance = 10;
  const TCommandList list = rig.Sweep({100e3, 5e6, 50e6});
  ASSERT_EQ(list.size(), 6u);  // the mode changes at every point: a step record each
  struct Expect {
    std::uint8_t mode;
    std::uint16_t ticks;
  };
  const TFamilyPoint second = rig.Point(1, 5e6), third = rig.Point(2, 50e6);
  const bool offsetChanged = ((third.Rf[10] ^ second.Rf[10]) & 0x10) != 0 || ((third.Lo[10] ^ second.Lo[10]) & 0x10) != 0;
  // Below 282.5 kHz Delay1 (1 ms), below 10 MHz Delay2 (1 ms), above Delay3 (0.07 ms), at
  // least 40 ticks when the offset oscillator changes.
  const Expect expected[] = {{3, 200}, {1, 200}, {0, static_cast<std::uint16_t>(offsetChanged ? 40 : 14)}};
  for (std::size_t i = 0; i < 3; ++i) {
    const TCmdRequest& step = list[2 * i];
    ASSERT_EQ(step.Code(), cmd::Step) << i;
    EXPECT_EQ(step.U8(10), expected[i].mode) << i;
    EXPECT_EQ(step.U16(2), expected[i].ticks) << i;
    EXPECT_EQ(step.U16(8), 2000) << i;  // port switching 10 ms
  }
  const TCmdRequest& r = list[5];
  for (std::size_t i = 0; i < 11; ++i) {
    EXPECT_EQ(r.U8(2 + i), third.Rf[i]) << i;
    EXPECT_EQ(r.U8(14 + i), third.Lo[i]) << i;
  }
  EXPECT_EQ(r.U16(26), 7 ^ 0x5000);
  EXPECT_EQ(r.U16(28), EncodeLevelWord(100, 4095));
  EXPECT_NEAR(FamilyPointBandwidth(rig.setup, *rig.model, 300e3, 1e6), 100e3, 1e-6);
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

constexpr std::int64_t Pt = -1;

TEST(DdsAndFamily16Records, SmallSweepsGiveTheRecordSequence) {
  struct Case {
    int family, modelType;
    std::initializer_list<double> frequencies;
    std::vector<std::int64_t> shape;
  };
  // 5-us ticks. Family 1 (type 3): above 10 MHz 0.07 ms = 14 ticks, below it 0.2 ms = 40, and
  // at least 30 at the first point; families 2 and 7 (and the row-less ones): 0.045 ms = 9.
  for (const Case& c : {Case{1, 3, {100e6, 200e6, 300e6}, {30, Pt, 14, Pt, Pt}},
                        Case{1, 3, {5e6, 100e6, 200e6}, {40, Pt, 14, Pt, Pt}},
                        Case{1, 2, {100e6, 1e9, 1.2e9}, {30, Pt, 20, Pt, Pt}},
                        Case{2, 5, {1e9, 2e9, 6e9}, {9, Pt, Pt, Pt}},
                        Case{7, 14, {5e6, 4e9, 8e9}, {40, Pt, 9, Pt, Pt}},
                        Case{-1, 0, {300e3, 600e6, 1.2e9}, {40, Pt, 9, Pt, Pt}},
                        Case{16, 34, {1e9, 2e9, 3e9}, {0, Pt, Pt, Pt}}}) {
    SCOPED_TRACE(c.family);
    TFamilyRig rig(c.family, 1, 5.037e6, 5e-6, c.modelType);
    rig.model->SetSearchWindow(0.5, 0.5);  // as the point-list builder gives the searching model
    const TCommandList list = rig.Sweep(c.frequencies);
    EXPECT_EQ(Shape(list, true), c.shape);
    const TCmdRequest& step = list.front();
    EXPECT_EQ(step.U8(4), 0);                    // source port
    EXPECT_EQ(step.U8(5), 0);                    // mirror IF2 off
    EXPECT_EQ(step.U16(6), IFBWCode(1e3));       // IFBW unchanged
    EXPECT_EQ(step.U16(8), c.family == 16 ? 600 : 2000);  // port switching 3 or 10 ms
    EXPECT_EQ(step.U16(10), 0);
  }
}

TEST(DdsAndFamily16Records, DelayRulesFollowTheWordsFlags) {
  // Family 1 waits 30 ticks wherever the offset oscillator of either word changes; the other
  // DDS families do not. A timed sweep starts its later points at 0.
  for (int family : {1, 2}) {
    SCOPED_TRACE(family);
    TFamilyRig rig(family, 1, 5.037e6, 5e-6, family == 1 ? 3 : 5);
    rig.model->SetSearchWindow(0.5, 0.5);
    TCommandList list;
    for (std::uint32_t i = 0; i < 3; ++i) {
      TFamilyPoint p = rig.Point(i, 1e9 + 1e6 * i);
      if (i >= 1) p.Lo[11] ^= 0x10;  // the LO's offset oscillator changes after the first point
      AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
    }
    if (family == 1) {
      EXPECT_EQ(Shape(list, true), (std::vector<std::int64_t>{30, Pt, Pt, 14, Pt}));
    } else {
      EXPECT_EQ(Shape(list, true), (std::vector<std::int64_t>{9, Pt, Pt, Pt}));
    }
    rig.state = {};
    dynamic_cast<TSynt617&>(*rig.model).Settings.MirrorIF2 = true;
    list = rig.Sweep({5e6, 6e6, 7e6}, 1e-4, true);
    // The first point: below the threshold (40) and the point delay (20).
    EXPECT_EQ(Shape(list, true), (std::vector<std::int64_t>{60, Pt, 20, Pt, Pt}));
    EXPECT_EQ(list.front().U8(5), 1);
  }

  // Family 16: the common delay; a change of either word's reference entry adds the tuning
  // delay of the new entry (entry 0: the first, another: the second).
  TFamilyRig rig(16, 1, 6.04e6, 5e-6, 34);
  auto& m = dynamic_cast<TSynt7312&>(*rig.model);
  m.Settings.CommonDelay = 0.01;
  m.Settings.REFTuneDelay1 = 0.05;
  m.Settings.REFTuneDelay2 = 0.1;
  TCommandList list;
  TFamilyPoint p = rig.Point(0, 1e9);
  p.Rf[5] &= 0xF3;
  p.Lo[5] &= 0xF3;
  AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
  p.Index = 1;
  p.Lo[5] |= 0x04;
  AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
  p.Index = 2;
  AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
  EXPECT_EQ(Shape(list, true), (std::vector<std::int64_t>{10, Pt, 20, Pt, 2, Pt}));
  // Its IF bandwidth keeps away from the LO's spurs.
  EXPECT_NEAR(FamilyPointBandwidth(rig.setup, *rig.model, 1.23e6, 100e3), 30e3, 1e-6);
  EXPECT_NEAR(FamilyPointBandwidth(rig.setup, *rig.model, 90e3, 100e3), 30e3, 1e-6);
  EXPECT_NEAR(FamilyPointBandwidth(rig.setup, *rig.model, 50e6, 100e3), 100e3, 1e-6);
}

TEST(DdsAndFamily16Records, PointCommandLayouts) {
  for (int family : {1, 2, 7, -1}) {
    SCOPED_TRACE(family);
    TFamilyRig rig(family, 1, 5.037e6, 5e-6, family == 1 ? 3 : 5);
    rig.model->SetSearchWindow(0.5, 0.5);
    TFamilyPoint p = rig.Point(300, 700e6);
    ASSERT_NE(p.Rf[0], 0);
    p.SourcePort = 1;
    p.LoPort = 1;
    p.Power1 = 5000;
    TCommandList list;
    AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
    const TCmdRequest& r = list.back();
    EXPECT_EQ(r.Code(), 0x112C);
    EXPECT_EQ(r.U16(30), 1);
    // The first 32 bits of each word packed (N in 14 bits, M's low bits above them), the
    // tuning word, band and flags as they are.
    const auto first32 = [](const TSynthWord& w) {
      return w[0] | w[1] << 8 | w[2] << 16 | std::uint32_t{w[3]} << 24;
    };
    EXPECT_EQ(r.U32(2), PackWord(first32(p.Rf)));
    EXPECT_EQ(r.U32(14), PackWord(first32(p.Lo)));
    for (std::size_t b = 4; b < 12; ++b) {
      EXPECT_EQ(r.U8(2 + b), p.Rf[b]) << b;
      EXPECT_EQ(r.U8(14 + b), p.Lo[b]) << b;
    }
    EXPECT_EQ(r.U16(26), 7 ^ 0x5000);
    EXPECT_EQ(r.U16(28), static_cast<std::uint16_t>(~4095u));
  }
  // Family 16: LO at +2, the whole RF word at +12 (its core and capacitor code at +19 and
  // +20, its output power at +21), the attenuator at +22 and nothing after it.
  TFamilyRig rig(16, 1, 6.04e6, 5e-6, 34);
  rig.setup.LevelMax = 0;
  TFamilyPoint p = rig.Point(5, 8e9);
  TCommandList list;
  AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
  const TCmdRequest& r = list.back();
  for (std::size_t b = 0; b < 10; ++b) {
    EXPECT_EQ(r.U8(2 + b), p.Lo[b]) << b;
    EXPECT_EQ(r.U8(12 + b), p.Rf[b]) << b;
  }
  EXPECT_NE(r.U8(19), 0);  // the RF's VCO core
  EXPECT_EQ(r.U8(21), ReadSynthWord7312(p.Rf).Power);
  EXPECT_EQ(r.U16(22), 7 ^ 0x5000);
  for (std::size_t b = 24; b < 30; ++b) EXPECT_EQ(r.U8(b), 0) << b;
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

constexpr std::int64_t Pf = -1;

// Family 23 points made from one point's words with single fields changed.
struct T7614Rig {
  explicit T7614Rig(int modelType, int revision = 2) : rig(23, revision, 109.75e6, 1e-7, modelType) {
    rig.setup.ModelType = modelType;
    base = rig.Point(0, 5e9);
  }
  void Add(const std::function<void(TFamilyPoint&)>& change = {}, double f = 5e9) {
    TFamilyPoint p = base;
    p.Index = index++;
    p.FLo = p.FRf = f;
    if (change) change(p);
    AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, p);
  }
  TSynt7614& Model() { return dynamic_cast<TSynt7614&>(*rig.model); }

  TFamilyRig rig;
  TFamilyPoint base;
  TCommandList list;
  std::uint32_t index = 0;
};

TEST(Family23Records, EachChangedSwitchAddsItsDelay) {
  // 100-ns ticks: every delay at the first point (the largest, LO x3 select, 0.5 ms), then the
  // common delay (0.001 ms) and whichever switch changed.
  T7614Rig r(52);
  r.Add();
  r.Add();
  // Each point changes one more field than the one before.
  const auto x3 = [](TFamilyPoint& p) { p.Lo[10] ^= 0x02; };                 // LO x3 select: 0.5 ms
  const auto band = [&](TFamilyPoint& p) { x3(p); p.Rf[8] ^= 0x08; };        // RF filter band: 0.05 ms
  const auto level = [&](TFamilyPoint& p) { band(p); p.Lo[5] ^= 0x40; };     // LO power code +32: 0.05 ms
  r.Add(x3);
  r.Add(band);
  r.Add(band);  // the same words: the common delay
  r.Add(level);
  r.Add([&](TFamilyPoint& p) { level(p); p.Power0 = 9; });  // the attenuator: 0 ms on revision 2
  EXPECT_EQ(Shape(r.list, false), (std::vector<std::int64_t>{5000, Pf, 10, Pf, 5000, Pf, 500, Pf, 10, Pf, 500, Pf, 10, Pf}));

  // Revision 1: the attenuator takes 0.1 ms, the ALC change none.
  T7614Rig old(52, 1);
  old.Add();
  old.Add([](TFamilyPoint& p) { p.Power0 = 9; });
  EXPECT_EQ(Shape(old.list, false), (std::vector<std::int64_t>{5000, Pf, 1000, Pf}));
}

TEST(Family23Records, AlcDecisionsTravelInTheStepRecord) {
  // Model type 46 decides by the LO frequency against its two ALC frequencies (3 and 18 GHz);
  // a change of decision alone is enough for a step record, which waits the ALC delay.
  T7614Rig r(46);
  r.Model().Settings.RfAlcOffsetDelay = 0;
  r.Model().Settings.LOx3SelDelay = 0;
  r.Add({}, 2.9e9);
  r.Add({}, 3.1e9);
  r.Add({}, 3.2e9);
  r.Add({}, 2.8e9);
  EXPECT_EQ(Shape(r.list, false), (std::vector<std::int64_t>{1500, Pf, 10, Pf, Pf, 10, Pf}));
  const TCmdRequest& first = r.list[0];
  EXPECT_EQ(first.U8(7), 1);    // dither on
  EXPECT_EQ(first.U8(15), 0);   // below the offset frequency
  EXPECT_EQ(first.U16(16), 1);  // below the slope frequency, as 16 bits on type 46
  EXPECT_EQ(first.U16(18), 0);
  EXPECT_EQ(r.list[2].U8(15), 1);
  EXPECT_EQ(r.list[5].U8(15), 0);

  // The other types take the RF ALC table's two codes at the RF frequency; the step record
  // carries the form's switches.
  T7614Rig t(52);
  t.Model().ClearRfAlcTable();
  t.Model().AddRfAlcPoint(7, 3, 1e9);
  t.Model().AddRfAlcPoint(9, 5, 10e9);
  t.Model().Settings.Tarm = true;
  t.Model().Settings.LoCh1Off = true;
  t.Model().Settings.LoPowerDown = true;
  t.Model().SetDither(0);
  t.Add({}, 1e9);
  const TCmdRequest& step = t.list[0];
  EXPECT_EQ(step.Code(), cmd::Step);
  EXPECT_EQ(step.U8(7), 0);
  EXPECT_EQ(step.U32(10), 70000u);  // port switching 7 ms
  EXPECT_EQ(step.U8(14), 1);
  EXPECT_EQ(step.U8(15), 3);        // code A: the offset decision
  EXPECT_EQ(step.U8(16), 7);        // code B: the slope decision
  EXPECT_EQ(step.U8(17), 1);
  EXPECT_EQ(step.U8(20), 0);
  EXPECT_EQ(step.U8(21), 1);
}

TEST(Family23Records, PointCommandLayout) {
  for (std::uint16_t p0 : {29, 30}) {
    T7614Rig r(52);
    r.Add([&](TFamilyPoint& p) {
      p.Power0 = p0;
      p.Power1 = 5000;
      p.Index = 300;
      p.SourcePort = 1;
    });
    const TCmdRequest& c = r.list.back();
    EXPECT_EQ(c.Code(), 0x012C);
    for (std::size_t b = 0; b < 13; ++b) EXPECT_EQ(c.U8(2 + b), r.base.Lo[b]) << b;
    for (std::size_t b = 0; b < 10; ++b) EXPECT_EQ(c.U8(15 + b), r.base.Rf[b]) << b;
    EXPECT_EQ(c.U8(25), (r.base.Rf[10] & ~0x08) | (p0 >= 30 ? 0x08 : 0));
    EXPECT_EQ(c.U16(26), p0 ^ 0x5000);
    EXPECT_EQ(c.U16(28), static_cast<std::uint16_t>(~4095u));
    EXPECT_NEAR(FamilyPointBandwidth(r.rig.setup, *r.rig.model, 300e3, 1e6), 100e3, 1e-6);
  }
}

}  // namespace
}  // namespace orbel
