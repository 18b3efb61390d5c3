/*
 * Turns doubles into prefixed readout texts and exponent-notation lists, and reads numbers, words
 * and dates back from text. Both prefix formatters reduce a value to a mantissa and a power of
 * 1000, then take the prefix from MultiplierName, which asks the installed hook first.
 * FormatEngValue works on the digits of an already rounded text, while FormatSIMantissa scales the
 * double and rounds afterwards, so each handles a carry into the next prefix in its own way. The
 * hook is the one piece of state kept between calls.
 */
#include "foundation/text/text_format.h"

#include "foundation/time/calendar.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "foundation/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace orbel {

// ---- SI prefixes ------------------------------------------------------------------------

namespace {

// A local static exists from its first use, so the hook can be set during static initialisation.
// It starts empty, which means the default names.
MultiplierNameFn& MultiplierHook() {
  static MultiplierNameFn hook;
  return hook;
}

// The decimal exponent and the significant digits of x >= 0 rounded to `digits` digits
// (printf "%.*E"): rounding may carry into the exponent (999.96 at 3 digits is 1.00E+03).
struct TRoundedDigits {
  std::string mantissa;  // exactly `digits` digits
  int exponent = 0;
};

// Digits and exponent come from one text, so they always belong to the same rounding: 999.96 at 3
// digits gives "100" and 3. x must be finite, since the text of NaN or Inf has no "E" to split at.
TRoundedDigits RoundedDigits(double x, int digits) {
  const std::string sci = FormatExponent(x, digits);  // d.dddE+xx
  TRoundedDigits r;
  const std::size_t ePos = sci.find('E');
  for (std::size_t i = 0; i < ePos; ++i)
    if (sci[i] != kDecimalSeparator) r.mantissa += sci[i];
  const char* first = sci.data() + ePos + 1;
  // from_chars takes a leading "-" but not a "+".
  if (*first == '+') ++first;
  std::from_chars(first, sci.data() + sci.size(), r.exponent);
  return r;
}

// The largest multiple of 3 not above e.
int FloorToMultipleOf3(int e) { return e >= 0 ? e / 3 * 3 : -((-e + 2) / 3) * 3; }

}  // namespace

// An empty hook brings the default names back.
void SetMultiplierNameHook(MultiplierNameFn hook) { MultiplierHook() = std::move(hook); }

// Multiples of 3 from -18 to 18 index the table: -18 is entry 0, 0 the empty entry 6, 18 entry 12.
// Other exponents are spelled out, 5 as "E+5".
std::string DefaultMultiplierName(int exponent) {
  static constexpr const char* kPrefixes[13] = {"a", "f", "p", "n", "\u00b5", "m", "",
                                                "k", "M", "G", "T",  "P", "E"};
  if (exponent % 3 == 0 && exponent >= -18 && exponent <= 18) return kPrefixes[exponent / 3 + 6];
  // Widened first, because the lowest int has no positive counterpart.
  const std::int64_t e = exponent;
  return std::string("E") + (e < 0 ? "-" : "+") + FormatInt(e < 0 ? -e : e);
}

// The hook is asked for exponent 0 as well, so it must have an answer for "no prefix".
std::string MultiplierName(int exponent) {
  const MultiplierNameFn& hook = MultiplierHook();
  return hook ? hook(exponent) : DefaultMultiplierName(exponent);
}

// ---- keys -------------------------------------------------------------------------------

std::string IndexedKey(std::string_view name, int index) {
  std::string key(name);
  key += '[';
  key += FormatInt(index);
  key += ']';
  return key;
}

// ---- readout and label formats ----------------------------------------------------------

