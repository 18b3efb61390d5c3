/*
 * Compares the phase change caused by inserting an air line with a calculated shift, for five
 * attenuator steps at three frequencies in both directions. Show presets the analyzer, builds the
 * transmission channel and fills in the frequencies and shifts. Each MeasureClick then takes one
 * sweep and fills one step's cell in all three frequency groups. Evaluate derives the differences
 * and errors from the raw readings and posts the error columns to the record. The shift is held
 * only in the middle row of each group, so code that needs it goes through AirlineMiddleRow or the
 * same offset.
 */
#include "verify/perftest/airline_phase.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "app/waiting_for.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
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


constexpr double kAirlinePower = 10;           // dBm
constexpr double kAirlinePhaseStep = 0.01;     // degrees of the readings
constexpr double kAirlineErrorStep = 0.001;    // degrees of the errors
constexpr int kAirlineMiddleStep = 2;
constexpr std::array<const char*, TAirlinePhasePage::kSteps> kStepSettings{"0", "10", "65", "85", "105"};
// These texts are only shown. The limits that are applied stand in kAirlineGroups, so a change
// here needs the same change there.
constexpr std::array<const char*, TAirlinePhasePage::kSteps> kStepLimits{"±2", "±1", "±1", "±2", "±6"};

constexpr auto kAirlineGroupA = RowPairCells(TAirlinePhasePage::kS21Column + 3, TAirlinePhasePage::kS12Column + 3, std::array<int, 6>{0, 3, 5, 8, 10, 13});
constexpr auto kAirlineGroupB = RowPairCells(TAirlinePhasePage::kS21Column + 3, TAirlinePhasePage::kS12Column + 3, std::array<int, 6>{1, 2, 6, 7, 11, 12});
constexpr auto kAirlineGroupC = RowPairCells(TAirlinePhasePage::kS21Column + 3, TAirlinePhasePage::kS12Column + 3, std::array<int, 3>{4, 9, 14});
// Pairs the error cells of both directions, columns 6 and 10, with their limits in degrees. Steps
// 0 and 3 allow 2, steps 1 and 2 allow 1, step 4 allows 6; step 3, for instance, is rows 3, 8 and
// 13.
constexpr std::array<TCellGroup, 3> kAirlineGroups{{{kAirlineGroupA, 2}, {kAirlineGroupB, 1}, {kAirlineGroupC, 6}}};

constexpr std::array<TCellRect, 1> kShiftCells{{{TAirlinePhasePage::kShiftColumn, 0, TAirlinePhasePage::kShiftColumn, TAirlinePhasePage::kRows - 1}}};

// Integer division finds the group: row 8 is in group 1, so the result is 5 * 1 + 2 = 7.
int AirlineMiddleRow(int row) { return TAirlinePhasePage::kSteps * (row / TAirlinePhasePage::kSteps) + kAirlineMiddleStep; }

}  // namespace

TAirlinePhasePage::TAirlinePhasePage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(12);
  grid_.SetRowCount(kRows);
  for (int c = 0; c < 12; ++c) grid_.Column(c).SetReadOnly(c != kShiftColumn);
  const char* titles[12] = {"Частота,;;;МГц", "Расчетн.;сдвиг;фазы,;;°", "Уст.;ослаблен.;аттеню;атора,;;дБ",
                            "Фаза S21\\Изм. без;линии,;;°", "Фаза S21\\Изм. с;линией,;;°", "Фаза S21\\Разность;фаз,;;°",
                            "Фаза S21\\Ошибка;изм. фазы,;;°", "Фаза S12\\Изм. без;линии,;;°", "Фаза S12\\Изм. с;линией,;;°",
                            "Фаза S12\\Разность;фаз,;;°", "Фаза S12\\Ошибка;изм. фазы,;;°", "Допу-;стимая;ошибка;изм.,;;°"};
  for (int c = 0; c < 12; ++c) grid_.Column(c).SetTitle(titles[c]);
  for (int r = 0; r < kRows; ++r) {
    grid_.SetCell(2, r, kStepSettings[static_cast<std::size_t>(r % kSteps)]);
    grid_.SetCell(11, r, kStepLimits[static_cast<std::size_t>(r % kSteps)]);
  }
  // A shift typed into any row of a group lands in its middle row.
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [&] {
      const double v = grid.GetIsNumber(col, row) ? grid.GetValues(col, row) : 0;
      // The typed cell is emptied before the middle row is written. In the opposite order, a shift
      // typed into the middle row itself would be wiped. Input that is not a number becomes 0.
      grid.SetCell(col, row, "");
      grid.SetCell(col, AirlineMiddleRow(row), FormatGeneral(v, 15));
      Evaluate();
    });
  };
}

