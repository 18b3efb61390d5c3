/*
 * Turns the parameter text of a command into typed records, and those records into values for the
 * handlers. CheckParameterCount judges the number that CountParameters finds; ParseParameters does
 * not count, but cuts the text at its outer commas and parses each piece as its ParameterEntry
 * asks. ParseParameters reports failure as an error number, with 0 for success, while refusals by
 * the Read functions are thrown as BareParameterError. Numbers stay a mantissa with a decimal
 * exponent until NumberValue or UnsignedValue converts them, so a unit prefix only moves the
 * exponent.
 */
#include "scpi/parser/parameters.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"
#include "scpi/parser/scpi_text.h"

namespace orbel {

namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsScpiBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsScpiBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The exponent is the power of ten that the prefix adds: KHZ has 3, so 100 KHZ becomes 1E5 in
// hertz.
struct UnitSuffix {
  const char* text;
  UnitKind kind;
  std::int8_t exponent;
};

// Matched in this order; "M" is milli except in MHZ, MR and MOHM, "MA" is mega.
constexpr UnitSuffix kUnitSuffixTable[] = {
    {"NV", UnitKind::Volt, -9}, {"UV", UnitKind::Volt, -6}, {"MV", UnitKind::Volt, -3},
    {"V", UnitKind::Volt, 0}, {"KV", UnitKind::Volt, 3}, {"MAV", UnitKind::Volt, 6},
    {"NA", UnitKind::Ampere, -9}, {"UA", UnitKind::Ampere, -6}, {"MA", UnitKind::Ampere, -3},
    {"A", UnitKind::Ampere, 0},
    {"UR", UnitKind::Ohm, -6}, {"UOHM", UnitKind::Ohm, -6}, {"R", UnitKind::Ohm, 0},
    {"OHM", UnitKind::Ohm, 0}, {"KR", UnitKind::Ohm, 3}, {"KOHM", UnitKind::Ohm, 3},
    {"MR", UnitKind::Ohm, 6}, {"MAR", UnitKind::Ohm, 6}, {"MOHM", UnitKind::Ohm, 6},
    {"MAOHM", UnitKind::Ohm, 6}, {"GR", UnitKind::Ohm, 9}, {"GOHM", UnitKind::Ohm, 9},
    {"NW", UnitKind::Watt, -9}, {"UW", UnitKind::Watt, -6}, {"MW", UnitKind::Watt, -3},
    {"W", UnitKind::Watt, 0}, {"KW", UnitKind::Watt, 3}, {"MAW", UnitKind::Watt, 6},
    {"GW", UnitKind::Watt, 9},
    {"DBW", UnitKind::DBW, 0},
    {"DBM", UnitKind::DBM, 0}, {"DBMW", UnitKind::DBM, 0},
    {"UJ", UnitKind::Joule, -6}, {"MJ", UnitKind::Joule, -3}, {"J", UnitKind::Joule, 0},
    {"KJ", UnitKind::Joule, 3},
    {"PF", UnitKind::Farad, -12}, {"NF", UnitKind::Farad, -9}, {"UF", UnitKind::Farad, -6},
    {"MF", UnitKind::Farad, -3}, {"F", UnitKind::Farad, 0},
    {"NH", UnitKind::Henry, -9}, {"UH", UnitKind::Henry, -6}, {"MH", UnitKind::Henry, -3},
    {"H", UnitKind::Henry, 0},
    {"HZ", UnitKind::Hertz, 0}, {"KHZ", UnitKind::Hertz, 3}, {"MHZ", UnitKind::Hertz, 6},
    {"MAHZ", UnitKind::Hertz, 6}, {"GHZ", UnitKind::Hertz, 9},
    {"FS", UnitKind::Second, -15}, {"PS", UnitKind::Second, -12}, {"NS", UnitKind::Second, -9},
    {"US", UnitKind::Second, -6}, {"MS", UnitKind::Second, -3}, {"S", UnitKind::Second, 0},
    {"K", UnitKind::Kelvin, 0},
    {"CEL", UnitKind::Celsius, 0},
    {"FAR", UnitKind::Fahrenheit, 0},
    {"DB", UnitKind::Decibel, 0},
    {"PU", UnitKind::Unitless, -12}, {"NU", UnitKind::Unitless, -9}, {"UU", UnitKind::Unitless, -6},
    {"MU", UnitKind::Unitless, -3}, {"U", UnitKind::Unitless, 0}, {"KU", UnitKind::Unitless, 3},
    {"MAU", UnitKind::Unitless, 6}, {"GU", UnitKind::Unitless, 9},
    {"UDEG", UnitKind::Degree, -6}, {"MDEG", UnitKind::Degree, -3}, {"DEG", UnitKind::Degree, 0},
    {"KDEG", UnitKind::Degree, 3}, {"MADEG", UnitKind::Degree, 6},
    {"NM", UnitKind::Metre, -9}, {"UM", UnitKind::Metre, -6}, {"MM", UnitKind::Metre, -3},
    {"M", UnitKind::Metre, 0}, {"KM", UnitKind::Metre, 3}, {"MAM", UnitKind::Metre, 6},
    {"NFT", UnitKind::Foot, -9}, {"UFT", UnitKind::Foot, -6}, {"MFT", UnitKind::Foot, -3},
    {"FT", UnitKind::Foot, 0}, {"KFT", UnitKind::Foot, 3}, {"MAFT", UnitKind::Foot, 6},
};
static_assert(std::size(kUnitSuffixTable) == 85);

// The suffix text, blanks inside skipped, must use up the whole entry.
const UnitSuffix* MatchUnitSuffix(std::string_view suffix) {
  for (const auto& entry : kUnitSuffixTable) {
    std::string_view want = entry.text;
    std::size_t j = 0;
    bool ok = true;
    for (char c : suffix) {
      if (IsScpiBlank(c)) continue;
      if (j >= want.size() || AsciiLower(c) != AsciiLower(want[j])) {
        ok = false;
        break;
      }
      ++j;
    }
    // The length test is needed because a suffix that is only the beginning of an entry passes the
    // loop: "K" would otherwise match "KV".
    if (ok && j == want.size()) return &entry;
  }
  return nullptr;
}

// The value is mantissa times ten to the exponent, negated when negative is set; 1.50 scans as
// mantissa 15 and exponent -1.
struct ScannedNumber {
  std::uint64_t mantissa = 0;
  long exponent = 0;  // decimal exponent of the mantissa
  bool negative = false;
  std::size_t length = 0;  // characters used, trailing blanks included
};

// The number at the start of text (SCPI decimal form or #B/#Q/#H): 0 or an error.
int ScanScpiNumber(std::string_view text, ScannedNumber& out) {
  std::size_t k = 0;
  const std::size_t n = text.size();
  while (k < n && IsScpiBlank(text[k])) ++k;
  out = {};
  if (k < n && text[k] == '#') {
    ++k;
    if (k >= n) return kErrDataType;
    unsigned base = 0;
    switch (AsciiLower(text[k])) {
      case 'b': base = 2; break;
      case 'q': base = 8; break;
      case 'h': base = 16; break;
      default: return kErrDataType;
    }
    ++k;
    bool any = false;
    std::uint64_t v = 0;
    while (k < n) {
      const char c = AsciiLower(text[k]);
      unsigned d = 99;
      if (IsScpiDigit(c)) d = static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
      if (d >= base) break;
      // Tests before multiplying that v * base + d still fits 64 bits. Digits are not dropped here
      // as they are in the decimal form, so a larger value is refused.
      if (v > (std::numeric_limits<std::uint64_t>::max() - d) / base) return kErrNumericOverflow;
      v = v * base + d;
      any = true;
      ++k;
    }
    // "#H" alone, or a first digit outside the base as in "#B2", is an error.
    if (!any) return kErrDataType;
    while (k < n && IsScpiBlank(text[k])) ++k;
    out.mantissa = v;
    out.length = k;
    return 0;
  }
  if (k < n && (text[k] == '+' || text[k] == '-')) {
    out.negative = text[k] == '-';
    ++k;
  }
  bool anyDigit = false, full = false;
  long dropped = 0, fractionKept = 0;
  auto addDigit = [&](char c, bool fraction) {
    const unsigned d = static_cast<unsigned>(c - '0');
    // Once a digit did not fit, every later one is dropped too: keeping a smaller digit
    // after a dropped one would shift the value.
    if (!full && out.mantissa <= (std::numeric_limits<std::uint64_t>::max() - d) / 10) {
      out.mantissa = out.mantissa * 10 + d;
      if (fraction) ++fractionKept;
      return;
    }
    // 18446744073709551616 is one too large for 64 bits: its last digit is dropped, giving
    // mantissa 1844674407370955161 and exponent 1.
    full = true;
    if (!fraction) ++dropped;  // an integer digit that no longer fits still counts
  };
  while (k < n && IsScpiDigit(text[k])) {
    addDigit(text[k++], false);
    anyDigit = true;
  }
  if (k < n && text[k] == '.') {
    ++k;
    while (k < n && IsScpiDigit(text[k])) {
      addDigit(text[k++], true);
      anyDigit = true;
    }
  }
  if (!anyDigit) return kErrDataType;
  std::size_t afterMantissa = k;
  // The exponent may follow after blanks, as in "1.5 E3". Without an E the scan goes back to the
  // end of the mantissa, and what follows the blanks is left for the unit suffix.
  std::size_t e = k;
  while (e < n && IsScpiBlank(text[e])) ++e;
  std::int64_t written = 0;
  if (e < n && (text[e] == 'E' || text[e] == 'e')) {
    ++e;
    bool negExp = false;
    if (e < n && (text[e] == '+' || text[e] == '-')) {
      negExp = text[e] == '-';
      ++e;
    }
    bool expDigit = false;
    while (e < n && IsScpiDigit(text[e])) {
      written = written * 10 + (text[e] - '0');
      // Tested at each digit, so written cannot overflow its 64 bits.
      if (written > 0x7FFFFFFF) return kErrNumericOverflow;
      expDigit = true;
      ++e;
    }
    if (!expDigit) return kErrDataType;
    if (negExp) written = -written;
    afterMantissa = e;
  }
  k = afterMantissa;
  while (k < n && IsScpiBlank(text[k])) ++k;
  out.exponent = static_cast<long>(written) + dropped - fractionKept;
  // Zero must be left out, as 0 % 10 stays 0 and the loop would never end. Stripping the zeros
  // lets 1.00000000000 pass the 32-bit mantissa test of UnsignedValue.
  if (out.mantissa != 0) {
    while (out.mantissa % 10 == 0) {
      out.mantissa /= 10;
      ++out.exponent;
    }
  }
  out.length = k;
  return 0;
}

// Exponent range of a number record: above 43 overflows, below -43 the value is 0.
int StoreExponent(std::uint64_t mantissa, long exponent, bool negative, std::uint8_t unit, ParsedNumber& out) {
  // The record is cleared first, so a zero or a vanishing value leaves mantissa, sign and exponent
  // at their defaults with only the unit set.
  out = {};
  out.unit = unit;
  if (exponent > 43) return kErrNumericOverflow;
  // So 5E-44 is stored as 0 without an error, while 5E44 is refused.
  if (exponent < -43 || mantissa == 0) return 0;
  out.mantissa = mantissa;
  out.negative = negative;
  out.negativeExponent = exponent < 0;
  out.exponent = static_cast<std::uint8_t>(exponent < 0 ? -exponent : exponent);
  return 0;
}

// One list element at text[k]: a number, optionally ":" and a second one; k moves past it.
int ElementNumbers(std::string_view text, std::size_t& k) {
  // At most two numbers are taken: a second colon is not consumed, and the caller then finds it
  // where a comma or the end must be.
  for (int part = 0; part < 2; ++part) {
    ScannedNumber n;
    if (ScanScpiNumber(text.substr(k), n)) return kErrDataType;
    k += n.length;
    if (k < text.size() && text[k] == ':' && part == 0) {
      ++k;
      continue;
    }
    break;
  }
  return 0;
}

// The value of an element that is not a plain decimal number (#H10, a range, blanks before
// its exponent) into values; false once reading ends there (a range element, an exponent past
// the record's range), so later elements are only checked.
bool ReadElement(std::string_view element, std::vector<double>& values) {
  ScannedNumber n;
  // The result needs no test, since ElementNumbers has already scanned the same text without an
  // error.
  ScanScpiNumber(element, n);
  if (n.length < element.size() && element[n.length] == ':') return false;
  ParsedNumber record;
  if (StoreExponent(n.mantissa, n.exponent, n.negative, 0, record)) return false;
  values.push_back(NumberValue(record));
  return true;
}

// A plain decimal element at text[k] ("-1.25E-3", blanks around it, an optional "+"), read by
// std::from_chars into values: the position after it and its blanks (at a comma or the end),
// or 0 when the element is of another form (nothing read then).
std::size_t PlainListNumber(std::string_view text, std::size_t k, std::vector<double>& values) {
  const char* const end = text.data() + text.size();
  const char* p = text.data() + k;
  while (p < end && IsScpiBlank(*p)) ++p;
  const bool plus = p < end && *p == '+';
  if (plus) ++p;
  const char* const digits = !plus && p < end && *p == '-' ? p + 1 : p;
  // from_chars would take "inf" and "nan" too, and a second sign after "+".
  if (digits == end || !(IsScpiDigit(*digits) || *digits == '.')) return 0;
  double value = 0;
  const auto r = std::from_chars(p, end, value, std::chars_format::general);
  // Also covers values out of the range of a double; the caller then scans the element again with
  // ElementNumbers.
  if (r.ec != std::errc()) return 0;
  p = r.ptr;
  while (p < end && IsScpiBlank(*p)) ++p;
  // Anything but a comma here, such as the colon of "1:5" or the E of "1 E3", leaves the element
  // to the general scan.
  if (p < end && *p != ',') return 0;
  values.push_back(value);
  return static_cast<std::size_t>(p - text.data());
}

bool UnitAllowed(const NumericSpec& spec, UnitKind kind) {
  const auto k = static_cast<unsigned>(kind);
  // Unit kinds are numbered below 32, which the shift relies on.
  return k == spec.defaultUnit || (spec.furtherUnits & (1u << k)) != 0;
}

// The end of one parameter (a comma outside quotes and brackets, or the end), or an error.
int CutParameter(std::string_view text, std::size_t& end) {
  char quote = 0;
  int depth = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const char c = text[k];
    // Inside quotes only the matching quote counts, so commas and brackets there do not cut the
    // parameter. A doubled quote closes and opens again at once.
    if (quote) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth == 0) return kErrUnmatchedBracket;
      --depth;
    } else if (c == ',' && depth == 0) {
      end = k;
      return 0;
    }
  }
  if (quote) return kErrUnmatchedQuote;
  if (depth) return kErrUnmatchedBracket;
  end = text.size();
  return 0;
}

