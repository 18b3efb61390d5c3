/*
 * Runs the page from its grid cursor: the row picks the port, the column the frequency, and
 * ColRowChanged carries both over to the active channel and its first trace. The 0 dBm rows come
 * first, typed or read by PowerMeterRun, because ReceiverRun adds its relative readings to them
 * and does not start until PortPowerComplete holds. Typed values, both runs and Load lead to
 * Evaluate, which posts the worst deviation to the record. Levels and frequencies are taken from
 * the form's limits by position, so rows and columns must keep step with those tables.
 */
#include "verify/perftest/output_level.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "app/waiting_for.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/event_loop.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/grid_number_text.h"
#include "verify/report/report_cells.h"

namespace orbel {
namespace {

constexpr double kHundredth = 0.01;
constexpr double kLowLevel = -50;  // dBm; below it the receiver run narrows the IF bandwidth
// Hz; only a ceiling, a device with a lower MaxFrequency sweeps to its own limit.
constexpr double kWideStop = 999e9;

}  // namespace

TOutputLevelPage::TOutputLevelPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(12);
  grid_.SetRowCount(kRows);
  grid_.Column(0).SetReadOnly(true);
  grid_.Column(1).SetReadOnly(true);
  // Only the 0 dBm rows can be typed in; the other levels are derived from them by ReceiverRun.
  grid_.OnCellChanging = [](TTableGrid&, int, int row, bool& canChange) { canChange = row == 0 || row == 5; };
  grid_.OnColRowChanged = [this](TTableGrid&, int col, int row) { ColRowChanged(col, row); };
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] {
      Evaluate();
      executeEnabled_ = PortPowerComplete(Block());
    });
  };
  grid_.Column(0).SetTitle("Порт");
  grid_.Column(1).SetTitle("Номинальный;уровень;[дБм]");
}

void TOutputLevelPage::ApplyEnglishTexts() {
  grid_.Column(0).SetTitle("Port #");
  grid_.Column(1).SetTitle("Specified;RF Output Level;[dBm]");
}

// Goes by position: rows 1 and 6 hold the second level, and column 11 is frequency index 9.
// Reordering family 2's tables would exempt a different cell.
bool TOutputLevelPage::Counts(int col, int row) const {
  return !(form_.HardwareFamily() == 2 && row % kLevels == 1 && col == kLastColumn);
}

void TOutputLevelPage::Show() {
  const PerfTestLimits& limits = form_.Limits();
  for (std::size_t i = 0; i < frequencyKeys_.size(); ++i) {
    // Hz to MHz, so 8e9 becomes "8000"; fifteen digits keep binary rounding remainders out of the
    // caption.
    frequencyKeys_[i] = FormatGeneral(limits.rfLevelFrequencies[i] * 1e-6, 15);
    grid_.Column(static_cast<int>(i) + kFirstColumn)
        .SetTitle("Measured RF Output Level [dBm]\\Frequency [MHz]\\" + frequencyKeys_[i]);
  }
  // The five levels repeat for port 2: row 7 shows level 2, which is -10 dBm on family 1.
  for (int r = 0; r < kRows; ++r) grid_.SetCell(1, r, FormatGeneral(limits.rfLevelPowers[r % kLevels], 15));
  const AnalyzerContext* ctx = form_.Session().context;
  // Preset comes first, so that the settings below are laid over the preset state.
  if (ctx && ctx->analyzer) ctx->analyzer->Preset();
  if (TChannel* channel = PerfActiveChannel(form_.Session())) {
    TStimulusRange& plan = channel->ScanRange->Plan();
    plan.SetSpanFrequency(0);
    plan.SetPortPower(0, 0);
    plan.SetCenterFrequency(limits.rfLevelFrequencies[0]);
    GetActiveChannelTrace(*ctx->channels, 0).SetMeasParameter(2, 0, 0);
  }
  grid_.SetRow(0);
  grid_.SetCol(kFirstColumn);
  ColRowChanged(kFirstColumn, 0);
}

