/*
 * Decides whether a typed key opens a cell editor and with which character, and whether a click
 * repeats the last cell.
 */
#include "app/editors/cell_edit_request.h"

namespace orbel {

TEditKey EditKeyOf(char32_t key) {
  if (key == U'\r') return {true, std::nullopt};
  if ((key >= U'0' && key <= U'9') || key == U'-') return {true, key};
  if (key == U'.' || key == U',') return {true, U'.'};
  return {};
}

bool TSecondClick::Click(int col, int row) {
  const bool again = col == col_ && row == row_;
  col_ = col;
  row_ = row;
  return again;
}

}  // namespace orbel
