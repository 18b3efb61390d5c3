/*
 * Finds the shortest usable settling delay from the trace noise at a series of delays and centers.
 * MeasureClick runs MeasurePort for both ports, which normalises the port, steps through the
 * delays in column 0 and writes one noise figure per center. Evaluate runs after each figure and
 * derives the time row, the maximum, the protocol entry and the conclusion from the grid. Rows are
 * delays and columns are centers, first for S11 and then for S22.
 */
#include "verify/factorytest/settling_time.h"

#include <optional>
#include <string>

#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/synth/synt_617.h"
#include "trace/trace.h"
#include "verify/factorytest/factory_limits.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/perftest/perf_channel.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kSettleStep = 0.0001;  // dB
constexpr double kSettleCalBandwidth = 100;
constexpr double kSettleNoiseBandwidth = 30e3;
constexpr double kSettleSpan = 100e6;
constexpr int kSettleColumns = 1 + 2 * TSettlingTimePage::kCenters;

}  // namespace

TSettlingTimePage::TSettlingTimePage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(kSettleColumns);
  grid_.SetRowCount(kTimeRow + 1);
  grid_.SetReadOnly(true);
  grid_.Column(0).SetTitle("Задержка,;мкс");
  for (int k = 0; k < kCenters; ++k) {
    const std::string center = FormatGeneral(kSettleCenters[static_cast<std::size_t>(k)], 15) + " МГц";
    grid_.Column(k + 1).SetTitle("СКО S11 в полосе 100 МГц с центром:\\" + center);
    grid_.Column(k + 1 + kCenters).SetTitle("СКО S22 в полосе 100 МГц с центром:\\" + center);
  }
  // These are the default delays; ApplyModelLimits rewrites the same cells for the model's family.
  // MeasurePort and Evaluate read the delays back from the grid, so both follow the family's
  // values.
  for (int j = 0; j < kDelayRows; ++j) grid_.SetCell(0, j, FormatGeneral(kSettleDelays[static_cast<std::size_t>(j)], 15));
  grid_.SetCell(0, kTimeRow, "Время уст:");
}

void TSettlingTimePage::ApplyModelLimits() {
  for (int j = 0; j < kDelayRows; ++j) {
    const std::size_t i = static_cast<std::size_t>(j);
    grid_.SetCell(0, j, FormatGeneral(form_.HardwareFamily() == kSettleFamily ? kSettleDelaysFamily2[i] : kSettleDelays[i], 15));
  }
}

// The argument is in microseconds and each path scales it differently: 80 becomes 0.08 for the
// synthesizer object and 0.00008, in seconds, for the service object. No engine or a model of
// another type leads to the second path.
void TSettlingTimePage::ApplyDelay(double microseconds) {
  TScanner* engine = form_.Engine();
  if (auto* synth = engine ? dynamic_cast<TSynt617*>(engine->Model()) : nullptr) {
    synth->SetDelay2(microseconds * 0.001);
    return;
  }
  // Without the synthesizer object (the PXI module) the service object's override delays each
  // point; the closing preset resets it.
  ServiceAccess& service = form_.Service();
  service.SetSynthDelayState(true);
  service.SetSynthDelayValue(microseconds * 1e-6);
}

