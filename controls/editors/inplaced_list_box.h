#pragma once
// The short-lived drop-down list that opens at a position, reports the chosen index and then
// asks its holder (short_lived.h) to free it. The window-system side is a
// TInplacedListBoxView, as for the editor.
#include "controls/colors.h"
#include "controls/editors/inplaced_edit.h"
#include "controls/key_codes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TInplacedListBox;

class TInplacedListBoxView {
public:
  virtual ~TInplacedListBoxView() = default;
  virtual void Bind(TInplacedListBox& list) = 0;
  virtual void TakeFocus() = 0;
  // As TInplacedEditView::RestoreFocus; the list's FocusLost follows.
  virtual void RestoreFocus() = 0;
  // Pixel width of an item text and height of an item, in the list's font.
  virtual int TextWidth(std::string_view text) = 0;
  virtual int ItemHeight() = 0;
  virtual void Changed() = 0;
};

class TInplacedListBox {
public:
  TInplacedListBox(std::unique_ptr<TInplacedListBoxView> view, int aLeft, int aTop, int minWidth, int aColumns,
                   TColor aColor, TColor FontColor, TOnSelect OnSelect);
  TInplacedListBox(const TInplacedListBox&) = delete;
  TInplacedListBox& operator=(const TInplacedListBox&) = delete;

  // Appends an item and grows the list to show every item in its columns.
  void AddString(std::string Str);

  // ---- events from the view ----
  // A key before character translation (controls/key_codes.h); true when the list took it.
  bool KeyDown(int key);
  // The pointer went down over the list (list coordinates): the item there is selected.
  void MouseDown(int x, int y);
  // A mouse button came up over the list; only the left one chooses.
  void MouseUp(bool leftButton);
  void FocusLost();

  // ---- state the view shows ----
  const std::vector<std::string>& Items() const { return items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);
  // The item at a point of the list, -1 for none. Items fill the columns top to bottom.
  int ItemAt(int x, int y) const;
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Columns() const { return columns_; }
  TColor Color() const { return color_; }
  TColor FontColor() const { return fontColor_; }

  void SetFreeRequest(std::function<void()> request) { freeRequest_ = std::move(request); }

private:
  int ColumnCount() const { return columns_ > 0 ? columns_ : 1; }
  int RowCount() const;
  void Select();

  std::unique_ptr<TInplacedListBoxView> view_;
  std::vector<std::string> items_;
  int itemIndex_ = -1;
  int left_, top_, width_, height_ = 0;
  int columns_;
  TColor color_, fontColor_;
  int maxItemWidth_ = 0;
  TOnSelect onSelect_;
  bool closed_ = false;
  std::function<void()> freeRequest_;
};

}  // namespace orbel
