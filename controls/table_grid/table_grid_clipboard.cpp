/*
 * Writes rows of cell texts as TAB-separated lines and splits such text back into views of its
 * fields. Reading walks the text twice through the same line splitter: the first pass counts the
 * lines and finds the widest, the second stores fields within the limits. The counts therefore
 * describe the whole text even where Lines holds less of it.
 */
#include "controls/table_grid/table_grid_clipboard.h"

#include <algorithm>

namespace orbel {

void AppendClipboardLine(std::string& out, const std::vector<std::string_view>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += '\t';
    out += cells[i];
  }
  out += "\r\n";
}

namespace {

// Calls `line` for every line of the text; a final line break adds no line.
template <typename F>
void ForEachLine(std::string_view text, F&& line) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      line(text.substr(start));
      return;
    }
    line(text.substr(start, end - start));
    start = end + 1;
    // CR LF is one break; without this skip "a\r\nb" would give an empty line between a and b.
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
}

}  // namespace

TClipboardBlock ReadClipboardBlock(std::string_view text, std::size_t maxLines, std::size_t maxFields) {
  TClipboardBlock block;
  ForEachLine(text, [&](std::string_view line) {
    ++block.LineCount;
    const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
    block.FieldCount = std::max(block.FieldCount, tabs + 1);
  });
  const std::size_t fields = std::min(block.FieldCount, maxFields);
  block.Lines.reserve(std::min(block.LineCount, maxLines));
  ForEachLine(text, [&](std::string_view line) {
    if (block.Lines.size() >= maxLines) return;
    std::vector<std::string_view>& out = block.Lines.emplace_back();
    out.reserve(fields);
    std::size_t start = 0;
    // The `<=` keeps the empty field after a final TAB: for "a\t" start becomes 2, the line's
    // size, and substr(2) is empty.
    while (out.size() < fields && start <= line.size()) {
      const std::size_t tab = line.find('\t', start);
      if (tab == std::string_view::npos) {
        out.push_back(line.substr(start));
        start = line.size() + 1;
      } else {
        out.push_back(line.substr(start, tab - start));
        start = tab + 1;
      }
    }
    out.resize(fields);
  });
  return block;
}

}  // namespace orbel
