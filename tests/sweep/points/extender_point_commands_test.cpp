// The point records of the families that drive a frequency extender: the extender's LO drive
// word in the point command, and with the VXT3267 heads their words and band codes in the step
// records, with the heads' settling at the first point and out of the lowest RF band.
#include "sweep/points/family_point_commands.h"

#include "sweep/synth/synth_model.h"

#include "support/sweep/swept_channels.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace orbel {
namespace {

struct TExtenderRig {
  explicit TExtenderRig(int family) {
    TSynthHardware h;
    h.IfFrequency = 3.6e6;
    h.HardwareRevision = 1;
    h.DelayStep = 1e-7;
    model = CreateSynthModel(family, h);
    setup.Family = family;
    setup.HardwareRevision = 1;
    setup.IfFrequency = h.IfFrequency;
    setup.DelayStep = h.DelayStep;
    setup.EncodeStep = [](std::uint16_t v) { return v; };
    setup.ExtenderConfigured = true;
    setup.ExtLoDriveWord = [](double fLo) { return static_cast<std::uint16_t>(fLo / 1e6); };
  }
  void WithHeads() {
    // Step word: the power in dB, level word: 1000 + the port.
    setup.HeadPowerWords = [](const TFamilyPoint& p) {
      return std::pair<std::uint16_t, std::uint16_t>{static_cast<std::uint16_t>(p.SourcePower),
                                                     static_cast<std::uint16_t>(1000 + p.SourcePort)};
    };
  }
  // A point whose synthesizer words are those of 1 GHz and whose extender frequencies are f.
  TFamilyPoint Point(std::uint32_t index, double f, double power = 5) const {
    TFamilyPoint p;
    p.Index = index;
    model->CalcSourceWords(p.Rf, 1e9);
    model->CalcLoWords(p.Lo, 1e9, model->SourceFrequency(p.Rf));
    p.FLo = f;
    p.FRf = f;
    p.Ifbw = 1e3;
    p.SourcePower = power;
    return p;
  }
  TCommandList Sweep(const std::vector<TFamilyPoint>& points) {
    TCommandList list;
    for (const TFamilyPoint& p : points) AppendFamilyPointCommands(list, state, setup, *model, p);
    return list;
  }
  std::unique_ptr<TSynthModel> model;
  TFamilyProgrammeSetup setup;
  TFamilyProgrammeState state;
};

std::vector<TCmdRequest> Steps(const TCommandList& list) {
  std::vector<TCmdRequest> out;
  for (const TCmdRequest& r : list)
    if (r.Code() == cmd::Step) out.push_back(r);
  return out;
}

TEST(ExtenderPointCommands, ThePointCommandCarriesTheExtenderLoDrive) {
  for (int family : {9, 14, 15, 17}) {
    SCOPED_TRACE(family);
    TExtenderRig rig(family);
    const TCommandList list = rig.Sweep({rig.Point(0, 20e9), rig.Point(1, 21e9)});
    std::vector<std::uint16_t> drives;
    for (const TCmdRequest& r : list)
      if (!r.IsControl()) drives.push_back(r.U16(12));
    EXPECT_EQ(drives, (std::vector<std::uint16_t>{20000, 21000}));
    // Without heads the step records carry nothing of them.
    for (const TCmdRequest& s : Steps(list)) EXPECT_EQ(s.U32(14), 0u);
  }
  // A family that drives no extender keeps its own LO level field.
  TExtenderRig other(13);
  const TCommandList list = other.Sweep({other.Point(0, 20e9)});
  EXPECT_NE(list.back().U16(12), 20000);
}

TEST(ExtenderPointCommands, TheHeadsWordsAndBandsGoIntoTheStepRecords) {
  TExtenderRig rig(17);
  rig.WithHeads();
  struct Row {
    double f, power;
    bool stepRecord;
    std::uint8_t loBand, rfBand;
    bool settles;  // at least the heads' 2000 ticks
  } rows[] = {
      {20e9, 5, true, 17, 6, true},     // the entry's first point
      {20.5e9, 5, true, 17, 6, false},  // the first point's delay is over: a new step record
      {21e9, 5, false, 17, 6, false},   // nothing changed
      {21.5e9, 6, true, 17, 6, false},  // the step word
      {32.5e9, 6, true, 16, 7, false},  // both bands
      {40e9, 6, true, 1, 3, false},
      {50e9, 6, true, 1, 0, true},      // into the lowest RF band code
      {51e9, 6, true, 1, 0, false},     // staying there: the settling is over
      {52e9, 6, false, 1, 0, false},
  };
  std::vector<TFamilyPoint> points;
  for (std::size_t i = 0; i < std::size(rows); ++i)
    points.push_back(rig.Point(static_cast<std::uint32_t>(i), rows[i].f, rows[i].power));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].f);
    TCommandList list;
    AppendFamilyPointCommands(list, rig.state, rig.setup, *rig.model, points[i]);
    const auto steps = Steps(list);
    ASSERT_EQ(steps.size(), rows[i].stepRecord ? 1u : 0u);
    if (steps.empty()) continue;
    const TCmdRequest& s = steps.front();
    EXPECT_EQ(s.U16(14), static_cast<std::uint16_t>(rows[i].power));
    EXPECT_EQ(s.U16(16), 1000);
    EXPECT_EQ(s.U8(18), rows[i].loBand);
    EXPECT_EQ(s.U8(19), rows[i].rfBand);
    EXPECT_EQ(s.U32(2) >= 2000, rows[i].settles) << s.U32(2);
  }
  EXPECT_EQ(rig.state.LastExtRFBand, 0);
  EXPECT_EQ(rig.state.LastExtLOBand, 1);
}

