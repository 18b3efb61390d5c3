/*
 * Checks conversions between UTF-8, Windows-1252 and UTF-16 against literal bytes. Malformed input
 * is not refused by the converters: they put U+FFFD in its place, and IsValidUtf8 is the way to
 * detect it beforehand. UTF-16 is covered both as bytes, with a flag for big-endian order, and as
 * code units.
 */
#include "foundation/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

TEST(TextEncoding, Utf8ValidityAndRepair) {
  // Repair replaces each rejected byte separately, not the sequence as a whole: the cut "\xE2\x82"
  // becomes two U+FFFD.
  const struct {
    const char* name;
    std::string bytes;
    bool valid;
    std::string repaired;
  } cases[] = {
      {"ASCII", "abc", true, "abc"},
      {"two, three and four bytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", true, "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"highest code point", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
      {"lone continuation byte", "a\x80z", false, "a\xEF\xBF\xBDz"},
      {"overlong slash", "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong three bytes", "\xE0\x80\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"cut at the end", "a\xE2\x82", false, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"Windows-1252 byte", "\xFC", false, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    EXPECT_EQ(SanitizeUtf8(c.bytes), c.repaired);
  }
}

TEST(TextEncoding, Windows1252) {
  // 0x80 and 0x9F map to U+20AC and U+0178, whereas 0x81, which has no character assigned, becomes
  // U+0081.
  EXPECT_EQ(Windows1252ToUtf8("a\x80\x81\x9F\xA0\xFC\xFF"),
            "a\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBC\xC3\xBF");
}

TEST(TextEncoding, Utf16BothWays) {
  const std::string text = "K=\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
  const std::string le = Utf8ToUtf16LeBytes(text);
  // The length is given because the bytes contain NULs. The last four are the surrogate pair D83D
  // DE00, low byte first.
  EXPECT_EQ(le, std::string("K\0=\0\xFC\0\xAC\x20\x3D\xD8\x00\xDE", 12));
  EXPECT_EQ(Utf16BytesToUtf8(le, false), text);
  EXPECT_EQ(Utf16BytesToUtf8(le + "X", false), text);  // odd last byte dropped
  EXPECT_EQ(Utf16BytesToUtf8(std::string("\0K\x20\xAC", 4), true), "K\xE2\x82\xAC");
  // Lone surrogates, high at the end and low in the middle, become U+FFFD.
  EXPECT_EQ(Utf16BytesToUtf8(std::string("\x00\xDC" "a\0" "\x00\xD8", 6), false), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToUtf16LeBytes("\xFF"), std::string("\xFD\xFF", 2));
}

// The code-unit form agrees with the byte form, keeps NULs, and repairs lone surrogates.
TEST(TextEncoding, Utf16UnitsBothWays) {
  // Twelve bytes: K, =, NUL, then sequences of two, three and four. Without the length the string
  // would end at the NUL.
  const std::string text = std::string("K=\0\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", 12);
  const std::u16string units = Utf8ToUtf16(text);
  EXPECT_EQ(units, (std::u16string{u'K', u'=', u'\0', 0xFC, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16ToUtf8(units), text);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, u'a', 0xD800}), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToUtf16("\xFF"), std::u16string(1, char16_t{0xFFFD}));
}

}  // namespace
}  // namespace orbel
