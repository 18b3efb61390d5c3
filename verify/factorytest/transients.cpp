/*
 * Measures four kinds of source disturbance on two ports and keeps the largest deviation of each
 * as one grid cell. MeasureClick walks a table of row functions; each sets the analyzer up from a
 * preset or standard state, takes a reference sweep into the memory of trace 0, then takes the
 * disturbed sweep divided by it. Three of the rows share CompareWithSlowSweep, while port
 * switching makes its own comparison because its two sweeps differ in the source port and not in
 * the bandwidth. Evaluate turns the eight cells into row maxima, protocol rows and the conclusion,
 * and also runs after Load and Clear.
 */
#include "verify/factorytest/transients.h"

#include <algorithm>
#include <functional>

#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "trace/trace_scales.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kTransientStep = 0.001;  // dB
constexpr double kTransientFastBandwidth = 30e3;
constexpr double kTransientSlowBandwidth = 3;
constexpr double kTransientSwitchingBandwidth = 30e3;
constexpr double kTransientLowFrequency = 100e3;
// The top of any model's range: the scan range clamps it to the model's highest frequency.
constexpr double kTransientTopFrequency = 999e9;
constexpr int kTransientFirstRow = 1;  // below the item's first row
// Used both as the starting attenuator value and, plus one, as the point count, so the two stay in
// step when it is changed.
constexpr int kTransientRampTop = 62;
constexpr int kTransientMeanderLow = 100, kTransientMeanderHigh = 4000;
constexpr int kTransientMeanderAttenuator = 10;

void SetTransientReceiver(TTrace& trace, int port, int source) { trace.SetMeasParameter(kMeasReference, port, source); }

}  // namespace

TTransientsPage::TTransientsPage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(4);
  grid_.SetRowCount(kRows);
  grid_.SetReadOnly(true);
  const char* titles[4] = {"Наименование;теста", "Порт1", "Порт2", "Максимум"};
  for (int c = 0; c < 4; ++c) grid_.Column(c).SetTitle(titles[c]);
  const char* rows[kRows] = {"Переключение портов", "Перестойка частоты", "Линейное изменение аттенюатора 62 - 0 дБ",
                             "Изменение ЦАП 100 - 4000"};
  for (int r = 0; r < kRows; ++r) grid_.SetCell(0, r, rows[r]);
}

// Expects the caller to have set the points, the frequency and the receiver of trace 0, since it
// changes only the bandwidth, the averaging and the trace math. The result can only raise kept, so
// one variable can gather the worst case over several calls. When either sweep is cancelled, kept
// stays as it was.
bool TTransientsPage::CompareWithSlowSweep(double& kept, double slowBandwidth, int averaging) {
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  channel->ScanRange->Plan().SetIFBW(slowBandwidth);
  if (!FactorySweep(form_)) return false;
  TTrace& trace = FactoryTrace(form_, 0);
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(kDataDivMemory);
  channel = FactoryChannel(form_);
  // From here on the set-up is the fast one. The bandwidth changes only after the slow sweep is in
  // memory; otherwise both sweeps would settle alike and the ratio would show nothing.
  channel->ScanRange->Plan().SetIFBW(kTransientFastBandwidth);
  channel->ScanRange->Raw().SetAveragingEnabled(true);
  channel->ScanRange->Raw().SetAveragingFactor(averaging);
  if (!FactorySweep(form_)) return false;
  kept = std::max(kept, LargestDeviation(FactoryTrace(form_, 0)));
  return true;
}

// Both sweeps use the same bandwidth and averaging, so what remains in the ratio comes from
// switching the source. Trace 0 is the one measured; trace 1 is there only to force the switching.
bool TTransientsPage::MeasurePortSwitching(int port, double& kept, double frequency) {
  StandardPowerSetUp(form_);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  channel->SetTraceCount(2);
  // Both traces start with the same receiver and source, so the reference sweep needs no change of
  // source port.
  for (int i = 0; i < 2; ++i) SetTransientReceiver(FactoryTrace(form_, i), port, port);
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.SetPoints(21);
  plan.SetIFBW(kTransientSwitchingBandwidth);
  channel->ScanRange->Raw().SetAveragingEnabled(true);
  channel->ScanRange->Raw().SetAveragingFactor(form_.Pacing().transientAveraging);
  // With a zero span the 21 points share one frequency, so a deviation along the trace shows a
  // change in time and not the frequency response.
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(frequency);
  FactoryTrace(form_, 0).Scales().SetScaleDiv(0.05);
  if (!FactorySweep(form_)) return false;
  {
    TTrace& trace = FactoryTrace(form_, 0);
    trace.Memories().Memorize();
    trace.Memories().SetDataMath(kDataDivMemory);
  }
  // Trace 2 driven from the other port: every sweep switches the source between the traces.
  SetTransientReceiver(FactoryTrace(form_, 1), port, 1 - port);
  if (!FactorySweep(form_)) return false;
  kept = std::max(kept, LargestDeviation(FactoryTrace(form_, 0)));
  return true;
}

