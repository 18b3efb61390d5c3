// Programmes of the families besides the PXI module, built by the engine with the model the
// family table makes, and one sweep of each on the simulated analyzer.
#include "link/device.h"
#include "simulated_analyzer.h"
#include "sweep/points/control_records.h"
#include "sweep/fixed_sweep_range.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_617.h"
#include "sweep/synth/synth_model.h"

#include <gtest/gtest.h>

namespace orbel {
namespace {

// One model type per family whose model and records are built, with where its point
// command puts the RF word and whether its step record is the short form.
struct TFamilyCase {
  int ModelType;
  int Family;
  std::size_t RfAt;
  bool ShortStep;
  bool Packed = false;  // the DDS layout: RF at +2, LO at +14, each led by its packed 32 bits
};

const TFamilyCase kFamilies[] = {
    {13, 5, 14, false},  {11, 6, 14, false},  {27, 13, 14, false}, {31, 14, 14, false}, {36, 17, 14, false}, {20, 8, 14, true},
    {15, 10, 14, true},  {38, 18, 14, true},  {39, 19, 14, true},  {50, 24, 14, true},  {51, 25, 14, true},
    {26, 12, 12, false}, {40, 20, 12, false}, {55, 26, 12, false}, {57, 27, 12, false}, {58, 28, 12, false},
    {34, 16, 12, true},  {42, 16, 12, true},  {46, 23, 15, false}, {52, 23, 15, false},
};

// The DDS families (their words packed at +2 and +14) and one row-less model type.
const TFamilyCase kDdsFamilies[] = {{3, 1, 2, true, true},  {47, 1, 2, true, true}, {5, 2, 2, true, true},
                                    {48, 2, 2, true, true}, {14, 7, 2, true, true}, {0, -1, 2, true, true}};

std::vector<TFamilyCase> AllFamilies() {
  std::vector<TFamilyCase> all(std::begin(kFamilies), std::end(kFamilies));
  all.insert(all.end(), std::begin(kDdsFamilies), std::end(kDdsFamilies));
  return all;
}

std::uint32_t First32(const TSynthWord& w) { return w[0] | w[1] << 8 | w[2] << 16 | std::uint32_t{w[3]} << 24; }

void SetModelType(TDevice& device, int type) {
  device.ModelType = type;
  device.LoadModelRow();
}

// A point at f with the words of the engine's model.
TProgrammePoint PointAt(TSynthModel& model, double f, double ifbw) {
  TProgrammePoint p;
  model.SetSearchWindow(0.5, 0.5);  // the point-list builder's window for the searching models
  for (std::size_t port = 0; port < 2; ++port) {
    model.CalcSourceWords(p.RfWords[port], f);
    model.CalcLoWords(p.LoWords[port], f, model.SourceFrequency(p.RfWords[port]));
    p.PowerWord[port] = {3, 200};
    p.PortFrequency[port] = f;
  }
  p.Stimulus = f;
  p.IFBW = ifbw;
  return p;
}

TEST(FamilyProgramme, EachFamilyRunsItsOwnModelAndRecords) {
  for (const TFamilyCase& c : AllFamilies()) {
    SCOPED_TRACE(c.ModelType);
    TDevice device;
    SetModelType(device, c.ModelType);
    ASSERT_EQ(device.HardwareFamily, c.Family);
    TScanner scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    ASSERT_TRUE(scanner.UsesFamilyRecords());
    EXPECT_THROW(scanner.Synth(), std::logic_error);
    EXPECT_EQ(dynamic_cast<TSynt617*>(scanner.Model()) != nullptr, c.Packed);

    TFixedSweepRange range;
    const double f0 = 1.5e9;
    for (int i = 0; i < 3; ++i) range.Points.push_back(PointAt(*scanner.Model(), f0 + 1e6 * i, 1e3));
    scanner.Add(range);
    scanner.BuildSweepList();
    ASSERT_EQ(scanner.SweepList().size(), 1u);
    const TCommandList& list = *scanner.SweepList()[0].Commands;

    // A step record opens the sweep; each point command carries its index and the port in
    // its code, the point's LO word at +2 and its RF word at the family's place (the DDS
    // families: RF, then LO).
    ASSERT_GE(list.size(), 5u);
    const TCmdRequest& step = list.front();
    ASSERT_EQ(step.Code(), cmd::Step);
    EXPECT_EQ(c.ShortStep ? step.U8(4) : step.U8(6), 0);
    EXPECT_EQ(c.ShortStep ? step.U16(6) : step.U16(8), IFBWCode(1e3));
    std::vector<TCmdRequest> points;
    for (const auto& r : list)
      if (!r.IsControl()) points.push_back(r);
    ASSERT_EQ(points.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(points[i].Code(), i);
      EXPECT_EQ(points[i].U16(30), 0);
      if (c.Packed) {
        const TSynthWord& rf = range.Points[i].RfWords[0];
        const TSynthWord& lo = range.Points[i].LoWords[0];
        EXPECT_EQ(points[i].U32(2), PackWord(First32(rf)));
        EXPECT_EQ(points[i].U32(14), PackWord(First32(lo)));
        for (std::size_t b = 4; b < 12; ++b) {
          EXPECT_EQ(points[i].U8(2 + b), rf[b]) << i << " RF byte " << b;
          EXPECT_EQ(points[i].U8(14 + b), lo[b]) << i << " LO byte " << b;
        }
        continue;
      }
      for (std::size_t b = 0; b < 10; ++b) {
        EXPECT_EQ(points[i].U8(2 + b), range.Points[i].LoWords[0][b]) << i << " LO byte " << b;
        EXPECT_EQ(points[i].U8(c.RfAt + b), range.Points[i].RfWords[0][b]) << i << " RF byte " << b;
      }
    }
    TCmdRequest end = list[list.size() - 2];
    end.SetCode(cmd::End);
    EXPECT_EQ(list.back(), end);
    // The programme state the engine kept is the family step's.
    EXPECT_EQ(scanner.ProgrammeState().LastRFWord, range.Points[2].RfWords[0]);
    EXPECT_NE(scanner.ProgrammeState().LastDelayTicks, -1);
  }
}

// The LO output's level DAC by hand is the LO level word (+12) of every point on the families
// with an LO output: fixed, ramped towards code + amplitude (the end clamped to 0..65535) by the
// attenuator pair's rule, or alternating on the odd tenths; another family keeps its word.
TEST(FamilyProgramme, TheLoDacByHandIsTheLoLevelWord) {
  const struct {
    const char* name;
    TServiceLoDacOverride lo;
    std::array<std::uint16_t, 4> words;  // at points 0, 2, 5, 10 of 11
  } cases[] = {
      {"fixed", {true, 3276, 500, false, false}, {3276, 3276, 3276, 3276}},
      {"ramp", {true, 1000, 100, true, false}, {1000, 1018, 1045, 1091}},
      {"ramp clamped above", {true, 65000, 2000, true, false}, {65000, 65097, 65243, 65487}},
      {"ramp clamped below", {true, 100, -1000, true, false}, {100, 82, 55, 9}},
      {"meander", {true, 100, 4000, false, true}, {100, 4100, 100, 4100}},
  };
  for (int family : {9, 14, 15, 17, 5}) {
    SCOPED_TRACE(family);
    TDevice device;
    SetModelType(device, ModelTypeOfFamily(family));
    ASSERT_EQ(device.HardwareFamily, family);
    TServiceOverrides overrides;
    TScannerSeams seams;
    seams.ServiceOverrides = [&overrides] { return overrides; };
    TScanner scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}, {}, seams);
    TFixedSweepRange range;
    for (int i = 0; i < 11; ++i) range.Points.push_back(PointAt(*scanner.Model(), 1.5e9 + 1e6 * i, 1e3));
    scanner.Add(range);
    const auto levelWords = [&] {
      scanner.BuildSweepList();
      std::vector<std::uint16_t> words;
      for (const TCmdRequest& r : *scanner.SweepList().at(0).Commands)
        if (!r.IsControl()) words.push_back(r.U16(12));
      return words;
    };
    const std::vector<std::uint16_t> calibrated = levelWords();
    ASSERT_EQ(calibrated.size(), 11u);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      overrides.LoDac = c.lo;
      const std::vector<std::uint16_t> words = levelWords();
      ASSERT_EQ(words.size(), 11u);
      if (family == 5) {
        EXPECT_EQ(words, calibrated);
        continue;
      }
      EXPECT_EQ((std::array{words[0], words[2], words[5], words[10]}), c.words);
    }
    overrides.LoDac.On = false;
    EXPECT_EQ(levelWords(), calibrated) << "off: the calibrated words again";
  }
}

