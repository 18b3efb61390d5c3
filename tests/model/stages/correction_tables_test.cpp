// Locating a stimulus in a table: the interval of the previous stimulus, tried first, must
// give what the search gives, whatever the hint and wherever x lies.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "model/stages/correction_tables.h"

namespace orbel {
namespace correction_tables_test {

TCorrRange MakeTable(const std::vector<double>& stimuli) {
  TCorrRange t;
  for (double s : stimuli) t.CreatePoint(s);
  t.DetectOrder();
  return t;
}

// Every hint, in the table or not, against the search without one (a hint of -1 never holds).
TEST(CorrectionTablesTest, AHintedLocateEqualsTheSearch) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* what;
    std::vector<double> stimuli;
  } tables[] = {
      {"ascending", {1, 2, 4, 8, 9}},
      {"repeated stimuli", {1, 2, 2, 2, 5, 6}},
      {"descending", {9, 7, 4, 4, 1}},
      {"two points", {3, 5}},
  };
  const double xs[] = {-100, 0, 1, 1.5, 2, 2.0000001, 3, 4, 4.5, 5, 6, 7.99, 8, 8.5, 9, 10, 1e300, nan};
  for (const auto& c : tables) {
    const TCorrRange t = MakeTable(c.stimuli);
    ASSERT_TRUE(t.IsUsable()) << c.what;
    for (double x : xs) {
      double want = x;
      const int r = t.LocateStimulus(want, -1);
      for (int hint = -2; hint <= t.Count() + 1; ++hint) {
        double got = x;
        EXPECT_EQ(t.LocateStimulus(got, hint), r) << c.what << ", x " << x << ", hint " << hint;
        if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << c.what << ", hint " << hint;
        else EXPECT_EQ(got, want) << c.what << ", x " << x << ", hint " << hint;
      }
    }
  }
}

}  // namespace correction_tables_test
}  // namespace orbel