// Text without quotes is accepted and marked as Text; quoted text becomes String without its outer
// quotes. The quote used is kept for ReadUnquotedString, which needs it to reduce doubled quotes.
int ParseString(std::string_view text, ParsedParameter& out) {
  if (text.empty()) return kErrDataType;
  const char q = text[0];
  if (q != '"' && q != '\'') {
    out.kind = ParamKind::Text;
    out.text = text;
    return 0;
  }
  std::size_t k = 1;
  while (k < text.size()) {
    if (text[k] == q) {
      if (k + 1 < text.size() && text[k + 1] == q) {
        k += 2;  // a doubled quote stands for itself and stays doubled
        continue;
      }
      if (k + 1 != text.size()) return kErrDataType;
      out.kind = ParamKind::String;
      out.text = text.substr(1, k - 1);
      out.quote = q;
      return 0;
    }
    ++k;
  }
  return kErrUnmatchedQuote;
}

int ParseOneParameter(const ParameterEntry& entry, ParamKind kind, const NumericSpec& numeric,
                      std::string_view param, ParsedParameter& out);

// A list parameter, its numbers read into values when given (the storage of one list: a second
// list of the same command reads its text later).
int ParseList(std::string_view param, std::vector<double>*& values, ParsedParameter& out) {
  const int err = ParseNumericList(param, values);
  if (err != 0) return err;
  out.kind = ParamKind::List;
  out.text = param;
  if (values) {
    out.values = *values;
    out.valuesRead = true;
    // ParseNumericList clears its storage at the start; without this step a second list would wipe
    // the numbers of the first.
    values = nullptr;
  }
  return 0;
}

