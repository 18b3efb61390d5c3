#include "foundation/text/text_encoding.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace orbel {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The high bits of eight bytes: settings files are mostly ASCII, scanned eight bytes a step.
std::uint64_t AsciiBits(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word & 0x8080808080808080ull;
}

bool IsAsciiWord(const char* p) { return AsciiBits(p) == 0; }

// Length of the valid sequence at text[pos], or 0 when it is invalid (overlong forms,
// surrogates and values above U+10FFFF included).
std::size_t ValidSequenceLength(std::string_view text, std::size_t pos) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const std::size_t left = text.size() - pos;
  const unsigned char c = at(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return left >= 2 && IsContinuation(at(1)) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (left < 3 || !IsContinuation(at(1)) || !IsContinuation(at(2))) return 0;
    if (c == 0xE0 && at(1) < 0xA0) return 0;   // overlong
    if (c == 0xED && at(1) >= 0xA0) return 0;  // surrogate
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (left < 4 || !IsContinuation(at(1)) || !IsContinuation(at(2)) || !IsContinuation(at(3))) return 0;
    if (c == 0xF0 && at(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && at(1) >= 0x90) return 0;  // above U+10FFFF
    return 4;
  }
  return 0;
}

// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to the C1 controls,
// as Windows itself converts them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

bool IsValidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (pos + 8 <= text.size() && IsAsciiWord(text.data() + pos)) {
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    std::size_t n = ValidSequenceLength(text, pos);
    if (n == 0) return false;
    pos += n;
  }
  return true;
}

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const std::size_t n = ValidSequenceLength(text, pos);
  const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[pos + i])); };
  char32_t cp = 0;
  switch (n) {
    case 1: cp = byte(0); break;
    case 2: cp = ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F); break;
    case 3: cp = ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F); break;
    case 4:
      cp = ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
      break;
    default: ++pos; return kReplacementCharacter;
  }
  pos += n;
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string SanitizeUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) AppendUtf8(out, DecodeUtf8(text, pos));
  return out;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else if (c < 0xA0) {
      AppendUtf8(out, kWindows1252High[c - 0x80]);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

namespace {

// UTF-16 code units (read through unit(i)) as UTF-8; one decoder for every UTF-16 form.
template <class UnitAt>
std::string Utf16UnitsToUtf8(std::size_t count, UnitAt unit) {
  std::string out;
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const char16_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
      const char16_t low = unit(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD there
  }
  return out;
}

// The text's code points handed to emit(unit) as UTF-16 code units; runs of eight ASCII bytes
// go to emitAscii8(bytes) at once.
template <class Emit, class EmitAscii8>
void EmitUtf16Units(std::string_view text, Emit emit, EmitAscii8 emitAscii8) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (pos + 8 <= text.size() && IsAsciiWord(text.data() + pos)) {
      emitAscii8(text.data() + pos);
      pos += 8;
      continue;
    }
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      emit(static_cast<char16_t>(text[pos++]));
      continue;
    }
    // The decoder gets a copy: the position itself then stays in a register.
    std::size_t next = pos;
    const char32_t cp = DecodeUtf8(text, next);
    pos = next;
    if (cp >= 0x10000) {
      emit(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      emit(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      emit(static_cast<char16_t>(cp));
    }
  }
}

template <class Emit>
void EmitUtf16Units(std::string_view text, Emit emit) {
  EmitUtf16Units(text, emit, [&emit](const char* ascii) {
    for (int i = 0; i < 8; ++i) emit(static_cast<char16_t>(ascii[i]));
  });
}

// Four bytes of x spread to the even bytes of the result: ASCII widened to UTF-16LE.
std::uint64_t SpreadBytes(std::uint64_t x) {
  x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
  return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

}  // namespace

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  return Utf16UnitsToUtf8(bytes.size() / 2, [&](std::size_t i) -> char16_t {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    return static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  });
}

std::string Utf8ToUtf16LeBytes(std::string_view text) {
  std::string out;
  AppendUtf16LeBytes(out, text);
  return out;
}

void AppendUtf16LeBytes(std::string& out, std::string_view text) {
  // Every byte gives at most one unit (a four-byte sequence two): room for two bytes each,
  // written through a pointer and cut to what was written.
  const std::size_t start = out.size();
  out.resize(start + 2 * text.size());
  char* at = out.data() + start;
  const auto emit = [&at](char16_t u) {
    at[0] = static_cast<char>(u & 0xFF);
    at[1] = static_cast<char>(u >> 8);
    at += 2;
  };
  if constexpr (std::endian::native == std::endian::little) {
    EmitUtf16Units(text, emit, [&at](const char* ascii) {
      std::uint64_t word;
      std::memcpy(&word, ascii, 8);
      const std::uint64_t low = SpreadBytes(word & 0xFFFFFFFFull), high = SpreadBytes(word >> 32);
      std::memcpy(at, &low, 8);
      std::memcpy(at + 8, &high, 8);
      at += 16;
    });
  } else {
    EmitUtf16Units(text, emit);
  }
  out.resize(static_cast<std::size_t>(at - out.data()));
}

std::size_t Utf16UnitCount(std::string_view text) {
  // A leading ASCII run (most lines are one) counts 32 bytes a step, its byte count.
  std::size_t count = 0;
  const auto asciiRun32 = [&text](std::size_t at) {
    return (AsciiBits(text.data() + at) | AsciiBits(text.data() + at + 8) | AsciiBits(text.data() + at + 16) |
            AsciiBits(text.data() + at + 24)) == 0;
  };
  while (count + 32 <= text.size() && asciiRun32(count)) count += 32;
  EmitUtf16Units(text.substr(count), [&count](char16_t) { ++count; }, [&count](const char*) { count += 8; });
  return count;
}

std::string Utf16ToUtf8(std::u16string_view units) {
  return Utf16UnitsToUtf8(units.size(), [&](std::size_t i) { return units[i]; });
}

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  EmitUtf16Units(text, [&](char16_t u) { out.push_back(u); });
  return out;
}

}  // namespace orbel
