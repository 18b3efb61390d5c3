/*
 * Stores column values and keeps the ordered collection that owns the columns. A change that needs
 * a notice goes from a setter through Changed to the collection's Update, and from there to the
 * grid, as a change of the whole or of one column's index. Between BeginUpdate and EndUpdate these
 * notices collapse into a single one for the whole, sent when the outermost bracket closes, so the
 * two calls must be paired.
 */
#include "controls/table_grid/table_column.h"

#include "foundation/errors.h"
#include "foundation/text/number_text.h"

#include <algorithm>
#include <utility>

namespace orbel {

namespace {
const std::string kEmptyText;
}

void RaiseListIndexError(int index) { throw ListIndexOutOfBounds(index); }

TTableColumn::TTableColumn(TTableColumns& collection) : collection_(collection) {
  const TColumnDefaults defaults = collection.owner_.NewColumnDefaults();
  width_ = defaults.Width;
  color_ = defaults.Color;
  font_ = defaults.Font;
}

// Fields written directly, such as the font and the lists, send no notice of their own; the
// closing Changed(false) covers them and is sent even when nothing differed.
void TTableColumn::Assign(const TTableColumn& source) {
  if (&source == this) return;
  collection_.BeginUpdate();
  SetTitle(source.title_);
  SetFooter(source.footer_);
  SetWidth(source.width_);
  font_ = source.font_;
  SetColor(source.color_);
  SetHorzAlign(source.horzAlign_);
  SetVertAlign(source.vertAlign_);
  SetVisible(source.visible_);
  tag_ = source.tag_;
  hint_ = source.hint_;
  canResize_ = source.canResize_;
  readOnly_ = source.readOnly_;
  strings_ = source.strings_;
  format_ = source.format_;
  collection_.EndUpdate();
  Changed(false);
}

void TTableColumn::SetTitle(const std::string& value) {
  if (value == title_) return;
  title_ = value;
  Changed(true);
}

void TTableColumn::SetFooter(const std::string& value) {
  if (value == footer_) return;
  footer_ = value;
  Changed(false);
}

void TTableColumn::SetWidth(int value) {
  // Clamping comes before the comparison, so asking for 200000 on a column already at 100000 is no
  // change.
  value = std::clamp(value, 0, kMaxColumnWidth);
  if (value == width_) return;
  width_ = value;
  Changed(true);
}

void TTableColumn::SetWidthQuiet(int value) { width_ = std::clamp(value, 0, kMaxColumnWidth); }

void TTableColumn::SetColor(TColor value) {
  if (value == color_) return;
  color_ = value;
  Changed(false);
}

void TTableColumn::SetHorzAlign(THorzAlign value) {
  if (value == horzAlign_) return;
  horzAlign_ = value;
  Changed(false);
}

void TTableColumn::SetVertAlign(TVertAlign value) {
  if (value == vertAlign_) return;
  vertAlign_ = value;
  Changed(false);
}

void TTableColumn::SetVisible(bool value) {
  if (value == visible_) return;
  visible_ = value;
  // This goes straight to the owner, so an open update bracket does not hold it back.
  collection_.owner_.ColumnVisibilityChanged(Index());
  Changed(true);
}

void TTableColumn::SetFont(const TFont& value) {
  font_ = value;
  Changed(false);
}

void TTableColumn::SetStrings(std::vector<TCellEntry> value) {
  strings_ = std::move(value);
  Changed(false);
}

void TTableColumn::SetFormat(std::vector<std::string> value) {
  format_ = std::move(value);
  Changed(false);
}

// The reference points into the column's list or at the shared empty text; do not keep it across a
// change of the list.
const std::string& TTableColumn::TextAt(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= strings_.size()) return kEmptyText;
  return strings_[static_cast<std::size_t>(row)].Text;
}

// `row` must be zero or more. A later call that lengthens the list can invalidate the returned
// reference.
TCellEntry& TTableColumn::EntryAt(int row) {
  const auto needed = static_cast<std::size_t>(row) + 1;
  if (strings_.size() < needed) strings_.resize(needed);
  return strings_[static_cast<std::size_t>(row)];
}

int TTableColumn::Index() const { return collection_.IndexOf(*this); }

TTableGrid* TTableColumn::GetGrid() const { return collection_.GetOwner(); }

std::string TTableColumn::GetDisplayName() const {
  if (!title_.empty()) return title_;
  return "Column " + FormatInt(Index());
}

bool TTableColumn::IsFontStored() const { return !(font_ == collection_.owner_.OwnerFont()); }

void TTableColumn::Changed(bool wholeCollection) {
  collection_.Update(wholeCollection ? nullptr : this);
}

TTableColumn& TTableColumns::Add() { return AddItem(nullptr, -1); }

TTableColumn& TTableColumns::AddItem(const TTableColumn* item, int index) {
  auto column = std::make_unique<TTableColumn>(*this);
  TTableColumn& added = *column;
  if (index < 0 || index > Count()) index = Count();
  // The columns live behind unique_ptr, so an insertion moves only the pointers, and references to
  // columns, `item` included, stay valid.
  items_.insert(items_.begin() + index, std::move(column));
  if (item != nullptr) {
    BeginUpdate();
    added.Assign(*item);
    EndUpdate();
  }
  Update(nullptr);
  return added;
}

void TTableColumns::Delete(int index) {
  // A missing index is ignored here, whereas GetItem raises an error for it.
  if (index < 0 || index >= Count()) return;
  items_.erase(items_.begin() + index);
  Update(nullptr);
}

TTableColumn& TTableColumns::GetItem(int index) {
  if (index < 0 || index >= Count()) RaiseListIndexError(index);
  return *items_[static_cast<std::size_t>(index)];
}

const TTableColumn& TTableColumns::GetItem(int index) const {
  return const_cast<TTableColumns*>(this)->GetItem(index);
}

// The position is searched for rather than stored in the column, so inserting and deleting need no
// renumbering. A column outside this collection gives -1.
int TTableColumns::IndexOf(const TTableColumn& column) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].get() == &column) return static_cast<int>(i);
  }
  return -1;
}

void TTableColumns::EndUpdate() {
  if (updateCount_ > 0) --updateCount_;
  if (updateCount_ == 0 && pendingWhole_) {
    // Cleared before the call, so that a bracket the owner opens and closes while handling the
    // notice does not report the same change again.
    pendingWhole_ = false;
    owner_.ColumnsChanged();
  }
}

void TTableColumns::Update(const TTableColumn* item) {
  if (updateCount_ > 0) {
    // Inside a bracket, even a change of one column is remembered as a change of the whole.
    pendingWhole_ = true;
    return;
  }
  if (item == nullptr) {
    owner_.ColumnsChanged();
  } else {
    owner_.ColumnChanged(IndexOf(*item));
  }
}

}  // namespace orbel
