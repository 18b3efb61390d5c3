#pragma once
// The one place where numbers become text and text becomes numbers. Everything here is
// locale-independent (std::to_chars / std::from_chars): the decimal separator is always ".",
// whatever LC_NUMERIC says, so settings files, state files and readouts look the same on
// every machine. Non-finite values are written "NaN", "Inf" and "-Inf".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

// The program's decimal separator. It never changes while the program runs.
inline constexpr char kDecimalSeparator = '.';

// Digit and decimal counts above this are capped (no double needs more to be exact enough
// for any of our formats, and a huge count must not make a huge text).
inline constexpr int kMaxFormatDigits = 100;

// "NaN", "Inf" or "-Inf" for a non-finite value, else an empty text.
std::string_view NonFiniteText(double x);

// Signed decimal text of an integer ("-12").
std::string FormatInt(std::int64_t value);

// Fixed notation with `decimals` digits after the separator (printf "%.*f").
std::string FormatFixed(double x, int decimals);

// Exponent notation with `digits` significant digits (printf "%.*E" with digits - 1):
// 1.50000000000E+00 for 1.5 and 12 digits.
std::string FormatExponent(double x, int digits);
// The same text appended to `text`, with no string made on the way (the savers of point data).
void AppendExponent(std::string& text, double x, int digits);

// The two layouts of the general notation.
enum class TGeneralForm {
  // Settings files and lists: "1.5E-07", "5E+21"; fixed notation down to 0.00001.
  Signed,
  // The display controls' values and editors: "1.5E-07", "5E21" (a sign only on a negative
  // exponent); fixed notation down to 0.0001.
  Compact,
};

// General notation with at most `digits` significant digits: fixed notation without trailing
// zeros (and without a trailing separator), or the exponent form (mantissa without trailing
// zeros, at least two exponent digits) when the value has more than `digits` integer digits
// or is below the form's fixed range. Zero is "0". FormatGeneral(x, 15) is the shortest
// general text that the settings files use.
std::string FormatGeneral(double x, int digits, TGeneralForm form = TGeneralForm::Signed);
// The same text appended to `text`, with no string made on the way (the grids of point data).
void AppendGeneral(std::string& text, double x, int digits, TGeneralForm form = TGeneralForm::Signed);

// Reads a whole text as a decimal number: blanks around it, an optional sign, digits with at
// most one ".", an optional exponent ("E" or "e", optional sign, digits). Anything else, and
// a value beyond the double range, gives nothing; a value below it gives a signed zero.
std::optional<double> ParseDouble(std::string_view text);

// Reads a whole text as a decimal integer with an optional sign and blanks around it;
// nothing for other text or a value out of range of the type.
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<int> ParseInt(std::string_view text);

// The longest number at the start of text in the C library's floating-point syntax: white
// space skipped, sign, digits with an optional "." and fraction, optional exponent; also
// "inf", "infinity" and "nan" in any case (so that lists written with NaN read back).
// Nothing when no number starts there or it is beyond the double range.
struct TScannedNumber {
  double value = 0.0;
  std::size_t length = 0;  // characters consumed, leading white space included
};
std::optional<TScannedNumber> ScanNumber(std::string_view text);

}  // namespace orbel
