#pragma once
// Reading a number from a cell text as the report forms expect: blanks and control
// characters around it are ignored, and both "." and "," are the decimal point.
#include <optional>
#include <string_view>

namespace orbel {

// The value of a cell text, nothing when it is no number (the empty text included).
std::optional<double> ReadCellNumber(std::string_view text);

}  // namespace orbel
