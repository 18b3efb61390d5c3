#pragma once
// The value editor's text of a value and its reading of a typed text.
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// With suffixes the value-with-prefix core with 13 digits and no space ("1.5G", "0.5");
// without, the compact general form with 8 digits ("1.5E09", "12345678").
std::string EditorValueText(double value, bool useSuffixes);

// A typed text as a value: trailing blanks dropped, a last prefix key (of a text longer than
// one character) taken as multiplier, "," and "." both the decimal point, then a decimal
// number with optional sign and exponent. Nothing for a text that is no number, and for one
// whose value is beyond the double range ("1e999", or "1e300E").
std::optional<double> DecodeString(std::string_view text, bool bigValue);

}  // namespace orbel