void TAirlinePhasePage::ApplyEnglishTexts() {
  const char* titles[12] = {"Frequency;;;;[MHz]", "Estimated;Phase;Shift;;[°]", "Stepped;Attenuator;Reading;;[dB]",
                            "Phase S21\\Meas.;without;Airline;;[°]", "Phase S21\\Meas.;with;Airline;;[°]",
                            "Phase S21\\Phase;difference;;;[°]", "Phase S21\\Meas.;Error;;;[°]",
                            "Phase S12\\Meas.;without;Airline;;[°]", "Phase S12\\Meas.;with;Airline;;[°]",
                            "Phase S12\\Phase;difference;;;[°]", "Phase S12\\Meas.;Error;;;[°]", "Error;Limit;;;[°]"};
  for (int c = 0; c < 12; ++c) grid_.Column(c).SetTitle(titles[c]);
}

// The preset comes first so that the power and channel settings are made on top of it. The grid is
// filled even without an active channel, and the cursor ends on the first editable shift.
void TAirlinePhasePage::Show() {
  const PerfTestSession& session = form_.Session();
  const auto& f = form_.Limits().transmissionTestFrequencies;
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  if (TChannel* channel = PerfActiveChannel(session)) {
    channel->ScanRange->Plan().SetPortPower(0, kAirlinePower);
    SetUpTransmissionChannel(session, f, kFormatExpandedPhase);
    SelectTransmissionDirection(session, 0);
  }
  // The limits hold the frequencies in Hz and the grid shows MHz, in rows 2, 7 and 12.
  for (int k = 0; k < 3; ++k) grid_.SetCell(0, kSteps * k + kAirlineMiddleStep, FormatGeneral(f[static_cast<std::size_t>(k)] * 1e-6, 15));
  ResetAirline();
  grid_.SetCol(kShiftColumn);
  grid_.SetRow(kAirlineMiddleStep);
}

// Replaces whatever was typed or recalled in the three middle rows. It does not evaluate, so a
// caller that needs fresh errors calls Evaluate afterwards, as ResetAirlineClick does.
void TAirlinePhasePage::ResetAirline() {
  const auto& shifts = form_.Limits().airlinePhase;
  for (int k = 0; k < 3; ++k) grid_.SetCell(kShiftColumn, kSteps * k + kAirlineMiddleStep, FormatGeneral(shifts[static_cast<std::size_t>(k)], 15));
}

void TAirlinePhasePage::ResetAirlineClick() {
  ResetAirline();
  Evaluate();
}

void TAirlinePhasePage::CalibrationClick(int reverse) {
  const PerfTestSession& session = form_.Session();
  if (TChannel* channel = PerfActiveChannel(session)) {
    SelectTransmissionDirection(session, reverse);
    // The same 0 or 1 picks both the measured direction and the calibration pair, which keeps the
    // two in agreement.
    GetTCalData(*channel).SetRTPair(reverse);
  }
  form_.HandOverCalibration();
}

