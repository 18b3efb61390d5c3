#include "foundation/text/str_mult.h"

#include "foundation/localisation/locale_multiplier.h"
#include "foundation/text/number_text.h"

#include <array>
#include <cmath>

namespace orbel {
namespace {

constexpr int kStrMultDigits = 11;

// The built-in prefixes of the exponents -18, -15, ..., 18; exponent 0 has none.
constexpr std::array<const char*, 13> kPrefixLetters = {
    "a", "f", "p", "n", "\u00b5", "m", "", "k", "M", "G", "T", "P", "E"};

// The prefix of 1000^thousands onto out.
void AppendPrefix(std::string& out, int thousands, bool englishOnly) {
  const TGetLocaleMultiplier& localised = GetLocaleMultiplier();
  if (englishOnly || !localised) out += kPrefixLetters[static_cast<std::size_t>(thousands + 6)];
  else out += localised(3 * thousands);
}

// The number part of the value onto out; the power of 1000 of its prefix (0 for none).
int AppendPrefixedNumber(std::string& out, double value, int precision) {
  if (!std::isfinite(value)) {
    out += NonFiniteText(value);
    return 0;
  }
  const double b = std::fabs(value);
  if (b < 1e-18) {
    out += '0';  // without a sign
    return 0;
  }
  if (value < 0) out += '-';
  // Step by step as stored doubles: the prefix is chosen before the mantissa is rounded,
  // so 999999.99999999 reads "1000 k". b is finite and at least 1e-18, so both loops end,
  // and i stays at -6 or above (1e-18 times 1000 six times is not below 1; the steps are
  // monotonic, so no larger b goes lower).
  double m = b;
  int i = 0;
  while (m < 1) {
    m *= 1000;
    --i;
  }
  while (m >= 1000) {
    m /= 1000;
    ++i;
  }
  if (i == 0 || (i == -1 && b >= 0.1) || i > 6) {
    AppendGeneral(out, b, precision, TGeneralForm::Compact);
    return 0;
  }
  AppendGeneral(out, m, precision, TGeneralForm::Compact);
  return i;
}

// The number part with 11 digits, one space, then the prefix, onto text.
void AppendWithSpace(std::string& text, double value, bool englishOnly) {
  const int thousands = AppendPrefixedNumber(text, value, kStrMultDigits);
  text += ' ';
  if (thousands) AppendPrefix(text, thousands, englishOnly);
}

}  // namespace

TPrefixedValue ValueWithPrefix(double value, int precision, bool englishOnly) {
  TPrefixedValue result;
  if (const int thousands = AppendPrefixedNumber(result.number, value, precision))
    AppendPrefix(result.prefix, thousands, englishOnly);
  return result;
}

void AppendStr_Mult(std::string& text, double value) { AppendWithSpace(text, value, false); }

std::string Str_Mult(double value) {
  std::string text;
  AppendStr_Mult(text, value);
  return text;
}

std::string Str_Mult_en_only(double value) {
  std::string text;
  AppendWithSpace(text, value, true);
  return text;
}

}  // namespace orbel