// The order matters: the open is normalised at the narrow bandwidth first, and only then are
// averaging, the 100 MHz span and the wide bandwidth set for the noise sweeps. Returns false
// without a channel or when a sweep doesn't complete, which also keeps MeasureClick from starting
// the next port.
bool TSettlingTimePage::MeasurePort(int port) {
  StandardPowerSetUp(form_);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  channel->ScanRange->Plan().SetPoints(form_.Pacing().settlePoints);
  channel->ScanRange->Plan().SetIFBW(kSettleCalBandwidth);
  if (port == 1) FactoryTrace(form_, 0).SetMeasParameter(1, 1, 1);
  CalibrateResponseOpen(form_.Session(), port);
  channel = FactoryChannel(form_);
  channel->ScanRange->Raw().SetAveragingEnabled(true);
  channel->ScanRange->Raw().SetAveragingFactor(form_.Pacing().settleAveraging);
  channel->ScanRange->Plan().SetSpanFrequency(kSettleSpan);
  channel->ScanRange->Plan().SetIFBW(kSettleNoiseBandwidth);
  for (int j = 0; j < kDelayRows; ++j) {
    ApplyDelay(grid_.GetValues(0, j));
    for (int k = 0; k < kCenters; ++k) {
      FactoryChannel(form_)->ScanRange->Plan().SetCenterFrequency(kSettleCenters[static_cast<std::size_t>(k)] * 1e6);
      if (!FactorySweep(form_)) return false;
      const std::optional<TraceStatistics> s = StatisticsOf(FactoryTrace(form_, 0));
      // Port 1 starts kCenters columns further right: its center index 2 goes to column 2 + 1 + 5
      // = 8. A trace without statistics leaves the cell empty, and Evaluate skips such a cell.
      grid_.SetCell(k + 1 + port * kCenters, j, s ? GridNumberText(s->deviation, kSettleStep) : "");
      Evaluate();
    }
  }
  return true;
}

void TSettlingTimePage::MeasureClick() {
  for (int port = 0; port < 2; ++port)
    if (!MeasurePort(port)) break;
  // Runs after a completed and a broken-off measurement alike, so the shortened delay and the
  // sweep settings don't stay behind.
  PresetAnalyzer(form_);
}

void TSettlingTimePage::Evaluate() {
  for (int c = 1; c < kSettleColumns; ++c) {
    grid_.SetCell(c, kTimeRow, "");
    // Row 0, the longest delay, is the reference for the column; without it there is no settling
    // time and the item stays without a conclusion.
    if (!grid_.GetIsNumber(c, 0)) continue;
    const double n = grid_.GetValues(c, 0);
    double settled = grid_.GetValues(0, 0);
    for (int j = 1; j < kDelayRows; ++j) {
      if (!grid_.GetIsNumber(c, j)) continue;
      // The first row at or above twice the reference ends the search, even if a shorter delay
      // further down is quiet again. With noise of 0.0020, 0.0024 and 0.0041 at 90, 80 and 70 µs
      // the bound is 0.0040, so the result is 80.
      if (!(grid_.GetValues(c, j) < 2 * n)) break;
      settled = grid_.GetValues(0, j);
    }
    grid_.SetCell(c, kTimeRow, FormatGeneral(settled, 15));
  }
  double max = 0;
  const int status = MaxOfCells(max, grid_, 1, kTimeRow, kSettleColumns - 1, kTimeRow, false);
  result_ = status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "";
  const bool complete = status & kAllCellsNumbers;
  // The protocol gets the maximum only when all ten columns have a settling time, while the page's
  // label shows it from the first one on.
  form_.Protocol().SetRowResult(FactoryItemRow(kItem) + 1, complete ? FormatGeneral(max, 15) : "");
  if (complete)
    form_.SetConclusion(kItem, max <= form_.Limits().SettleLimit);
  else
    form_.ClearConclusion(kItem);
}

// Only the measured cells are stored. The time row is left out because Load has Evaluate work it
// out again.
bool TSettlingTimePage::Save(TFastIni& store) const {
  return SaveCells(store, Section(), grid_, 1, 0, kSettleColumns - 1, kDelayRows - 1);
}

void TSettlingTimePage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, kSettleColumns - 1, kDelayRows - 1);
  Evaluate();
}

void TSettlingTimePage::Clear() {
  ClearCells(grid_, 1, 0, kSettleColumns - 1, kDelayRows - 1);
  Evaluate();
}

std::vector<FactoryButton> TSettlingTimePage::Buttons() { return {{"bt6_m", "Измерить", [this] { MeasureClick(); }}}; }

}  // namespace orbel
