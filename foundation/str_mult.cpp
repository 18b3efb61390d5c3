#include "foundation/str_mult.h"

#include "foundation/locale_multiplier.h"
#include "foundation/number_text.h"

#include <array>
#include <cmath>

namespace orbel {
namespace {

constexpr int kStrMultDigits = 11;

// The built-in prefixes of the exponents -18, -15, ..., 18; exponent 0 has none.
constexpr std::array<const char*, 13> kPrefixLetters = {
    "a", "f", "p", "n", "\u00b5", "m", "", "k", "M", "G", "T", "P", "E"};

std::string PrefixText(int thousands, bool englishOnly) {
  const TGetLocaleMultiplier& localised = GetLocaleMultiplier();
  if (englishOnly || !localised) return kPrefixLetters[static_cast<std::size_t>(thousands + 6)];
  return localised(3 * thousands);
}

std::string WithSpace(const TPrefixedValue& v) { return v.number + ' ' + v.prefix; }

}  // namespace

TPrefixedValue ValueWithPrefix(double value, int precision, bool englishOnly) {
  TPrefixedValue result;
  if (!std::isfinite(value)) {
    result.number = NonFiniteText(value);
    return result;
  }
  double b = value;
  if (!(b >= 0)) {
    result.number = "-";
    b = -b;
  }
  if (b < 1e-18) {
    result.number = "0";
    return result;
  }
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
    result.number += FormatGeneral(b, precision, TGeneralForm::Compact);
    return result;
  }
  result.number += FormatGeneral(m, precision, TGeneralForm::Compact);
  result.prefix = PrefixText(i, englishOnly);
  return result;
}

std::string Str_Mult(double value) {
  return WithSpace(ValueWithPrefix(value, kStrMultDigits, false));
}

std::string Str_Mult_en_only(double value) {
  return WithSpace(ValueWithPrefix(value, kStrMultDigits, true));
}

}  // namespace orbel