std::string FormatEngValue(int digits, bool engineeringOnly, bool fixedBelowOne, int signMode,
                           bool noTrailingBlank, double x) {
  // This blank stands between number and prefix, and stays at the end when there is no prefix;
  // noTrailingBlank removes it in both places.
  const std::string_view blank = noTrailingBlank ? "" : " ";
  if (!std::isfinite(x)) return std::string(NonFiniteText(x)) + std::string(blank);
  std::string text;
  if (x < 0) {
    text = "-";
    x = -x;
  } else if (signMode == kSignPlus) {
    text = "+";
  } else if (signMode == kSignBlank) {
    text = " ";
  }
  // At least 3 digits, as up to three of them go before the separator below.
  digits = std::clamp(digits, 3, 32);
  const TRoundedDigits rounded = RoundedDigits(x, digits);
  const int e = rounded.exponent;

  if (!engineeringOnly) {
    // Keeps `digits` significant digits from 1 upwards: at 4 digits 12.34567 is "12.35". 12346
    // would need -1 places and goes on to the prefix form, "12.35 k". Values below 1 always end
    // here, with digits - 1 decimals.
    const int places = e < 0 ? digits - 1 : digits - e - 1;
    if (places >= 0) return text + FormatFixed(x, places) + std::string(blank);
  }
  if (e < -18) return FormatFixed(0.0, digits - 1) + std::string(blank);  // no sign either
  // The largest prefix, 18, covers exponents up to 20 with three integer digits.
  if (e > 20) return text + FormatExponent(x, digits) + std::string(blank);
  // At 4 digits 0.25 gives "0.250" here instead of "250.0 m".
  if (fixedBelowOne && e == -1) return text + FormatFixed(x, digits - 1) + std::string(blank);

  // C++ remainders keep the sign of e: -1 leaves three integer digits, -2 two, -3 one. So 0.0456
  // at 3 digits has e = -2 and becomes "45.6 m".
  const int r = e % 3;  // the sign of e, as the mantissa's integer digits need it
  const std::size_t intCount = r == 0 ? 1 : (r == 1 || r == -2) ? 2 : 3;
  text.append(rounded.mantissa, 0, intCount);
  if (rounded.mantissa.size() > intCount) {
    text += kDecimalSeparator;
    text.append(rounded.mantissa, intCount);
  }
  text += blank;
  text += MultiplierName(FloorToMultipleOf3(e));
  return text;
}

std::string FormatReadoutNumber(int digits, bool showPlus, bool withBlank, double x) {
  return FormatEngValue(digits, true, true, showPlus ? kSignPlus : kSignNone, !withBlank, x);
}

// With padSign a blank takes the place of the minus, so positive and negative numbers line up.
std::string FormatReadoutPadded(int digits, bool padSign, bool engineeringOnly, bool withBlank,
                                double x) {
  return FormatEngValue(digits, engineeringOnly, false, padSign ? kSignBlank : kSignNone,
                        !withBlank, x);
}

TSIMantissa FormatSIMantissa(bool showPlus, bool engineering, double x) {
  constexpr int kDigits = 11;
  if (!std::isfinite(x)) return {std::string(NonFiniteText(x)), ""};
  TSIMantissa result;
  if (x < 0) {
    result.number = "-";
    x = -x;
  } else if (showPlus) {
    result.number = "+";
  }
  if (x < 1e-18) {
    // Without a plus sign a tiny negative value loses its "-" too.
    result.number = showPlus ? result.number + "0" : "0";
    return result;
  }
  if (!engineering) {
    result.number += FormatGeneral(x, kDigits);
    return result;
  }
  // The exponent of the prefix against exact powers of ten, then one scaling, so the
  // mantissa isn't worn down by repeated multiplication (1e15 must not come out as 1000 T).
  int p = 0;
  while (x < PowerOfTen(p)) p -= 3;
  while (x >= PowerOfTen(p + 3)) p += 3;
  // Negative powers such as 0.001 have no exact double, so small values are multiplied by the
  // positive power instead.
  const double scaled = p >= 0 ? x / PowerOfTen(p) : x * PowerOfTen(-p);
  std::string number = FormatGeneral(scaled, kDigits);
  // For example, 999999.9999999 scales to 999.9999999999 with p = 3, is written "1000", and ends
  // as "1" with p = 6.
  if (number == "1000") {  // rounding to 11 digits reached the next prefix
    p += 3;
    number = "1";
  }
  // Tested after the carry, so a value just below 1e21 that rounds up to it also goes without a
  // prefix.
  if (p > 20) {
    result.number += FormatGeneral(x, kDigits);
  } else {
    result.number += number;
    result.prefix = MultiplierName(p);
  }
  return result;
}

std::string FormatSIValue(bool showPlus, bool withBlank, bool engineering, double x) {
  TSIMantissa m = FormatSIMantissa(showPlus, engineering, x);
  if (withBlank) m.number += ' ';
  return m.number + m.prefix;
}

// ---- reading numbers --------------------------------------------------------------------

double StrToFloatTolerant(std::string_view text, double deflt) {
  if (text.empty()) return deflt;
  std::string s(text);
  // "1,5 kHz" becomes "1.5 kHz", and the loop below cuts everything after the last digit.
  // "1,234.5" ends up with two separators and gives deflt, as does "3 m2", whose unit ends in a
  // digit.
  std::replace(s.begin(), s.end(), ',', kDecimalSeparator);
  while (!s.empty() && !(s.back() >= '0' && s.back() <= '9')) s.pop_back();
  return ParseDouble(s).value_or(deflt);
}

double StrToFloatTolerant(std::string_view text) { return StrToFloatTolerant(text, 0.0); }

double StrToFloatStrict(std::string_view text) {
  if (const std::optional<double> v = ParseDouble(text)) return *v;
  throw NotAValidFloat("'" + std::string(text) + "' " + NotAValidFloat.text);
}

// No comma is accepted here: "1,5" gives 0.
double StrToFloatOrZero(std::string_view text) { return ParseDouble(text).value_or(0.0); }