// Stays on the selected port: with the cursor in row 8, tag 3 leads to column 5 of row 5.
void TOutputLevelPage::FrequencyKeyClick(int tag) {
  const int row = Block() * kLevels;
  grid_.SetRow(row);
  grid_.SetCol(tag + kFirstColumn);
  ColRowChanged(tag + kFirstColumn, row);
}

void TOutputLevelPage::PortKeyClick(int block) {
  grid_.SetRow(block * kLevels);
  ColRowChanged(grid_.Col(), block * kLevels);
}

// Retunes only for a 0 dBm cell, but switches the trace to the row's port for every cell. Span and
// power are set again each time because ReceiverRun leaves a wide sweep at its last level. A
// non-null channel implies that ctx and its channels exist.
void TOutputLevelPage::ColRowChanged(int col, int row) {
  const AnalyzerContext* ctx = form_.Session().context;
  TChannel* channel = PerfActiveChannel(form_.Session());
  const int block = row > 4 ? 1 : 0;
  if (channel) {
    if ((row == 0 || row == 5) && col >= kFirstColumn && col <= kLastColumn) {
      TStimulusRange& plan = channel->ScanRange->Plan();
      plan.SetSpanFrequency(0);
      plan.SetPortPower(0, 0);
      plan.SetCenterFrequency(form_.Limits().rfLevelFrequencies[static_cast<std::size_t>(col - kFirstColumn)]);
    }
    GetActiveChannelTrace(*ctx->channels, 0).SetMeasParameter(2, block, block);
  }
  executeEnabled_ = PortPowerComplete(block);
}

bool TOutputLevelPage::PortPowerComplete(int block) const {
  for (int c = kFirstColumn; c <= kLastColumn; ++c)
    if (!grid_.GetIsNumber(c, block * kLevels)) return false;
  return true;
}

// A cell is judged only if the 0 dBm cell of its column and port is also a number; for row 7 that
// is row 7 - 2 = 5. The worst deviation keeps its sign: after 0.5, a -0.8 replaces it and passes a
// limit of 1.0. An incomplete table still posts its worst value so far. When complete is true at
// least one cell was judged, so worst can be dereferenced.
void TOutputLevelPage::Evaluate() {
  const PerfTestLimits& limits = form_.Limits();
  std::optional<double> worst;
  bool complete = true;
  for (int c = kFirstColumn; c <= kLastColumn; ++c)
    for (int r = 0; r < kRows; ++r) {
      if (!Counts(c, r)) continue;
      const int zeroRow = r - r % kLevels;
      if (!grid_.GetIsNumber(c, r) || !grid_.GetIsNumber(c, zeroRow)) {
        complete = false;
        continue;
      }
      const double d = grid_.GetValues(c, r) - limits.rfLevelPowers[static_cast<std::size_t>(r % kLevels)];
      if (!worst || std::fabs(d) > std::fabs(*worst)) worst = d;
    }
  result_ = worst ? GridNumberText(*worst, kHundredth) : "";
  PostItem(kRecordItem, complete, result_, complete && std::fabs(*worst) <= limits.rfLevel);
}

void TOutputLevelPage::PowerMeterRun() {
  const AnalyzerContext* ctx = form_.Session().context;
  TPowerMeter* meter = ctx ? ctx->powerMeter : nullptr;
  if (!meter) return;
  waiting_ = true;
  if (form_.Session().zeroPowerSensor) form_.Session().zeroPowerSensor();
  if (meter->Connect()) {
    const int row = Block() * kLevels;
    for (int i = 0; i < 10; ++i) {
      grid_.SetRow(row);
      grid_.SetCol(i + kFirstColumn);
      // Called directly, so the retune does not depend on the grid reporting the cursor move.
      ColRowChanged(i + kFirstColumn, row);
      // The retune reaches the module through the loop: what it posted runs before the reading.
      if (platform::hasMainLoop()) platform::mainLoop().processEvents(std::chrono::milliseconds(0));
      // The source drives the new frequency (with the output on again after the zeroing) only
      // once a sweep has run there; a reading before it would take the old state's power.
      if (!SourceRetuned()) break;
      double dbm = 0;
      if (!meter->MeasureDbm(dbm, form_.Limits().rfLevelFrequencies[static_cast<std::size_t>(i)])) {
        // A failed reading ends the run, but the cells already filled keep their values.
        ShowMessageBoxT("Power Meter Error", "Error", MB_OK | MB_ICONERROR);
        break;
      }
      grid_.SetCell(i + kFirstColumn, row, GridNumberText(dbm, kHundredth));
      Evaluate();
    }
  }
  // The loop is left by break, not return, so that the meter is released and waiting_ reset on
  // this common way out.
  grid_.SetCol(kFirstColumn);
  meter->Disconnect();
  executeEnabled_ = PortPowerComplete(Block());
  waiting_ = false;
}

