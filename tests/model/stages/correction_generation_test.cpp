// The generation number of the installed calibration tables, and their stamp on the
// installed clock: two calibrations within one second share a time text, never a number.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "model/scan_range.h"
#include "support/platform/fake_system_clock.h"

namespace orbel {
namespace {

// Checks that CorrectionGeneration changes when the installed tables change and stays put when a
// call has nothing to do. Table builds a one-port table on the plan of the range, and the tests
// install it through Corrections() and compare the number before and after. The second test holds
// the clock still, so that the date and time texts can't tell two installations apart.
std::unique_ptr<TCorrRange> Table(const TScanRange& r, int rr = 0, int s = 0) {
  const int ports[2] = {rr, s};
  return std::make_unique<TCorrRange>(static_cast<int>(CalMethod::OnePort), ports, r.Plan());
}

TEST(CorrectionGeneration, AdvancesWithEveryTableInstalledRewrittenOrRemoved) {
  struct Case {
    const char* what;
    std::function<void(TScanRange&)> act;
    bool advances;
  };
  const Case cases[] = {
      {"install", [](TScanRange& r) { r.Corrections().SetCorrection(1, 1, Table(r, 1, 1)); }, true},
      {"replace", [](TScanRange& r) { r.Corrections().SetCorrection(0, 0, Table(r)); }, true},
      {"remove", [](TScanRange& r) { r.Corrections().RemoveCorrRange(0, 0); }, true},
      {"remove the calibration", [](TScanRange& r) { r.Corrections().RemoveCalibrationOf(0, 0); }, true},
      {"clear", [](TScanRange& r) { r.Corrections().ClearCorrections(); }, true},
      {"rewrite",
       [](TScanRange& r) {
         // One entry for each point of the installed table, which the rewrite has to accept for
         // this row to mean anything.
         std::vector<TCorrPoint> terms(r.Corrections().GetCorrRange(0, 0)->Points.size());
         ASSERT_TRUE(r.Corrections().RewriteCorrectionTerms(0, 0, terms));
       },
       true},
      {"swap with a loaded range",
       [](TScanRange& r) {
         // The other range holds no tables, so the swap also takes away the one installed.
         TScanRange loaded;
         r.Corrections().SwapTables(loaded.Corrections());
       },
       true},
      {"remove a table not there", [](TScanRange& r) { r.Corrections().RemoveCorrRange(1, 0); }, false},
      {"install nothing where nothing is", [](TScanRange& r) { r.Corrections().SetCorrection(1, 0, nullptr); }, false},
      {"drop the resampled copy", [](TScanRange& r) { r.Corrections().DropResampledCorrection(0, 0); }, false},
  };
  for (const Case& c : cases) {
    TScanRange r;
    // Gives the replace, remove and rewrite rows a table to work on. The number is read after
    // this, so this installation doesn't count.
    r.Corrections().SetCorrection(0, 0, Table(r));
    const auto before = r.Corrections().CorrectionGeneration();
    c.act(r);
    // Only a difference is required, not a step of one.
    EXPECT_EQ(r.Corrections().CorrectionGeneration() != before, c.advances) << c.what;
  }
}

TEST(CorrectionGeneration, TablesOfOneSecondShareTheStampOfTheFakeClockNotTheNumber) {
  test::FakeSystemClock clock;
  // Set before any table is built, and not moved between the two installations.
  clock.now = {2031, 2, 3, 4, 5, 6};
  TScanRange r;
  r.Corrections().SetCorrection(0, 0, Table(r));
  const auto first = r.Corrections().CorrectionGeneration();
  r.Corrections().SetCorrection(0, 0, Table(r));
  const TCorrRange* t = r.Corrections().GetCorrRange(0, 0);
  EXPECT_EQ(t->DateText, "2031/02/03");
  EXPECT_EQ(t->TimeText, "04:05:06");
  EXPECT_NE(r.Corrections().CorrectionGeneration(), first);
}

}  // namespace
}  // namespace orbel
