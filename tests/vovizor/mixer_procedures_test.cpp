// The module's standards for the scalar mixer, vector mixer and adapter removal calibrations on
// the calibrating bench: the scalar mixer calibration stores a VoviZor's two-port terms as the
// mixer terms of both ports (one per port's range with frequency offset, swept upward) and
// gives the channel its frequencies and calibration back on every path; the vector mixer's
// and the adapter removal's one-port standards are measured at the port given.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/cal_abort.h"
#include "model/stages/correction_tables.h"
#include "support/vovizor/calibrating_bench.h"

namespace orbel::test {
namespace mixer_procedures_test {

constexpr double kTolerance = 1e-9;
// The correction kept as text meanwhile: its numbers' digits.
constexpr double kStoredDigits = 1e-9;
constexpr double kPortTwoShift = 0.1e9;

class MixerProcedures : public CalibratingBench {
protected:
  void PlugWide() {
    ASSERT_TRUE(Plug({.type = 1, .margin = kPortTwoShift}));
    ASSERT_TRUE(Cable("A=2 B=1"));
    OrientCrossed();
    SwitchedStates();
  }
  bool Run(bool started) { return started && RunProcedure(); }
  // The channel's calibration: a 1-port VoviZor at port 1.
  void CalibratePortOne() {
    ASSERT_TRUE(Run(ecal->StartVoviZor(1, {0}, false))) << ecal->LastError().message;
    SwitchedStates();
  }
  TScanRange& Range() { return h.Range(); }
  const TCorrRange* Table(int r, int s) { return Range().Corrections().GetCorrRange(r, s); }
  // The scalar mixer terms of mixer port f, or nothing when they are not stored.
  std::vector<TCorrRange> MixerTerms(int f) {
    std::vector<TCorrRange> t(4);
    for (TCorrRange& r : t) r.Points.resize(this->f.size());
    try {
      h.Cal().FillMixerCorrection(0, 1, t[0], t[1], t[2], t[3], f);
    } catch (const EAbort&) {
      return {};
    }
    return t;
  }
  // Port 1's reflection terms of the mixer port against a table's.
  static double Distance(const TCorrRange& a, const TCorrRange& b) {
    double worst = 0;
    for (std::size_t i = 0; i < a.Points.size(); ++i)
      for (auto m : {&TCorrPoint::Directivity, &TCorrPoint::Match, &TCorrPoint::Tracking}) {
        const Complex d = a.Points[i].*m - b.Points[i].*m;
        worst = std::max(worst, std::hypot(d.re, d.im));
      }
    return worst;
  }
  // Frequency offset on: port 1 on the channel's range, port 2 on it shifted up and swept
  // downward.
  void OffsetPortTwoDownward() {
    TRawScanRange& raw = Range().Raw();
    raw.SetFomOffset(0, 0);
    raw.SetFomMultiplier(0, 1);
    raw.SetFomOffset(1, f.front() + f.back() + kPortTwoShift);
    raw.SetFomMultiplier(1, -1);
    raw.SetFomState(true);
  }
  bool OnPortTwosRange() {
    return !Range().Raw().FomState && std::abs(Range().Plan().FrequencyStart - (f.front() + kPortTwoShift)) < 1;
  }
};

TEST_F(MixerProcedures, ScalarMixerWithoutOffsetStoresOneVoviZorsTermsForBothPorts) {
  PlugWide();
  CalibratePortOne();
  const TCorrRange before = *Table(0, 0);
  const int updates = h.swept.scanner->Run().UpdateCount();
  ASSERT_TRUE(MixerTerms(0).empty());
  ASSERT_TRUE(Run(ecal->StartScalarMixerCal(h.Channel()))) << ecal->LastError().message;
  EXPECT_EQ(window.lockCaption, "2-Port VoviZor");
  EXPECT_EQ(SwitchedStates(), (std::vector<int>{0, 1, 2, 7, 8, 3}));  // one VoviZor
  ExpectCleanedUp(updates);
  // The channel's own calibration is the one before.
  ASSERT_NE(Table(0, 0), nullptr);
  EXPECT_EQ(Table(0, 0)->Type, before.Type);
  EXPECT_LT(Distance(*Table(0, 0), before), kStoredDigits);
  EXPECT_EQ(Table(1, 0), nullptr);
  const std::vector<TCorrRange> port1 = MixerTerms(0), port2 = MixerTerms(1);
  ASSERT_FALSE(port1.empty());
  ASSERT_FALSE(port2.empty());
  // Both are the terms a 2-port VoviZor installs on the same bench.
  ASSERT_TRUE(Run(ecal->StartVoviZor(2, {0, 1}, false)));
  EXPECT_LT(Distance(port1[3], *Table(0, 0)), kTolerance);
  EXPECT_LT(Distance(port1[0], *Table(1, 1)), kTolerance);
  EXPECT_LT(Distance(port2[3], *Table(0, 0)), kTolerance);
}

TEST_F(MixerProcedures, ScalarMixerWithOffsetSweepsEachPortsRangeUpwardAndGivesTheChannelBack) {
  PlugWide();
  CalibratePortOne();
  OffsetPortTwoDownward();
  const double start = Range().Plan().FrequencyStart, stop = Range().Plan().FrequencyStop;
  const int updates = h.swept.scanner->Run().UpdateCount();
  ASSERT_TRUE(ecal->StartScalarMixerCal(h.Channel()));
  ASSERT_TRUE(DriveUntil([&] { return OnPortTwosRange(); }));
  EXPECT_NEAR(Range().Plan().FrequencyStop, f.back() + kPortTwoShift, 1);
  ASSERT_TRUE(RunProcedure()) << ecal->LastError().message;
  ExpectCleanedUp(updates);
  EXPECT_TRUE(Range().Raw().FomState);
  EXPECT_EQ(Range().Plan().FrequencyStart, start);
  EXPECT_EQ(Range().Plan().FrequencyStop, stop);
  EXPECT_EQ(Table(0, 0)->Type, 3);
  EXPECT_FALSE(MixerTerms(0).empty());
  EXPECT_FALSE(MixerTerms(1).empty());

  // The second VoviZor cancelled: the terms cleared, the channel given back all the same.
  const TCorrRange before = *Table(0, 0);
  ASSERT_TRUE(ecal->StartScalarMixerCal(h.Channel()));
  ASSERT_TRUE(DriveUntil([&] { return OnPortTwosRange() && h.state.State == 1; }));
  ecal->CancelProcedure();
  EXPECT_FALSE(RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 232);
  ExpectCleanedUp(updates);
  EXPECT_TRUE(MixerTerms(0).empty());
  EXPECT_TRUE(MixerTerms(1).empty());
  EXPECT_TRUE(Range().Raw().FomState);
  EXPECT_EQ(Range().Plan().FrequencyStart, start);
  EXPECT_EQ(Range().Plan().FrequencyStop, stop);
  ASSERT_NE(Table(0, 0), nullptr);
  EXPECT_LT(Distance(*Table(0, 0), before), kStoredDigits);
}

TEST_F(MixerProcedures, VectorMixerAndAdapterRemovalMeasureTheirOnePortStandardsAtThePort) {
  PlugWide();
  const int updates = h.swept.scanner->Run().UpdateCount();
  // The vector mixer's at port 2: the kit stays selected for the caller's characterization.
  ASSERT_TRUE(Run(ecal->StartVmcCharacterization(h.Channel(), 1))) << ecal->LastError().message;
  EXPECT_EQ(window.lockCaption, "VMC");
  EXPECT_TRUE(h.Cal().IsShortMeasured(1) && h.Cal().IsOpenMeasured(1) && h.Cal().IsLoadMeasured(1));
  EXPECT_FALSE(h.Cal().IsShortMeasured(0) || h.Cal().IsOpenMeasured(0) || h.Cal().IsLoadMeasured(0));
  EXPECT_EQ(h.kits->SelectedKitIndex, kTemporaryKitSlot);
  EXPECT_TRUE(h.Cal().IsModuleMeasured());
  EXPECT_EQ(h.swept.scanner->Run().UpdateCount(), updates);
  AbortCalMeasurement();
  h.kits->RestoreSelectedKit();
  h.Cal().SetModuleMeasured(false);

  // The adapter removal at port 1 on its calibration: applied, the kit given back.
  CalibratePortOne();
  ASSERT_TRUE(Run(ecal->StartAdapterRemoval(h.Channel(), 0))) << ecal->LastError().message;
  EXPECT_EQ(window.lockCaption, "Adapter Removal");
  EXPECT_EQ(SwitchedStates().size(), 5u);  // short, open, load, load2, open2 at module port B
  ExpectCleanedUp(updates);
  EXPECT_FALSE(h.Cal().IsShortMeasured(0));  // taken by the removal
  EXPECT_EQ(Table(0, 0)->Type, 3);
  // At port 2, which holds no calibration: the removal's own refusal, the kit given back.
  EXPECT_FALSE(Run(ecal->StartAdapterRemoval(h.Channel(), 1)));
  EXPECT_EQ(ecal->LastError().number, 200);
  EXPECT_EQ(ecal->LastError().message, "Calibration is missed");
  ExpectCleanedUp(updates);
  // Without a module each start gives 241.
  ASSERT_TRUE(emu.command("unplug bench"));
  modules->RefreshModules();
  const std::function<bool()> starts[] = {[&] { return ecal->StartScalarMixerCal(h.Channel()); },
                                          [&] { return ecal->StartVmcCharacterization(h.Channel(), 0); },
                                          [&] { return ecal->StartAdapterRemoval(h.Channel(), 0); }};
  for (const auto& start : starts) {
    EXPECT_FALSE(start());
    EXPECT_EQ(ecal->LastError().number, 241);
  }
}

}  // namespace mixer_procedures_test
}  // namespace orbel::test
