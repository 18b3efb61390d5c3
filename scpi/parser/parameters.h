#pragma once
// SCPI parameters: cutting a unit's parameter text, parsing each parameter against the
// command's description (numbers with units and SI suffixes, booleans, character data,
// strings, numeric lists, #H/#Q/#B numbers), and the readers that the command cases use.
//
// Parsing returns a SCPI error number (0 = success); the readers raise EAbort 220 with an
// empty message, which the error queue shows as "Parameter error".
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/numerics/complex.h"
#include "scpi/parser/command_table.h"

namespace orbel {

struct ParsedNumber {
  std::uint64_t mantissa = 0;
  std::uint8_t exponent = 0;     // magnitude of the decimal exponent
  bool negative = false;         // sign of the value
  bool negativeExponent = false;
  std::uint8_t unit = 0;         // UnitKind
};

struct ParsedParameter {
  ParamKind kind = ParamKind::None;  // None = absent
  ParsedNumber number{};
  bool boolean = false;
  std::uint8_t itemIndex = 0;
  const char* items = nullptr;  // the command's item list, for character data
  std::string_view text;        // string, text or list: inside the message
  char quote = 0;               // quote character of a string, 0 for text and lists
  // A list's numbers up to its first range element, read as it was parsed into the caller's
  // storage (valuesRead), which must outlive the reading.
  std::span<const double> values;
  bool valuesRead = false;
};

using ParsedParameters = std::array<ParsedParameter, 4>;

// Parse results that are SCPI errors.
inline constexpr int kErrUnmatchedQuote = 101;
inline constexpr int kErrUnmatchedBracket = 102;
inline constexpr int kErrInvalidListValue = 103;
inline constexpr int kErrDataType = 104;
inline constexpr int kErrNumericOverflow = 106;
inline constexpr int kErrWrongUnits = 107;
inline constexpr int kErrParameterNotAllowed = 108;
inline constexpr int kErrMissingParameter = 109;
inline constexpr int kErrHeader = 110;

// Number of parameters in a parameter text (commas outside quotes and brackets), at most 5.
int CountParameters(std::string_view text);
// 0, 108 or 109 for that many parameters given to a command.
int CheckParameterCount(const ParameterSpec& spec, int count);
// Cuts and parses the parameters into out (reset to absent first): 0 or an error number. The
// numbers of the command's list parameter are read in the same pass into listValues when
// given (its memory reused from one message to the next).
int ParseParameters(const ParameterSpec& spec, std::string_view text, ParsedParameters& out,
                    std::vector<double>* listValues = nullptr);

// One number with an optional unit suffix, checked against the entry's units.
int ParseNumeric(std::string_view text, const NumericSpec& spec, ParsedNumber& out);
// One SCPI boolean: ON, OFF or a number (rounded, non-zero is true).
int ParseBoolean(std::string_view text, bool& out);
// Index of the item of "INTernal|EXTernal|..." that the text names, or -1.
int MatchCharItem(std::string_view items, std::string_view text);
// A numeric list "1,2:5,-3E2" (ranges allowed): 0 or the error number. values, when given,
// receive its numbers up to its first range element (emptied first, its memory kept).
int ParseNumericList(std::string_view text, std::vector<double>* values = nullptr);

// The value of a number record, mantissa x 10^exponent with its sign.
double NumberValue(const ParsedNumber& number);

std::uint32_t ReadUnsigned(const ParsedParameter& p);
std::int32_t ReadInteger(const ParsedParameter& p);
double ReadReal(const ParsedParameter& p);
bool ReadBool(const ParsedParameter& p);
unsigned ReadCharIndex(const ParsedParameter& p);
std::string ReadCharData(const ParsedParameter& p);
std::string ReadString(const ParsedParameter& p);
// The same with each doubled quote character of a quoted string taken as one: a user's text
// (a label, a description) as its writer meant it.
std::string ReadUnquotedString(const ParsedParameter& p);
std::vector<double> ReadRealList(const ParsedParameter& p);
std::vector<Complex> ReadComplexList(const ParsedParameter& p);
double ReadPowerLevel(const ParsedParameter& p);
int ReadCharacterizationSelector(const ParsedParameter& p);

}  // namespace orbel