int ParseCharData(const ParameterEntry& entry, std::string_view param, ParsedParameter& out) {
  int index = MatchCharItem(entry.items, param);
  // An empty parameter takes the default item if the entry has one; text that still has no item
  // goes on to the alternative.
  if (index < 0 && param.empty() && entry.defaultItem != kNoDefaultItem) index = entry.defaultItem;
  if (index >= 0) {
    out.kind = ParamKind::CharData;
    out.itemIndex = static_cast<std::uint8_t>(index);
    out.items = entry.items;
    return 0;
  }
  if (entry.alternative == ParamKind::None) return kErrDataType;
  const int err = ParseOneParameter(entry, entry.alternative, entry.alternativeNumeric, param, out);
  if (err == 0) return 0;
  // Clears what the failed attempt may have left. Of the alternative's error and kErrHeader, the
  // smaller number is then returned.
  out = {};
  return err < kErrHeader ? err : kErrHeader;
}

int ParseOneParameter(const ParameterEntry& entry, ParamKind kind, const NumericSpec& numeric,
                      std::string_view param, ParsedParameter& out) {
  switch (kind) {
    case ParamKind::Numeric: {
      const int err = ParseNumeric(param, numeric, out.number);
      if (err == 0) out.kind = ParamKind::Numeric;
      return err;
    }
    case ParamKind::Boolean: {
      const int err = ParseBoolean(param, out.boolean);
      if (err == 0) out.kind = ParamKind::Boolean;
      return err;
    }
    case ParamKind::CharData:
      return ParseCharData(entry, param, out);
    case ParamKind::String:
      return ParseString(param, out);
    case ParamKind::Text:
      out.kind = ParamKind::Text;
      out.text = param;
      return 0;
    case ParamKind::List: {
      // Reached for a list tried as an alternative: no numbers are stored, and ReadRealList reads
      // them from the text later.
      std::vector<double>* noStorage = nullptr;
      return ParseList(param, noStorage, out);
    }
    case ParamKind::None:
      break;
  }
  return kErrDataType;
}