bool TTransientsPage::MeasureFrequencyStep(int port, double& kept) {
  StandardPowerSetUp(form_);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  SetTransientReceiver(FactoryTrace(form_, 0), port, port);
  // So few points make the steps large: four evenly spaced points lie a third of the span apart.
  channel->ScanRange->Plan().SetPoints(4);
  FactoryTrace(form_, 0).Scales().SetScaleDiv(0.05);
  return CompareWithSlowSweep(kept, kTransientSlowBandwidth, form_.Pacing().transientAveraging);
}

bool TTransientsPage::MeasureAttenuatorRamp(int port, double& kept, double frequency) {
  PresetAnalyzer(form_);
  ServiceAccess& service = form_.Service();
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(kTransientRampTop);
  service.SetRfPowerAtten2(0);
  service.SetRfPowerAttenRamp(true);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  TStimulusRange& plan = channel->ScanRange->Plan();
  // The ramp from 62 to 0 has 63 whole values, hence the extra point. The zero span set below
  // keeps the frequency response out of the ramp's result.
  plan.SetPoints(kTransientRampTop + 1);
  SetTransientReceiver(FactoryTrace(form_, 0), port, port);
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(frequency);
  FactoryTrace(form_, 0).Scales().SetScaleDiv(0.1);
  return CompareWithSlowSweep(kept, kTransientSlowBandwidth, form_.Pacing().transientRampAveraging);
}

bool TTransientsPage::MeasureDacMeander(int port, double& kept, double frequency) {
  PresetAnalyzer(form_);
  ServiceAccess& service = form_.Service();
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(kTransientMeanderAttenuator);
  // Both DAC levels are set before the meander is switched on, so it starts with its two values in
  // place.
  service.SetRfPowerDac(kTransientMeanderLow);
  service.SetRfPowerDac2(kTransientMeanderHigh);
  service.SetRfPowerDacMeander(true);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.SetPoints(11);
  SetTransientReceiver(FactoryTrace(form_, 0), port, port);
  plan.SetSpanFrequency(0);
  plan.SetCenterFrequency(frequency);
  FactoryTrace(form_, 0).Scales().SetScaleDiv(0.1);
  return CompareWithSlowSweep(kept, kTransientSlowBandwidth, form_.Pacing().transientRampAveraging);
}

void TTransientsPage::MeasureClick() {
  using Measure = std::function<bool(int port, double& kept)>;
  // The order must match the row titles, the grid rows and the limits, which share one index.
  // Where a row runs at two frequencies, both calls raise the same kept, so the cell holds the
  // worse of them, and a cancelled first call skips the second.
  const Measure rows[kRows] = {
      [this](int p, double& kept) {
        return MeasurePortSwitching(p, kept, kTransientLowFrequency) && MeasurePortSwitching(p, kept, kTransientTopFrequency);
      },
      [this](int p, double& kept) { return MeasureFrequencyStep(p, kept); },
      [this](int p, double& kept) { return MeasureAttenuatorRamp(p, kept, kTransientTopFrequency); },
      [this](int p, double& kept) {
        return MeasureDacMeander(p, kept, kTransientLowFrequency) && MeasureDacMeander(p, kept, kTransientTopFrequency);
      },
  };
  for (int r = 0; r < kRows; ++r)
    for (int p = 0; p < 2; ++p) {
      double kept = 0;
      // Nothing is left to evaluate here, because Evaluate has already run after the last cell
      // that was written.
      if (!rows[r](p, kept)) return;
      grid_.SetCell(p + 1, r, GridNumberText(kept, kTransientStep));
      Evaluate();
    }
}

void TTransientsPage::Evaluate() {
  const int first = FactoryItemRow(kItem) + kTransientFirstRow;
  bool complete = true, pass = true;
  double values[kRows] = {};
  for (int r = 0; r < kRows; ++r) {
    const int status = MaxOfCells(values[r], grid_, 1, r, 2, r, true);
    grid_.SetCell(3, r, status & kSomeCellsNumbers ? FormatGeneral(values[r], 15) : "");
    complete = complete && (status & kAllCellsNumbers);
    pass = pass && values[r] <= form_.Limits().TransientLimits[static_cast<std::size_t>(r)];
  }
  // This needs a second loop because complete is known only after all rows have been read. One
  // missing port value in any row blanks the protocol results of all four, although the grid still
  // shows the maxima it has.
  for (int r = 0; r < kRows; ++r) form_.Protocol().SetRowResult(first + r, complete ? FormatGeneral(values[r], 15) : "");
  if (complete)
    form_.SetConclusion(kItem, pass);
  else
    form_.ClearConclusion(kItem);
}

// Only the two port columns are stored; the maxima in column 3 are rebuilt by Evaluate after
// loading.
bool TTransientsPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 1, 0, 2, kRows - 1); }

void TTransientsPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, 2, kRows - 1);
  Evaluate();
}

void TTransientsPage::Clear() {
  ClearCells(grid_, 1, 0, 2, kRows - 1);
  Evaluate();
}

std::vector<FactoryButton> TTransientsPage::Buttons() { return {{"bt16_1", "Измерить", [this] { MeasureClick(); }}}; }

}  // namespace orbel
