/*
 * Repeats the needle search on the form's clock and records elapsed time and needle count in a
 * one-row grid after each run. Evaluate derives the protocol entries from those two cells alone,
 * so a loaded report is judged by the same path as a fresh measurement.
 */
#include "verify/factorytest/needle_run.h"

#include <chrono>
#include <optional>

#include "calkit/kits/cal_kits_dm.h"
#include "controls/table_grid/cell_number.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "verify/factorytest/elapsed_time.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"

namespace orbel {
TNeedleRunPage::TNeedleRunPage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(2);
  grid_.SetRowCount(1);
  grid_.SetReadOnly(true);
  grid_.Column(0).SetTitle("Время;теста");
  grid_.Column(1).SetTitle("Число;игл");
}

void TNeedleRunPage::Show() { StandardPowerSetUp(form_, true); }

void TNeedleRunPage::MeasureClick() {
  const PerfTestSession& session = form_.Session();
  if (session.context && session.context->kits) session.context->kits->SetSelectedKit(0);
  ServiceAccess& service = form_.Service();
  const platform::TimePoint start = form_.Now();
  const auto duration = std::chrono::seconds(ReadElapsedSeconds(kNeedleTestDuration).value_or(0));
  // Cleared once, before the loop, so that the count accumulates over the runs.
  service.ClearNeedles();
  // The clock is checked only between runs, so a run begun just before eight hours still finishes
  // and the recorded time may exceed them.
  while (form_.Now() < start + duration) {
    Show();
    // Stopping leaves before the cells are written, so they don't include the interrupted run.
    if (!service.RunNeedleTest(form_.Pacing().needleRunMs)) break;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(form_.Now() - start).count();
    grid_.SetCell(0, 0, ElapsedTimeText(elapsed));
    grid_.SetCell(1, 0, std::to_string(service.NeedleCount()));
  }
  Evaluate();
}

void TNeedleRunPage::Evaluate() {
  const std::int64_t elapsed = ReadElapsedSeconds(grid_.SafeGetCell(0, 0)).value_or(0);
  const std::optional<double> count = ReadCellNumber(grid_.SafeGetCell(1, 0));
  const int row = FactoryItemRow(kItem);
  // An unreadable time counts as 0 and so posts nothing. With 2 needles, 0:05 is posted but fails;
  // at 8:00, 3 needles pass and 4 fail.
  if (elapsed >= ReadElapsedSeconds(kShortestRun).value_or(0) && count) {
    form_.Protocol().SetRowResult(row, ElapsedTimeText(elapsed));
    form_.Protocol().SetRowResult(row + 1, grid_.SafeGetCell(1, 0));
    form_.SetConclusion(kItem, elapsed >= ReadElapsedSeconds(kNeedleTestDuration).value_or(0) && *count <= kMaxNeedles);
  } else {
    form_.Protocol().SetRowResult(row, "");
    form_.Protocol().SetRowResult(row + 1, "");
    form_.ClearConclusion(kItem);
  }
}

bool TNeedleRunPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 0, 0, 1, 0); }

void TNeedleRunPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 0, 0, 1, 0);
  Evaluate();
}

void TNeedleRunPage::Clear() {
  ClearCells(grid_, 0, 0, 1, 0);
  Evaluate();
}

}  // namespace orbel