// The mantissa scaled by its exponent as an unsigned 32-bit value, if it fits.
bool UnsignedValue(const ParsedNumber& n, std::uint32_t& out) {
  if (n.mantissa > 0xFFFFFFFFull) return false;
  std::uint64_t v = n.mantissa;
  for (unsigned i = 0; i < n.exponent; ++i) {
    if (n.negativeExponent) {
      // Digits after the point are cut off, not rounded: 2.7 is mantissa 27 with exponent -1 and
      // gives 2.
      v /= 10;
    } else {
      v *= 10;
      if (v > 0xFFFFFFFFull) return false;
    }
  }
  out = static_cast<std::uint32_t>(v);
  return true;
}

}  // namespace

// Blank text counts as no parameter, any other as one plus its outer commas. Brackets and quotes
// are not validated here; CutParameter does that during parsing.
int CountParameters(std::string_view text) {
  std::size_t k = 0;
  while (k < text.size() && IsScpiBlank(text[k])) ++k;
  if (k == text.size()) return 0;
  int count = 1;
  char quote = 0;
  int depth = 0;
  // Five is one more than the four entries a ParameterSpec holds, so counting on would not change
  // the verdict of CheckParameterCount.
  for (; k < text.size() && count < 5; ++k) {
    const char c = text[k];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == ',' && depth == 0) {
      ++count;
    }
  }
  return count;
}

