#pragma once
// Text and number formats shared by the whole program: array keys of settings files, the
// engineering and SI forms of readouts and labels, tolerant reading of user and file text,
// number and word lists, the exponent forms of coefficient lists, and a date reader.
// All numbers go through number_text.h, so "." is the decimal separator in every locale.
//
// Non-finite values are never scaled: every number format below writes them as "NaN",
// "Inf" or "-Inf" without sign padding and without an SI prefix.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// ---- SI prefixes ------------------------------------------------------------------------

// The text of the prefix of 10^exponent. For a multiple of 3 from -18 to 18 the SI prefix
// ("a" ... "m", "" for 0, "k" ... "E"); for any other exponent "E" with a signed exponent
// (1 gives "E+1", -21 gives "E-21").
using MultiplierNameFn = std::function<std::string(int exponent)>;

// The localisation installs its translated prefixes here once at start-up (before any other
// thread formats numbers); an empty function restores the built-in English prefixes.
void SetMultiplierNameHook(MultiplierNameFn hook);

// The prefix of 10^exponent through the hook, or the built-in English one.
std::string MultiplierName(int exponent);

// The built-in English prefix (the hook's default).
std::string DefaultMultiplierName(int exponent);

// ---- keys -------------------------------------------------------------------------------

// name + "[" + index + "]": the key of element `index` of an array in a settings file.
std::string IndexedKey(std::string_view name, int index);

// ---- readout and label formats ----------------------------------------------------------

// Sign modes of FormatEngValue for values that are not negative.
inline constexpr int kSignPlus = 0;   // "+"
inline constexpr int kSignBlank = 1;  // one blank, to line up with "-"
inline constexpr int kSignNone = 2;

// digits significant digits (3 to 32) in engineering form: mantissa, a blank unless
// noTrailingBlank, then the SI prefix. Without engineeringOnly, values below 10^digits are
// written in fixed notation without prefix; with fixedBelowOne, values in [0.1, 1) are
// written "0.12" instead of "120 m". Beyond 1e20 the exponent form, below 1e-18 zero.
std::string FormatEngValue(int digits, bool engineeringOnly, bool fixedBelowOne, int signMode,
                           bool noTrailingBlank, double x);

// The readout form of the diagrams: engineering, fixed below one.
std::string FormatReadoutNumber(int digits, bool showPlus, bool withBlank, double x);

// The form of tables and the status bar: padSign lines positives up with a blank.
std::string FormatReadoutPadded(int digits, bool padSign, bool engineeringOnly, bool withBlank,
                                double x);

// A number (up to 11 significant digits, general notation) and its SI prefix, apart.
struct TSIMantissa {
  std::string number;
  std::string prefix;
};
TSIMantissa FormatSIMantissa(bool showPlus, bool engineering, double x);

// FormatSIMantissa's number, a blank when withBlank, then the prefix: "1.5 G".
std::string FormatSIValue(bool showPlus, bool withBlank, bool engineering, double x);

// ---- reading numbers --------------------------------------------------------------------

// Reads user or file text leniently: "." and "," both count as the decimal separator and
// trailing characters that are not digits (units, prefixes, blanks) are dropped. A prefix
// is not applied ("1.5 GHz" gives 1.5). Empty or unreadable text gives deflt.
double StrToFloatTolerant(std::string_view text, double deflt);
double StrToFloatTolerant(std::string_view text);
// Reads a whole text strictly (ParseDouble's syntax, "." the only separator): other text raises
// the conversion error "'abc' is not a valid floating point value" (NotAValidFloat).
double StrToFloatStrict(std::string_view text);
// The same without the error: 0 for text that is no number.
double StrToFloatOrZero(std::string_view text);

// The numbers of one line, separated by white space, "," taken as "."; the first text that
// is no number ends the list ("1 2 x 3" gives 1, 2).
std::vector<double> ParseDoubleList(std::string_view text);
// The same into `list`, with `scratch` for the text: a reader of many lines reuses both.
void ParseDoubleListInto(std::string_view text, std::string& scratch, std::vector<double>& list);
// The same for 8-bit file text (a byte that is not ASCII is no part of a number either way).
inline std::vector<double> ParseDoubleListA(std::string_view text) { return ParseDoubleList(text); }

// The words of a line, split at blanks and tabs, each trimmed of blanks and control bytes.
std::vector<std::string> SplitWords(std::string_view text);
// The same for 8-bit file text.
inline std::vector<std::string> SplitWordsA(std::string_view text) { return SplitWords(text); }
// The same words into a caller's list, which is cleared first.
inline void SplitTokens(std::string_view text, std::vector<std::string>& items) { items = SplitWords(text); }

// ---- writing coefficient lists ----------------------------------------------------------

// Significant digits with which every double reads back as itself.
inline constexpr int kRoundTripDigits = 17;
// `fewest` when x written with that many significant digits reads back as x, else
// kRoundTripDigits: a value read from shorter text is written as it stood.
int DigitsToReadBack(double x, int fewest);

// A blank when text is not empty, then "0" or x with 12 (or `digits`) significant digits:
// "1.50000000000E+00".
void AppendExpNumber(std::string& text, double x, int digits = 12);

// A blank when text is not empty, then "0", "1", or x with 10 (or `digits`) significant
// digits and its sign always shown: "+2.500000000E-03", "-1.000000000E+00".
void AppendSignedExpNumber(std::string& text, double x, int digits = 10);

// A blank when text is not empty, then s.
void AppendWithBlank(std::string& text, std::string_view s);

// A line feed when text is not empty, then s.
void AppendLine(std::string& text, std::string_view s);

// ---- dates ------------------------------------------------------------------------------

// "YYYY/MM/DD" (scanf "%4d/%2d/%2d") as days since 30 December 1899; 0 when the text does
// not match, the year is outside 2000..2999, or the date does not exist (2021/02/30).
double ParseDateYMD(std::string_view text);

}  // namespace orbel
