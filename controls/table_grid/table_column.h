#pragma once
// One column of the report table grid with its cell storage, and the ordered collection of
// columns. A column reports its changes to the collection, which passes them on to the grid
// (a change of the whole rebuilds the header and lays out; a change of one column repaints
// its strip).
#include "controls/table_grid/table_grid_types.h"

#include <memory>
#include <string>
#include <vector>

namespace orbel {

class TTableColumns;
class TTableGrid;

// "List index out of bounds (<index>)": a column or header cell that does not exist.
[[noreturn]] void RaiseListIndexError(int index);

// The widest a column can be; wider widths are cut to it, negative ones to 0.
inline constexpr int kMaxColumnWidth = 100000;

// Text and object of one body cell.
struct TCellEntry {
  std::string Text;
  TCellObject Object = kNoCellObject;
  bool operator==(const TCellEntry&) const = default;
};

// The defaults a new column takes from its grid.
struct TColumnDefaults {
  int Width = 80;
  TColor Color = clWindow;
  TFont Font;
};

class TTableColumn {
public:
  explicit TTableColumn(TTableColumns& collection);

  // Copies the published values of another column and reports a change of this column.
  void Assign(const TTableColumn& source);

  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& value);
  const std::string& Footer() const { return footer_; }
  void SetFooter(const std::string& value);
  int Width() const { return width_; }
  void SetWidth(int value);
  // The width set by the grid's own layout (automatic widths, sizing): no change notice.
  void SetWidthQuiet(int value);
  TColor Color() const { return color_; }
  void SetColor(TColor value);
  THorzAlign HorzAlign() const { return horzAlign_; }
  void SetHorzAlign(THorzAlign value);
  TVertAlign VertAlign() const { return vertAlign_; }
  void SetVertAlign(TVertAlign value);
  bool Visible() const { return visible_; }
  void SetVisible(bool value);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& value);
  int Tag() const { return tag_; }
  void SetTag(int value) { tag_ = value; }
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value) { hint_ = value; }
  bool CanResize() const { return canResize_; }
  void SetCanResize(bool value) { canResize_ = value; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value) { readOnly_ = value; }

  // Entry r is cell (this column, r). The lists may be shorter than the grid's row count.
  const std::vector<TCellEntry>& Strings() const { return strings_; }
  std::vector<TCellEntry>& MutableStrings() { return strings_; }
  void SetStrings(std::vector<TCellEntry> value);
  const std::vector<std::string>& Format() const { return format_; }
  std::vector<std::string>& MutableFormat() { return format_; }
  void SetFormat(std::vector<std::string> value);

  // The text entry r, the empty text when the list is shorter.
  const std::string& TextAt(int row) const;
  // Pads the text list with empty entries until entry `row` exists.
  TCellEntry& EntryAt(int row);

  int Index() const;
  TTableGrid* GetGrid() const;
  // The title, or "Column <index>" when the title is empty.
  std::string GetDisplayName() const;
  // Whether the font differs from the grid's own (a form stores it then).
  bool IsFontStored() const;

private:
  void Changed(bool wholeCollection);

  TTableColumns& collection_;
  std::string title_;
  std::string footer_;
  int width_ = 80;
  TColor color_ = clWindow;
  THorzAlign horzAlign_ = THorzAlign::Left;
  TVertAlign vertAlign_ = TVertAlign::Center;
  bool visible_ = true;
  std::vector<TCellEntry> strings_;
  TFont font_;
  std::vector<std::string> format_;
  int tag_ = 0;
  std::string hint_;
  bool canResize_ = false;
  bool readOnly_ = false;
};

// What the collection tells its grid.
class TTableColumnsOwner {
public:
  virtual ~TTableColumnsOwner() = default;
  virtual TColumnDefaults NewColumnDefaults() const = 0;
  virtual TFont OwnerFont() const = 0;
  // Columns were added, removed or moved, or a title, width or visibility changed.
  virtual void ColumnsChanged() = 0;
  // One column's colour, font, alignment, footer or lists changed.
  virtual void ColumnChanged(int index) = 0;
  virtual void ColumnVisibilityChanged(int index) = 0;
  virtual TTableGrid* OwnerGrid() = 0;
};

class TTableColumns {
public:
  explicit TTableColumns(TTableColumnsOwner& owner) : owner_(owner) {}
  TTableColumns(const TTableColumns&) = delete;
  TTableColumns& operator=(const TTableColumns&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // A new column at the end.
  TTableColumn& Add();
  // Puts `item`'s copy (or a new column when none is given) at `index`, at the end when
  // `index` is negative or beyond the end.
  TTableColumn& AddItem(const TTableColumn* item, int index);
  TTableColumn& Insert(int index) { return AddItem(nullptr, index); }
  void Delete(int index);
  // The column at `index`; "Cell Index out of bound." when there is none.
  TTableColumn& GetItem(int index);
  const TTableColumn& GetItem(int index) const;
  void SetItem(int index, const TTableColumn& value) { GetItem(index).Assign(value); }
  TTableColumn& operator[](int index) { return *items_[static_cast<std::size_t>(index)]; }
  const TTableColumn& operator[](int index) const { return *items_[static_cast<std::size_t>(index)]; }
  int IndexOf(const TTableColumn& column) const;
  TTableGrid* GetOwner() const { return owner_.OwnerGrid(); }

  // Changes of the whole inside the bracket are reported once, when it ends.
  void BeginUpdate() { ++updateCount_; }
  void EndUpdate();
  // `item` changed, or the whole collection when `item` is none.
  void Update(const TTableColumn* item);

private:
  friend class TTableColumn;
  TTableColumnsOwner& owner_;
  std::vector<std::unique_ptr<TTableColumn>> items_;
  int updateCount_ = 0;
  bool pendingWhole_ = false;
};

}  // namespace orbel
