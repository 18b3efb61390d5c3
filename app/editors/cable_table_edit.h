#pragma once
// The cable table editor: one grid row per entry of the program's cable table and an empty
// last row for a new entry; the "Select" column picks the shown channel's cable, the others
// edit the entry in place. The plain logic is here; its widget opens the editors it asks for.
#include <functional>
#include <optional>

#include "app/editors/cell_edit_request.h"
#include "controls/border.h"
#include "controls/titled_string_grid.h"

namespace orbel {

class TCableTable;
class TChannel;

class TCableTableEdit {
public:
  // The table must outlive the frame.
  explicit TCableTableEdit(TCableTable& table);
  TCableTableEdit(const TCableTableEdit&) = delete;
  TCableTableEdit& operator=(const TCableTableEdit&) = delete;

  // Shows the table and the channel's selection; remembers the channel (it must outlive the
  // frame or the next Fill).
  void Fill(TChannel& channel);
  // The entry index of the current row (the entry count on the empty last row).
  int GetCurrentRow() const { return sgCableTable.Row() - sgCableTable.FixedRows(); }
  int GetCurrentCol() const { return sgCableTable.Col() - sgCableTable.FixedCols(); }

  // ---- grid events; each gives the editor to open, if any
  std::optional<TCellEditRequest> sgCableTableDblClick();
  std::optional<TCellEditRequest> sgCableTableKeyPress(char32_t key);
  std::optional<TCellEditRequest> sgCableTableClick();
  void sgCableTableEnter();
  void sgCableTableExit();

  void SetFontScale(double scale) { fontScale_ = scale; }
  // The colour the frame takes again when it loses the focus.
  TColor ParentColor = clBtnFace;
  // After every click (the main window checks its "Select" key).
  std::function<void(TCableTableEdit&)> OnClick;

  TBorder OutterBorder, InnerBorder;
  TEmiStringGrid sgCableTable;

private:
  TCableTable& table_;
  TChannel* channel_ = nullptr;
  TSecondClick secondClick_;
  double fontScale_ = 1.0;
};

}  // namespace orbel
