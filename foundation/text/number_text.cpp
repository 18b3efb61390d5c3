#include "foundation/text/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace orbel {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (LowerAscii(text[i]) != word[i]) return false;
  return true;
}

std::string ToChars(double x, std::chars_format format, int precision) {
  // Fixed notation of 1e308 has 309 integer digits; the precision is capped by the callers.
  char buf[400 + kMaxFormatDigits];
  const auto r = std::to_chars(buf, buf + sizeof buf, x, format, precision);
  return std::string(buf, r.ptr);
}

int CapDigits(int n, int lowest) { return std::clamp(n, lowest, kMaxFormatDigits); }

// An exponent's digits, at least two ("E+05", "E-300"); the sign is the caller's.
char* WriteExponentDigits(char* out, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude < 10) *out++ = '0';
  return std::to_chars(out, out + 4, magnitude).ptr;
}

// The syntax of one decimal number at text[pos]: sign, mantissa, exponent. Returns the end
// of the number, or pos when none starts there.
struct TDecimalSyntax {
  bool negative = false;
  std::size_t mantissaBegin = 0;  // after the sign
  std::size_t end = 0;            // after the exponent (or the mantissa)
  long long magnitude = 0;        // rough decimal exponent of the value, for range errors
};

std::optional<TDecimalSyntax> ScanDecimal(std::string_view text, std::size_t pos) {
  TDecimalSyntax s;
  std::size_t i = pos;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    s.negative = text[i] == '-';
    ++i;
  }
  s.mantissaBegin = i;
  long long intDigits = 0;   // significant integer digits (leading zeros skipped)
  long long leadZeros = 0;   // zeros after the separator before the first significant digit
  bool anyDigit = false, significant = false;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    anyDigit = true;
    if (text[i] != '0') significant = true;
    if (significant) ++intDigits;
  }
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      anyDigit = true;
      if (text[i] != '0') significant = true;
      if (!significant) ++leadZeros;
    }
  }
  if (!anyDigit) return std::nullopt;
  s.end = i;
  long long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool negExp = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negExp = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j)
        exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000'000LL);
      if (negExp) exponent = -exponent;
      s.end = j;
    }
  }
  s.magnitude = (intDigits > 0 ? intDigits - 1 : -(leadZeros + 1)) + exponent;
  return s;
}

