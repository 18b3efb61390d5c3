/*
 * Checks the table of step sizes, the arithmetic that moves a value by an entry's step, and the
 * dialog that edits an entry. Entries are found by a key built from kind and sub-kind. While an
 * entry is automatic the step follows from the span or from the value itself, otherwise its stored
 * step is used. The dialog keeps its own settings, and the entry takes them when the presenter
 * answers Ok. A presenter that calls a function of the test replaces the window, so none of this
 * needs a display.
 */
#include "display/step_sizes.h"

#include "display/step_size_dialog.h"
#include "foundation/numerics/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <utility>

namespace orbel {
namespace step_sizes_test {

TEST(StepSizes, TheTableHoldsEachQuantityOnceAutomaticWithoutRounding) {
  TStepSizeDM dm;
  std::set<std::pair<int, int>> keys;
  for (const StepSizeEntry& e : dm.Entries()) {
    // insert() reports false for a pair already in the set, which exposes a quantity listed twice.
    EXPECT_TRUE(keys.insert({e.kind, e.subKind}).second) << e.kind << "/" << e.subKind;
    EXPECT_TRUE(e.automatic);
    EXPECT_FALSE(e.round);
    // Comparing addresses shows that Find returns the table's own entry, not a copy. The stepping
    // test relies on this when it changes an entry through the pointer.
    EXPECT_EQ(dm.Find(StepKey(e.kind, e.subKind)), &e);
  }
  EXPECT_EQ(keys.size(), 44u);
  EXPECT_EQ(dm.Find(StepKey(kStepRefValue, 8)), nullptr);  // a Smith format has none
  EXPECT_EQ(dm.Find(StepKey(kStepScale, 12)), nullptr);
  EXPECT_EQ(dm.Find(-1), nullptr);
  ASSERT_NE(dm.Find(StepKey(kStepSweep, 3)), nullptr);
  EXPECT_EQ(dm.Find(StepKey(kStepSweep, 3))->name, "Power");
  EXPECT_EQ(dm.Find(StepKey(kStepDelayDistance, 2))->step, 1);
}

TEST(StepSizes, SteppingByTheAutomaticRulesAndFixedSteps) {
  const int sweep = StepKey(kStepSweep, 0);
  // One row of the table: setUp prepares a fresh table of steps, step moves the value in place
  // from in to out.
  struct Case {
    const char* what;
    std::function<void(TStepSizeDM&)> setUp;
    std::function<void(TStepSizeDM&, double&)> step;
    double in, out;
  };
  auto fixed = [](double step, bool round) {
    return [=](TStepSizeDM& dm) {
      StepSizeEntry& e = *dm.Find(StepKey(kStepSweep, 0));
      e.automatic = false;
      e.step = step;
      e.round = round;
    };
  };
  auto none = [](TStepSizeDM&) {};
  // The returned function runs long after this call has ended, so rate, span and the key are
  // captured by value.
  auto fromSpan = [=](int rate, double span) {
    return [=](TStepSizeDM& dm, double& v) { dm.StepFromSpan(v, rate, sweep, span); };
  };
  // With a 3 GHz span the step is 5 MHz and results land on its multiples: 1.002 GHz goes up to
  // 1.005, not 1.007. Two fixed 1 MHz steps take 1.0023 GHz to 1.0043, or to 1.004 when rounding
  // is on.
  const Case cases[] = {
      {"5 MHz steps in a 3 GHz span", none, fromSpan(1, 3e9), 1.002e9, 1.005e9},
      {"a value on the grid moves a full step", none, fromSpan(1, 3e9), 1.005e9, 1.010e9},
      {"down", none, fromSpan(-1, 3e9), 1.005e9, 1.0e9},
      {"span 0: practically unchanged", none, fromSpan(1, 0), 1e9, 1e9},
      {"rate 0", none, fromSpan(0, 3e9), 1.002e9, 1.002e9},
      {"fixed step without rounding", fixed(1e6, false), fromSpan(2, 3e9), 1.0023e9, 1.0043e9},
      {"fixed step with rounding", fixed(1e6, true), fromSpan(2, 3e9), 1.0023e9, 1.004e9},
      {"automatic 1-2-5 from the value", none,
       [=](TStepSizeDM& dm, double& v) { dm.StepValue(v, 1, false, sweep); }, 1.002e9, [] {
         // The expected value comes from StepValueNice itself, so this case checks that an
         // automatic StepValue follows the same rule, not the number it gives.
         double v = 1.002e9;
         StepValueNice(v, 1, 0, false);
         return v;
       }()},
      {"fixed step by StepValue", fixed(1e6, false),
       [=](TStepSizeDM& dm, double& v) { dm.StepValue(v, -3, false, sweep); }, 1e9, 0.997e9},
  };
  for (const Case& c : cases) {
    // A fresh table for each case keeps one case's fixed step out of the next.
    TStepSizeDM dm;
    c.setUp(dm);
    double v = c.in;
    c.step(dm, v);
    // The tolerance is relative: at 1 GHz it is 0.001 Hz, which is the most the span 0 case may
    // drift.
    EXPECT_NEAR(v, c.out, std::fabs(c.out) * 1e-12) << c.what;
  }
  TStepSizeDM dm;
  double v = 5;
  EXPECT_FALSE(dm.StepByFixedStep(v, 1, sweep));  // automatic: unchanged
  // A key without an entry is refused in the same way as an automatic one, with the value left
  // alone.
  EXPECT_FALSE(dm.StepByFixedStep(v, 1, StepKey(kStepScale, 9)));
  EXPECT_EQ(v, 5);
}

// A presenter that answers through a test's function.
struct AnsweringPresenter final : StepSizePresenter {
  explicit AnsweringPresenter(std::function<bool(TStepSizeDlg&)> answer) : answer(std::move(answer)) {}
  // Runs the test's function in place of a modal window and turns its true or false into Ok or
  // Cancel.
  ModalResult ShowModal(TStepSizeDlg& dialog) override { return answer(dialog) ? ModalResult::Ok : ModalResult::Cancel; }
  std::function<bool(TStepSizeDlg&)> answer;
};

TEST(StepSizes, DialogOkTakesItsSettingsCancelLeavesTheEntry) {
  const int key = StepKey(kStepSweep, 0);
  // Both rounds make the same changes in the dialog and differ in the answer alone, so any
  // difference in the entry comes from Ok or Cancel.
  for (bool ok : {true, false}) {
    TStepSizeDM dm;
    dm.SetPresenter(std::make_unique<AnsweringPresenter>([&](TStepSizeDlg& dialog) {
      EXPECT_EQ(dialog.GroupCaption(), "Frequency Step");
      // The entry starts automatic, so the step can't be edited until AutoClick(false).
      EXPECT_FALSE(dialog.ShowSettings().stepEnabled);
      dialog.AutoClick(false);
      dialog.RoundClick(true);
      dialog.SetStep(2e6);
      const TStepSizeDlg::Display shown = dialog.ShowSettings();
      EXPECT_TRUE(shown.fixedChecked);
      EXPECT_TRUE(shown.stepEnabled);
      EXPECT_TRUE(shown.roundChecked);
      // Just the leading digit is compared, which leaves the unit's spelling open.
      EXPECT_EQ(shown.stepText.substr(0, 1), "2");
      return ok;
    }));
    dm.ShowStepSizeDialog(key);
    const StepSizeEntry& e = *dm.Find(key);
    EXPECT_EQ(e.automatic, !ok);
    EXPECT_EQ(e.round, ok);
    EXPECT_EQ(e.step, ok ? 2e6 : 1e6);
  }
  TStepSizeDM dm;
  bool shown = false;
  // The assignment records the call and also answers Ok, so a dialog opened by mistake would be
  // noticed.
  dm.SetPresenter(std::make_unique<AnsweringPresenter>([&](TStepSizeDlg&) { return shown = true; }));
  dm.ShowStepSizeDialog(StepKey(kStepRefValue, 10));  // no entry: nothing shown
  EXPECT_FALSE(shown);
  dm.SetPresenter(nullptr);
  dm.ShowStepSizeDialog(key);  // no display: cancelled
  EXPECT_TRUE(dm.Find(key)->automatic);
}

TEST(StepSizes, TheDialogsStepStaysWithinZeroAnd99e9) {
  StepSizeEntry entry{kStepSweep, 0, "Frequency", ukHz, false, false, 50e9};
  TStepSizeDlg dialog(entry);
  // The next value of the 1-2-5 series after 50e9 is 100e9, which is cut to the limit of 99e9.
  dialog.StepBy(1);
  EXPECT_EQ(dialog.Step(), 99e9);
  dialog.StepBy(1);
  EXPECT_EQ(dialog.Step(), 99e9);
  dialog.SetStep(1e300);
  EXPECT_EQ(dialog.Step(), 99e9);
  dialog.SetStep(-5);
  EXPECT_EQ(dialog.Step(), 0);
  dialog.SetStep(2e6);
  // NaN compares false with both limits, so it can't be cut to either; the previous step stays.
  dialog.SetStep(std::nan(""));
  EXPECT_EQ(dialog.Step(), 2e6);
  // 2e6 steps up to 5e6 and back again, so both directions use the same series.
  dialog.StepBy(1);
  EXPECT_EQ(dialog.Step(), 5e6);
  dialog.StepBy(-1);
  EXPECT_EQ(dialog.Step(), 2e6);
}

}  // namespace step_sizes_test
}  // namespace orbel
