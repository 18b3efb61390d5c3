/*
 * Posts a test page's state into the form's record and withdraws the item's conclusion while
 * readings are missing.
 */
#include "verify/perftest/perf_test_page.h"

#include <cmath>

#include "foundation/text/number_text.h"
#include "verify/perftest/performance_test.h"

namespace orbel {

void TPerfTestPage::PostItem(int item, bool complete, std::string_view result, bool pass) {
  if (complete) {
    form_.SetResultText(item, result);
    form_.SetConclusion(item, pass);
  } else {
    form_.SetResultText(item, "");
    form_.ClearConclusion(item);
  }
}

void TPerfTestPage::PostGroups(int item, TTableGrid& record, int firstRecordRow, const TTableGrid& grid,
                               std::span<const TCellGroup> groups) {
  bool complete = true, pass = true;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    double max = 0;
    // Only both flags together mean a full group; otherwise its row is skipped, yet later complete
    // groups still post theirs.
    if (MaxOfCellList(max, grid, groups[g].cells, true) != (kSomeCellsNumbers | kAllCellsNumbers)) {
      complete = false;
      continue;
    }
    record.SetCell(kRecordResultColumn, firstRecordRow + static_cast<int>(g), FormatGeneral(max, 15));
    // The record keeps the sign, the limit judges the magnitude: -0.4 against 0.3 fails.
    pass = pass && std::fabs(max) <= groups[g].limit;
  }
  if (complete)
    form_.SetConclusion(item, pass);
  else
    form_.ClearConclusion(item);
}

}  // namespace orbel
