#pragma once
// The performance test's record: the 17 record items with their rows in the primary (46 rows)
// and the periodic (32 rows) record grid, the grids' fixed texts in the Russian and English
// sets, and the operations that post an item's result, conclusion or inspection mark into both
// records (an item with row -1 in one record touches only the other).
#include <array>
#include <string>
#include <string_view>

#include "controls/table_grid/table_grid.h"

namespace orbel {

struct PerfTestLimits;

inline constexpr int kRecordItemCount = 17;
inline constexpr int kInspectionItemCount = 5;  // items 0..4, marked by hand
inline constexpr int kPrimaryRecordRows = 46;
inline constexpr int kPeriodicRecordRows = 32;
inline constexpr int kRecordResultColumn = 3;
inline constexpr int kRecordConclusionColumn = 4;

struct RecordItem {
  int primaryRow;   // -1: not in the primary record
  int periodicRow;  // -1: not in the periodic record
  const char* englishName;
};
extern const std::array<RecordItem, kRecordItemCount> kRecordItems;

class TPerfRecord {
public:
  TPerfRecord();

  // The Russian set of fixed texts (columns 0 to 2 and the titles) or the English one, and the
  // limit cells of the family; passText and failText are the conclusions' translated texts.
  void SetTexts(bool english, const PerfTestLimits& limits, std::string passText, std::string failText,
                const std::array<std::string, 3>& unitSymbols);

  TTableGrid& Primary() { return primary_; }
  TTableGrid& Periodic() { return periodic_; }
  const TTableGrid& Primary() const { return primary_; }
  const TTableGrid& Periodic() const { return periodic_; }
  const std::string& PassText() const { return pass_; }
  const std::string& FailText() const { return fail_; }

  void SetConclusion(int item, bool pass);
  void ClearConclusion(int item);
  void SetResultText(int item, std::string_view text);
  // The text of the item's conclusion cell in the primary record, else in the periodic one.
  std::string Conclusion(int item) const;
  // "Set/Clear": empty -> "Pass" -> "Fail" -> empty, in both records.
  void CycleMark(int item);
  // Columns 3 and 4 of every row of both records := empty.
  void ClearResults();

private:
  void SetItemCell(int item, int col, std::string_view text);

  TTableGrid primary_, periodic_;
  std::string pass_, fail_;
};

}  // namespace orbel
