/*
 * Judges one typed number against the limit; the sweep only gives the user something to watch on
 * the spectrum analyzer and yields no reading here. Typing into the cell and loading a report both
 * end in Evaluate, which reads the cell and posts the record item, so the cell is the one value
 * the page stores.
 */
#include "verify/perftest/spurious.h"

#include "app/waiting_for.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/report_cells.h"

namespace orbel {
TSpuriousPage::TSpuriousPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(1);
  grid_.SetRowCount(1);
  grid_.Column(0).SetTitle("Негармонические составляющие;[дБн]");
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] { Evaluate(); });
  };
}

void TSpuriousPage::ApplyEnglishTexts() { grid_.Column(0).SetTitle("Non Harmonic Spurious;[dBc]"); }

void TSpuriousPage::Show() {
  const AnalyzerContext* ctx = form_.Session().context;
  if (ctx && ctx->analyzer && ctx->channels) {
    // Preset comes first, since a reset after the lines below would undo their power and
    // bandwidth.
    ctx->analyzer->Preset();
    TStimulusRange& plan = GetActiveChannel(*ctx->channels).ScanRange->Plan();
    plan.SetPortPower(0, 0);
    plan.SetIFBW(kIfBandwidth);
  }
  grid_.SetCol(0);
  grid_.SetRow(0);
}

void TSpuriousPage::StartSweepClick() {
  const AnalyzerContext* ctx = form_.Session().context;
  TWaitingFor* waits = form_.Session().waits;
  if (!ctx || !ctx->channels || !waits) return;
  waits->WaitMeasurement(GetActiveChannel(*ctx->channels).ScanRange->Raw());
}

void TSpuriousPage::Evaluate() {
  const bool typed = grid_.GetIsNumber(0, 0);
  const double x = typed ? grid_.GetValues(0, 0) : 0;
  // A value at or below -30 passes: -42.5 does, -28 does not. Without a number x is 0, above the
  // limit, and typed tells PostItem that there is no reading.
  PostItem(kRecordItem, typed, FormatGeneral(x, 15), x <= kLimit);
}

bool TSpuriousPage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, 0, 0, 0, 0);
}

void TSpuriousPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, 0, 0, 0, 0);
  Evaluate();
}

void TSpuriousPage::Clear() { ClearCells(grid_, 0, 0, 0, 0); }

}  // namespace orbel
