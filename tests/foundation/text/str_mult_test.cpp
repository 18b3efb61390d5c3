/*
 * Checks the text that joins a scaled number to the prefix for its power of a thousand, in a
 * display form with a blank between them and an editor form without one. The blank stays when
 * there is no prefix, so a unit can follow directly. One test replaces the prefix names: Str_Mult
 * and ValueWithPrefix follow the replacement, while Str_Mult_en_only keeps its letters.
 */
#include "foundation/text/str_mult.h"

#include "support/scoped_locale_multiplier.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace orbel {
namespace {

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

std::string EditorText(double value) {
  const TPrefixedValue v = ValueWithPrefix(value, 13, false);
  return v.number + v.prefix;
}

TEST(StrMult, WritesNumberSpaceAndPrefix) {
  struct Case {
    std::string actual;
    const char* expected;
  };
  // Scaling starts below 0.1: that value stays "0.1 " while -0.05 becomes "-50 m". Magnitudes
  // under 1e-18 show as zero, and those too large for E switch to an exponent, as 2.5e21 does.
  const Case cases[] = {
      {Str_Mult(1.5e9), "1.5 G"},
      {Str_Mult(0.000123), "123 \u00b5"},
      {Str_Mult(-0.05), "-50 m"},
      {Str_Mult(0.001), "1 m"},
      {Str_Mult(1234567.891), "1.234567891 M"},
      {Str_Mult(1e-18), "1 a"},
      {Str_Mult(0), "0 "},
      {Str_Mult(0.5), "0.5 "},
      {Str_Mult(0.1), "0.1 "},
      {Str_Mult(5), "5 "},
      {Str_Mult(999999.99999999), "1000 k"},  // prefix chosen before the rounding
      {Str_Mult(2.5e21), "2.5E21 "},
      {Str_Mult(-2.5e21), "-2.5E21 "},
      {Str_Mult(1e20), "100 E"},
      {Str_Mult(1e300), "1E300 "},
      {Str_Mult(5e-19), "0 "},
      {Str_Mult(-1e-20), "0 "},  // no sign on what shows as zero
      {Str_Mult(-0.0), "0 "},
      {Str_Mult(std::numeric_limits<double>::denorm_min()), "0 "},
      {Str_Mult(std::numeric_limits<double>::max()), "1.7976931349E308 "},
      {Str_Mult(kNaN), "NaN "},
      {Str_Mult(kInf), "Inf "},
      {Str_Mult(-kInf), "-Inf "},
      {Str_Mult_en_only(2e-9), "2 n"},
      // The editor's text: 13 digits, no space.
      {EditorText(1.5e9), "1.5G"},
      {EditorText(0.5), "0.5"},
      {EditorText(1234567.891234), "1.234567891234M"},
      {EditorText(1.0 / 3), "0.3333333333333"},
      {EditorText(-1e-20), "0"},
      {EditorText(kNaN), "NaN"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
  EXPECT_EQ(Str_Mult(0.5) + "Hz", "0.5 Hz");
}

// A table cell's text is formatted onto storage that already holds text: what is there stays.
TEST(StrMult, AppendsOntoTheTextThatIsThere) {
  std::string text = "f=";
  AppendStr_Mult(text, -0.05);
  EXPECT_EQ(text, "f=-50 m");
  // The value shows as an unsigned zero, and dropping its minus must not touch the "-50 m" already
  // in the string.
  AppendStr_Mult(text, -1e-20);
  EXPECT_EQ(text, "f=-50 m0 ");
  AppendStr_Mult(text, -kInf);
  EXPECT_EQ(text, "f=-50 m0 -Inf ");
}

TEST(StrMult, LocalisedPrefixesShowWholeAndEnglishOnlyKeepsTheLetters) {
  // Names of several characters reveal any code that would keep just the first one, and the number
  // inside shows which exponent was asked for, such as 9 for 1.5e9.
  test::ScopedLocaleMultiplier localised([](int exponent) { return "<" + std::to_string(exponent) + ">"; });
  struct Case {
    double value;
    const char* localised;
    const char* english;
  };
  const Case cases[] = {
      {1.5e9, "1.5 <9>", "1.5 G"},        {2e-18, "2 <-18>", "2 a"},
      {3e18, "3 <18>", "3 E"},            {4e-6, "4 <-6>", "4 \u00b5"},
      {4e3, "4 <3>", "4 k"},              {42, "42 ", "42 "},  // exponent 0 asks nothing
      {0.5, "0.5 ", "0.5 "},              {kInf, "Inf ", "Inf "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Str_Mult(c.value), c.localised) << c.value;
    EXPECT_EQ(Str_Mult_en_only(c.value), c.english) << c.value;
  }
  EXPECT_EQ(EditorText(1.5e9), "1.5<9>");
}

}  // namespace
}  // namespace orbel
