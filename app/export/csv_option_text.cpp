/*
 * Converts between option values and remote-control keywords by position in three word lists.
 * Reading a text searches a list and raises an error when nothing fits, while writing a value
 * indexes the same list and gives an empty text when it is out of range.
 */
#include "app/export/csv_option_text.h"

#include <span>

#include "foundation/errors.h"
#include "foundation/text/ascii_case.h"

namespace orbel {
namespace {

// The positions are the option values themselves, so reordering a list or inserting a word changes
// what stored values mean.
constexpr std::string_view kCsvScopeWords[] = {"ACT", "ALL"};
constexpr std::string_view kCsvFormatWords[] = {"DISP", "RI", "DB"};
constexpr std::string_view kCsvSeparatorWords[] = {"LOC", "POIN"};

int CsvWordIndex(std::string_view text, std::span<const std::string_view> words) {
  // No word in a list begins with another of that list, so at most one can match and their order
  // does not affect the search. An empty text matches none and raises the error.
  for (std::size_t i = 0; i < words.size(); ++i)
    if (StartsWithTextAscii(text, words[i])) return static_cast<int>(i);
  throw ParameterError();
}

std::string CsvWord(int index, std::span<const std::string_view> words) {
  // The negative test must come before the cast, which would turn -1 into a huge unsigned number.
  if (index < 0 || static_cast<std::size_t>(index) >= words.size()) return {};
  return std::string(words[static_cast<std::size_t>(index)]);
}

}  // namespace

int CsvScopeOfText(std::string_view text) { return CsvWordIndex(text, kCsvScopeWords); }
int CsvFormatOfText(std::string_view text) { return CsvWordIndex(text, kCsvFormatWords); }
bool CsvLocalSeparatorOfText(std::string_view text) { return CsvWordIndex(text, kCsvSeparatorWords) == 0; }

std::string CsvScopeText(int scope) { return CsvWord(scope, kCsvScopeWords); }
std::string CsvFormatText(int format) { return CsvWord(format, kCsvFormatWords); }
std::string CsvSeparatorText(bool local) { return CsvWord(local ? 0 : 1, kCsvSeparatorWords); }

}  // namespace orbel
