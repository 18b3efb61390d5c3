#include "foundation/text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace orbel {
namespace {

TEST(TextEncoding, Utf8ValidityAndRepair) {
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
  EXPECT_EQ(Windows1252ToUtf8("a\x80\x81\x9F\xA0\xFC\xFF"),
            "a\xE2\x82\xAC\xC2\x81\xC5\xB8\xC2\xA0\xC3\xBC\xC3\xBF");
}

TEST(TextEncoding, Utf16BothWays) {
  const std::string text = "K=\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80";
  const std::string le = Utf8ToUtf16LeBytes(text);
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
  const std::string text = std::string("K=\0\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", 12);
  const std::u16string units = Utf8ToUtf16(text);
  EXPECT_EQ(units, (std::u16string{u'K', u'=', u'\0', 0xFC, 0x20AC, 0xD83D, 0xDE00}));
  EXPECT_EQ(Utf16ToUtf8(units), text);
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xDC00, u'a', 0xD800}), "\xEF\xBF\xBD" "a\xEF\xBF\xBD");
  EXPECT_EQ(Utf8ToUtf16("\xFF"), std::u16string(1, char16_t{0xFFFD}));
}

// A text cut next to an ASCII character converts piece by piece as it does whole, and the
// pieces' unit counts add up to its own. Each kind of sequence, valid and not, sits at every
// offset of the eight-byte ASCII steps, after runs of the 32-byte ones, and meets each cut.
TEST(TextEncoding, Utf16OfPiecesIsThatOfTheWhole) {
  const auto widened = [](const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
  };
  const std::string sequences[] = {"\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x82", "\x80", "\xED\xA0\x80", "\xFF"};
  const std::size_t offsets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 31, 32, 33, 40, 64};
  for (const std::string& sequence : sequences) {
    const std::string alone = Utf8ToUtf16LeBytes(sequence);
    for (const std::size_t at : offsets) {
      SCOPED_TRACE(testing::Message() << testing::PrintToString(sequence) << " at " << at);
      const std::string text = std::string(at, 'a') + sequence + "=b\r\n" + sequence + std::string(9, 'c');
      const std::string whole = widened(std::string(at, 'a')) + alone + widened("=b\r\n") + alone + widened(std::string(9, 'c'));
      ASSERT_EQ(Utf8ToUtf16LeBytes(text), whole);
      ASSERT_EQ(2 * Utf16UnitCount(text), whole.size());
      for (std::size_t cut = 0; cut <= text.size(); ++cut) {
        const auto ascii = [&](std::size_t i) { return i < text.size() && static_cast<unsigned char>(text[i]) < 0x80; };
        if (!(cut > 0 && ascii(cut - 1)) && !ascii(cut)) continue;
        std::string pieces = "x";  // appended to what is there
        AppendUtf16LeBytes(pieces, text.substr(0, cut));
        AppendUtf16LeBytes(pieces, text.substr(cut));
        EXPECT_EQ(pieces, "x" + whole) << cut;
        EXPECT_EQ(2 * (Utf16UnitCount(text.substr(0, cut)) + Utf16UnitCount(text.substr(cut))), whole.size()) << cut;
      }
    }
  }
}

}  // namespace
}  // namespace orbel
