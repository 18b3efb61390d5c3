/*
 * Judges a line's reflection against its certificate row by row and posts the worst error of each
 * class. Typing, measuring, loading, recalling and leaving the row-count edit all end in Evaluate,
 * which rebuilds the error and limit cells from the certified values and the readings. The row
 * count is held twice, in the grid and in rowCountText_, and SetRows keeps the two equal.
 * keysEnabled_ holds the last verdict on the frequency column and gates calibrating, measuring and
 * saving the line data.
 */
#include "verify/perftest/step_line.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numeric>
#include <optional>

#include "app/waiting_for.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/phase_degrees.h"
#include "verify/perftest/setup_data_file.h"
#include "verify/perftest/transmission_channel.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kStepLineReadingStep = 0.001;
constexpr double kStepLineIfBandwidth = 1;  // Hz
constexpr int kFormatPhase = 2;
constexpr const char* kRowCountKey = "RowCount";
// The order matters: saving, loading and clearing address runs of neighbouring columns, such as
// kFrequency to kS22Magnitude, and both title arrays follow it. kColumns stays last, as the count.
enum StepLineColumn { kFrequency, kCertifiedMagnitude, kS11Magnitude, kS22Magnitude, kMagnitudeError,
                      kMagnitudeLimit, kCertifiedPhase, kS11Phase, kS22Phase, kPhaseError, kPhaseLimit, kColumns };

// The reflection classes by certified magnitude, with their limits and record row offsets
// (magnitude, phase; offset 3 is the records' phase heading).
struct ReflectionClass {
  double magnitudeLimit;  // dB
  double phaseLimit;      // degrees
  int magnitudeOffset, phaseOffset;
};
// The index is what ClassOf returns. Magnitudes take record offsets 0 to 2 and phases 4 to 6, so
// class 1 posts to offsets 1 and 5.
constexpr std::array<ReflectionClass, 3> kReflectionClasses{{{3.0, 20, 0, 4}, {1.0, 6, 1, 5}, {0.4, 3, 2, 6}}};

// Each bound belongs to the class above it: -25.1 gives 0, exactly -25 gives 1 and exactly -15
// gives 2. The weaker the reflection, the wider the limits.
int ClassOf(double certifiedDb) { return certifiedDb < -25 ? 0 : certifiedDb < -15 ? 1 : 2; }

int ClampRows(int n) { return std::clamp(n, TStepLinePage::kMinRows, TStepLinePage::kMaxRows); }

// The edit's integer, 10 when it holds none.
int RowCountOf(const std::string& text) {
  int n = 0;
  // The whole text must be consumed: "12" gives 12, while "12a", an empty text and a number too
  // large for int give 10. The range is left to ClampRows.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  return ec == std::errc() && end == text.data() + text.size() ? n : TStepLinePage::kDefaultRows;
}

std::vector<int> RowsUpTo(int n) {
  std::vector<int> rows(static_cast<std::size_t>(n));
  std::iota(rows.begin(), rows.end(), 0);
  return rows;
}

// The largest magnitude so far; a later one of equal magnitude replaces it.
void KeepLarger(std::optional<double>& max, double e) {
  // Sizes are compared but the sign is kept: -0.3 replaces 0.2, and a later 0.3 replaces -0.3.
  if (!max || !(std::fabs(*max) > std::fabs(e))) max = e;
}

}  // namespace

TStepLinePage::TStepLinePage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(kColumns);
  SetRows(kDefaultRows);
  for (int c = 0; c < kColumns; ++c)
    grid_.Column(c).SetReadOnly(c != kFrequency && c != kCertifiedMagnitude && c != kCertifiedPhase);
  const char* titles[kColumns] = {
      "Частота,;;МГц", "Модуль коэффициента отражения, дБ\\Аттесто-;ванное;значение",
      "Модуль коэффициента отражения, дБ\\|S11|", "Модуль коэффициента отражения, дБ\\|S22|",
      "Модуль коэффициента отражения, дБ\\Откло-;нeние", "Модуль коэффициента отражения, дБ\\До-;пуск",
      "Фаза коэффициента отражения, °\\Аттесто-;ванное;значение", "Фаза коэффициента отражения, °\\S11",
      "Фаза коэффициента отражения, °\\S22", "Фаза коэффициента отражения, °\\Откло-;нение",
      "Фаза коэффициента отражения, °\\До-;пуск"};
  for (int c = 0; c < kColumns; ++c) grid_.Column(c).SetTitle(titles[c]);
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] { Evaluate(); });
  };
}

void TStepLinePage::ApplyEnglishTexts() {
  const char* titles[kColumns] = {"Frequency;;[MHz]",
                                  "Reflection Magnitude [dB]\\Certified;Value",
                                  "Reflection Magnitude [dB]\\|S11|",
                                  "Reflection Magnitude [dB]\\|S22|",
                                  "Reflection Magnitude [dB]\\Error",
                                  "Reflection Magnitude [dB]\\Error;Limit",
                                  "Reflection Phase [°]\\Certified;Value",
                                  "Reflection Phase [°]\\S11",
                                  "Reflection Phase [°]\\S22",
                                  "Reflection Phase [°]\\Error",
                                  "Reflection Phase [°]\\Error;Limit"};
  for (int c = 0; c < kColumns; ++c) grid_.Column(c).SetTitle(titles[c]);
}

