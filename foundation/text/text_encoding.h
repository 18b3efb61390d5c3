#pragma once
// Conversions between the UTF-8 text that the program holds and the encodings that files
// arrive in: UTF-16 in either byte order, and Windows-1252 for files from Windows.
// Invalid input never fails: each bad sequence becomes U+FFFD.
#include <cstddef>
#include <string>
#include <string_view>

namespace orbel {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsValidUtf8(std::string_view text);

// Decodes the code point at text[pos] and advances pos past it; an invalid sequence gives
// U+FFFD and advances one byte. pos must be below text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t codePoint);

// The text with every invalid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view text);

std::string Windows1252ToUtf8(std::string_view bytes);

// UTF-16 code units stored as bytes; an odd last byte is dropped, lone surrogates become U+FFFD.
std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian);

// The text's UTF-16 code units as little-endian bytes, without a byte-order mark.
std::string Utf8ToUtf16LeBytes(std::string_view text);
// The same bytes appended to out, and their number of code units. A text cut into pieces next
// to an ASCII character (no sequence spans the cut) converts piece by piece as it does whole.
void AppendUtf16LeBytes(std::string& out, std::string_view text);
std::size_t Utf16UnitCount(std::string_view text);

// The same two conversions on UTF-16 code units held as such (automation texts).
std::string Utf16ToUtf8(std::u16string_view units);
std::u16string Utf8ToUtf16(std::string_view text);

}  // namespace orbel