int CheckParameterCount(const ParameterSpec& spec, int count) {
  int m = 0, required = 0;
  for (const auto& e : spec.entries) {
    if (e.kind == ParamKind::None) break;
    ++m;
    // The last entry that is not optional sets the minimum, so an optional entry before it still
    // needs its place in the text, if only an empty one.
    if (!e.optional) required = m;
  }
  if (count < required) return kErrMissingParameter;
  // A bare list as the last entry contains commas of its own, so a surplus count is no error
  // there.
  if (count > m && !(m > 0 && spec.entries[m - 1].kind == ParamKind::List)) return kErrParameterNotAllowed;
  return 0;
}

// Fills out by entry position, so an absent optional parameter leaves a gap at its index and does
// not shift later ones. With listValues given, the numbers of the first list are read during the
// parse; with null they are read from the text on demand. After an error, records before the
// failing one may already be in out.
int ParseParameters(const ParameterSpec& spec, std::string_view text, ParsedParameters& out,
                    std::vector<double>* listValues) {
  out = {};
  std::size_t pos = 0;
  for (std::size_t i = 0; i < spec.entries.size(); ++i) {
    const ParameterEntry& entry = spec.entries[i];
    if (entry.kind == ParamKind::None) break;
    while (pos < text.size() && IsScpiBlank(text[pos])) ++pos;
    std::string_view rest = text.substr(pos);
    std::size_t end = 0;
    if (const int err = CutParameter(rest, end)) return err;
    std::string_view param = TrimBlanks(rest.substr(0, end));
    pos += end < rest.size() ? end + 1 : end;
    const bool last = i + 1 == spec.entries.size() || spec.entries[i + 1].kind == ParamKind::None;

    ParsedParameter record;
    int err = 0;
    // Two brackets with nothing between them do not count as a bracketed list and end in a data
    // type error.
    const bool bracketed = param.size() > 2 && param.front() == '(' && param.back() == ')';
    if (entry.kind == ParamKind::List) {
      if (bracketed) {
        err = ParseList(param.substr(1, param.size() - 2), listValues, record);
      } else if (last) {
        // A bare list as the last parameter takes the rest of the text, commas included.
        param = TrimBlanks(rest);
        pos = text.size();
        err = ParseList(param, listValues, record);
      } else {
        err = kErrDataType;
      }
    } else if (!param.empty() && param.front() == '(') {
      err = kErrDataType;
    } else {
      err = ParseOneParameter(entry, entry.kind, entry.numeric, param, record);
    }
    // This test comes before the error test, because parsing an empty text can fail and an
    // optional parameter may be empty.
    if (param.empty() && entry.optional) continue;  // stays absent
    if (err) return err;
    out[i] = record;
  }
  return 0;
}

