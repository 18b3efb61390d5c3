/*
 * Pins number formatting and parsing to literal results, mostly with tables of cases walked by one
 * loop. Formatting tests compare finished text; parsing tests compare optionals, where an empty
 * one means that the text was refused. Two tests tie functions to each other: appended exponent
 * text to FormatExponent, and 17-digit general text back through ParseDouble. Exponent rounding is
 * also compared with std::to_chars over a large generated set of values. The tests share no state,
 * so they can run in any order.
 */
#include "foundation/text/number_text.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orbel {
namespace {

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

TEST(NumberText, Formats) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  // Digits count decimals for FormatFixed but significant digits for the other two. A negative
  // decimal count acts as 0, and 0 exponent digits act as 1. FormatGeneral leaves plain notation
  // once the integer part needs more digits than allowed: 123456789012 has 12, so at 11 digits it
  // becomes 1.2345678901E+11. The literal 9.9999999999999999e14 is already the double 1e15,
  // because the next double below lies 0.125 away.
  const Case cases[] = {
      {FormatInt(0), "0"},
      {FormatInt(-12), "-12"},
      {FormatInt(INT64_MIN), "-9223372036854775808"},
      {FormatFixed(0.125, 2), "0.12"},  // exact binary half: round to even, as printf does
      {FormatFixed(2.5, 0), "2"},
      {FormatFixed(-1.005, 1), "-1.0"},
      {FormatFixed(1234.5678, 3), "1234.568"},
      {FormatFixed(1e308, 0).substr(0, 4), "1000"},
      {FormatFixed(1.5, -3), "2"},
      {FormatFixed(kNaN, 2), "NaN"},
      {FormatFixed(-kInf, 2), "-Inf"},
      {FormatExponent(1.5, 12), "1.50000000000E+00"},
      {FormatExponent(-2.5e-3, 12), "-2.50000000000E-03"},
      {FormatExponent(3e21, 3), "3.00E+21"},
      {FormatExponent(1e-300, 2), "1.0E-300"},
      {FormatExponent(7, 0), "7E+00"},
      {FormatExponent(kInf, 5), "Inf"},
      {FormatGeneral(0, 15), "0"},
      {FormatGeneral(-0.0, 15), "0"},
      {FormatGeneral(1e-12, 15), "1E-12"},
      {FormatGeneral(1.5e-7, 15), "1.5E-07"},
      {FormatGeneral(0.00001, 15), "0.00001"},
      {FormatGeneral(0.000012345, 3), "0.0000123"},
      {FormatGeneral(5e21, 11), "5E+21"},
      {FormatGeneral(123456789012.0, 11), "1.2345678901E+11"},
      {FormatGeneral(12345678901.0, 11), "12345678901"},
      {FormatGeneral(0.1, 15), "0.1"},
      {FormatGeneral(0.1 + 0.2, 15), "0.3"},
      {FormatGeneral(-2.5, 15), "-2.5"},
      {FormatGeneral(100, 15), "100"},
      {FormatGeneral(1e15, 15), "1E+15"},
      {FormatGeneral(999999999999999.0, 15), "999999999999999"},
      {FormatGeneral(9.9999999999999999e14, 15), "1E+15"},
      {FormatGeneral(1.0 / 3, 15), "0.333333333333333"},
      {FormatGeneral(2.0 / 3, 4), "0.6667"},
      {FormatGeneral(50, 6), "50"},
      {FormatGeneral(kNaN, 15), "NaN"},
      {FormatGeneral(kInf, 15), "Inf"},
      // The display controls' form: no "+" in the exponent, fixed down to 0.0001.
      {FormatGeneral(2.5e21, 11, TGeneralForm::Compact), "2.5E21"},
      {FormatGeneral(1.5e9, 8, TGeneralForm::Compact), "1.5E09"},
      {FormatGeneral(12345678, 8, TGeneralForm::Compact), "12345678"},
      {FormatGeneral(1.5e-7, 8, TGeneralForm::Compact), "1.5E-07"},
      {FormatGeneral(0.0001, 8, TGeneralForm::Compact), "0.0001"},
      {FormatGeneral(0.00005, 8, TGeneralForm::Compact), "5E-05"},
      {FormatGeneral(-1e100, 3, TGeneralForm::Compact), "-1E100"},
      {FormatGeneral(kNaN, 8, TGeneralForm::Compact), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

// Appending must give FormatExponent's text after whatever the line already holds, for every
// digit count and for the special values.
TEST(NumberText, AppendExponentEqualsFormatExponent) {
  // 9.9999999999995 at 12 digits rounds up through all its nines to 1.00000000000E+01, so the
  // carry into the exponent is covered here too.
  const double values[] = {0, -0.0, 1.5, -2.5e-3, 1e308, 4.9e-324, 123456789.125, 9.9999999999995,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  for (int digits : {1, 6, 12, 17}) {
    // Both strings start with the same text and keep growing over all values, so each append
    // begins at another position, and one that disturbed earlier text would show in the single
    // comparison at the end.
    std::string line = "x ";
    std::string want = "x ";
    for (double v : values) {
      AppendExponent(line, v, digits);
      want += FormatExponent(v, digits);
      line += ' ';
      want += ' ';
    }
    EXPECT_EQ(line, want) << digits;
  }
}

// The exponent form is the exact value rounded half to even to the digits, as the library's
// fixed-precision form writes it: for values of random bits and of measured magnitudes, values
// a hair off a rounding midpoint at every digit count, exact ties, carries into a new power of
// ten, and the ends of the range.
TEST(NumberText, AppendExponentRoundsTheExactValue) {
  const auto reference = [](double x, int digits) {
    char buf[64];
    // The precision of to_chars counts digits after the point, hence digits - 1: 1.5 at 3 digits
    // gives "1.50e+00". The longest result, a negative 17-digit value with a three-digit exponent,
    // takes 24 characters and fits the buffer.
    char* end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1).ptr;
    std::replace(buf, end, 'e', 'E');
    return std::string(buf, end);
  };
  std::vector<double> values = {0.0,     -0.0,     1.0,      0.1,  0.5,  1.5,  2.5,          0.125,
                                0.375,   -0.625,   0.3 - 1e-6, 9.9999999995, 9.99999999949999, 1.00000000005,
                                0.30000000000000004, 123456789.125, 999999999.5, 1e22, 1e23, 5e-324,
                                2.2250738585072014e-308, 2.2250738585072009e-308,
                                std::numeric_limits<double>::max(), -1.5e-300, 1e-10, 9.99999999999e-11};
  for (int k = 1; k <= 17; ++k) {  // midpoints of every digit count, and a step either side
    // For k = 2 this is 1.05, the midpoint between 1.0 and 1.1 at two digits. Most such values
    // have no exact double, so the stored value lies slightly to one side and must round that way;
    // 1.5 at k = 1 is an exact tie and goes to the even digit, 2.
    const double mid = 1 + 5 * std::pow(10.0, -k);
    values.insert(values.end(), {mid, std::nextafter(mid, 0.0), std::nextafter(mid, 2.0), -mid, mid * 1e-7});
  }
  // A fixed seed makes the raw bit patterns the same on each run, so a failure can be repeated.
  std::mt19937_64 g(7);
  std::uniform_real_distribution<double> magnitude(-11, 10);
  for (int i = 0; i < 10000; ++i) {
    double x;
    const std::uint64_t bits = g();
    // Copying the bytes reinterprets the bits as a double, which reaches tiny and huge exponents
    // that an ordinary distribution would hardly touch. Patterns that form an infinity or NaN are
    // dropped on the next line.
    std::memcpy(&x, &bits, sizeof x);
    if (std::isfinite(x)) values.push_back(x);
    // The exponent is uniform between -11 and 10, so small and large magnitudes are equally
    // common; the lowest bit of the same draw picks the sign.
    values.push_back((bits & 1 ? -1 : 1) * std::pow(10.0, magnitude(g)));
  }
  for (int digits = 1; digits <= 17; ++digits) {
    int wrong = 0;
    for (double x : values) {
      std::string got;
      AppendExponent(got, x, digits);
      // The counter moves only on a mismatch, and only the first three per digit count are
      // reported, so that a broken rounding rule does not flood the log.
      if (got != reference(x, digits) && ++wrong <= 3)
        ADD_FAILURE() << "digits " << digits << ": " << got << " for " << reference(x, digits);
    }
  }
}

TEST(NumberText, ParseDoubleReadsWholeDecimalTexts) {
  struct Case {
    const char* text;
    std::optional<double> expected;
  };
  // Blanks around the number are accepted, but anything else left over refuses the whole text.
  // Overflow and underflow differ: 1e400 has no value, while 1e-400 reads as zero.
  const Case cases[] = {
      {"1.5", 1.5},
      {"  -2.5e-3 ", -2.5e-3},
      {"+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1E+02", 100},
      {"1e400", std::nullopt},    // beyond the double range
      {"-1e400", std::nullopt},
      {"1e-400", 0.0},            // below it: zero
      {"0.000000001e-320", 0.0},
      {"1", 1},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"1,5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {"1 2", std::nullopt},
      {"\xff\xfe", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto value = ParseDouble(c.text);
    // Must stop the test on a mismatch, because the comparison below dereferences the expected
    // value whenever a value was parsed.
    ASSERT_EQ(value.has_value(), c.expected.has_value()) << c.text;
    if (value) {
      EXPECT_EQ(*value, *c.expected) << c.text;
    }
  }
  // -0.0 equals 0.0 under ==, so the table cannot show that an underflowing negative number keeps
  // its sign.
  EXPECT_TRUE(std::signbit(*ParseDouble("-1e-400")));
}

TEST(NumberText, FormatGeneralRoundTripsAtSeventeenDigits) {
  // Seventeen significant digits are enough to identify any double. The last two values are the
  // smallest subnormal and the largest finite double, where rounding of the text could otherwise
  // slip to zero or out of range.
  for (double x : {0.1, 1.0 / 3, 6.02214076e23, -1.602176634e-19, 5e-324, 1.7976931348623157e308}) {
    const auto back = ParseDouble(FormatGeneral(x, 17));
    ASSERT_TRUE(back.has_value()) << x;
    EXPECT_EQ(*back, x);
  }
}

TEST(NumberText, ParseIntReadsDecimalIntegersInRange) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // Both int limits are accepted and 2147483648, one above, is refused. The twenty-digit text
  // exceeds 64 bits as well, so parsing wide and then narrowing would not be enough.
  const Case cases[] = {
      {"0", 0},           {"-12", -12},          {" +5 ", 5},           {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"", std::nullopt}, {"-", std::nullopt},   {"1.0", std::nullopt}, {"0x1F", std::nullopt},
      {"12a", std::nullopt}, {"- 1", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.expected) << c.text;
  EXPECT_EQ(ParseInt64("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(ParseInt64("9223372036854775808"), std::nullopt);
}

TEST(NumberText, ScanNumberTakesTheLongestNumberAtTheFront) {
  struct Case {
    const char* text;
    double value;
    std::size_t length;
  };
  // The length includes skipped white space: two blanks and the six characters of -3.5e2 make 8.
  // In "1e+" the exponent has no digits, so only the "1" is taken. Unlike ParseDouble, this
  // function accepts nan and inf.
  const Case cases[] = {
      {"1 2", 1, 1},        {"  -3.5e2x", -350, 8}, {"1.", 1, 2},     {"1e+", 1, 1},
      {"\t.25;", 0.25, 4},  {"nan 1", kNaN, 3},     {"-Inf", -kInf, 4}, {"infinity", kInf, 8},
      {"1e-999", 0, 6},
  };
  for (const Case& c : cases) {
    const auto n = ScanNumber(c.text);
    ASSERT_TRUE(n.has_value()) << c.text;
    EXPECT_EQ(n->length, c.length) << c.text;
    // NaN is unequal to itself, so it needs its own check.
    if (std::isnan(c.value)) {
      EXPECT_TRUE(std::isnan(n->value));
    } else {
      EXPECT_EQ(n->value, c.value) << c.text;
    }
  }
  for (const char* none : {"", "   ", "x1", "+", ".e5", "1e999", "in"})
    EXPECT_FALSE(ScanNumber(none).has_value()) << none;
}

}  // namespace
}  // namespace orbel
