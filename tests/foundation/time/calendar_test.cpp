/*
 * Checks the conversion between civil dates and floating-point day values, in which 1899-12-30 is
 * 0 and the fraction is the time of day. One test takes known pairs and a long run of day counts
 * there and back; the other covers impossible dates and both edges of the accepted range.
 */
#include "foundation/time/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orbel {
namespace {

TEST(Calendar, DateValuesAndDaysRoundTrip) {
  struct Case { TCivilDate date; double value; };
  const Case cases[] = {
      {{1899, 12, 30}, 0}, {{1899, 12, 29}, -1}, {{1900, 3, 1}, 61}, {{2000, 1, 1}, 36526},
      {{2024, 2, 29}, 45351}, {{2024, 3, 15}, 45366}, {{3000, 1, 1}, 401769}, {{1, 1, 1}, -693593},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DateValueOf(c.date), c.value) << c.date.Year << "-" << c.date.Month << "-" << c.date.Day;
    EXPECT_EQ(CivilDateOf(c.value), c.date) << c.value;
  }
  // This shows only that the two functions undo each other, not which day is their zero.
  for (std::int64_t days = -800000; days < 3000000; days += 997)
    EXPECT_EQ(DaysFromCivil(CivilFromDays(days).Year, static_cast<unsigned>(CivilFromDays(days).Month),
                            static_cast<unsigned>(CivilFromDays(days).Day)),
              days);
  // The time of day is dropped, also before the zero.
  EXPECT_EQ(CivilDateOf(45366.99), (TCivilDate{2024, 3, 15}));
  // The value is rounded down, not toward zero: -0.25 belongs to day -1, whereas truncation would
  // give 1899-12-30.
  EXPECT_EQ(CivilDateOf(-0.25), (TCivilDate{1899, 12, 29}));
}

TEST(Calendar, DaysThatDoNotExistAndValuesOutOfRange) {
  for (const TCivilDate& d : {TCivilDate{2023, 2, 29}, TCivilDate{2100, 2, 29}, TCivilDate{2024, 4, 31},
                              TCivilDate{2024, 13, 1}, TCivilDate{2024, 0, 1}, TCivilDate{2024, 1, 0},
                              TCivilDate{0, 1, 1}, TCivilDate{10000, 1, 1}})
    EXPECT_FALSE(DateValueOf(d)) << d.Year << "-" << d.Month << "-" << d.Day;
  EXPECT_TRUE(DateValueOf({2000, 2, 29}));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The last two lie one day outside the range: 0001-01-01 is -693593 and 9999-12-31 is 2958465.
  for (double v : {nan, inf, -inf, 1e300, -1e300, -693594.0, 2958466.0}) {
    EXPECT_FALSE(CivilDateOf(v)) << v;
    EXPECT_EQ(LocalShortDateText(v), "") << v;
  }
  EXPECT_EQ(CivilDateOf(2958465.5), (TCivilDate{9999, 12, 31}));
}

}  // namespace
}  // namespace orbel
