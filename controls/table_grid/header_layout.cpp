/*
 * Turns column titles into header cells. SplitHeaderTitle gives every visible column exactly one
 * text per header line, and BuildHeaderInfos walks those texts column by column, top to bottom,
 * growing an existing cell where the text matches and starting a new one otherwise.
 */
#include "controls/table_grid/header_layout.h"

#include <algorithm>

namespace orbel {

std::vector<std::string_view> SplitHeaderTitle(std::string_view title, int headerLines) {
  std::vector<std::string_view> texts;
  if (headerLines <= 0) return texts;
  std::size_t start = 0;
  while (start < title.size() && static_cast<int>(texts.size()) < headerLines) {
    const std::size_t end = title.find_first_of("\\\r\n", start);
    if (end == std::string_view::npos) {
      texts.push_back(title.substr(start));
      break;
    }
    texts.push_back(title.substr(start, end - start));
    // CR LF is one line break.
    start = end + 1;
    if (title[end] == '\r' && start < title.size() && title[start] == '\n') ++start;
  }
  // Taken before the padding loop. "a\b" on three lines gives a, b, b; a trailing separator adds
  // no empty text, so "a\" on two lines gives a, a.
  const std::string_view last = texts.empty() ? std::string_view() : texts.back();
  while (static_cast<int>(texts.size()) < headerLines) texts.push_back(last);
  return texts;
}

std::vector<THeaderInfo> BuildHeaderInfos(const std::vector<THeaderTitle>& titles, int headerLines) {
  std::vector<THeaderInfo> cells;
  if (headerLines <= 0) return cells;
  constexpr int kNone = -1;  // stands for a cell whose text equals no title
  // Holds indexes into `cells` rather than pointers, since push_back may move the cells.
  std::vector<int> lastAtLine(static_cast<std::size_t>(headerLines), kNone);
  for (std::size_t c = 0; c < titles.size(); ++c) {
    if (!titles[c].Visible) {
      std::fill(lastAtLine.begin(), lastAtLine.end(), kNone);
      continue;
    }
    const std::vector<std::string_view> texts = SplitHeaderTitle(titles[c].Title, headerLines);
    const int col = static_cast<int>(c);
    int above = kNone;
    for (int line = 0; line < headerLines; ++line) {
      const std::string_view text = texts[static_cast<std::size_t>(line)];
      int& last = lastAtLine[static_cast<std::size_t>(line)];
      if (above != kNone && cells[static_cast<std::size_t>(above)].Str == text) {
        TCellRange& rc = cells[static_cast<std::size_t>(above)].Rc;
        // A later column of a wide cell walks the same lines again, so max keeps a Bottom that is
        // already reached.
        rc.Bottom = std::min(std::max(rc.Bottom, line), headerLines - 1);
      } else if (last != kNone && cells[static_cast<std::size_t>(last)].Str == text) {
        // With titles "Sum\Net" and "Sum\Tax" on two lines, the Sum cell grows to columns 0 to 1
        // here, while Net and Tax get a cell each.
        ++cells[static_cast<std::size_t>(last)].Rc.Right;
        above = last;
      } else {
        cells.push_back({std::string(text), {col, line, col, line}});
        last = static_cast<int>(cells.size()) - 1;
        above = last;
      }
    }
  }
  return cells;
}

}  // namespace orbel
