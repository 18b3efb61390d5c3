#pragma once
// What every table editor of the main window's lower panel shares: two framed panels around a
// titled string grid, the frame colour that shows the focus, the one short-lived editor or list
// over the current cell, a pop-up menu, and the typing rule that hands the first character to
// the editor it opens. The window-system side (edit boxes, lists, menus on the screen) is a
// TFrameEditorHost; without one no editor opens.
#include "app/editors/cell_edit_request.h"
#include "controls/border.h"
#include "controls/editors/inplaced_edit.h"
#include "controls/editors/inplaced_list_box.h"
#include "controls/editors/short_lived.h"
#include "controls/titled_string_grid.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orbel {

// One item of a frame's pop-up menu; a separator has no tag.
struct TFrameMenuItem {
  std::string caption;
  int tag = 0;
  bool checked = false;
  bool separator = false;
};

// An open pop-up menu: its items and where it pops up (grid coordinates).
struct TFrameMenu {
  std::vector<TFrameMenuItem> items;
  TPoint at;
};

class TEditorFrame;

class TFrameEditorHost {
public:
  virtual ~TFrameEditorHost() = default;
  virtual std::unique_ptr<TInplacedEditView> NewEditView() = 0;
  virtual std::unique_ptr<TInplacedListBoxView> NewListView() = 0;
  // The frame opened a menu (TEditorFrame::OpenMenu); the host shows it and answers with
  // ChooseMenuItem or CloseMenu.
  virtual void ShowMenu(TEditorFrame& frame) = 0;
};

class TEditorFrame {
public:
  TEditorFrame();
  virtual ~TEditorFrame() = default;
  TEditorFrame(const TEditorFrame&) = delete;
  TEditorFrame& operator=(const TEditorFrame&) = delete;

  TEmiStringGrid& Grid() { return grid_; }
  const TEmiStringGrid& Grid() const { return grid_; }
  TBorder& OutterBorder() { return outer_; }
  TBorder& InnerBorder() { return inner_; }
  TColor Color() const { return color_; }

  // Not owned; the frame's widget installs it.
  void SetEditorHost(TFrameEditorHost* host) { host_ = host; }

  TInplacedEdit* Editor() const { return editor_.get(); }
  TInplacedListBox* List() const { return list_.get(); }
  const std::optional<TFrameMenu>& Menu() const { return menu_; }
  // The item at the index runs the menu's handler with its tag; the menu closes either way.
  void ChooseMenuItem(int index);
  void CloseMenu() { menu_.reset(); menuHandler_ = {}; }

  // The platform's left click on a cell: the cell becomes current when the frame lets it
  // (SelectCell), then the frame's click rule runs.
  void ClickCell(int col, int row);
  // The grid's events: a completed click, a double click, a typed character.
  virtual void Click() = 0;
  virtual void DblClick() = 0;
  virtual void KeyPress(char32_t c) = 0;
  // The grid gained the focus; the caller passes the scale of the grid's font.
  virtual void Enter(double fontScale) = 0;
  // Cuts a text from outside to what a cell can show: control characters become blanks and
  // the text ends after kMaxCellText bytes.
  static std::string CellText(std::string_view text);
  static constexpr std::size_t kMaxCellText = 256;

  // The grid lost the focus.
  virtual void Exit() { SetColor(kUnfocusedFrameColor); }

protected:
  // The platform's question before a clicked cell becomes current.
  virtual bool SelectCell(int, int) { return true; }
  void SetColor(TColor color);
  // The focus look: the focus colour, the columns that exist at the given widths times the
  // font scale (rounded or cut to whole pixels), the rows the font's pixel height plus extra.
  void ShowFocusLook(std::span<const int> widths, double fontScale, bool rounded, int rowExtra);

  // Editors over the current cell. Each closes what was open before; false without a host.
  bool OpenNumeric(TNumericBinding binding);
  bool OpenText(std::string text, TOnSetText onSetText);
  // The list over the current cell, black text on the cells' colour, the item selected.
  bool OpenList(const std::vector<std::string>& items, int selected, TOnSelect onSelect);
  // The menu at a point; the handler gets the chosen item's tag.
  void OpenMenu(TFrameMenu menu, std::function<void(int tag)> onChoose);

  // The typing rule of the value grids (EditKeyOf): Enter opens the current cell's editor; a
  // digit, "-", "." or "," opens it too and becomes its first character. True when the key was
  // one of them.
  bool TypeIntoCell(char32_t c, const std::function<void()>& open);

  // The current cell against the last one clicked, which it then becomes (grid coordinates).
  struct TClickedCell {
    bool sameCell, otherRow;
  };
  TClickedCell NoteClick();
  void SetLastClick(int col, int row) {
    lastClickCol_ = col;
    lastClickRow_ = row;
  }

  // The grid's current cell less the fixed rows and columns.
  int CurrentRow() const { return grid_.Row() - grid_.FixedRows(); }
  int CurrentCol() const { return grid_.Col() - grid_.FixedCols(); }
  // The row count that keeps the grid within its cell bound: `wanted`, or as many rows as fit.
  int RowsThatFit(int wanted) const;


private:
  TBorder outer_;
  TBorder inner_;
  TEmiStringGrid grid_;
  TColor color_ = kUnfocusedFrameColor;
  TFrameEditorHost* host_ = nullptr;
  TShortLived<TInplacedEdit> editor_;
  TShortLived<TInplacedListBox> list_;
  std::optional<TFrameMenu> menu_;
  std::function<void(int)> menuHandler_;
  int lastClickCol_ = -1;
  int lastClickRow_ = -1;
};

// A frame over one table of points filled from a source (a loss table's store, a standard):
// the current point and column, typing that opens the current cell's editor as a double click
// does, and the event its clicks fire. Each frame keeps its own fill, click and focus rules.
template <class Source>
class TTableEditFrame : public TEditorFrame {
public:
  virtual void Fill(const Source* source) = 0;
  // The point of the current row (the table's count on the append row).
  int GetCurrentRow() const { return CurrentRow(); }
  int GetCurrentCol() const { return CurrentCol(); }
  void KeyPress(char32_t c) override {
    TypeIntoCell(c, [this] { DblClick(); });
  }

  // The main window's: fired by the frame's clicks.
  std::function<void()> OnSelect;
};

}  // namespace orbel