bool TOutputLevelPage::SourceRetuned() {
  TChannel* channel = PerfActiveChannel(form_.Session());
  TWaitingFor* waits = form_.Session().waits;
  // Without a channel or a wait service there is nothing to sweep, and the meter reading goes
  // ahead.
  return !channel || !waits || waits->WaitMeasurement(channel->ScanRange->Raw());
}

void TOutputLevelPage::ReceiverRun() {
  const AnalyzerContext* ctx = form_.Session().context;
  TChannel* channel = PerfActiveChannel(form_.Session());
  TWaitingFor* waits = form_.Session().waits;
  const int block = Block();
  // The 0 dBm row must be complete because each result below is a sum with its cell in that row.
  if (!channel || !waits || !PortPowerComplete(block)) return;
  const TDevice& device = form_.Device();
  TStimulusRange& plan = channel->ScanRange->Plan();
  TRawScanRange& raw = channel->ScanRange->Raw();
  plan.SetStartFrequency(std::max(300e3, device.MinFrequency));
  plan.SetStopFrequency(std::min(kWideStop, device.MaxFrequency));
  plan.SetPortPower(0, 0);
  plan.SetIFBW(100);
  if (!waits->WaitMeasurement(raw)) return;
  TTrace& trace = GetActiveChannelTrace(*ctx->channels, 0);
  // Memorized while the sweep at 0 dBm is still the current one; the port power changes only
  // afterwards.
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(0);
  // Every level measured before any cell changes: a cancelled sweep leaves them all.
  const PerfTestLimits& limits = form_.Limits();
  std::vector<std::pair<TGridCell, std::string>> readings;
  for (int i = 1; i < kLevels; ++i) {
    const double level = limits.rfLevelPowers[static_cast<std::size_t>(i)];
    plan.SetPortPower(0, level);
    // Family 2's -60 dBm gets the narrow bandwidth; family 1's lowest, -45 dBm, does not. The
    // bandwidth is not widened again within the loop, so levels below the threshold must come last
    // in the table.
    if (level < kLowLevel) plan.SetIFBW(10);
    if (!waits->WaitMeasurement(raw)) return;
    for (int j = 0; j < 10; ++j) {
      const int col = j + kFirstColumn, row = i + kLevels * block;
      if (!Counts(col, row)) continue;
      const double d = RoundHalfUpToStep(trace.GetInterpolatedData(limits.rfLevelFrequencies[static_cast<std::size_t>(j)]).re, kHundredth);
      // The reading is a difference in dB: a 0 dBm cell of 0.12 and d = -10.07 give -9.95.
      readings.push_back({{col, row}, FormatGeneral(grid_.GetValues(col, block * kLevels) + d, 15)});
    }
  }
  for (const auto& [cell, text] : readings) grid_.SetCell(cell.col, cell.row, text);
  Evaluate();
}

// Column 1 is left out, as Show refills it from the limits.
bool TOutputLevelPage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, kFirstColumn, 0, kLastColumn, kRows - 1);
}

void TOutputLevelPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, kFirstColumn, 0, kLastColumn, kRows - 1);
  // The record's result and conclusion are rebuilt from the loaded cells.
  Evaluate();
}

void TOutputLevelPage::Clear() {
  ClearCells(grid_, kFirstColumn, 0, kLastColumn, kRows - 1);
  result_.clear();
}

}  // namespace orbel