int ParseNumeric(std::string_view text, const NumericSpec& spec, ParsedNumber& out) {
  ScannedNumber n;
  if (const int err = ScanScpiNumber(text, n)) return err;
  // The exponent is tested before the unit is looked at, so "1E45 NV" is an overflow although the
  // prefix would bring it into range.
  if (n.exponent > 43) return kErrNumericOverflow;
  std::string_view suffix = text.substr(n.length);
  long exponent = n.exponent;
  UnitKind unit = static_cast<UnitKind>(spec.defaultUnit);
  if (!TrimBlanks(suffix).empty()) {
    const UnitSuffix* match = MatchUnitSuffix(suffix);
    if (!match || !UnitAllowed(spec, match->kind)) return kErrWrongUnits;
    unit = match->kind;
    // "1.5 GHZ" scans as mantissa 15 and exponent -1; the suffix adds 9, which gives 15E8 hertz.
    exponent += match->exponent;
  } else {
    // The default exponent applies to bare numbers only; a written unit states its own scale.
    exponent += spec.defaultExponent;
  }
  if (exponent >= 44) return kErrNumericOverflow;
  return StoreExponent(n.mantissa, exponent, n.negative, static_cast<std::uint8_t>(unit), out);
}

int ParseBoolean(std::string_view text, bool& out) {
  if (text.empty()) return kErrDataType;
  if (SameTextAscii(text, "ON")) {
    out = true;
    return 0;
  }
  if (SameTextAscii(text, "OFF")) {
    out = false;
    return 0;
  }
  ParsedNumber n;
  // The empty NumericSpec accepts no unit, so a suffix as in "1 V" arrives as a unit error and is
  // reported as a data type error.
  if (const int err = ParseNumeric(text, NumericSpec{}, n)) return err == kErrWrongUnits ? kErrDataType : err;
  // 0.5 therefore switches on and 0.4 off.
  out = std::round(NumberValue(n)) != 0.0;  // halves away from zero
  return 0;
}

