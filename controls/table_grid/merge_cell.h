#pragma once
// One merged range of body cells, drawn as a single cell with its own caption.
#include "controls/table_grid/table_grid_types.h"

#include <string>

namespace orbel {

struct TMergeCell {
  std::string Caption;
  TCellRange Rc;  // first column, first row, last column, last row, inclusive
  TColor Color = clWindow;
  TFont Font;
  THorzAlign HorzAlign = THorzAlign::Center;
  TVertAlign VertAlign = TVertAlign::Center;
};

}  // namespace orbel