std::vector<double> ParseDoubleList(std::string_view text) {
  std::string scratch;
  std::vector<double> list;
  ParseDoubleListInto(text, scratch, list);
  return list;
}

// The caller's buffers keep their capacity between calls. Commas count as decimal separators,
// never as list separators: "1,5 2" gives 1.5 and 2.
void ParseDoubleListInto(std::string_view text, std::string& scratch, std::vector<double>& list) {
  list.clear();
  std::string_view rest = text;
  if (text.find(',') != std::string_view::npos) {
    scratch.assign(text);
    std::replace(scratch.begin(), scratch.end(), ',', '.');
    // rest now points into scratch, which must stay unchanged until the loop ends.
    rest = scratch;
  }
  // Stops at the first text that is no number and keeps what came before: "1 2 x 3" gives 1 and 2.
  while (const auto number = ScanNumber(rest)) {
    list.push_back(number->value);
    rest.remove_prefix(number->length);
  }
}

// Only blanks and tabs separate words. Other control characters are trimmed at a word's ends but
// stay inside it, so "a\nb" is one word.
std::vector<std::string> SplitWords(std::string_view text) {
  const auto isSeparator = [](char c) { return c == ' ' || c == '\t'; };
  const auto isTrimmed = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isSeparator(text[i])) ++i;
    const std::size_t begin = i;
    while (i < text.size() && !isSeparator(text[i])) ++i;
    std::string_view word = text.substr(begin, i - begin);
    while (!word.empty() && isTrimmed(word.front())) word.remove_prefix(1);
    while (!word.empty() && isTrimmed(word.back())) word.remove_suffix(1);
    if (!word.empty()) words.emplace_back(word);
  }
  return words;
}

// ---- writing coefficient lists ----------------------------------------------------------

int DigitsToReadBack(double x, int fewest) {
  if (!std::isfinite(x) || fewest >= kRoundTripDigits) return std::max(fewest, 1);
  std::string text;
  AppendExponent(text, x, fewest);
  double back = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
  // Nothing between the two digit counts is tried. The error check matters near the largest
  // double, where rounding up to few digits can give a text beyond the range.
  return r.ec == std::errc() && back == x ? fewest : kRoundTripDigits;
}

void AppendExpNumber(std::string& text, double x, int digits) {
  if (!text.empty()) text += ' ';
  if (x == 0) text += '0';
  else AppendExponent(text, x, digits);
}

// At 3 digits 0, 1 and 2.5 give "0 1 +2.50E+00"; a negative number brings its own sign.
void AppendSignedExpNumber(std::string& text, double x, int digits) {
  if (!text.empty()) text += ' ';
  if (x == 0) text += '0';
  else if (x == 1) text += '1';
  else {
    if (x > 0) text += '+';
    AppendExponent(text, x, digits);
  }
}

void AppendWithBlank(std::string& text, std::string_view s) {
  if (!text.empty()) text += ' ';
  text += s;
}

// The line break goes between lines, not after the last. Empty lines at the very start vanish,
// since text is still empty then.
void AppendLine(std::string& text, std::string_view s) {
  if (!text.empty()) text += '\n';
  text += s;
}

// ---- dates ------------------------------------------------------------------------------

namespace {

// scanf "%Nd": white space skipped, then at most `width` characters of sign and digits.
bool ScanWidthInt(std::string_view text, std::size_t& pos, int width, int& value) {
  while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= '\t' && text[pos] <= '\r'))) ++pos;
  std::size_t end = pos;
  bool negative = false;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) negative = text[end++] == '-';
  const std::size_t digitsBegin = end;
  // The sign counts towards the width: "-12" at width 2 reads as -1.
  while (end < text.size() && end - pos < static_cast<std::size_t>(width) && text[end] >= '0' &&
         text[end] <= '9')
    ++end;
  if (end == digitsBegin) return false;
  int v = 0;
  for (std::size_t i = digitsBegin; i < end; ++i) v = v * 10 + (text[i] - '0');  // <= 4 digits
  value = negative ? -v : v;
  pos = end;
  return true;
}

// Skips no white space, so "2024/ 5/ 6" is read but "2024 /5/6" is not.
bool ScanLiteral(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

// Text after the day is ignored, so a time may follow the date. 0 stands for every failure.
double ParseDateYMD(std::string_view text) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0;
  if (!ScanWidthInt(text, pos, 4, year) || !ScanLiteral(text, pos, '/') ||
      !ScanWidthInt(text, pos, 2, month) || !ScanLiteral(text, pos, '/') ||
      !ScanWidthInt(text, pos, 2, day))
    return 0;
  if (year < 2000 || year > 2999 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return DateValueOf({year, month, day}).value_or(0);
}

}  // namespace orbel
