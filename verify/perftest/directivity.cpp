/*
 * Reads one reflection maximum per port and judges the larger of the two against a single limit.
 * Show and Hide form a pair around the page: the first turns the corrections off, the second turns
 * them on again. For each port OpenClick has to come before LoadClick, because the load reading
 * counts relative to the open calibration; LoadClick does not check this. Evaluate then fills the
 * maximum row and posts the item.
 */
#include "verify/perftest/directivity.h"

#include <vector>

#include "app/waiting_for.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/grid_number_text.h"
#include "verify/report/report_cells.h"

namespace orbel {
TDirectivityPage::TDirectivityPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(2);
  grid_.SetRowCount(3);
  grid_.SetReadOnly(true);
  grid_.Column(0).SetTitle("Порт");
  grid_.Column(1).SetTitle("Направленность;[дБ]");
  grid_.SetCell(0, 0, "1");
  grid_.SetCell(0, 1, "2");
  grid_.SetCell(0, 2, "Макс. значение:");
}

void TDirectivityPage::ApplyEnglishTexts() {
  grid_.Column(0).SetTitle("Port #");
  grid_.Column(1).SetTitle("Uncorrected Directivity;[dB]");
  grid_.SetCell(0, 2, "Max Value:");
}

void TDirectivityPage::Show() {
  const AnalyzerContext* ctx = form_.Session().context;
  if (ctx && ctx->analyzer) ctx->analyzer->Preset();
  // The corrections are switched after the preset, so the preset cannot undo the settings this
  // page needs.
  if (TChannel* channel = PerfActiveChannel(form_.Session())) {
    channel->ScanRange->Plan().SetIFBW(kIfBandwidth);
    channel->ScanRange->Raw().SetSystemCorrection(false);
    channel->ScanRange->Raw().SetRcvCorrection(false);
  }
  grid_.SetCol(-1);
  grid_.SetRow(-1);
}

void TDirectivityPage::Hide() {
  // The corrections are channel settings and not page settings, so without this they would stay
  // off after the page is left.
  if (TChannel* channel = PerfActiveChannel(form_.Session())) {
    channel->ScanRange->Raw().SetSystemCorrection(true);
    channel->ScanRange->Raw().SetRcvCorrection(true);
  }
}

void TDirectivityPage::OpenClick(int port) {
  const AnalyzerContext* ctx = form_.Session().context;
  // The channel is tested first, so ctx is read only once an active channel has been found.
  if (!PerfActiveChannel(form_.Session()) || !ctx->calMeasure || port < 0 || port > 1) return;
  GetActiveChannelTrace(*ctx->channels, 0).SetMeasParameter(1, port, port);
  CalibrateResponseOpen(form_.Session(), port);
}

void TDirectivityPage::LoadClick(int port) {
  const AnalyzerContext* ctx = form_.Session().context;
  TChannel* channel = PerfActiveChannel(form_.Session());
  TWaitingFor* waits = form_.Session().waits;
  if (!channel || !waits || port < 0 || port > 1) return;
  // The port is selected again here, since the last OPEN key may have been pressed for the other
  // port.
  GetActiveChannelTrace(*ctx->channels, 0).SetMeasParameter(1, port, port);
  // Returning before the cell is written also skips Evaluate, so the posted result stays in step
  // with the grid.
  if (!waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  grid_.SetCell(1, port, GridNumberText(GetActiveChannelTrace(*ctx->channels, 0).GetMaxValue(), kStep));
  Evaluate();
}

void TDirectivityPage::Evaluate() {
  double max = 0;
  const int status = MaxOfCells(max, grid_, 1, 0, 1, kMaxRow - 1, false);
  grid_.SetCell(1, kMaxRow, status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "");
  // Posted even when a port is still missing; the flag then tells PostItem that the item is
  // incomplete. A maximum equal to the limit passes.
  PostItem(kRecordItem, status & kAllCellsNumbers, FormatGeneral(max, 15), max <= form_.Limits().directivity);
}

bool TDirectivityPage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, 1, 0, 1, kMaxRow - 1);
}

void TDirectivityPage::Load(const TFastIni& store, std::string_view section) {
  // The maximum row is not stored, so Evaluate has to rebuild it from the two port cells.
  LoadCells(store, section, grid_, 1, 0, 1, kMaxRow - 1);
  Evaluate();
}

// Reaches one row further than Save and Load, because the maximum is emptied here directly and not
// through Evaluate.
void TDirectivityPage::Clear() { ClearCells(grid_, 1, 0, 1, kMaxRow); }

}  // namespace orbel
