#pragma once
// The header layout language of the report table grid: each column's title names its texts
// in the header lines ("\" or a line break between lines); equal neighbouring texts join
// into one header cell, downwards within a column and sideways along a line.
#include "controls/table_grid/table_grid_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// One header cell: its text and the columns (Left, Right) and header lines (Top, Bottom) it
// covers, inclusive.
struct THeaderInfo {
  std::string Str;
  TCellRange Rc;
  bool operator==(const THeaderInfo&) const = default;
};

// The title of one column as the header layout sees it.
struct THeaderTitle {
  std::string_view Title;
  bool Visible = true;
};

// The texts of one title for `headerLines` lines: the last text repeats for the remaining
// lines, an empty title gives empty texts, texts beyond the last line are dropped.
std::vector<std::string_view> SplitHeaderTitle(std::string_view title, int headerLines);

// The header cells of all columns, in the order they are made. An invisible column takes
// no cell and keeps the cells on either side of it apart.
std::vector<THeaderInfo> BuildHeaderInfos(const std::vector<THeaderTitle>& titles, int headerLines);

}  // namespace orbel
