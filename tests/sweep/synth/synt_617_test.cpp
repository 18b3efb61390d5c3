#include "sweep/synth/synt_617.h"

#include "link/device.h"
#include "model/raw/raw_synth_search.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_module2.h"
#include "sweep/sweep_services_impl.h"
#include "sweep/synth/synt_7368.h"
#include "sweep/synth/synt_7397.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synt_x7312.h"
#include "synt_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace orbel {
namespace {

// One model type per family the DDS model serves: family, model type, IF.
struct TDdsCase {
  int Family;
  int ModelType;
  double If;
};
constexpr TDdsCase kFamily1{1, 3, 10.7e6}, kFamily2{2, 5, 5.037e6}, kFamily7{7, 14, 5.037e6}, kNoFamily{-1, 0, 10.7e6};

TSynt617 Model(const TDdsCase& c, double rfWindow = 0.5) {
  TSynthHardware h;
  h.ModelType = c.ModelType;
  h.IfFrequency = c.If;
  h.DelayStep = 5e-6;
  TSynt617 model(c.Family, h);
  model.SetSearchWindow(rfWindow, rfWindow);
  return model;
}

constexpr TFractionField kTuningField{4, 6};

TEST(Synt617, RfWordsDecodeWithinOneTuningStep) {
  for (const TDdsCase& c : {kFamily1, kNoFamily}) {
    TSynt617 model = Model(c);
    ExpectRfWordsDecode(model, kTuningField, {300e3, 1e6, 9.9e6, 100e6, 605.8667e6, 799e6, 800e6, 1.2e9, 1.5999e9,
                                              1.6e9, 2.2e9, 3.2e9});
  }
  for (const TDdsCase& c : {kFamily2, kFamily7}) {
    TSynt617 model = Model(c);
    ExpectRfWordsDecode(model, kTuningField, {300e3, 50e6, 596.642e6, 800e6, 1.2e9, 2e9, 3.1999e9, 3.2e9, 4e9,
                                              5.1999e9, 5.2e9, 6e9, 8e9});
  }
}

TEST(Synt617, FrequencyPlanOfTheWords) {
  struct Case {
    TDdsCase Model;
    double F;
    std::uint32_t Direct, Low, Harmonic, Offset, Band;
    double Synth;  // the synthesizer's own frequency, 0: not checked
  };
  const double o1Family2 = 1800e6;
  for (const Case& c : {
           // Direct at 2 GHz; halved from 2.4 GHz at 1.2 GHz; mixed with an offset oscillator at 500 MHz.
           Case{kFamily2, 2e9, 1, 0, 1, 0, 18, 2e9},
           Case{kFamily2, 1.2e9, 0, 0, 1, 0, 27, 2.4e9},
           Case{kFamily2, 500e6, 1, 1, 1, 0, 27, 500e6 + o1Family2},
           // Doubled from 3.2 GHz, tripled from the 5.2-GHz threshold.
           Case{kFamily7, 4e9, 1, 0, 2, 0, 18, 2e9},
           Case{kFamily2, 6e9, 1, 0, 3, 0, 18, 2e9},
           // Offset products near the point choose the second offset oscillator.
           Case{kFamily2, 596.642e6, 1, 1, 1, 1, 0, 0},
           Case{kFamily1, 605.8667e6, 1, 1, 1, 1, 0, 0},
       }) {
    SCOPED_TRACE(c.F);
    TSynt617 model = Model(c.Model);
    TSynthWord rf;
    ASSERT_TRUE(model.ComputeRfWord(rf, c.F));
    const TSynthFields617 w = ReadSynthWord617(c.Model.Family, rf);
    EXPECT_EQ(w.Direct, c.Direct);
    EXPECT_EQ(w.LowBand, c.Low);
    EXPECT_EQ(w.Harmonic, c.Harmonic);
    EXPECT_EQ(w.Offset, c.Offset);
    if (c.Synth != 0) {
      const double synth = static_cast<double>(w.Tuning) * 320e6 / TSynt617::kTuningScale * w.M / w.N;
      EXPECT_NEAR(synth, c.Synth, 1);
      EXPECT_EQ(w.Band, c.Band);
    }
    EXPECT_NEAR(model.WordFrequency(rf), c.F, 0.5);
  }
  // Family 2 at 2 GHz: the first divisor is ceil(84.5 MHz / 4.2 MHz).
  TSynt617 model = Model(kFamily2);
  TSynthWord rf;
  ASSERT_TRUE(model.ComputeRfWord(rf, 2e9));
  EXPECT_EQ(ReadSynthWord617(2, rf).N, 21u);
  EXPECT_EQ(ReadSynthWord617(2, rf).Mixer, 1u);  // below the mixer switch frequency
  EXPECT_EQ(ReadSynthWord617(2, rf).BelowThreshold, 0u);
}

TEST(Synt617, SearchTakesTheFirstFitThenResumesPastIt) {
  // Family 2 at 2 GHz allows divisors 21..23: each search gives the next one, then nothing.
  TSynt617 model = Model(kFamily2);
  const double f = 2e9;
  TSynthWord rf{};
  std::vector<std::uint32_t> divisors;
  std::vector<TSynthWord> words;
  for (bool ok = model.ComputeRfWord(rf, f); ok; ok = model.NextRfWord(rf, f)) {
    divisors.push_back(ReadSynthWord617(2, rf).N);
    words.push_back(rf);
    EXPECT_NEAR(model.WordFrequency(rf), f, 0.5);
  }
  EXPECT_EQ(divisors, (std::vector<std::uint32_t>{21, 22, 23}));
  // Nothing left: false, the last word stays; a restart gives the first solution again.
  EXPECT_FALSE(model.NextRfWord(rf, f));
  EXPECT_EQ(rf, words.back());
  ASSERT_TRUE(model.ComputeRfWord(rf, f));
  EXPECT_EQ(rf, words.front());

  // Within one divisor and multiplier the tuning words are taken nearest the ideal first,
  // alternately below and above: a wide window accepts the ideal one at once.
  TSynt617 wide = Model(kFamily2, 1e6);
  TSynthWord first;
  ASSERT_TRUE(wide.ComputeRfWord(first, f));
  const TSynthFields617 w = ReadSynthWord617(2, first);
  const double k = TSynt617::kTuningScale / 320e6;
  const double ideal = std::round(w.N * (f / w.M) * k);
  const double lo = std::ceil(std::max(84.5e6, (f - 1e6) * w.N / w.M) * k);
  const double hi = std::floor(std::min(85.5e6, (f + 1e6) * w.N / w.M) * k);
  EXPECT_EQ(static_cast<double>(w.Tuning), std::clamp(ideal, lo, hi));
  EXPECT_EQ(w.N, 21u);

  // Windows that hold no candidate: false, word unchanged.
  for (double request : {2.0000001234e9, std::nan(""), HUGE_VAL, -1e9, 0.0}) {
    TSynt617 strict = Model(kFamily2, 0);
    TSynthWord untouched{};
    untouched[7] = 0x3C;
    EXPECT_FALSE(strict.ComputeRfWord(untouched, request)) << request;
    EXPECT_FALSE(strict.NextRfWord(untouched, request)) << request;
    EXPECT_EQ(untouched[7], 0x3C);
  }
}

TEST(Synt617, LoLiesOneIfAboveTheRfMade) {
  for (const TDdsCase& c : {kFamily1, kFamily2, kFamily7, kNoFamily}) {
    TSynt617 model = Model(c);
    SCOPED_TRACE(c.Family);
    for (double f : {1e6, 100e6, 700e6, 1.3e9, 2.5e9, 3e9}) {
      TSynthWord rf, lo;
      ASSERT_TRUE(model.ComputeRfWord(rf, f)) << f;
      const double made = model.WordFrequency(rf);
      ASSERT_TRUE(model.ComputeLoWord(lo, f, made)) << f;
      EXPECT_NEAR(model.WordFrequency(lo) - made, c.If, model.Settings.IFAccuracy + 1e-6) << f;
    }
  }
  // A DDS span of a few tuning steps: the RF's wide window still finds words, the LO's
  // IF accuracy finds none and leaves its word alone.
  TSynt617 model = Model(kFamily2, 1e6);
  model.Settings.DDSFrequencyMin = 85e6;
  model.Settings.DDSFrequencyMax = 85e6 + 1e-5;
  TSynthWord rf, lo{};
  lo[0] = 0x11;
  ASSERT_TRUE(model.ComputeRfWord(rf, 1.23456789e9));
  EXPECT_FALSE(model.ComputeLoWord(lo, 1.23456789e9, model.WordFrequency(rf)));
  EXPECT_EQ(lo[0], 0x11);
}

TEST(Synt617, DefaultsLimitsAndDelays) {
  struct Case {
    TDdsCase Model;
    double Delay2, Thd, Filterx2, Offset1;
  };
  for (const Case& c : {Case{{1, 2, 10.7e6}, 0.1, 5200e6, 3900e6, 1839e6}, Case{kFamily1, 0.07, 5200e6, 3900e6, 1839e6},
                        Case{{2, 12, 5.037e6}, 0.045, 5350e6, 4000e6, 1800e6},
                        Case{{7, 48, 5.037e6}, 0.045, 5350e6, 4000e6, 1800e6},
                        Case{kFamily7, 0.045, 5200e6, 3900e6, 1800e6}}) {
    TSynt617 model = Model(c.Model);
    SCOPED_TRACE(c.Model.ModelType);
    EXPECT_EQ(model.Settings.Delay2, c.Delay2);
    EXPECT_EQ(model.Settings.Thdx2x3, c.Thd);
    EXPECT_EQ(model.Settings.Filterx2, c.Filterx2);
    EXPECT_EQ(model.OffsetFrequency1(), c.Offset1);
    EXPECT_FALSE(model.Settings.MirrorIF2);
    EXPECT_EQ(model.LoChannel.UpperTolerance, 0.001);
  }
  TSynt617 model = Model(kFamily2);
  EXPECT_EQ(model.GetDelay1Ticks(), 40);   // 0.2 ms in 5-us ticks
  EXPECT_EQ(model.GetDelay2Ticks(), 9);
  EXPECT_EQ(model.GetPortSwitchDelayTicks(), 2000);
  model.Settings.Delay1 = 0.0049;  // truncated, not rounded
  model.Settings.Delay2 = 1000;
  model.Settings.PortSwitchDelay = std::nan("");
  model.Settings.DDSFrequencyMin = 86e6;
  model.Settings.DDSFrequencyMax = 84e6;
  model.Settings.IFAccuracy = 0;
  model.ClampSettings();
  EXPECT_EQ(model.GetDelay1Ticks(), 0);
  EXPECT_EQ(model.GetDelay2Ticks(), 65520);
  EXPECT_EQ(model.GetPortSwitchDelayTicks(), 0);
  EXPECT_EQ(model.Settings.DDSFrequencyMin, 84e6);
  EXPECT_EQ(model.Settings.DDSFrequencyMax, 86e6);
  EXPECT_EQ(model.LoChannel.LowerTolerance, 0.001);
  model.SetDelay2(0.5);
  EXPECT_EQ(model.GetDelay2Ticks(), 100);
  // A DDS span so high that the divisor and the tuning word would need more than their 16 and
  // 48 bits: no word rather than a truncated one.
  TSynt617 high = Model(kFamily2, 1e3);
  high.Settings.DDSFrequencyMin = 3e11;
  high.Settings.DDSFrequencyMax = 3.1e11;
  TSynthWord rf{};
  EXPECT_FALSE(high.ComputeRfWord(rf, 2e9));
  EXPECT_EQ(rf, TSynthWord{});
  high.Settings.DDSFrequencyMin = 1;  // a wide span finds words within the fields
  ASSERT_TRUE(high.ComputeRfWord(rf, 2e9));
  EXPECT_NEAR(high.WordFrequency(rf), 2e9, 1e3);

  model.Settings.MirrorIF2 = true;
  model.Reset();
  EXPECT_FALSE(model.Settings.MirrorIF2);
  EXPECT_EQ(model.Settings.Delay2, 0.045);
}

TEST(Synt617, TheTableSendsTheDdsFamiliesAndTheUnknownOnesHere) {
  TSynthHardware h;
  h.IfFrequency = 10.7e6;
  for (int family : {-1, 0, 1, 2, 7, 29, 1000}) {
    EXPECT_EQ(SynthModelOfFamily(family), TSynthModelKind::Synt617) << family;
    const auto model = CreateSynthModel(family, h);
    ASSERT_NE(dynamic_cast<TSynt617*>(model.get()), nullptr) << family;
    EXPECT_EQ(dynamic_cast<TSynt617&>(*model).Family(), family);
  }
  EXPECT_EQ(SynthModelOfFamily(28), TSynthModelKind::SyntX7312);
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

// The point-list builder over the engine's services: each searching model receives the
// window of every attempt, and its points get their own words (no borrowed ones).
TEST(SearchingModelsUnderTheEngine, PointsGetWordsWithinTheirWindows) {
  for (int type : {5, 14, 0, 1, 7, 8}) {
    SCOPED_TRACE(type);
    TDevice device;
    device.ModelType = type;
    device.LoadModelRow();
    TPowerModule power(type);
    std::unique_ptr<TSynthModel> model = CreateSynthModel(device.HardwareFamily, SynthHardwareOfDevice(device));
    TPowerModule2 heads(0, 9e9);  // no extender heads
    TEngineSweepServices services(model, power, heads, device);
    const double s = services.FrequencyTolerance();
    std::vector<double> list;
    for (double f : {1e6, 1e6 + 1000 * s, 700e6, 1.2e9, 1.2e9 + 10 * s, 1.2e9 + 20 * s}) list.push_back(std::floor(f / s + 0.5) * s);
    std::vector<TSynthSetting> settings;
    BuildSynthSettings(services, list, s, settings);
    ASSERT_EQ(settings.size(), list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      // At most half the distance to a neighbour away: 5 steps between the close points.
      const double window = i >= 3 ? 5 * s : 1000 * s;
      const double made = model->SourceFrequency(settings[i].Rf);
      EXPECT_NEAR(made, list[i], window + 1e-6) << i;
      EXPECT_NEAR(model->SourceFrequency(settings[i].Lo) - made, device.IfFrequency, 0.16) << i;
    }
  }
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

TEST(SearchingModelsUnderTheEngine, OffsetModeReachesEachModelsOwnFlag) {
  struct Case {
    int type;
    std::function<bool(const TSynthModel&)> on;
  };
  for (const Case& c : {
           Case{9, [](const TSynthModel& m) { return dynamic_cast<const TSynt7368&>(m).Settings.RDivMax == 14; }},
           Case{20, [](const TSynthModel& m) { return dynamic_cast<const TSynt7397&>(m).OffsetMode; }},
           Case{57, [](const TSynthModel& m) { return dynamic_cast<const TSyntX7312&>(m).OffsetMode; }},
           Case{44, [](const TSynthModel& m) { return dynamic_cast<const TSyntU7312&>(m).FixedReference; }},
       }) {
    SCOPED_TRACE(c.type);
    TDevice device;
    device.ModelType = c.type;
    device.LoadModelRow();
    TPowerModule power(c.type);
    std::unique_ptr<TSynthModel> model = CreateSynthModel(device.HardwareFamily, SynthHardwareOfDevice(device));
    TPowerModule2 heads(0, 9e9);  // no extender heads
    TEngineSweepServices services(model, power, heads, device);
    EXPECT_FALSE(c.on(*model));
    services.SetOffsetMode(true);
    EXPECT_TRUE(c.on(*model));
    services.SetOffsetMode(false);
    EXPECT_FALSE(c.on(*model));
  }
}

}  // namespace
}  // namespace orbel

namespace orbel {
namespace {

// The DDS model whose LO finds a word only at the k-th LO computation of an attempt.
class TLoOnAttempt final : public TSynthModel {
public:
  TLoOnAttempt(TSynt617& model, int k) : model_(model), k_(k) {}
  bool CalcSourceWords(TSynthWord& w, double f) override { return model_.CalcSourceWords(w, f); }
  bool NextSourceWords(TSynthWord& w, double f) override { return model_.NextSourceWords(w, f); }
  bool CalcLoWords(TSynthWord& w, double f, double fs) override { return ++LoCalls == k_ && model_.CalcLoWords(w, f, fs); }
  double SourceFrequency(const TSynthWord& w) const override { return model_.SourceFrequency(w); }
  void SetSearchWindow(double above, double below) override { model_.SetSearchWindow(above, below); }
  int LoCalls = 0;

private:
  TSynt617& model_;
  int k_;
};

TEST(SearchingModelsUnderTheEngine, AnAttemptTriesTheNextRfWordsUpToThirteenLoWords) {
  // Family 1's first model types allow divisors 29..42 at 2 GHz: fourteen RF solutions.
  TDevice device;
  device.ModelType = 2;
  device.LoadModelRow();
  ASSERT_EQ(device.HardwareFamily, 1);
  TPowerModule power(2);
  TSynt617 dds(1, SynthHardwareOfDevice(device));
  const double f = 2e9;
  std::vector<std::uint32_t> divisors;
  dds.SetSearchWindow(0.5, 0.5);
  TSynthWord rf;
  for (bool ok = dds.ComputeRfWord(rf, f); ok; ok = dds.NextRfWord(rf, f)) divisors.push_back(ReadSynthWord617(1, rf).N);
  ASSERT_EQ(divisors.size(), 14u);

  for (int k : {1, 2, 13, 14}) {
    SCOPED_TRACE(k);
    std::unique_ptr<TSynthModel> model = std::make_unique<TLoOnAttempt>(dds, k);
    auto& counting = dynamic_cast<TLoOnAttempt&>(*model);
    TPowerModule2 heads(0, 9e9);  // no extender heads
    TEngineSweepServices services(model, power, heads, device);
    TSynthSetting setting;
    const bool found = TryPointSetting(services, setting, f, 0.5, 0.5);
    EXPECT_EQ(found, k <= 13);
    EXPECT_EQ(counting.LoCalls, std::min(k, 13));
    if (found) {
      EXPECT_EQ(ReadSynthWord617(1, setting.Rf).N, divisors[static_cast<std::size_t>(k - 1)]);
      EXPECT_NEAR(dds.WordFrequency(setting.Lo) - dds.WordFrequency(setting.Rf), device.IfFrequency, 0.0011);
    }
  }
}

}  // namespace
}  // namespace orbel