void TAirlinePhasePage::MeasureClick(int reverse, bool withLine, int step) {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  // Everything is checked before the direction is changed, so a call that cannot measure leaves
  // the analyzer and the grid alone.
  if (!channel || !session.waits || step < 0 || step >= kSteps) return;
  SelectTransmissionDirection(session, reverse);
  if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  // S12 with the line, for example, goes to column 7 + 1 = 8.
  const int column = (reverse ? kS12Column : kS21Column) + (withLine ? 1 : 0);
  const auto& f = form_.Limits().transmissionTestFrequencies;
  // One sweep serves all three frequencies: step 3 fills rows 3, 8 and 13. The phase is the real
  // part of the formatted data of trace 1, interpolated because a test frequency need not fall on
  // a sweep point.
  for (int k = 0; k < 3; ++k)
    grid_.SetCell(column, step + kSteps * k,
                  GridNumberText(PerfActiveTrace(session, 1).GetInterpolatedData(f[static_cast<std::size_t>(k)]).re, kAirlinePhaseStep));
  Evaluate();
}

void TAirlinePhasePage::Evaluate() {
  for (int r = 0; r < kRows; ++r) {
    // A missing shift counts as 0, so the error then equals the wrapped difference.
    const double shift = grid_.GetIsNumber(kShiftColumn, AirlineMiddleRow(r)) ? grid_.GetValues(kShiftColumn, AirlineMiddleRow(r)) : 0;
    for (const int c : {kS21Column, kS12Column}) {
      // Both results are blanked first, so a row that has lost one of its readings cannot keep an
      // old difference or error.
      grid_.SetCell(c + 2, r, "");
      grid_.SetCell(c + 3, r, "");
      if (!grid_.GetIsNumber(c, r) || !grid_.GetIsNumber(c + 1, r)) continue;
      grid_.SetCell(c + 2, r, GridNumberText(grid_.GetValues(c + 1, r) - grid_.GetValues(c, r), kAirlinePhaseStep));
      // An error that is no finite number leaves its cell empty.
      if (const std::optional<double> e = WrapDegrees(grid_.GetValues(c + 2, r) - shift))
        grid_.SetCell(c + 3, r, GridNumberText(*e, kAirlineErrorStep));
    }
  }
  // Has to follow the loop, since the groups are judged from the error cells just written.
  PostGroups(kRecordItem, form_.Record().Primary(), kRecordItems[kRecordItem].primaryRow, grid_, kAirlineGroups);
}

bool TAirlinePhasePage::Save(TFastIni& store, std::string_view section) const {
  // The results are joined with |= and not ||, so all three ranges are saved even when the first
  // has already reported a write. Differences and errors are left out because Load recalculates
  // them.
  bool written = SaveCells(store, section, grid_, kS21Column, 0, kS21Column + 1, kRows - 1);
  written |= SaveCells(store, section, grid_, kS12Column, 0, kS12Column + 1, kRows - 1);
  written |= SaveCells(store, section, grid_, kShiftColumn, 0, kShiftColumn, kRows - 1);
  return written;
}

void TAirlinePhasePage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, kS21Column, 0, kS21Column + 1, kRows - 1);
  LoadCells(store, section, grid_, kS12Column, 0, kS12Column + 1, kRows - 1);
  LoadCells(store, section, grid_, kShiftColumn, 0, kShiftColumn, kRows - 1);
  Evaluate();
}

void TAirlinePhasePage::Clear() {
  // One rectangle from column 3 to column 10 takes in the readings, differences and errors of both
  // directions. The shifts lie outside it and are put back to their standard values instead.
  ClearCells(grid_, kS21Column, 0, kS12Column + 3, kRows - 1);
  ResetAirline();
}

void TAirlinePhasePage::SaveAirlineDataClick() { SaveSetupCells(form_.Session(), kSetupSection, grid_, kShiftCells); }

void TAirlinePhasePage::RecallAirlineDataClick() {
  // The errors depend on the shift, so they are recalculated only when a recall has succeeded.
  if (RecallSetupCells(form_.Session(), kSetupSection, grid_, kShiftCells)) Evaluate();
}

}  // namespace orbel