// The edit's text is rewritten along with the grid because Evaluate parses it again; a grid
// resized without it would go back to the old count at the next evaluation.
void TStepLinePage::SetRows(int n) {
  grid_.SetRowCount(n);
  rowCountText_ = std::to_string(n);
}

bool TStepLinePage::ApplyFrequencies() {
  keysEnabled_ = ApplyFrequencyCells(form_.Session(), form_.Device(), grid_, kFrequency, RowsUpTo(grid_.RowCount()));
  return keysEnabled_;
}

void TStepLinePage::Show() {
  const PerfTestSession& session = form_.Session();
  // Preset runs before the channel is set up, as it would otherwise reset the traces and the
  // bandwidth.
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  if (TChannel* channel = PerfActiveChannel(session)) {
    channel->SetTraceCount(4);
    // Traces 0 and 1 take S11, traces 2 and 3 take S22, and the odd one of each pair is switched
    // to phase. The column table in MeasureClick relies on this order.
    for (int i = 0; i < 4; ++i) {
      const int port = i / 2;
      PerfActiveTrace(session, i).SetMeasParameter(1, port, port);
      if (i % 2 == 1) PerfActiveTrace(session, i).Scales().SetFormat(kFormatPhase);
    }
    SetTransmissionLayout(session);
    channel->ScanRange->Plan().SetIFBW(kStepLineIfBandwidth);
  }
  ApplyFrequencies();
}

void TStepLinePage::CalibrationClick() {
  if (keysEnabled_)
    form_.HandOverCalibration();
}

void TStepLinePage::MeasureClick() {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  if (!keysEnabled_ || !channel || !session.waits) return;
  if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  const std::array<std::pair<int, int>, 4> cellOfTrace{{{kS11Magnitude, 0}, {kS22Magnitude, 2}, {kS11Phase, 1}, {kS22Phase, 3}}};
  for (int i = 0; i < grid_.RowCount(); ++i) {
    // The column holds MHz and the trace is asked in Hz: 100 becomes 1e8.
    const double f = grid_.GetValues(kFrequency, i) * 1e6;
    for (const auto& [col, trace] : cellOfTrace)
      grid_.SetCell(col, i, GridNumberText(PerfActiveTrace(session, trace).GetInterpolatedData(f).re, kStepLineReadingStep));
  }
  Evaluate();
}

void TStepLinePage::Evaluate() {
  ApplyFrequencies();
  // The edit takes effect here: 20 becomes 15, 2 becomes 3 and "abc" becomes 10, in the grid and
  // in the edit alike.
  SetRows(ClampRows(RowCountOf(rowCountText_)));
  const int n = grid_.RowCount();
  std::array<std::optional<double>, 3> magnitudeMax, phaseMax;
  // One row without a certified value or a reading makes this false. The largest errors of the
  // other rows are still posted, but the item then gets no conclusion.
  bool complete = true;
  for (int i = 0; i < n; ++i) {
    // Emptied first, because a row that drops out below would otherwise keep the errors and limits
    // of an earlier evaluation.
    for (int c : {kMagnitudeError, kMagnitudeLimit, kPhaseError, kPhaseLimit}) grid_.SetCell(c, i, "");
    // Without a certified magnitude the row has no class and so no limits; its phase is skipped
    // too.
    if (!grid_.GetIsNumber(kCertifiedMagnitude, i)) {
      complete = false;
      continue;
    }
    const double m = grid_.GetValues(kCertifiedMagnitude, i);
    const int k = ClassOf(m);
    const ReflectionClass& rc = kReflectionClasses[static_cast<std::size_t>(k)];
    grid_.SetCell(kMagnitudeLimit, i, "±" + FormatGeneral(rc.magnitudeLimit, 15));
    grid_.SetCell(kPhaseLimit, i, "±" + FormatGeneral(rc.phaseLimit, 15));
    if (grid_.GetIsNumber(kS11Magnitude, i) && grid_.GetIsNumber(kS22Magnitude, i)) {
      // With S11 at -20.1, S22 at -20.3 and a certified -20, the mean is -20.2 and the error -0.2,
      // inside the ±1 of class 1. The rounded error is shown, kept as the maximum and compared
      // with the limit, so the verdict agrees with the grid.
      const double e = RoundHalfUpToStep((grid_.GetValues(kS11Magnitude, i) + grid_.GetValues(kS22Magnitude, i)) / 2 - m, kStepLineReadingStep);
      grid_.SetCell(kMagnitudeError, i, FormatGeneral(e, 15));
      KeepLarger(magnitudeMax[static_cast<std::size_t>(k)], e);
    } else {
      complete = false;
    }
    std::optional<double> phase;
    // Angles need their own mean: the plain average of 179 and -179 is 0, the opposite direction.
    // When MeanDegrees gives no value, the phase error stays empty and the row counts as
    // incomplete.
    if (grid_.GetIsNumber(kS11Phase, i) && grid_.GetIsNumber(kS22Phase, i) && grid_.GetIsNumber(kCertifiedPhase, i))
      if (const std::optional<double> mean = MeanDegrees(grid_.GetValues(kS11Phase, i), grid_.GetValues(kS22Phase, i)))
        phase = WrapDegrees(*mean - grid_.GetValues(kCertifiedPhase, i));
    if (phase) {
      const double e = RoundHalfUpToStep(*phase, kStepLineReadingStep);
      grid_.SetCell(kPhaseError, i, FormatGeneral(e, 15));
      KeepLarger(phaseMax[static_cast<std::size_t>(k)], e);
    } else {
      complete = false;
    }
  }
  const RecordItem& item = kRecordItems[kRecordItem];
  bool pass = true;
  // A class without an error posts an empty text, which removes the result of an earlier
  // evaluation, and does not count against the pass. An error equal to its limit passes.
  const auto post = [&](const std::optional<double>& max, int offset, double limit) {
    const std::string text = max ? FormatGeneral(*max, 15) : "";
    form_.Record().Primary().SetCell(kRecordResultColumn, item.primaryRow + offset, text);
    form_.Record().Periodic().SetCell(kRecordResultColumn, item.periodicRow + offset, text);
    if (max) pass = pass && std::fabs(*max) <= limit;
  };
  for (std::size_t k = 0; k < 3; ++k) post(magnitudeMax[k], kReflectionClasses[k].magnitudeOffset, kReflectionClasses[k].magnitudeLimit);
  for (std::size_t k = 0; k < 3; ++k) post(phaseMax[k], kReflectionClasses[k].phaseOffset, kReflectionClasses[k].phaseLimit);
  if (complete)
    form_.SetConclusion(kRecordItem, pass);
  else
    form_.ClearConclusion(kRecordItem);
}

