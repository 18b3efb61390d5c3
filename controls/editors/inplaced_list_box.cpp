/*
 * Keeps a list of items laid out in equal columns and reports one chosen index. The owner creates
 * it empty and fills it with AddString, which resizes it each time. Keys and pointer presses only
 * move itemIndex_; Return or a left release reports it through Select. Restoring the focus then
 * leads to FocusLost, which ends the list.
 */
#include "controls/editors/inplaced_list_box.h"

#include <algorithm>

namespace orbel {

TInplacedListBox::TInplacedListBox(std::unique_ptr<TInplacedListBoxView> view, int aLeft, int aTop,
                                   int minWidth, int aColumns, TColor aColor, TColor FontColor,
                                   TOnSelect OnSelect)
    : view_(std::move(view)),
      left_(aLeft),
      top_(aTop),
      width_(minWidth),
      columns_(std::max(0, aColumns)),
      color_(aColor),
      fontColor_(FontColor),
      onSelect_(std::move(OnSelect)) {
  view_->Bind(*this);
  view_->Changed();
  view_->TakeFocus();
}

int TInplacedListBox::RowCount() const {
  // Rounds up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows. An empty list has 0.
  const int c = ColumnCount();
  return (static_cast<int>(items_.size()) + c - 1) / c;
}

void TInplacedListBox::AddString(std::string Str) {
  const int c = ColumnCount();
  // Counts the new item, which is not in items_ yet.
  const int rows = (static_cast<int>(items_.size()) + 1 + c - 1) / c;
  height_ = rows * view_->ItemHeight() + 2;
  maxItemWidth_ = std::max(maxItemWidth_, view_->TextWidth(Str));
  width_ = std::max(width_, c * maxItemWidth_ + 2);
  items_.push_back(std::move(Str));
  view_->Changed();
}

void TInplacedListBox::SetItemIndex(int index) {
  // An index outside the list clears the selection, which also covers Home and Up in an empty
  // list.
  itemIndex_ = index >= 0 && index < static_cast<int>(items_.size()) ? index : -1;
  view_->Changed();
}

int TInplacedListBox::ItemAt(int x, int y) const {
  const int itemHeight = view_->ItemHeight();
  const int columnWidth = (width_ - 2) / ColumnCount();
  if (x < 0 || y < 0 || itemHeight <= 0 || columnWidth <= 0) return -1;
  const int row = y / itemHeight;
  const int column = x / columnWidth;
  const int rows = RowCount();
  if (row >= rows || column >= ColumnCount()) return -1;
  // Columns fill downwards: with 7 items in 3 rows, the top of the third column is item 6, and the
  // place below it would be 7, so -1.
  const int index = column * rows + row;
  return index < static_cast<int>(items_.size()) ? index : -1;
}

void TInplacedListBox::Select() {
  if (onSelect_) onSelect_(itemIndex_);
}

bool TInplacedListBox::KeyDown(int key) {
  const int last = static_cast<int>(items_.size()) - 1;
  switch (key) {
    case kKeyReturn:
      // Must come before the focus is given back, since FocusLost drops onSelect_.
      Select();
      view_->RestoreFocus();
      return true;
    case kKeyEscape:
      view_->RestoreFocus();
      return true;
    case kKeyUp: SetItemIndex(std::max(0, itemIndex_ - 1)); return true;
    case kKeyDown: SetItemIndex(std::min(last, itemIndex_ + 1)); return true;
    case kKeyHome: SetItemIndex(0); return true;
    case kKeyEnd: SetItemIndex(last); return true;
    default: return false;
  }
}

void TInplacedListBox::MouseDown(int x, int y) {
  const int index = ItemAt(x, y);
  // A press on an empty place keeps the earlier selection.
  if (index >= 0) SetItemIndex(index);
}

void TInplacedListBox::MouseUp(bool leftButton) {
  // Reports the current selection, not the item under the pointer, and passes -1 when nothing is
  // selected.
  if (leftButton) Select();
  view_->RestoreFocus();
}

void TInplacedListBox::FocusLost() {
  if (closed_) return;
  closed_ = true;
  onSelect_ = nullptr;  // a late key or click of a closing list reports nothing
  if (freeRequest_) freeRequest_();
}

}  // namespace orbel
