/*
 * Collects source and load match readings for two ports and judges the largest of each column.
 * Selecting a cell points the active channel's first trace at the port that cell needs. Assigning
 * a cell stores its text and runs Evaluate, which fills the maximum row, the record rows and the
 * conclusion; Load ends in the same Evaluate.
 */
#include "verify/perftest/port_match.h"

#include <algorithm>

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
TPortMatchPage::TPortMatchPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(3);
  grid_.SetRowCount(3);
  grid_.Column(0).SetReadOnly(true);
  grid_.Column(0).SetTitle("Порт");
  grid_.Column(1).SetTitle("КСВН [дБ]\\Источник");
  grid_.Column(2).SetTitle("КСВН [дБ]\\Нагрузка");
  grid_.SetCell(0, 0, "1");
  grid_.SetCell(0, 1, "2");
  grid_.SetCell(0, 2, "Макс. значение:");
  // The maximum row is Evaluate's output, so edits are accepted only in the rows above it.
  grid_.OnCellChanging = [](TTableGrid&, int, int row, bool& canChange) { canChange = row < kMaxRow; };
  grid_.OnColRowChanged = [this](TTableGrid&, int col, int row) { ColRowChanged(col, row); };
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] { Evaluate(); });
  };
}

void TPortMatchPage::ApplyEnglishTexts() {
  grid_.Column(0).SetTitle("Port #");
  grid_.Column(1).SetTitle("Match [dB]\\Source");
  grid_.Column(2).SetTitle("Match [dB]\\Load");
  grid_.SetCell(0, 2, "Max Value:");
}

void TPortMatchPage::Show() {
  const AnalyzerContext* ctx = form_.Session().context;
  if (ctx && ctx->analyzer && ctx->channels) {
    // Preset comes first, as it would otherwise undo the sweep settings that follow.
    ctx->analyzer->Preset();
    TStimulusRange& plan = GetActiveChannel(*ctx->channels).ScanRange->Plan();
    plan.SetPortPower(0, 0);
    plan.SetPoints(kPoints);
    plan.SetCenterFrequency(kCenter);
    plan.SetSpanFrequency(kSpan);
  }
  grid_.SetCol(kSourceColumn);
  grid_.SetRow(0);
  // Called directly too, so the trace is set even if the selection was already on this cell and
  // the grid reports no change.
  ColRowChanged(kSourceColumn, 0);
}

// A port drives as the source of its own row and as the load of the other port's row.
void TPortMatchPage::ColRowChanged(int col, int row) {
  const AnalyzerContext* ctx = form_.Session().context;
  if (!ctx || !ctx->channels || row < 0 || col < 0) return;
  // Column 1 row 0 and column 2 row 1 use port index 0, the other two cells index 1.
  const int port = col == row + 1 ? 0 : 1;
  GetActiveChannelTrace(*ctx->channels, 0).SetMeasParameter(1, port, port);
}

void TPortMatchPage::Evaluate() {
  TTableGrid& record = form_.Record().Primary();
  const int firstRecordRow = kRecordItems[kRecordItem].primaryRow + 1;
  bool complete[2] = {true, true};
  // Match readings in dB are normally negative, so starting from 0 would hide them: -32 and -28
  // must give -28.
  double max[2] = {-200, -200};
  for (int c = kSourceColumn; c <= kLoadColumn; ++c) {
    const int k = c - kSourceColumn;
    for (int r = 0; r < kMaxRow; ++r) {
      if (grid_.GetIsNumber(c, r))
        max[k] = std::max(max[k], grid_.GetValues(c, r));
      else
        complete[k] = false;
    }
    const std::string text = complete[k] ? FormatGeneral(max[k], 15) : "";
    grid_.SetCell(c, kMaxRow, text);
    record.SetCell(kRecordResultColumn, firstRecordRow + k, text);
  }
  if (complete[0] && complete[1])
    form_.SetConclusion(kRecordItem, max[0] <= form_.Limits().sourceMatch && max[1] <= form_.Limits().loadMatch);
  else
    form_.ClearConclusion(kRecordItem);
}

bool TPortMatchPage::Save(TFastIni& store, std::string_view section) const {
  // Stops above the maximum row, which Load recomputes; Clear includes that row because it does
  // not evaluate.
  return SaveCells(store, section, grid_, kSourceColumn, 0, kLoadColumn, kMaxRow - 1);
}

void TPortMatchPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, kSourceColumn, 0, kLoadColumn, kMaxRow - 1);
  Evaluate();
}

void TPortMatchPage::Clear() { ClearCells(grid_, kSourceColumn, 0, kLoadColumn, kMaxRow); }

}  // namespace orbel