TEST(FamilyProgramme, ThePxiModuleRunsItsOwnModel) {
  // The PXI module itself.
  for (int type : {41, 44}) {
    SCOPED_TRACE(type);
    TDevice device;
    SetModelType(device, type);
    TScanner scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr});
    EXPECT_FALSE(scanner.UsesFamilyRecords());
    EXPECT_NO_THROW(scanner.Synth());
  }
}

TEST(FamilyProgramme, OneSweepOfEachFamilyOnTheSimulatedAnalyzer) {
  for (const TFamilyCase& c : AllFamilies()) {
    // The searched open takes two-port analyzers only (families 13, 17 and 28 have four).
    if (TDevice::GetPortCount(c.ModelType) != 2) continue;
    SCOPED_TRACE(c.ModelType);
    // The engine is made for the PXI module; the family is known only when the link connects.
    TDevice device;
    SetModelType(device, 44);
    device.DemoMode = true;
    test::SimulatedAnalyzer analyzer(device, "SimFamily" + std::to_string(c.ModelType));
    TScanner& scanner = *analyzer.scanner;
    SetModelType(device, c.ModelType);
    const auto model = CreateSynthModel(c.Family, SynthHardwareOfDevice(device));
    TFixedSweepRange range;
    for (int i = 0; i < 3; ++i) range.Points.push_back(PointAt(*model, 1e9 * (i + 1), 1e3));
    scanner.Add(range);
    ASSERT_TRUE(scanner.Connect()) << (analyzer.env.errors.empty() ? "" : analyzer.env.errors[0]);
    ASSERT_EQ(device.ModelType, c.ModelType);
    ASSERT_TRUE(scanner.UsesFamilyRecords());
    ASSERT_TRUE(analyzer.loop.RunUntil([&] { return range.SweepEnds >= 1; }));
    ASSERT_GE(range.Stored.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(range.Stored[i].second, i);
    EXPECT_NE(range.Records[0].TestWaveRe(0), range.Records[2].TestWaveRe(0));
    scanner.Disconnect();
  }
}

}  // namespace
}  // namespace orbel
