#include "controls/editors/editor_value.h"
#include "controls/editors/prefix_keys.h"

#include "support/controls/editor_fakes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace orbel {
namespace {

TEST(EditorValue, DecodesTypedTexts) {
  struct Case {
    const char* text;
    bool bigValue;
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"1.5G", false, 1.5e9},
      {"1.5k   ", false, 1500},  // trailing blanks
      {"3", false, 3},
      {"12,5", false, 12.5},
      {" -2.5e-3 ", false, -2.5e-3},
      {"10/", true, 1e4},
      {"10/", false, 0.01},
      {"4*", true, 4e6},
      {"4+", false, 4e-9},
      {"7\u00b5", false, 7e-6},
      {"7u", false, 7e-6},
      {"2E", false, 2e18},  // E is the exa key, not an exponent
      {"1e5", false, 1e5},
      {"5x", false, std::nullopt},
      {"k", false, std::nullopt},  // one character is never a prefix
      {"", false, std::nullopt},
      {"words", false, std::nullopt},
      {"1.2.3", false, std::nullopt},
      {"1,2.3", false, std::nullopt},
      {"1e999", false, std::nullopt},
      {"1e300E", false, std::nullopt},  // the product leaves the double range
      {"1e-999", false, 0.0},
      {"--1", false, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeString(c.text, c.bigValue), c.expected) << c.text;
}

TEST(EditorValue, ValueTexts) {
  EXPECT_EQ(EditorValueText(1.5e9, true), "1.5G");
  EXPECT_EQ(EditorValueText(0.5, true), "0.5");
  EXPECT_EQ(EditorValueText(1.5e9, false), "1.5E09");
  EXPECT_EQ(EditorValueText(12345678, false), "12345678");
  EXPECT_EQ(EditorValueText(-0.00025, false), "-0.00025");
}

TEST(PrefixKeys, LocalisedPrefixesComeFirstAndBadOnesAreNoKeys) {
  // Exponent 3 is "Kilo", 6 "Ме" (Cyrillic), 9 an empty text, 12 starts with a digit,
  // -3 with a sign, -6 with a point, -9 with a blank: the built-in letters serve for those.
  test::ScopedLocaleMultiplier localised([](int e) -> std::string {
    switch (e) {
      case 3: return "Kilo";
      case 6: return "\u041c\u0435";
      case 9: return "";
      case 12: return "1T";
      case -3: return "-m";
      case -6: return ".u";
      case -9: return " n";
      default: return "x";  // every other exponent: the same letter, the first (-18) wins
    }
  });
  struct Case {
    char32_t c;
    double expected;
  };
  const Case cases[] = {
      {U'K', 1e3},      {U'k', 1e3},   // exact, then case-insensitive
      {U'\u041c', 1e6}, {U'M', 1e6},  // the localised mega, and the built-in letter still
      {U'G', 1e9},      {U'T', 1e12},  {U'1', 1}, {U'm', 1e-3}, {U'-', 1}, {U'u', 1e-6},
      {U'.', 1},        {U'n', 1e-9},  {U' ', 1}, {U'x', 1e-18}, {U'X', 1e-18},
      {U'q', 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PrefixMultiplier(c.c, false), c.expected) << static_cast<int>(c.c);
  EXPECT_EQ(DecodeString("2Kilo", false), std::nullopt);  // only the last character is a key
  EXPECT_EQ(DecodeString("2k", false), 2000);
}

}  // namespace
}  // namespace orbel
