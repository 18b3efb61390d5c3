/*
 * Trims blanks from a cell text and parses the rest as a number, answering nothing for a blank
 * text.
 */
#include "controls/table_grid/cell_number.h"

#include "foundation/text/number_text.h"

#include <algorithm>
#include <string>

namespace orbel {

std::optional<double> ReadCellNumber(std::string_view text) {
  // The cast keeps bytes above 127, negative where char is signed, from counting as blanks.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::string s(text);
  std::replace(s.begin(), s.end(), ',', kDecimalSeparator);
  return ParseDouble(s);
}

}  // namespace orbel
