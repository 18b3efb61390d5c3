// Parameter parsing as one table per kind, with each error's number, and the readers.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/abort.h"
#include "scpi/status/error_queue.h"
#include "scpi/parser/parameters.h"

namespace orbel {
namespace {

// Runs parameter text through the parsers and compares the error number with a table, then hands
// each accepted result to the reader that turns it into a value. The constants are parameter
// descriptions shared by the tests, and a helper wraps one of them in a specification with a
// single entry. Counting and parsing are separate steps, so tests of missing or surplus parameters
// call the count check first and parse only if it returns 0. Readers signal an unsuitable value by
// throwing EAbort, whereas the parsers return a number.
constexpr unsigned Bit(UnitKind k) { return 1u << static_cast<unsigned>(k); }

// Only the first entry is filled. The others keep their defaults, which the count check does not
// take as parameters, so a second value in the text would be one too many.
ParameterSpec OneEntry(ParameterEntry e) {
  ParameterSpec spec;
  spec.entries[0] = e;
  return spec;
}

// The three numeric fields are the unit assumed when the text has none, a bit mask of further
// units accepted, and the decimal exponent applied to a number without a unit. With an empty mask
// only hertz passes, which is why "1.5V" gives 107.
const ParameterEntry kHz{false, ParamKind::Numeric, {static_cast<std::uint8_t>(UnitKind::Hertz), 0, 0}};
const ParameterEntry kPlain{false, ParamKind::Numeric, {}};
const ParameterEntry kBool{false, ParamKind::Boolean, {}};
// The order of the items fixes the index that is read back: INTernal is 0 and BUS is 3.
const ParameterEntry kSource{false, ParamKind::CharData, {}, "INTernal|EXTernal|MANual|BUS"};
// Text that is not one of the items is tried as a number in dBm, with W and DBW also allowed.
// "MINI" is neither an item nor a number and gives 104, while "5HZ" is a number with a foreign
// unit and gives 107.
const ParameterEntry kMinMaxPower{false, ParamKind::CharData, {}, "MINimum|MAXimum", kNoDefaultItem,
                                  ParamKind::Numeric,
                                  {static_cast<std::uint8_t>(UnitKind::DBM), Bit(UnitKind::Watt) | Bit(UnitKind::DBW), 0}};
const ParameterEntry kString{false, ParamKind::String, {}};
const ParameterEntry kList{false, ParamKind::List, {}};

struct NumberCase {
  const char* text;
  int error;
  double value;  // when error is 0
};

TEST(Parameters, NumbersWithUnitsAndSuffixes) {
  // The long digit strings go past what 64 bits hold: 18446744073709551619 is 2^64 + 3. The
  // exponent and the multiplier count together towards the overflow, so "1E43GHZ" gives 106
  // although 1E43 alone is below the failing 1E44. A number that is too small becomes 0 without an
  // error.
  const NumberCase cases[] = {
      {"1.5GHZ", 0, 1.5e9},  {"1.5 GHz", 0, 1.5e9}, {"1500MHZ", 0, 1.5e9}, {"1500MAHZ", 0, 1.5e9},
      {"1.5e9", 0, 1.5e9},   {"1.5 E9", 0, 1.5e9}, {"1.5E 9", 104, 0}, {"  +2.5KHZ ", 0, 2500}, {"-.5", 0, -0.5},
      {"5.", 0, 5},          {"#H1F", 0, 31},       {"#b11111", 0, 31},   {"#q17", 0, 15},
      {"1.5V", 107, 0},      {"1.5XYZ", 107, 0},    {"1E44", 106, 0},     {"1E-44", 0, 0},
      {"1E43GHZ", 106, 0},   {"-", 104, 0},         {"E5", 104, 0},       {"5E", 104, 0},
      {"#", 104, 0},         {"#X12", 104, 0},      {"#H", 104, 0},       {"#H1FFFFFFFFFFFFFFFF", 106, 0},
      {"1E99999999999", 106, 0},                   {"", 104, 0},         {".", 104, 0},
      {"123456789012345678901234567890", 0, 1.2345678901234568e29},
      {"18446744073709551619", 0, 1.8446744073709552e19},  {"18446744073709551619.1", 0, 1.8446744073709552e19},
      {"184467440737095516190", 0, 1.8446744073709552e20},
      {"0.000000000000000000001234567890123456789", 0, 1.234567890123456789e-21},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedNumber n;
    ASSERT_EQ(ParseNumeric(c.text, kHz.numeric, n), c.error);
    // The tolerance is relative, so for an expected 0, as with "1E-44", it is zero too and the
    // value must match exactly.
    if (c.error == 0) { EXPECT_NEAR(NumberValue(n), c.value, std::fabs(c.value) * 1e-15); }
  }
  ParsedNumber n;
  // The prefix M depends on the unit: before S it is milli, so 10MS is 0.01, while before OHM, as
  // before HZ, it is mega, so 2MOHM is 2e6.
  EXPECT_EQ(ParseNumeric("10MS", NumericSpec{static_cast<std::uint8_t>(UnitKind::Second), 0, 0}, n), 0);
  EXPECT_DOUBLE_EQ(NumberValue(n), 0.01);
  EXPECT_EQ(ParseNumeric("2MOHM", NumericSpec{static_cast<std::uint8_t>(UnitKind::Ohm), 0, 0}, n), 0);
  EXPECT_DOUBLE_EQ(NumberValue(n), 2e6);
  EXPECT_EQ(ParseNumeric("5", NumericSpec{0, 0, -3}, n), 0);  // the default exponent without a unit
  EXPECT_DOUBLE_EQ(NumberValue(n), 0.005);
  // There is no default unit here and DB comes in through the mask alone. The parsed number must
  // name the unit that was written.
  EXPECT_EQ(ParseNumeric("5DB", NumericSpec{0, Bit(UnitKind::Decibel), 0}, n), 0);
  EXPECT_EQ(n.unit, static_cast<std::uint8_t>(UnitKind::Decibel));
}

TEST(Parameters, Booleans) {
  const struct {
    const char* text;
    int error;
    bool value;
  } cases[] = {{"on", 0, true},  {"Off", 0, false}, {"0.4", 0, false}, {"0.5", 0, true},  {"-0.5", 0, true},
               {"1", 0, true},   {"0", 0, false},   {"ONN", 104, false}, {"TRUE", 104, false}, {"", 104, false},
               {"2HZ", 104, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starting from the opposite of the expected value exposes a parse that returns 0 without
    // setting its result. The table puts the boundary at a magnitude of one half: 0.4 is false,
    // 0.5 and -0.5 are true.
    bool v = !c.value;
    ASSERT_EQ(ParseBoolean(c.text, v), c.error);
    if (c.error == 0) { EXPECT_EQ(v, c.value); }
  }
}

TEST(Parameters, CharacterData) {
  const struct {
    const char* text;
    int error;
    int index;
  } cases[] = {{"INT", 0, 0}, {"internal", 0, 0}, {"Bus", 0, 3}, {"man", 0, 2}, {"INTERN", 104, -1},
               {"IN", 104, -1}, {"5", 104, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedParameters out;
    ASSERT_EQ(ParseParameters(OneEntry(kSource), c.text, out), c.error);
    // Rows with index -1 are the failing ones, so the cast to unsigned is not reached with a
    // negative number.
    if (c.error == 0) { EXPECT_EQ(ReadCharIndex(out[0]), static_cast<unsigned>(c.index)); }
  }
  ParsedParameters out;
  ASSERT_EQ(ParseParameters(OneEntry(kSource), "ext", out), 0);
  // The reader returns the item as the description spells it, not the "ext" that was received.
  EXPECT_EQ(ReadCharData(out[0]), "EXTernal");
  // Digits of an item are literal.
  EXPECT_EQ(MatchCharItem("ASCii|REAL|REAL32", "real32"), 2);
  // The 3 is not split off as a suffix of REAL, and REAL32 has no shorter form, so nothing
  // matches.
  EXPECT_EQ(MatchCharItem("ASCii|REAL|REAL32", "REAL3"), -1);
  EXPECT_EQ(MatchCharItem("ASCii|REAL|REAL32", "ASC"), 0);
}

TEST(Parameters, CharacterDataWithAlternative) {
  const struct {
    const char* text;
    int error;
    double power;
  } cases[] = {{"MIN", 0, -1e100}, {"maximum", 0, 1e100}, {"-10", 0, -10}, {"1W", 0, 30},
               {"0W", 0, -1e100},  {"-20DBW", 0, 10},     {"5HZ", 107, 0}, {"MINI", 104, 0}, {"1E44", 106, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedParameters out;
    ASSERT_EQ(ParseParameters(OneEntry(kMinMaxPower), c.text, out), c.error);
    // One watt is 1000 mW, hence 30 dBm, and -20 dBW is 10 dBm. Zero watts has no finite level and
    // reads as -1e100, the same value as MINimum.
    if (c.error == 0) { EXPECT_NEAR(ReadPowerLevel(out[0]), c.power, 1e-9); }
  }
}

TEST(Parameters, Strings) {
  const struct {
    const char* text;
    int error;
    // A quoted parameter is kept as String and an unquoted one as Text, so later code can tell the
    // two apart.
    ParamKind kind;
    const char* value;
    const char* unquoted = nullptr;  // ReadUnquotedString's, where it differs
  } cases[] = {
      {"'a''b'", 0, ParamKind::String, "a''b", "a'b"},   {"\"x;y\"", 0, ParamKind::String, "x;y"},
      {"plain.sta", 0, ParamKind::Text, "plain.sta"}, {"'it''s", 101, ParamKind::None, ""},
      {"\"ab\"c", 104, ParamKind::None, ""},        {"", 109, ParamKind::None, ""},
      {"'a\"b'", 0, ParamKind::String, "a\"b"},
      {"\"say \"\"hi\"\"\"", 0, ParamKind::String, "say \"\"hi\"\"", "say \"hi\""},
      {"'a\"\"b'", 0, ParamKind::String, "a\"\"b"},  // only the string's own quote is doubled
      {"it''s", 0, ParamKind::Text, "it''s"},  // text is taken as written
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedParameters out;
    const ParameterSpec spec = OneEntry(kString);
    int err = CheckParameterCount(spec, CountParameters(c.text));
    // The parse is skipped after a failed count, so the table holds the first error of the two
    // steps.
    if (err == 0) err = ParseParameters(spec, c.text, out);
    ASSERT_EQ(err, c.error);
    if (c.error == 0) {
      EXPECT_EQ(out[0].kind, c.kind);
      // ReadString drops the enclosing quotes but leaves doubled ones inside, so 'a''b' gives
      // a''b. ReadUnquotedString also folds each pair into one.
      EXPECT_EQ(ReadString(out[0]), c.value);
      EXPECT_EQ(ReadUnquotedString(out[0]), c.unquoted ? c.unquoted : c.value);
    }
  }
}

TEST(Parameters, NumericLists) {
  const struct {
    const char* text;
    int error;
    // A range such as 2:5 passes the parse, but the reader stops in front of it: "1,2:5,7" yields
    // just 1, and "1:5" yields nothing.
    std::vector<double> values;
  } cases[] = {
      {"(1,2,3)", 0, {1, 2, 3}},      {"1,2,3", 0, {1, 2, 3}},       {"1, -2.5E1 , #H10", 0, {1, -25, 16}},
      {"1:5", 0, {}},                 {"1,2:5,7", 0, {1}},           {"1,,2", 104, {}},
      {"1,2,", 104, {}},              {"1:2:3", 104, {}},            {"1,A", 104, {}},
      {"(1,2", 102, {}},              {"1,2)", 104, {}}, {"1)", 102, {}},             {"()", 104, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedParameters out;
    ASSERT_EQ(ParseParameters(OneEntry(kList), c.text, out), c.error);
    if (c.error == 0) { EXPECT_EQ(ReadRealList(out[0]), c.values); }
  }
  ParsedParameters out;
  ASSERT_EQ(ParseParameters(OneEntry(kList), "1,2,3,4", out), 0);
  EXPECT_EQ(ReadComplexList(out[0]).size(), 2u);
  ASSERT_EQ(ParseParameters(OneEntry(kList), "1,2,3", out), 0);
  // Complex values take the numbers in pairs. Three numbers are a valid list for the parser, so
  // the odd count is found only by this reader.
  EXPECT_THROW(ReadComplexList(out[0]), EAbort);
}

// A list's numbers are read in the parse itself, into storage the caller keeps, as the nearest
// doubles to their texts; the reader without storage reads the same. A number beyond the
// double's range ends the reading there, as a range element does.
TEST(Parameters, ListNumbersAreReadOnceAsTheListIsParsed) {
  const struct {
    const char* text;
    int error;
    std::vector<double> values;
  } cases[] = {
      {"+1.2345678901E-01,-9.8765432109E+08", 0, {0.12345678901, -987654321.09}},
      {"0.1, .5 ,5.,-0", 0, {0.1, 0.5, 5.0, -0.0}},
      {"1,1E50,1E-50,2", 0, {1, 1e50, 1e-50, 2}},
      {"12345678901234567890123", 0, {12345678901234567890123.0}},
      {"1.5 E2,#B101", 0, {150, 5}},
      {"1,1E400,2", 0, {1}},
      {"1,2:3,4", 0, {1}},
      {"+-1", 104, {}},
      {"INF", 104, {}},
      {"1e", 104, {}},
      {"0x10", 104, {}},
  };
  // The same storage serves all rows and starts with three sevens, so numbers left from an earlier
  // use would show up in a shorter list.
  std::vector<double> storage{7, 7, 7};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedParameters out;
    ASSERT_EQ(ParseParameters(OneEntry(kList), c.text, out, &storage), c.error);
    if (c.error != 0) continue;
    EXPECT_TRUE(out[0].valuesRead);
    // The parsed values point into the caller's storage instead of a copy, so they must be used
    // before that storage is parsed into again.
    EXPECT_EQ(out[0].values.data(), storage.data());
    const std::vector<double> read = ReadRealList(out[0]);
    // The comparison is exact because the nearest double is required. It also ends the test on a
    // different length, which keeps the indexing below within bounds.
    ASSERT_EQ(read, c.values);
    // Since -0.0 equals 0.0, the comparison above would miss a lost minus sign in "-0".
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(std::signbit(read[i]), std::signbit(c.values[i]));
    ParsedParameters plain;
    ASSERT_EQ(ParseParameters(OneEntry(kList), c.text, plain), 0);
    EXPECT_FALSE(plain[0].valuesRead);
    EXPECT_EQ(ReadRealList(plain[0]), c.values);
  }
}

TEST(Parameters, CountsAndCutting) {
  ParameterSpec two;
  two.entries[0] = kPlain;
  two.entries[1] = kBool;
  ParameterSpec numberThenList;
  // A list as the last entry takes all the remaining values: of "1,2,3,4,5,6,7" the number gets 1
  // and the list the other six, and no surplus is reported.
  numberThenList.entries[0] = kPlain;
  numberThenList.entries[1] = kList;
  ParameterSpec optionalString;
  optionalString.entries[0] = ParameterEntry{true, ParamKind::String, {}};
  const struct {
    const ParameterSpec* spec;
    const char* text;
    int error;
  } cases[] = {
      {&two, "1,ON", 0},       {&two, "1", 109},       {&two, "1,ON,3", 108},  {&two, "  ", 109},
      {&two, "'a,b',ON", 104}, {&two, "1,'ON", 101},   {&numberThenList, "1,2,3,4,5,6,7", 0},
      {&optionalString, "", 0}, {&optionalString, "'x'", 0}, {&optionalString, "'x','y'", 108},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedParameters out;
    int err = CheckParameterCount(*c.spec, CountParameters(c.text));
    if (err == 0) err = ParseParameters(*c.spec, c.text, out);
    EXPECT_EQ(err, c.error);
  }
  EXPECT_EQ(CountParameters(""), 0);
  // Commas within quotes or brackets do not separate parameters, so these are three. The same rule
  // makes "'a,b',ON" two parameters, and its error is then the type of the first.
  EXPECT_EQ(CountParameters(" 'a,b' , (1,2) , \"c,d\""), 3);
  // The count stops at 5, so larger numbers of parameters cannot be told apart by it.
  EXPECT_EQ(CountParameters("1,2,3,4,5,6,7,8"), 5);
  ParsedParameters out;
  ASSERT_EQ(ParseParameters(optionalString, "", out), 0);
  EXPECT_EQ(out[0].kind, ParamKind::None);
  // An omitted optional parameter succeeds with kind None, which this reader takes as selector 0.
  // ReadCharIndex, by contrast, throws for an empty parameter.
  EXPECT_EQ(ReadCharacterizationSelector(out[0]), 0);
  ASSERT_EQ(ParseParameters(numberThenList, "7,(1,2)", out), 0);
  EXPECT_EQ(ReadRealList(out[1]), (std::vector<double>{1, 2}));
}

TEST(Parameters, ReadersAndTheirErrors) {
  ParsedParameters out;
  ASSERT_EQ(ParseParameters(OneEntry(kPlain), "1.7", out), 0);
  // The fraction is cut off towards zero, not rounded: 1.7 gives 1 and -1.7 gives -1.
  EXPECT_EQ(ReadInteger(out[0]), 1);
  ASSERT_EQ(ParseParameters(OneEntry(kPlain), "-1.7", out), 0);
  EXPECT_EQ(ReadInteger(out[0]), -1);
  EXPECT_EQ(ReadUnsigned(out[0]), 1u);  // the magnitude: the sign is not looked at
  ASSERT_EQ(ParseParameters(OneEntry(kPlain), "4294967295", out), 0);
  EXPECT_EQ(ReadUnsigned(out[0]), 4294967295u);
  // 4294967295 is the largest 32-bit unsigned value but lies above the signed limit of 2147483647,
  // so the same parameter suits one reader and not the other.
  EXPECT_THROW(ReadInteger(out[0]), EAbort);
  ASSERT_EQ(ParseParameters(OneEntry(kPlain), "4.3E9", out), 0);
  EXPECT_THROW(ReadUnsigned(out[0]), EAbort);
  ASSERT_EQ(ParseParameters(OneEntry(kPlain), "2.5E-3", out), 0);
  EXPECT_DOUBLE_EQ(ReadReal(out[0]), 0.0025);
  EXPECT_EQ(ReadUnsigned(out[0]), 0u);
  // The exception is caught by hand because its number and text are checked too. The message is
  // empty, and the wording comes from looking up the number 220.
  try {
    ReadBool(out[0]);
    FAIL();
  } catch (const EAbort& e) {
    EXPECT_EQ(e.HelpContext(), 220);
    EXPECT_STREQ(e.what(), "");
    EXPECT_STREQ(ReportedError(e.HelpContext()).text, "Parameter error");
  }
  EXPECT_THROW(ReadString(out[0]), EAbort);
  // Readers differ on a parameter of the wrong kind: for this number the string reader throws, but
  // the list reader returns an empty list.
  EXPECT_TRUE(ReadRealList(out[0]).empty());
  EXPECT_THROW(ReadCharIndex(ParsedParameter{}), EAbort);
  ParsedParameter text;
  text.kind = ParamKind::Text;
  text.text = "user2x";
  // The digit after USER decides in either case of letters, and what follows it is ignored. A name
  // without a number gives 0, and 4 is refused.
  EXPECT_EQ(ReadCharacterizationSelector(text), 2);
  text.text = "Fact";
  EXPECT_EQ(ReadCharacterizationSelector(text), 0);
  text.text = "USER4";
  EXPECT_THROW(ReadCharacterizationSelector(text), EAbort);
}

}  // namespace
}  // namespace orbel
