#pragma once
// One test page of the performance test form: its grid and keys as logic, and the four
// operations the report calls: Evaluate recomputes the page and posts its result and conclusion,
// Save writes its cell ranges (true when anything was written), Load reads them and evaluates,
// Clear empties its input and result cells.
#include <span>
#include <string>
#include <string_view>

#include "controls/table_grid/table_grid.h"

#include "verify/perftest/perf_pages.h"
#include "verify/report/report_cells.h"

namespace orbel {

class TFastIni;
class TPerformanceTest;

// Error cells judged together, by the largest magnitude among them.
struct TCellGroup {
  std::span<const TGridCell> cells;
  double limit;
};

class TPerfTestPage {
public:
  explicit TPerfTestPage(TPerformanceTest& form) : form_(form) {}
  virtual ~TPerfTestPage() = default;
  TPerfTestPage(const TPerfTestPage&) = delete;
  TPerfTestPage& operator=(const TPerfTestPage&) = delete;

  virtual PerfPage Page() const = 0;
  // The page was shown: it sets the analyzer up for its test.
  virtual void Show() {}
  // Another page was selected.
  virtual void Hide() {}
  virtual void Evaluate() = 0;
  virtual bool Save(TFastIni& store, std::string_view section) const = 0;
  virtual void Load(const TFastIni& store, std::string_view section) = 0;
  virtual void Clear() = 0;
  // The English text set (titles of its grid, its key captions).
  virtual void ApplyEnglishTexts() {}

protected:
  // A complete page posts its item's result and conclusion; an incomplete one empties both.
  void PostItem(int item, bool complete, std::string_view result, bool pass);
  // Group g's signed maximum into column 3 of record row firstRecordRow + g once every cell of
  // it is a number (an incomplete group's row keeps its text); the item's conclusion once every
  // group is complete, each within its limit; else it is cleared.
  void PostGroups(int item, TTableGrid& record, int firstRecordRow, const TTableGrid& grid,
                  std::span<const TCellGroup> groups);

  TPerformanceTest& form_;
};

}  // namespace orbel
