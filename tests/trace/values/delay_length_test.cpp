// Delay and length in a medium, the x-axis kinds of unit choices, and the CSV number texts.
#include <gtest/gtest.h>

#include <limits>

#include "trace/values/delay_length.h"

namespace orbel {
namespace {

// Light covers 0.299792458 m in 1 ns, and the second argument slows it by its square root. With 4
// the same delay gives half the length, and the same length twice the delay.
TEST(DelayLength, ConversionsAndAxisKinds) {
  EXPECT_DOUBLE_EQ(DelayToLength(1e-9, 1), 0.299792458);
  EXPECT_DOUBLE_EQ(LengthToDelay(0.299792458, 1), 1e-9);
  EXPECT_DOUBLE_EQ(DelayToLength(1e-9, 4), 0.299792458 / 2);
  EXPECT_DOUBLE_EQ(LengthToDelay(0.299792458, 4), 2e-9);
  // The tolerance scales with d, leaving room for just a few rounding steps.
  for (const double d : {1e-15, 3.3e-9, 2e-6}) EXPECT_NEAR(LengthToDelay(DelayToLength(d, 2.2), 2.2), d, 1e-15 * d);

  // Unit codes outside 0 to 2 fall back to seconds.
  const std::pair<int, TraceXAxisKind> transform[] = {{0, TraceXAxisKind::Seconds},
                                                      {1, TraceXAxisKind::Meters},
                                                      {2, TraceXAxisKind::Feet},
                                                      {7, TraceXAxisKind::Seconds},
                                                      {-1, TraceXAxisKind::Seconds}};
  for (const auto& [unit, kind] : transform) EXPECT_EQ(TransformUnitToAxisKind(unit), kind) << unit;
  // Length units have no feet, so 2 means seconds here although it means feet above.
  const std::pair<int, TraceXAxisKind> length[] = {
      {0, TraceXAxisKind::Seconds}, {1, TraceXAxisKind::Meters}, {2, TraceXAxisKind::Seconds}};
  for (const auto& [unit, kind] : length) EXPECT_EQ(LengthUnitToAxisKind(unit), kind) << unit;
}

TEST(DelayLength, SignedNumbersAndPadding) {
  // Negative zero prints with a plus. 9.999999999999e5 has thirteen nines and only twelve digits
  // are kept, so it rounds up into the next exponent.
  const std::pair<double, const char*> numbers[] = {
      {0, "+0.00000000000E+00"},     {-0.0, "+0.00000000000E+00"},   {-2.5, "-2.50000000000E+00"},
      {1e9, "+1.00000000000E+09"},   {0.5, "+5.00000000000E-01"},    {1.23456789012345e-100, "+1.23456789012E-100"},
      {-9.999999999999e5, "-1.00000000000E+06"},
  };
  for (const auto& [x, text] : numbers) EXPECT_EQ(FormatSignedExp(x), text) << x;
  EXPECT_EQ(FormatSignedExp(0.5, ','), "+5,00000000000E-01");

  // At least one character is always added: a text of exactly 19 grows to 38.
  const std::pair<std::size_t, std::size_t> lengths[] = {{0, 19}, {19, 38}, {20, 38}, {37, 38}};
  for (const auto& [before, after] : lengths) {
    std::string text(before, 'x');
    PadToMultiple(text, 19);
    EXPECT_EQ(text.size(), after) << before;
    EXPECT_EQ(text.find_first_not_of('x'), before) << before;
  }
  std::string degrees = "S21(\xC2\xB0)";  // six characters in seven bytes
  PadToMultiple(degrees, 19);
  // Padding counts characters, not bytes: 19 - 6 = 13 are added to seven bytes.
  EXPECT_EQ(degrees.size(), 7u + 13u);
}

}  // namespace
}  // namespace orbel