int MatchCharItem(std::string_view items, std::string_view text) {
  int index = 0;
  std::size_t start = 0;
  while (start <= items.size()) {
    std::size_t bar = items.find('|', start);
    if (bar == std::string_view::npos) bar = items.size();
    const std::string_view item = items.substr(start, bar - start);
    // Dropping the lower case letters gives the short form: the item "EXTernal" is matched by
    // EXTernal or EXT, but not by EXTer.
    std::string shortForm;
    for (char c : item)
      if (!(c >= 'a' && c <= 'z')) shortForm += c;
    if (!text.empty() && (SameTextAscii(text, item) || SameTextAscii(text, shortForm))) return index;
    ++index;
    start = bar + 1;
  }
  return -1;
}

// The whole text must be used up, and null values asks for a check only. Numbers are collected
// until the first range element: "1,2:3,4" is accepted and leaves just 1 in values.
int ParseNumericList(std::string_view text, std::vector<double>* values) {
  if (values) values->clear();
  text = TrimBlanks(text);
  if (text.empty()) return kErrDataType;
  bool reading = values != nullptr;  // until a range element or a number out of the record's range
  std::size_t k = 0;
  while (true) {
    // One element: a plain decimal number read once by from_chars, or any SCPI number, then
    // optionally ":" and a second number.
    if (reading) {
      if (const std::size_t used = PlainListNumber(text, k, *values)) {
        k = used;
      } else {
        const std::size_t before = k;
        if (ElementNumbers(text, k)) return kErrDataType;
        reading = ReadElement(text.substr(before, k - before), *values);
      }
    } else if (ElementNumbers(text, k)) {
      return kErrDataType;
    }
    if (k == text.size()) return 0;
    if (text[k] != ',') return kErrDataType;
    ++k;
    if (k == text.size()) return kErrDataType;  // a separator at the end
  }
}

double NumberValue(const ParsedNumber& number) {
  long double v = static_cast<long double>(number.mantissa);
  for (unsigned i = 0; i < number.exponent; ++i) v = number.negativeExponent ? v * 0.1L : v * 10.0L;
  return static_cast<double>(number.negative ? -v : v);
}

std::uint32_t ReadUnsigned(const ParsedParameter& p) {
  std::uint32_t v = 0;
  if (p.kind != ParamKind::Numeric || !UnsignedValue(p.number, v)) throw BareParameterError();
  return v;
}

// The magnitude comes from ReadUnsigned and the sign is applied afterwards. The range is
// symmetric: -2147483648 is refused because its magnitude is above 2147483647.
std::int32_t ReadInteger(const ParsedParameter& p) {
  const std::uint32_t v = ReadUnsigned(p);
  if (v > 2147483647u) throw BareParameterError();
  const auto s = static_cast<std::int32_t>(v);
  return p.number.negative ? -s : s;
}

double ReadReal(const ParsedParameter& p) {
  if (p.kind != ParamKind::Numeric) throw BareParameterError();
  return NumberValue(p.number);
}

bool ReadBool(const ParsedParameter& p) {
  if (p.kind != ParamKind::Boolean) throw BareParameterError();
  return p.boolean;
}

