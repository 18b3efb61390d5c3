/*
 * Drives one port at a time at ten CW frequencies and finds the largest of the harmonic levels
 * typed into a grid of two rows by ten columns. The selected cell decides everything:
 * ColRowChanged turns its column into a frequency and its row into the driven port. Accepted edits
 * and Load pass through Evaluate, which refreshes the result text and posts the record item.
 */
#include "verify/perftest/harmonics.h"

#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/report_cells.h"

namespace orbel {

THarmonicsPage::THarmonicsPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(kLastColumn + 1);
  grid_.SetRowCount(2);
  grid_.Column(0).SetReadOnly(true);
  grid_.Column(0).SetTitle("Порт");
  // The frequency and port keys merely move the grid selection, so this handler is what retunes
  // the source for them.
  grid_.OnColRowChanged = [this](TTableGrid&, int col, int row) { ColRowChanged(col, row); };
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] { Evaluate(); });
  };
}

void THarmonicsPage::ApplyEnglishTexts() { grid_.Column(0).SetTitle("Port #"); }

void THarmonicsPage::Show() {
  const PerfTestLimits& limits = form_.Limits();
  for (std::size_t i = 0; i < frequencyKeys_.size(); ++i) {
    frequencyKeys_[i] = FormatGeneral(limits.harmonicFrequencies[i] * 1e-6, 15);
    // Titles are built on showing because they contain the frequencies from the form's limits; key
    // i belongs to column i + 1.
    grid_.Column(static_cast<int>(i) + kFirstColumn)
        .SetTitle("Harmonic Distorsion [dBc]\\Frequency [MHz]\\" + frequencyKeys_[i]);
  }
  const AnalyzerContext* ctx = form_.Session().context;
  if (ctx && ctx->analyzer && ctx->channels) {
    ctx->analyzer->Preset();
    TStimulusRange& plan = GetActiveChannel(*ctx->channels).ScanRange->Plan();
    plan.SetPortPower(0, 0);
    plan.SetSpanFrequency(0);
    plan.SetCenterFrequency(limits.rfLevelFrequencies[0]);
  }
  grid_.SetRow(0);
  grid_.SetCol(kFirstColumn);
  // Leaves the channel at the first harmonic frequency with port 1 driving, matching the selected
  // cell.
  ColRowChanged(kFirstColumn, 0);
}

// The row's port drives at the column's frequency.
void THarmonicsPage::ColRowChanged(int col, int row) {
  const AnalyzerContext* ctx = form_.Session().context;
  // Column 0 holds the port label and has no frequency; the check also keeps the array index
  // within 0..9.
  if (!ctx || !ctx->channels || col < kFirstColumn || col > kLastColumn || row < 0 || row > 1) return;
  TStimulusRange& plan = GetActiveChannel(*ctx->channels).ScanRange->Plan();
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(form_.Limits().harmonicFrequencies[static_cast<std::size_t>(col - kFirstColumn)]);
  // A reflection measurement makes the row's port the source: row 0 gives S11, row 1 S22. Column 4
  // in row 1 thus means harmonicFrequencies[3] from port 2.
  GetActiveChannelTrace(*ctx->channels, 0).SetMeasParameter(1, row, row);
}

void THarmonicsPage::Evaluate() {
  double max = 0;
  const int status = MaxOfCells(max, grid_, kFirstColumn, 0, kLastColumn, 1, false);
  // One number among the twenty cells is enough for a text, while the item counts as complete only
  // when all twenty are numbers.
  result_ = status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "";
  PostItem(kRecordItem, status & kAllCellsNumbers, result_, max <= form_.Limits().harmonics);
}

bool THarmonicsPage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, kFirstColumn, 0, kLastColumn, 1);
}

void THarmonicsPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, kFirstColumn, 0, kLastColumn, 1);
  Evaluate();
}

void THarmonicsPage::Clear() {
  ClearCells(grid_, kFirstColumn, 0, kLastColumn, 1);
  // Evaluate is not called here, so the result text has to be emptied separately from the cells.
  result_.clear();
}

}  // namespace orbel