TEST(ExtenderPointCommands, BandCodesAtTheirEdges) {
  struct Case {
    double f;
    std::uint8_t lo, rf;
  } cases[] = {{26.999e9, 17, 6}, {27e9, 16, 6}, {31.999e9, 16, 6}, {32e9, 16, 7}, {33e9, 16, 3},
               {35.999e9, 16, 3}, {36e9, 1, 3}, {49.499e9, 1, 3}, {49.5e9, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ExtenderLoBand(c.f), c.lo) << c.f;
    EXPECT_EQ(ExtenderRfBand(c.f), c.rf) << c.f;
  }
}

// A channel of an extender family on a scripted analyzer with the VXT3267 heads fitted but
// their memories empty: the programme builds, and its step records carry the heads' default
// setting (step 10, DAC 16384) coded as the heads code it.
TEST(ExtenderPointCommands, AnEngineProgrammeCarriesTheHeadsDefaultsWithoutTheirTables) {
  test::SweptChannels sc(test::SweepBackend::ScriptedModule, 31);  // family 14
  sc.device.FreqExtType = kHeadTablesExtender;
  sc.scripted->SetInReply(request::ReadStatus, 1, {0x06, 0x00});
  sc.AddMeasuringChannel(3);
  ASSERT_TRUE(sc.Connect());
  EXPECT_FALSE(sc.scanner->Power2().RfPowerLoaded(0));
  ASSERT_FALSE(sc.scanner->SweepList().empty());
  const TCommandList& programme = *sc.scanner->SweepList().front().Commands;
  const auto steps = Steps(programme);
  ASSERT_FALSE(steps.empty());
  EXPECT_GE(steps.front().U32(2), 2000u);
  for (const TCmdRequest& s : steps) {
    EXPECT_EQ(s.U16(14), 25600);  // step 10 of the type-12 attenuator
    EXPECT_EQ(s.U16(16), static_cast<std::uint16_t>(~16384u));
    EXPECT_TRUE(s.U8(18) == 17 || s.U8(18) == 16 || s.U8(18) == 1) << int{s.U8(18)};
  }
}

}  // namespace
}  // namespace orbel
