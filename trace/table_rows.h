#pragma once
// The row mechanics that the limit-line and ripple tables share: the insert-copy rule, removal,
// the stimulus edges kept in order at a number of significant digits, and the row count a
// stored table may ask for.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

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

}  // namespace orbel
