#pragma once
// The factory acceptance test's protocol ("Главная"): sixteen items over 49 rows of a five-column
// grid, the fixed texts, the limit texts of the family, and the operations that post an item's
// result and its "Pass"/"Fail" conclusion into the item's first row.
#include <array>
#include <string>
#include <string_view>

#include "controls/table_grid/table_grid.h"

namespace orbel {

struct FactoryLimits;

inline constexpr int kFactoryItemCount = 16;
inline constexpr int kProtocolRows = 49;
inline constexpr int kProtocolResultColumn = 3;
inline constexpr int kProtocolConclusionColumn = 4;
// The first protocol row of each item (item numbers on the form are these + 1).
inline constexpr std::array<int, kFactoryItemCount> kFactoryItemRow{0, 1, 3, 6, 16, 18, 20, 22, 24, 26, 30, 34, 37, 40, 42, 44};
inline int FactoryItemRow(int item) { return kFactoryItemRow.at(static_cast<std::size_t>(item)); }

class TFactoryProtocol {
public:
  TFactoryProtocol();

  // The conclusions' translated texts.
  void SetPassFailTexts(std::string passText, std::string failText);
  // Column 2's limit texts, the band texts of rows 27 to 29, by the family's limits.
  void ApplyLimits(const FactoryLimits& limits);

  TTableGrid& Grid() { return grid_; }
  const TTableGrid& Grid() const { return grid_; }
  const std::string& PassText() const { return pass_; }
  const std::string& FailText() const { return fail_; }

  void SetConclusion(int item, bool pass);
  void ClearConclusion(int item);
  void SetResultText(int item, std::string_view text);
  // Column 3 of any row (the sub-results below an item's first row).
  void SetRowResult(int row, std::string_view text);
  std::string Conclusion(int item) const;
  std::string Result(int item) const;
  // "Выполнить" of item 1: Pass becomes Fail, anything else Pass.
  void ToggleConclusion(int item);
  // Columns 3 and 4 of every row := empty.
  void ClearResults();

private:
  TTableGrid grid_;
  std::string pass_ = "Pass", fail_ = "Fail";
};

}  // namespace orbel
