#pragma once
// The row mechanics that the limit-line and ripple tables share: the insert-copy rule, removal,
// the stimulus edges kept in order at a number of significant digits, the row count a stored
// table may ask for, and the table of rows these make up.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "trace/limits/test_table.h"

namespace orbel {

class TFastIni;

template <class Row>
bool HasRow(const std::vector<Row>& rows, int i) {
  return i >= 0 && static_cast<size_t>(i) < rows.size();
}

// A copy of row min(i, N-1) goes right after it, so inserting at the last row appends; an empty
// table gets one default row whatever i is.
template <class Row>
void InsertRowCopy(std::vector<Row>& rows, int i) {
  if (rows.empty()) {
    rows.emplace_back();
    return;
  }
  const size_t at = i < 0 ? 0 : std::min(static_cast<size_t>(i), rows.size() - 1);
  const Row copy = rows[at];
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at) + 1, copy);
}

// Removes row i; an index outside the table (the editor's empty last row) removes nothing.
template <class Row>
bool EraseRow(std::vector<Row>& rows, int i) {
  if (!HasRow(rows, i)) return false;
  rows.erase(rows.begin() + i);
  return true;
}

// Checks a remote table list of `fields` values per row after its count (integer parts used,
// compared as reals so that no count or code is cut to an integer unchecked): the row count, or
// "Invalid limit data" (214) for an empty list, a count that is not the list's, more rows than
// maxRows, or a code (the first field of a row) above maxCode or below 0.
int CheckRemoteTableList(const std::vector<double>& values, int fields, int maxRows, int maxCode);

// Stores a table value; false when it is the same or no finite number (which changes nothing).
bool StoreTableValue(double& field, double value);

// The begin or end of a stimulus range, rounded to `digits` significant digits; the other edge
// moves along so that begin <= end. False when nothing changed.
bool StoreStimulusBegin(double& begin, double& end, double value, int digits);
bool StoreStimulusEnd(double& begin, double& end, double value, int digits);

// The row count a section holds under `key` (0 when missing or unreadable), or nothing when it
// cannot be a table's: below 0, or above both the present count and the section's line count.
// Shrinking needs no memory, and a count the section's lines cannot describe would only
// allocate default rows for a damaged file.
std::optional<int> StoredRowCount(const TFastIni& store, std::string_view section, std::string_view key,
                                  int present);

// A test table of rows. Every change fires OnChange; a value equal to the stored one (or no
// finite number, or an index outside the table) changes nothing.
template <class Row>
class RowTestTable : public TestTable {
public:
  // Fires also when the table was empty.
  void Clear() {
    rows_.clear();
    Changed();
  }
  bool IsEmpty() const { return rows_.empty(); }
  // Takes the rows of a table built aside, with one change event (so a test reruns once).
  void ReplaceRows(RowTestTable&& built) {
    rows_ = std::move(built.rows_);
    Changed();
  }

protected:
  int RowCount() const { return static_cast<int>(rows_.size()); }
  const Row& RowAt(int i) const { return rows_.at(static_cast<size_t>(i)); }
  void InsertRow(int i) {
    InsertRowCopy(rows_, i);
    Changed();
  }
  void DeleteRow(int i) {
    if (EraseRow(rows_, i)) Changed();
  }
  // Applies a change to row i; fires when it changed something.
  template <class Change>
  void ChangeRow(int i, Change change) {
    if (HasRow(rows_, i) && change(rows_[static_cast<size_t>(i)])) Changed();
  }
  // Sizes the table to the count stored under `key` (new rows default, one event when the size
  // changed); nothing, and the table unchanged, when the count is refused.
  std::optional<int> ResizeToStored(const TFastIni& store, std::string_view section, std::string_view key) {
    const std::optional<int> count = StoredRowCount(store, section, key, RowCount());
    if (count && *count != RowCount()) {
      rows_.resize(static_cast<size_t>(*count));
      Changed();
    }
    return count;
  }

  std::vector<Row> rows_;
};

}  // namespace orbel
