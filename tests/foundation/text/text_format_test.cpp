/*
 * Covers the text helpers built around numbers: indexed keys, prefixed readouts, tolerant number
 * reading, word splitting, appending and dates. Most tests walk a table of inputs and exact
 * results. Two kinds of state are process-wide and must be put back by whoever changes them: the
 * multiplier name hook, cleared with nullptr, and the C locale, which the GermanLocale fixture
 * saves and restores around its test.
 */
#include "foundation/text/text_format.h"

#include "foundation/text/number_text.h"
#include "support/oracle.h"
#include "support/special_values.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orbel {
namespace {

using ::orbel::test::kNaN;
using ::orbel::test::kInf;

TEST(TextFormat, IndexedKey) {
  EXPECT_EQ(IndexedKey("Start", 0), "Start[0]");
  EXPECT_EQ(IndexedKey("Start", 15), "Start[15]");
  EXPECT_EQ(IndexedKey("Start", -1), "Start[-1]");
  EXPECT_EQ(IndexedKey("Power", 3), "Power[3]");
  // An empty name still gives the brackets, and the most negative int keeps all its digits.
  EXPECT_EQ(IndexedKey("", INT32_MIN), "[-2147483648]");
}

TEST(TextFormat, MultiplierNames) {
  EXPECT_EQ(MultiplierName(-18), "a");
  EXPECT_EQ(MultiplierName(-6), "\u00b5");
  EXPECT_EQ(MultiplierName(0), "");
  EXPECT_EQ(MultiplierName(9), "G");
  EXPECT_EQ(MultiplierName(18), "E");
  // Exponents that are not multiples of three, or lie beyond the prefixes as 21 does, fall back to
  // E with an explicit sign.
  EXPECT_EQ(MultiplierName(1), "E+1");
  EXPECT_EQ(MultiplierName(-4), "E-4");
  EXPECT_EQ(MultiplierName(21), "E+21");
  EXPECT_EQ(MultiplierName(-21), "E-21");
  // The magnitude of INT32_MIN does not fit an int, so the name cannot be built by negating the
  // exponent in that type.
  EXPECT_EQ(MultiplierName(INT32_MIN), "E-2147483648");
}

TEST(TextFormat, MultiplierHookReplacesThePrefixes) {
  SetMultiplierNameHook([](int p) { return "<" + std::to_string(p) + ">"; });
  EXPECT_EQ(FormatSIValue(false, true, true, 1.5e9), "1.5 <9>");
  EXPECT_EQ(FormatReadoutNumber(4, false, true, 1234.56), "1.235 <3>");
  // The hook outlives this test unless it is cleared, and the later tables expect the plain
  // letters. The check that follows proves that they are back.
  SetMultiplierNameHook(nullptr);
  EXPECT_EQ(FormatSIValue(false, true, true, 1.5e9), "1.5 G");
}

// One row for the tables below. The text is produced while the table is being built, so all
// formatting calls of a table run before its first comparison.
struct FormatCase {
  std::string actual;
  const char* expected;
};

TEST(TextFormat, EngineeringReadouts) {
  // The digit count means significant digits: 1234.56 at 4 becomes 1.235 k. Rounding comes before
  // the final choice of prefix, so 999.96 at 3 digits turns into 1.00 k and not 1000. Padded
  // readouts put a blank where a plus would stand, which lines up " 2.00 m" with "-2.00 m". The 33
  // characters in the size check are 32 digits and the decimal point.
  const FormatCase cases[] = {
      {FormatReadoutNumber(4, true, true, 1234.56), "+1.235 k"},
      {FormatReadoutNumber(4, false, true, 1234.56), "1.235 k"},
      {FormatReadoutNumber(4, false, false, 1234.56), "1.235k"},
      {FormatReadoutNumber(3, false, true, 0.5), "0.50 "},
      {FormatReadoutPadded(3, false, false, true, 0.5), "0.50 "},
      {FormatReadoutPadded(3, false, true, true, 0.5), "500 m"},
      {FormatReadoutPadded(3, true, true, true, -2e-3), "-2.00 m"},
      {FormatReadoutPadded(3, true, true, true, 2e-3), " 2.00 m"},
      {FormatEngValue(4, true, false, kSignNone, false, 1234.56), "1.235 k"},
      {FormatEngValue(4, true, false, kSignNone, false, 0.0123456), "12.35 m"},
      {FormatEngValue(4, true, false, kSignNone, false, 123), "123.0 "},
      {FormatEngValue(4, true, false, kSignNone, false, 5e-20), "0.000 "},
      {FormatEngValue(2, true, false, kSignNone, false, 1234.56), "1.23 k"},  // 2 digits count as 3
      {FormatEngValue(3, true, false, kSignNone, false, 999.96), "1.00 k"},  // carry into the exponent
      {FormatEngValue(3, true, false, kSignNone, false, 3e21), "3.00E+21 "},
      {FormatEngValue(3, true, false, kSignPlus, false, 1e-19), "0.00 "},
      {FormatEngValue(3, true, false, kSignPlus, false, -1e-19), "0.00 "},
      {FormatEngValue(3, true, false, kSignNone, false, 1e20), "100 E"},
      {FormatEngValue(3, true, false, kSignNone, false, 4.7e-12), "4.70 p"},
      {FormatEngValue(3, false, false, kSignNone, true, 123.4), "123"},    // plain fixed
      {FormatEngValue(3, false, false, kSignNone, true, 1234), "1.23k"},   // too big for fixed
      {FormatEngValue(3, false, false, kSignNone, true, 0.0123), "0.01"},
      {FormatEngValue(3, true, false, kSignNone, false, 0), "0.00 "},
      {FormatEngValue(40, true, false, kSignNone, true, 1.0).size() == 33 ? "32 digits" : "?",
       "32 digits"},
      // non-finite: no scaling, no prefix, no sign padding
      {FormatReadoutNumber(4, true, true, kNaN), "NaN "},
      {FormatReadoutPadded(3, true, true, false, kInf), "Inf"},
      {FormatReadoutPadded(3, true, false, true, -kInf), "-Inf "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(TextFormat, SIValues) {
  // The first flag asks for a sign, which even a value shown as zero keeps: -1e-20 gives "-0" with
  // it and "0" without. The second adds the blank, and the third allows prefixes; without them
  // 1.5e9 is written out in full. 999.999999999999 rounds to 1000 and moves up to "1k".
  const FormatCase cases[] = {
      {FormatSIValue(false, true, true, 1.5e9), "1.5 G"},
      {FormatSIValue(false, true, true, 0.0025), "2.5 m"},
      {FormatSIValue(false, true, true, 42), "42 "},
      {FormatSIValue(false, true, true, 0), "0 "},
      {FormatSIValue(true, false, true, -1e-20), "-0"},
      {FormatSIValue(true, false, true, 1e-20), "+0"},
      {FormatSIValue(false, false, true, -1e-20), "0"},
      {FormatSIValue(false, true, true, 5e21), "5E+21 "},
      {FormatSIValue(true, true, true, 1e15), "+1 P"},
      {FormatSIValue(false, false, true, 999.999999999999), "1k"},
      {FormatSIValue(false, false, true, 1e-18), "1a"},
      {FormatSIValue(false, false, true, 2e20), "200E"},
      {FormatSIValue(false, false, false, 1.5e9), "1500000000"},
      {FormatSIValue(false, false, false, 1.5e12), "1.5E+12"},
      {FormatSIValue(false, true, true, -1e300), "-1E+300 "},
      {FormatSIValue(true, true, true, kInf), "Inf "},
      {FormatSIValue(false, false, true, -kInf), "-Inf"},
      {FormatSIValue(false, true, true, kNaN), "NaN "},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(c.actual, c.expected);
  // The two halves come back separately, without a blank in either, so a caller can place them
  // itself.
  const TSIMantissa m = FormatSIMantissa(false, true, 4.7e-9);
  EXPECT_EQ(m.number, "4.7");
  EXPECT_EQ(m.prefix, "n");
}

TEST(TextFormat, StrToFloatTolerant) {
  struct Case {
    const char* text;
    double deflt;
    double expected;
  };
  // A comma works as the decimal sign, so "1,000.5" is not a thousand and a half but a malformed
  // number that yields the default. Each refused text has a nonzero default, so a function that
  // simply returned 0 would fail. Text after a valid number is ignored, even without a blank
  // between them.
  const Case cases[] = {
      {"12,5 dB", 0, 12.5}, {"abc", 7, 7},    {"1e", 0, 1},        {"1,000.5", 3, 3},
      {"1.5 GHz", 0, 1.5},  {"", 9, 9},       {" -3.25e-3 s", 0, -3.25e-3}, {"-", 4, 4},
      {"1e400", 5, 5},      {"50 Ohm", 0, 50}, {"\xc3\xa4\xff", 2, 2}, {"2.5\xce\xbcs", 0, 2.5},
  };
  for (const Case& c : cases) EXPECT_EQ(StrToFloatTolerant(c.text, c.deflt), c.expected) << c.text;
  EXPECT_EQ(StrToFloatTolerant("x"), 0.0);
}

TEST(TextFormat, ParseDoubleList) {
  struct Case {
    const char* text;
    std::vector<double> expected;
  };
  // Reading stops at the first thing that is not a number and keeps what came before, so "1 2 x 3"
  // gives two values. A comma belongs to its number: "1,5 2" is 1.5 and 2, and "1, 2" is 1 and 2.
  const Case cases[] = {
      {"", {}},
      {"1 2 x 3", {1, 2}},
      {"1;2", {1}},
      {"1,5 2", {1.5, 2}},
      {"1, 2", {1, 2}},
      {"  1.5e9\t-2.5E-3\r\n", {1.5e9, -2.5e-3}},
      {"1.50000000000E+00 -2.50000000000E-03 0", {1.5, -2.5e-3, 0}},
      {"1 1e999 2", {1}},  // a number beyond the double range ends the list
      {"\xff 1", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDoubleListA(c.text), c.expected) << c.text;
  const std::vector<double> withNaN = ParseDoubleList("1 NaN -Inf 2");
  // The elements are checked one by one, as a NaN would make a comparison of whole vectors fail.
  // The size check must come first, since indexing past the end is undefined.
  ASSERT_EQ(withNaN.size(), 4u);
  EXPECT_TRUE(std::isnan(withNaN[1]));
  EXPECT_EQ(withNaN[2], -kInf);
}

// The reusing reader gives what the plain one gives, and a list and scratch text left over from
// a longer line never leak into a shorter one.
TEST(TextFormat, ParseDoubleListIntoReusesItsBuffers) {
  std::string scratch;
  std::vector<double> list;
  // The longest line comes first, so values or characters left in either buffer would turn up in
  // the shorter lines after it, the empty one included.
  for (const char* text : {"1.5e9 2 3 4 5 6 7 8", "1,5 2", "", "1 x 2", "  -2.5E-3\t7\r\n"}) {
    ParseDoubleListInto(text, scratch, list);
    EXPECT_EQ(list, ParseDoubleList(text)) << text;
  }
  ParseDoubleListInto("9 8 7 6 5 4 3 2 1", scratch, list);
  // Taken after nine elements were stored. Two elements need no more room, so an unchanged address
  // shows that the vector was refilled without a new allocation.
  const double* buffer = list.data();
  ParseDoubleListInto("1 2", scratch, list);
  EXPECT_EQ(list, (std::vector<double>{1, 2}));
  EXPECT_EQ(list.data(), buffer);  // the capacity is kept for the next line
}

TEST(TextFormat, SplitWordsAndTokens) {
  struct Case {
    const char* text;
    std::vector<std::string> expected;
  };
  // Blanks and tabs separate words, and runs of them produce no empty ones. Control characters at
  // the ends of the text disappear, such as the leading \x01 or a closing \r\n, but \x02 inside a
  // word stays. Bytes from 0x7F upward are ordinary characters, so UTF-8 and invalid bytes pass
  // through unchanged.
  const Case cases[] = {
      {"", {}},
      {" \t  \t", {}},
      {"  a\tbc  d ", {"a", "bc", "d"}},
      {"# GHz S RI R 50\r\n", {"#", "GHz", "S", "RI", "R", "50"}},
      {"[Version]\t\t 2.0", {"[Version]", "2.0"}},
      {"a,b ; c", {"a,b", ";", "c"}},
      {"\r \n x", {"x"}},
      {"\x01 x\x02y \x7f", {"x\x02y", "\x7f"}},
      {"\xc3\xa4 \xff", {"\xc3\xa4", "\xff"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitWords(c.text), c.expected) << c.text;
    EXPECT_EQ(SplitWordsA(c.text), c.expected) << c.text;
    // Starts with old entries, so that appending to the vector instead of replacing its contents
    // would fail.
    std::vector<std::string> items{"left", "over"};
    SplitTokens(c.text, items);
    EXPECT_EQ(items, c.expected) << c.text;
  }
}

TEST(TextFormat, AppendFunctions) {
  std::string text;
  AppendExpNumber(text, 1.5);
  AppendExpNumber(text, -2.5e-3);
  AppendExpNumber(text, 0);
  // The separating blank goes in front of an item and only when the text is not empty, so the
  // result has none at either end. Zero is shortened to a single digit.
  EXPECT_EQ(text, "1.50000000000E+00 -2.50000000000E-03 0");

  std::string s;
  AppendSignedExpNumber(s, 1);
  // Exactly 1 is shortened as zero is, while -1 below is written in full with ten significant
  // digits.
  EXPECT_EQ(s, "1");
  s = "a";
  AppendSignedExpNumber(s, -1);
  EXPECT_EQ(s, "a -1.000000000E+00");
  s.clear();
  AppendSignedExpNumber(s, 2.5e-3);
  AppendSignedExpNumber(s, 0);
  EXPECT_EQ(s, "+2.500000000E-03 0");
  // Coefficient lists read back as written.
  EXPECT_EQ(ParseDoubleList(s), (std::vector<double>{2.5e-3, 0}));

  std::string w;
  AppendWithBlank(w, "a");
  AppendWithBlank(w, "b");
  EXPECT_EQ(w, "a b");
  std::string l;
  AppendLine(l, "x");
  AppendLine(l, "y");
  EXPECT_EQ(l, "x\ny");
}

TEST(TextFormat, ParseDateYMD) {
  struct Case {
    const char* text;
    double expected;
  };
  // Dates become day numbers and 0 means failure. 2000/01/01 is 36526; adding 31 days of January
  // and 28 of February gives 36585 for 2000/2/29. Years 1999 and 3000 are refused although the
  // dates exist, and a day must exist in its own month and year, so 2021/02/29 fails.
  const Case cases[] = {
      {"2021/07/15", 44392},
      {"2000/01/01", 36526},
      {"2000/2/29", 36585},
      {" 2021/ 7/15", 44392},  // scanf skips white space before each number
      {"1999/01/01", 0},
      {"3000/01/01", 0},
      {"2021/13/01", 0},
      {"2021/00/10", 0},
      {"2021/01/32", 0},
      {"2021/02/30", 0},       // inside the ranges but no such day
      {"2021/02/29", 0},
      {"2021-07-15", 0},
      {"2021/07", 0},
      {"", 0},
      {"20210/07/15", 0},
      {"\xff\xfe", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDateYMD(c.text), c.expected) << c.text;
}

// Formatting and parsing must not follow LC_NUMERIC: a German locale has "," as its
// decimal separator.
class GermanLocale : public testing::Test {
protected:
  void SetUp() override {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text behind the returned
    // pointer. It is also stored before the locale is requested, so TearDown has a name to restore
    // even when that request fails.
    saved_ = old ? old : "C";
    ORBEL_REQUIRE_ORACLE(std::setlocale(LC_ALL, "de_DE.UTF-8") && std::setlocale(LC_NUMERIC, "de_DE.UTF-8"),
                         "the de_DE.UTF-8 locale is not installed (scripts/setup generates it)");
  }
  // The locale belongs to the whole process, so leaving the German one set would affect tests that
  // run afterwards.
  void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }

private:
  std::string saved_;
};

TEST_F(GermanLocale, NumbersLookTheSame) {
  // Without this the checks below could pass under a locale that uses a point and would prove
  // nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  EXPECT_EQ(FormatGeneral(1.5, 15), "1.5");
  EXPECT_EQ(FormatFixed(0.125, 3), "0.125");
  EXPECT_EQ(FormatExponent(1.5, 12), "1.50000000000E+00");
  EXPECT_EQ(FormatReadoutNumber(4, true, true, 1234.56), "+1.235 k");
  EXPECT_EQ(FormatSIValue(false, true, true, 0.0025), "2.5 m");
  EXPECT_EQ(*ParseDouble("2.5"), 2.5);
  // The strict parser refuses a comma even where the locale uses one, while the tolerant readers
  // below take both signs regardless of locale.
  EXPECT_FALSE(ParseDouble("2,5").has_value());
  EXPECT_EQ(StrToFloatTolerant("12,5 dB", 0), 12.5);
  EXPECT_EQ(StrToFloatTolerant("12.5 dB", 0), 12.5);
  EXPECT_EQ(ParseDoubleList("1.5 2,5"), (std::vector<double>{1.5, 2.5}));
  std::string s;
  AppendSignedExpNumber(s, -0.5);
  EXPECT_EQ(s, "-5.000000000E-01");
}

}  // namespace
}  // namespace orbel