unsigned ReadCharIndex(const ParsedParameter& p) {
  if (p.kind != ParamKind::CharData) throw BareParameterError();
  return p.itemIndex;
}

std::string ReadCharData(const ParsedParameter& p) {
  // An entry whose alternative is text hands a word its items lack to the handler's own list.
  if (p.kind == ParamKind::Text) return std::string(p.text);
  if (p.kind != ParamKind::CharData || !p.items) throw BareParameterError();
  std::string_view items = p.items;
  std::size_t start = 0;
  // Skips itemIndex separators: index 2 of "INTernal|EXTernal|MANual|BUS" moves start to "MANual".
  for (unsigned i = 0; i < p.itemIndex; ++i) {
    start = items.find('|', start);
    if (start == std::string_view::npos) throw BareParameterError();
    ++start;
  }
  std::size_t end = items.find('|', start);
  if (end == std::string_view::npos) end = items.size();
  return std::string(items.substr(start, std::min<std::size_t>(end - start, 999)));
}

std::string ReadString(const ParsedParameter& p) {
  if (p.kind != ParamKind::String && p.kind != ParamKind::Text && p.kind != ParamKind::List) throw BareParameterError();
  return std::string(p.text);
}

// Only a String has doubled quotes to reduce: a''b sent in single quotes becomes a'b, while Text
// and List are returned unchanged.
std::string ReadUnquotedString(const ParsedParameter& p) {
  std::string text = ReadString(p);
  if (p.kind != ParamKind::String) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t k = 0; k < text.size(); ++k) {
    out += text[k];
    if (text[k] == p.quote && k + 1 < text.size() && text[k + 1] == p.quote) ++k;
  }
  return out;
}

// A record that is no list gives an empty vector and no exception, unlike in the other readers of
// numbers.
std::vector<double> ReadRealList(const ParsedParameter& p) {
  if (p.kind != ParamKind::List) return {};
  if (p.valuesRead) return {p.values.begin(), p.values.end()};
  std::vector<double> values;
  // The error result is not needed, as the text has passed ParseNumericList before.
  ParseNumericList(p.text, &values);
  return values;
}

// Consecutive numbers form one value: 1,2,3,4 gives (1,2) and (3,4), and an odd count is refused.
std::vector<Complex> ReadComplexList(const ParsedParameter& p) {
  const std::vector<double> values = ReadRealList(p);
  if (values.size() % 2 != 0) throw BareParameterError();
  std::vector<Complex> out;
  out.reserve(values.size() / 2);
  for (std::size_t i = 0; i < values.size(); i += 2) out.push_back({values[i], values[i + 1]});
  return out;
}

// Converts to dBm: 0.001 W gives 10 * log10(1) = 0, and 1 W gives 30, as does 0 DBW. Character
// items give an extreme value instead, the low one for the first item and the high one for any
// other.
double ReadPowerLevel(const ParsedParameter& p) {
  if (p.kind == ParamKind::CharData) return p.itemIndex == 0 ? -1e100 : 1e100;
  if (p.kind != ParamKind::Numeric) throw BareParameterError();
  const double v = NumberValue(p.number);
  switch (static_cast<UnitKind>(p.number.unit)) {
    case UnitKind::Watt:
      return v <= 0 ? -1e100 : 10.0 * std::log10(1000.0 * v);
    case UnitKind::DBW:
      return v + 30.0;
    // DBM, and also a number in another unit or without one, is taken as it stands.
    default:
      return v;
  }
}

// An absent selector means 0. Words are compared by their beginning, so "FACTory" is taken like
// "FACT".
int ReadCharacterizationSelector(const ParsedParameter& p) {
  if (p.kind == ParamKind::None) return 0;
  const std::string text = ReadString(p);
  auto begins = [&](std::string_view word) {
    return text.size() >= word.size() && SameTextAscii(std::string_view(text).substr(0, word.size()), word);
  };
  if (begins("FACT")) return 0;
  if (begins("USER1")) return 1;
  if (begins("USER2")) return 2;
  if (begins("USER3")) return 3;
  throw BareParameterError();
}

}  // namespace orbel
