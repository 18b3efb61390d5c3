#pragma once
// The kit list of the kit pages: the 64 slots of the kit library, one row each, with label,
// description, the selected slot's check box, whether the kit is built in or changed, and its
// standard count. Its current row is the kit the other kit frames work on. Clicks on the
// read-only columns move the row without an edit; a second click on a cell edits it.
#include "app/editors/editor_frame.h"

#include <functional>

namespace orbel {

class TCalKitsEdit final : public TEditorFrame {
public:
  TCalKitsEdit();

  // The slot of the current row (0..63).
  int GetCurrentKit() const { return CurrentRow(); }
  // Every slot row from the kit library.
  void Fill();

  void Click() override;
  void DblClick() override;
  void KeyPress(char32_t c) override;
  void Enter(double fontScale) override;

  // A click that moved to another row, with the new grid row.
  std::function<void(int row)> OnRowChange;

private:
  bool SelectCell(int col, int row) override;
  void CellColor(int row, int col, TCellAlignment& alignment, TColor& cell, TColor& text) const;

  bool restoreRow_ = false;
  bool ignoreDblClick_ = false;
  int rowToRestore_ = 1;
};

}  // namespace orbel
