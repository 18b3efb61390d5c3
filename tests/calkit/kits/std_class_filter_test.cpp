#include "calkit/kits/std_class_filter.h"

#include <gtest/gtest.h>

#include "calkit/kits/cal_std.h"

#include <string>

namespace orbel {
namespace {

// Every class row against every type, the data-based one with and without an S22 table: the
// letters are the types allowed, "d" a one-port and "D" a two-port data-based standard.
TEST(StdClassFilter, EachClassRowTakesItsOwnKinds) {
  const char* const allowed[] = {
      "o d", "o d", "s d", "s d", "lLd", "lLd", "tuD", "t D", "osd", "osd", "lt", "", "",
  };
  const auto letters = [](int row) {
    std::string out;
    const char* names = "osltuL";  // open, short, load, thru, unknown thru, sliding load
    for (int t = kStdOpen; t <= kStdSlidingLoad; ++t)
      if (IsStdAllowed(row, t, true)) out += names[t];
    if (IsStdAllowed(row, kStdDataBased, true)) out += 'd';
    if (IsStdAllowed(row, kStdDataBased, false)) out += 'D';
    for (const int t : {int{kStdNoKind}, int{kStdNone}, 99, -5}) EXPECT_FALSE(IsStdAllowed(row, t, true)) << row << ' ' << t;
    return out;
  };
  for (int row = -1; row < 12; ++row) {
    std::string want = row < 0 ? "" : allowed[row];
    std::erase(want, ' ');
    EXPECT_EQ(letters(row), want) << row;
  }
}

}  // namespace
}  // namespace orbel
