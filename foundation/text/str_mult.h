#pragma once
// The program-wide text of a value with an SI prefix: soft-key second lines, readouts, table
// cells. The caller appends the unit ("1.5 G" + "Hz"). The value editor shows the same core
// with 13 digits and no space.
#include <string>

namespace orbel {

// A value's number part and prefix part, apart.
struct TPrefixedValue {
  std::string number;
  std::string prefix;  // empty for 0.1 <= |value| < 1000, |value| >= 1e21 and tiny values
};

// The core: |value| scaled by powers of 1000 into [1, 1000) and written with `precision`
// significant digits in the compact general form, with the prefix of that power. The prefix
// comes from GetLocaleMultiplier (foundation/localisation/locale_multiplier.h) unless
// englishOnly is set or none is installed; then from "afpnµm kMGTPE". Values below 1e-18 give
// "0" without a sign; values that are not finite give "NaN", "Inf" or "-Inf" and no prefix.
TPrefixedValue ValueWithPrefix(double value, int precision, bool englishOnly);

// The number part with 11 digits, one space, then the localised prefix: "1.5 G", "5 ".
std::string Str_Mult(double value);

// Str_Mult's text onto the end of text (a cell's storage reused).
void AppendStr_Mult(std::string& text, double value);

// The same with the built-in prefix letters always (texts that stay in English).
std::string Str_Mult_en_only(double value);

}  // namespace orbel
