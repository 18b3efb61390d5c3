/*
 * Measures the isolation between the ports in three frequency bands. Show prepares a segmented
 * sweep with two traces, CalibrateClick stores a reference sweep in each trace's memory and
 * switches on division by it, and MeasureClick sweeps again with a narrower bandwidth and averages
 * each band into the grid. This order matters, since the measured values are relative to the
 * stored reference. Evaluate then works from the grid alone, which lets Load and Clear reuse it.
 */
#include "verify/factorytest/port_isolation.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "display/view_accessors.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/stimulus_range.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "trace/trace_scales.h"
#include "verify/factorytest/factory_limits.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kIsolationStep = 0.1;  // dB
constexpr double kIsolationNormaliseBandwidth = 100;
constexpr double kIsolationMeasureBandwidth = 1;
constexpr double kIsolationReferenceValue = -100;  // dB
constexpr int kIsolationBandPoints[TPortIsolationPage::kBands] = {25, 50, 25};
constexpr int kIsolationFirstRow = 1;  // rows 27 to 29, below the item's first row

}  // namespace

TPortIsolationPage::TPortIsolationPage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(4);
  grid_.SetRowCount(kBands);
  grid_.SetReadOnly(true);
  const char* titles[4] = {"Частота, МГц", "Развязка, дБ\\Порт 1", "Развязка, дБ\\Порт 2", "Развязка, дБ\\Минимум"};
  for (int c = 0; c < 4; ++c) grid_.Column(c).SetTitle(titles[c]);
  const char* bands[kBands] = {"0.3 - 2.0 МГц", "2.0 - 2500 МГц", "2500 - 3200 МГц"};
  for (int r = 0; r < kBands; ++r) grid_.SetCell(0, r, bands[r]);
}

void TPortIsolationPage::ApplyModelLimits() {
  // Replaces the constructor's band names with those of the family, so the form's limits must
  // already be set.
  for (int k = 0; k < kBands; ++k) grid_.SetCell(0, k, FactoryBandText(form_.Limits(), k));
}

void TPortIsolationPage::Show() {
  PresetAnalyzer(form_);
  ServiceAccess& service = form_.Service();
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(0);
  service.SetRfPowerDacByOffset(0);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return;
  const auto& bands = form_.Limits().IsolationBands;
  TStimulusRange& plan = channel->ScanRange->Plan();
  for (int k = 0; k < kBands; ++k) {
    // Segment 0 is used as it stands after the preset, so only bands 1 and 2 insert one.
    if (k > 0) plan.InsertSegment(k - 1);
    plan.SetSegmentPoints(k, kIsolationBandPoints[k]);
    // Four edges describe three bands: band k runs from bands[k] to bands[k + 1], and neighbours
    // share an edge.
    plan.SetSegmentStart(k, bands[static_cast<std::size_t>(k)]);
    plan.SetSegmentStop(k, bands[static_cast<std::size_t>(k) + 1]);
  }
  plan.SetSweepType(kSweepSegm);
  if (TView* view = FindActiveChannelView(*form_.Session().context->channels)) view->SetShowSegmBaseOrder(true);
  plan.SetIFBW(kIsolationNormaliseBandwidth);
  channel->SetTraceCount(2);
  FactoryTrace(form_, 0).SetMeasParameter(1, 1, 0);
  FactoryTrace(form_, 1).SetMeasParameter(1, 0, 1);
  for (int i = 0; i < 2; ++i) FactoryTrace(form_, i).Scales().SetRefValue(kIsolationReferenceValue);
}

void TPortIsolationPage::CalibrateClick() {
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return;
  // Set again because an earlier measurement leaves the bandwidth at 1.
  channel->ScanRange->Plan().SetIFBW(kIsolationNormaliseBandwidth);
  if (!FactorySweep(form_)) return;
  for (int i = 0; i < 2; ++i) {
    TTrace& trace = FactoryTrace(form_, i);
    // Memorised before the division is switched on, so that there is a reference to divide by.
    trace.Memories().Memorize();
    trace.Memories().SetDataMath(kDataDivMemory);
  }
}

void TPortIsolationPage::MeasureClick() {
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return;
  // A narrower bandwidth lowers the noise that would otherwise hide a very weak signal, at the
  // cost of a slower sweep.
  channel->ScanRange->Plan().SetIFBW(kIsolationMeasureBandwidth);
  if (!FactorySweep(form_)) return;
  const auto& bands = form_.Limits().IsolationBands;
  for (int k = 0; k < kBands; ++k)
    for (int i = 0; i < 2; ++i) {
      const std::optional<TraceStatistics> s = StatisticsOf(FactoryTrace(form_, i), bands[static_cast<std::size_t>(k)],
                                                            bands[static_cast<std::size_t>(k) + 1]);
      // Isolation is kept as a positive number to compare with the limits: a mean of -142 dB is
      // entered as 142. Without statistics the cell is emptied.
      grid_.SetCell(i + 1, k, s ? GridNumberText(std::fabs(s->mean), kIsolationStep) : "");
    }
  Evaluate();
}

void TPortIsolationPage::Evaluate() {
  const int first = FactoryItemRow(kItem) + kIsolationFirstRow;
  // The first band's cell of port 1 alone decides whether the page counts as measured.
  if (!grid_.GetIsNumber(1, 0)) {
    for (int k = 0; k < kBands; ++k) form_.Protocol().SetRowResult(first + k, "");
    form_.ClearConclusion(kItem);
    return;
  }
  bool pass = true;
  // The weaker port decides: 146 and 143 give 143, which fails a limit of 145. Later bands are
  // still posted after a failure, but pass stays false.
  for (int k = 0; k < kBands; ++k) {
    // A cell without a number reads as 0: a partly measured page fails.
    const double isolation = std::min(grid_.GetValues(1, k), grid_.GetValues(2, k));
    const std::string text = FormatGeneral(isolation, 15);
    grid_.SetCell(3, k, text);
    form_.Protocol().SetRowResult(first + k, text);
    pass = pass && isolation >= form_.Limits().IsolationLimits[static_cast<std::size_t>(k)];
  }
  form_.SetConclusion(kItem, pass);
}

// Column 3 is not stored, because Evaluate recomputes the minimum after loading.
bool TPortIsolationPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 1, 0, 2, kBands - 1); }

void TPortIsolationPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, 2, kBands - 1);
  Evaluate();
}

void TPortIsolationPage::Clear() {
  // Includes the derived column 3, since Evaluate returns early on an empty grid without touching
  // it.
  ClearCells(grid_, 1, 0, 3, kBands - 1);
  Evaluate();
}

std::vector<FactoryButton> TPortIsolationPage::Buttons() {
  return {{"bt10_Cal", "Калибровка", [this] { CalibrateClick(); }},
          {"bt10_m", "Измерение", [this] { MeasureClick(); }}};
}

}  // namespace orbel
