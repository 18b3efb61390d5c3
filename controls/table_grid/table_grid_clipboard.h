#pragma once
// Clipboard text of blocks of cells: one line per row, each ended by CR LF, the cells of a
// line separated by TAB. Reading takes only the lines and fields a paste can use, so that
// the work stays bounded by the grid, not by the text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// Joins the texts of one row with TAB and ends the line with CR LF.
void AppendClipboardLine(std::string& out, const std::vector<std::string_view>& cells);

struct TClipboardBlock {
  // Lines in the text (split at CR LF, CR or LF; a final line break adds none).
  std::size_t LineCount = 0;
  // The largest field count of any line (its TABs + 1), at least 1.
  std::size_t FieldCount = 1;
  // The first lines, each with its first fields, padded with empty fields up to the smaller
  // of FieldCount and the field limit.
  std::vector<std::vector<std::string_view>> Lines;
};

// Reads at most `maxLines` lines and `maxFields` fields per line (views into `text`).
TClipboardBlock ReadClipboardBlock(std::string_view text, std::size_t maxLines, std::size_t maxFields);

}  // namespace orbel