bool TStepLinePage::Save(TFastIni& store, std::string_view section) const {
  const int last = grid_.RowCount() - 1;
  // Errors and limits are not stored, as Load has Evaluate work them out again.
  bool written = SaveCells(store, section, grid_, kFrequency, 0, kS22Magnitude, last);
  // The |= runs its right side each time, where || would skip the remaining writes once one had
  // reported true.
  written |= WriteIniInteger(store, section, kRowCountKey, kDefaultRows, grid_.RowCount());
  written |= SaveCells(store, section, grid_, kCertifiedPhase, 0, kS22Phase, last);
  return written;
}

void TStepLinePage::Load(const TFastIni& store, std::string_view section) {
  // The row count comes first, since the cell ranges below depend on it, and is clamped because
  // the file may hold any integer.
  SetRows(ClampRows(store.ReadInteger(section, kRowCountKey, kDefaultRows)));
  const int last = grid_.RowCount() - 1;
  LoadCells(store, section, grid_, kFrequency, 0, kS22Magnitude, last);
  LoadCells(store, section, grid_, kCertifiedPhase, 0, kS22Phase, last);
  Evaluate();
}

// The errors go with the readings: without them they would show for a report not measured.
void TStepLinePage::Clear() {
  const int last = grid_.RowCount() - 1;
  // The limit columns are left alone: they follow from the certified magnitudes, which stay.
  ClearCells(grid_, kS11Magnitude, 0, kMagnitudeError, last);
  ClearCells(grid_, kS11Phase, 0, kPhaseError, last);
}

void TStepLinePage::SaveLineDataClick() {
  if (!keysEnabled_) return;
  SaveSetupData(form_.Session(), kSetupSection, [this](TFastIni& store) {
    const int last = grid_.RowCount() - 1;
    WriteIniInteger(store, kSetupSection, kRowCountKey, kDefaultRows, grid_.RowCount());
    SaveCells(store, kSetupSection, grid_, kFrequency, 0, kCertifiedMagnitude, last);
    SaveCells(store, kSetupSection, grid_, kCertifiedPhase, 0, kCertifiedPhase, last);
  });
}

void TStepLinePage::RecallLineDataClick() {
  // keysEnabled_ is not asked here: a recalled certificate may be just what brings acceptable
  // frequencies, and the Evaluate after it decides on the keys anew.
  const bool recalled = RecallSetupData(form_.Session(), kSetupSection, [this](const TFastIni& store) {
    SetRows(ClampRows(store.ReadInteger(kSetupSection, kRowCountKey, kDefaultRows)));
    const int last = grid_.RowCount() - 1;
    LoadCells(store, kSetupSection, grid_, kFrequency, 0, kCertifiedMagnitude, last);
    LoadCells(store, kSetupSection, grid_, kCertifiedPhase, 0, kCertifiedPhase, last);
  });
  if (recalled) Evaluate();
}

}  // namespace orbel