// Converts a scanned number; a value below the double range becomes a signed zero.
std::optional<double> ConvertDecimal(std::string_view text, const TDecimalSyntax& s) {
  double value = 0;
  const char* first = text.data() + s.mantissaBegin;
  const char* last = text.data() + s.end;
  const auto r = std::from_chars(first, last, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    if (s.magnitude >= 0) return std::nullopt;
    value = 0.0;
  } else if (r.ec != std::errc() || r.ptr != last) {
    return std::nullopt;
  }
  return s.negative ? -value : value;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string_view NonFiniteText(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  return {};
}

std::string FormatInt(std::int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FormatFixed(double x, int decimals) {
  if (!std::isfinite(x)) return std::string(NonFiniteText(x));
  return ToChars(x, std::chars_format::fixed, CapDigits(decimals, 0));
}

std::string FormatExponent(double x, int digits) {
  std::string text;
  AppendExponent(text, x, digits);
  return text;
}

namespace {

// x in scientific notation with `digits` significant digits and an upper-case exponent, the
// exact value rounded half to even (the text of std::to_chars with precision digits - 1), in
// integer arithmetic: x = m 2^q times 10^n is exact in 128 bits while 10^n fits in 64, which
// covers the magnitudes a measurement takes (about 1e-10 to 1e9 at ten digits). Several times
// quicker than the library's general form, and the settings files write millions of values.
// Null outside that range (the library's form then).
char* ExactExponent(char* out, double x, int digits) {
  if (digits > 17 || x == 0 || !(std::fabs(x) >= std::numeric_limits<double>::min())) return nullptr;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // x = m 2^-shift
  if (shift <= 0 || shift > 127) return nullptr;
  static constexpr auto kPow10 = [] {
    std::array<std::uint64_t, 20> p{1};
    for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
    return p;
  }();
  // The decimal exponent is floor(b log10 2) or one more, b the binary one; a carry of the
  // rounding into a new power of ten takes one more step.
  int exponent = static_cast<int>(std::floor((biased - 1023) * 0.30102999566398120)) + 1;
  std::uint64_t d = 0;
  for (int round = 0;; ++round) {
    const int n = digits - 1 - exponent;
    if (round == 3 || n < 0 || n > 19) return nullptr;
    const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * kPow10[n];
    const unsigned __int128 whole = scaled >> shift;
    if (whole >> 64 != 0) return nullptr;
    const unsigned __int128 rest = scaled - (whole << shift);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
    d = static_cast<std::uint64_t>(whole);
    // The exponent from the value before rounding; a rounding up to 10^digits is the next
    // power of ten, 10^(digits - 1) at one exponent more.
    if (d < kPow10[digits - 1]) {
      --exponent;
      continue;
    }
    if (d >= kPow10[digits]) {
      ++exponent;
      continue;
    }
    if (rest > half || (rest == half && (d & 1))) ++d;
    if (d == kPow10[digits]) {
      d = kPow10[digits - 1];
      ++exponent;
    }
    break;
  }
  char digit[20];
  for (int k = digits - 1; k >= 0; --k) {
    digit[k] = static_cast<char>('0' + d % 10);
    d /= 10;
  }
  if (x < 0) *out++ = '-';
  *out++ = digit[0];
  if (digits > 1) {
    *out++ = '.';
    out = std::copy(digit + 1, digit + digits, out);
  }
  *out++ = 'E';
  *out++ = exponent < 0 ? '-' : '+';
  return WriteExponentDigits(out, exponent);
}

}  // namespace

void AppendExponent(std::string& text, double x, int digits) {
  if (!std::isfinite(x)) {
    text += NonFiniteText(x);
    return;
  }
  char buf[40 + kMaxFormatDigits];  // sign, digits, separator and a three-digit exponent
  digits = CapDigits(digits, 1);
  if (char* exact = ExactExponent(buf, x, digits)) {
    text.append(static_cast<const char*>(buf), static_cast<const char*>(exact));
    return;
  }
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, digits - 1);
  std::replace(buf, r.ptr, 'e', 'E');
  text.append(buf, r.ptr);
}

std::string FormatGeneral(double x, int digits, TGeneralForm form) {
  std::string text;
  AppendGeneral(text, x, digits, form);
  return text;
}

void AppendGeneral(std::string& text, double x, int digits, TGeneralForm form) {
  if (!std::isfinite(x)) {
    text += NonFiniteText(x);
    return;
  }
  if (x == 0) {
    text += '0';
    return;
  }
  digits = CapDigits(digits, 1);
  // Round once to the significant digits, then lay the digits out; all on the stack, as
  // the grids format hundreds of thousands of values at a time.
  char sci[40 + kMaxFormatDigits];
  const char* sciEnd = std::to_chars(sci, sci + sizeof sci, std::fabs(x), std::chars_format::scientific, digits - 1).ptr;
  const char* ePos = std::find(static_cast<const char*>(sci), sciEnd, 'e');
  char mantissa[kMaxFormatDigits + 1];  // the significant digits without separator
  std::size_t m = 0;
  for (const char* c = sci; c < ePos; ++c)
    if (IsDigit(*c)) mantissa[m++] = *c;
  int e = 0;
  std::from_chars(ePos + (ePos[1] == '+' ? 2 : 1), sciEnd, e);
  while (m > 1 && mantissa[m - 1] == '0') --m;

  // Sign, at most kMaxFormatDigits integer digits, separator and the digits after it.
  char out[2 * kMaxFormatDigits + 16];
  char* o = out;
  if (x < 0) *o++ = '-';
  const bool compact = form == TGeneralForm::Compact;
  if (e >= digits || e < (compact ? -4 : -5)) {
    *o++ = mantissa[0];
    if (m > 1) {
      *o++ = kDecimalSeparator;
      o = std::copy(mantissa + 1, mantissa + m, o);
    }
    *o++ = 'E';
    if (e < 0)
      *o++ = '-';
    else if (!compact)
      *o++ = '+';
    o = WriteExponentDigits(o, e);
  } else if (e >= 0) {
    const std::size_t intCount = static_cast<std::size_t>(e) + 1;
    if (m <= intCount) {
      o = std::copy(mantissa, mantissa + m, o);
      o = std::fill_n(o, intCount - m, '0');
    } else {
      o = std::copy(mantissa, mantissa + intCount, o);
      *o++ = kDecimalSeparator;
      o = std::copy(mantissa + intCount, mantissa + m, o);
    }
  } else {
    *o++ = '0';
    *o++ = kDecimalSeparator;
    o = std::fill_n(o, -e - 1, '0');
    o = std::copy(mantissa, mantissa + m, o);
  }
  text.append(out, o);
}

std::optional<double> ParseDouble(std::string_view text) {
  text = TrimBlanks(text);
  const auto syntax = ScanDecimal(text, 0);
  if (!syntax || syntax->end != text.size()) return std::nullopt;
  return ConvertDecimal(text, *syntax);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  // Read the magnitude unsigned so that the most negative value has room.
  std::uint64_t magnitude = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t maxPositive = std::numeric_limits<std::int64_t>::max();
  if (negative) {
    if (magnitude > maxPositive + 1) return std::nullopt;
    return magnitude == maxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                        : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > maxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::optional<int> ParseInt(std::string_view text) {
  const auto value = ParseInt64(text);
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<TScannedNumber> ScanNumber(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size() && IsCSpace(text[pos])) ++pos;
  if (const auto syntax = ScanDecimal(text, pos)) {
    const auto value = ConvertDecimal(text, *syntax);
    if (!value) return std::nullopt;
    return TScannedNumber{*value, syntax->end};
  }
  // The non-finite words, as the C library reads them.
  std::size_t i = pos;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::string_view rest = text.substr(i);
  constexpr double inf = std::numeric_limits<double>::infinity();
  if (StartsWithNoCase(rest, "infinity")) return TScannedNumber{negative ? -inf : inf, i + 8};
  if (StartsWithNoCase(rest, "inf")) return TScannedNumber{negative ? -inf : inf, i + 3};
  if (StartsWithNoCase(rest, "nan"))
    return TScannedNumber{std::numeric_limits<double>::quiet_NaN(), i + 3};
  return std::nullopt;
}

}  // namespace orbel
