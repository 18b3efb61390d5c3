/*
 * Sweeps S21 and then S12, takes the mean trace level of each as the noise floor and judges the
 * higher one against the form's limit. Show prepares power, bandwidth, point count and display;
 * MeasureClick sets the parameter and frequency range for each pass and relies on the rest. Both
 * MeasureClick and Load finish in Evaluate, which needs two numeric levels to write the maximum,
 * the record text and a conclusion.
 */
#include "verify/perftest/noise_floor.h"

#include <optional>
#include <string>

#include "app/waiting_for.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/markers/trace_markers.h"
#include "trace/searches/trace_searches.h"
#include "trace/trace.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kNoiseIfBandwidth = 10;  // Hz
constexpr int kNoisePoints = 1000;
constexpr double kNoiseReferenceValue = -100;
constexpr double kNoiseStep = 0.1;
constexpr double kS12Start = 300e3, kS12Stop = 999e9;  // the setters clamp them into the model's range

}  // namespace

TNoiseFloorPage::TNoiseFloorPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(3);
  grid_.SetRowCount(1);
  // No cell takes typed input: the levels come from a measurement or from Load.
  grid_.SetReadOnly(true);
  const char* titles[3] = {"Уровень шума, дБм\\S21", "Уровень шума, дБм\\S12", "Уровень шума, дБм\\Максимум"};
  for (int c = 0; c < 3; ++c) grid_.Column(c).SetTitle(titles[c]);
}

void TNoiseFloorPage::ApplyEnglishTexts() {
  const char* titles[3] = {"Receiver Noise Floor [dBm]\\S21", "Receiver Noise Floor [dBm]\\S12",
                           "Receiver Noise Floor [dBm]\\Max Value"};
  for (int c = 0; c < 3; ++c) grid_.Column(c).SetTitle(titles[c]);
}

void TNoiseFloorPage::Show() {
  const PerfTestSession& session = form_.Session();
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.SetPortPower(0, 0);
  plan.SetIFBW(kNoiseIfBandwidth);
  plan.SetPoints(kNoisePoints);
  TTrace& trace = PerfActiveTrace(session, 0);
  trace.SetMeasParameter(1, 1, 0);
  // Shows the statistics to the user; MeasureClick computes its own mean through CalcStatistics.
  trace.Markers().SetStatistics(true);
  trace.Scales().SetRefValue(kNoiseReferenceValue);
}

void TNoiseFloorPage::MeasureClick() {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  if (!channel || !session.waits) return;
  const TDevice& device = form_.Device();
  TStimulusRange& plan = channel->ScanRange->Plan();
  // Both levels are measured before any cell changes.
  std::string levels[2];
  // Pass 0 measures S21 with port 1 driving, pass 1 S12 with port 2 driving.
  for (int reverse = 0; reverse < 2; ++reverse) {
    TTrace& trace = PerfActiveTrace(session, 0);
    trace.SetMeasParameter(1, 1 - reverse, reverse);
    plan.SetStartFrequency(reverse ? kS12Start : device.MinFrequency);
    plan.SetStopFrequency(reverse ? kS12Stop : device.MaxFrequency);
    // Cancelling either pass leaves the earlier pair of levels and its verdict untouched, even if
    // S21 has already been swept.
    if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
    double mean = 0, deviation = 0, peakToPeak = 0;
    // The sweep may have been replaced meanwhile: the trace is taken again.
    if (PerfActiveTrace(session, 0).Searches().CalcStatistics(device.MinFrequency, device.MaxFrequency, mean, deviation, peakToPeak))
      levels[reverse] = GridNumberText(mean, kNoiseStep);
  }
  grid_.SetCell(0, 0, levels[0]);
  grid_.SetCell(1, 0, levels[1]);
  Evaluate();
}

// With one level only the maximum and the record keep their texts.
void TNoiseFloorPage::Evaluate() {
  double max = 0;
  // Both flags are required, so a single numeric level is not enough for a verdict.
  if (MaxOfCells(max, grid_, 0, 0, 1, 0, false) != (kSomeCellsNumbers | kAllCellsNumbers)) {
    form_.ClearConclusion(kRecordItem);
    return;
  }
  const std::string text = FormatGeneral(max, 15);
  grid_.SetCell(2, 0, text);
  form_.SetResultText(kRecordItem, text);
  // Levels are signed dBm, so the larger number is the worse one: of -120.3 and -118.7 the maximum
  // is -118.7, which would pass a limit of -115.
  form_.SetConclusion(kRecordItem, max <= form_.Limits().noiseFloor);
}

bool TNoiseFloorPage::Save(TFastIni& store, std::string_view section) const {
  // Stores the two levels without the maximum, which Load gets back through Evaluate.
  return SaveCells(store, section, grid_, 0, 0, 1, 0);
}

void TNoiseFloorPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, 0, 0, 1, 0);
  Evaluate();
}

// Includes the maximum in column 2, because Evaluate would leave it standing once the levels are
// gone.
void TNoiseFloorPage::Clear() { ClearCells(grid_, 0, 0, 2, 0); }

}  // namespace orbel
