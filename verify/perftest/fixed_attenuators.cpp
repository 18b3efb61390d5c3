/*
 * Compares measured S21 and S12 of three fixed attenuators with their certified values at three
 * editable frequencies. The frequency cells drive the instrument: ApplyFrequencies passes them on
 * and stores in keysEnabled_ whether the calibration, measuring and saving keys may act. Evaluate
 * calls it before recalculating the deviations, so typing, loading and recalling all refresh that
 * state. MeasureClick fills both directions from one sweep, and the deviations are posted to the
 * periodic record.
 */
#include "verify/perftest/fixed_attenuators.h"

#include <array>
#include <string>

#include "app/waiting_for.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"
#include "verify/perftest/setup_data_file.h"
#include "verify/perftest/transmission_channel.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kFixedReadingStep = 0.001;  // dB
constexpr double kFixedIfBandwidth = 1;      // Hz
// The middle row of each group of three; IsFrequencyRow must give the same rows.
constexpr std::array<int, 3> kFrequencyRows{1, 4, 7};
constexpr std::array<const char*, TFixedAttenuatorsPage::kSteps> kRatedTexts{"20", "40", "60"};
// Shown only; the values that are applied are those in kFixedGroups, and both have to be changed
// together.
constexpr std::array<const char*, TFixedAttenuatorsPage::kSteps> kFixedLimitTexts{"±0.1", "±0.1", "±0.2"};

constexpr auto kFixedGroupA = RowPairCells(TFixedAttenuatorsPage::kS21Column + 1, TFixedAttenuatorsPage::kS12Column + 1,
                                           std::array<int, 6>{0, 1, 3, 4, 6, 7});
constexpr auto kFixedGroupB = RowPairCells(TFixedAttenuatorsPage::kS21Column + 1, TFixedAttenuatorsPage::kS12Column + 1,
                                           std::array<int, 3>{2, 5, 8});
// Columns 4 and 6 hold the deviations. The 20 and 40 dB rows allow 0.1 dB, and the 60 dB rows 2, 5
// and 8 allow 0.2 dB.
constexpr std::array<TCellGroup, 2> kFixedGroups{{{kFixedGroupA, 0.1}, {kFixedGroupB, 0.2}}};

// The frequency cells and the certified column, which the set-up data file keeps.
constexpr std::array<TCellRect, 4> kFixedSetupCells{{{0, 1, 0, 1}, {0, 4, 0, 4}, {0, 7, 0, 7}, {2, 0, 2, 8}}};
// The report keeps the set-up cells, the S21 readings beside the certified ones, and the S12 readings.
constexpr std::array<TCellRect, 5> kFixedReportCells{{{0, 1, 0, 1}, {0, 4, 0, 4}, {0, 7, 0, 7}, {2, 0, 3, 8}, {5, 0, 5, 8}}};

// With three steps to a group, rows 1, 4 and 7 leave the remainder 1.
bool IsFrequencyRow(int row) { return row % TFixedAttenuatorsPage::kSteps == 1; }

}  // namespace

TFixedAttenuatorsPage::TFixedAttenuatorsPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(8);
  grid_.SetRowCount(kRows);
  for (int c = 0; c < 8; ++c) grid_.Column(c).SetReadOnly(c != kFrequencyColumn && c != kCertifiedColumn);
  const char* titles[8] = {"Частота,;;МГц", "Установ.;ослаб.;аттеню;атора,;;дБ", "Аттес;тов.;ослаб.;аттеню;атора,;;дБ",
                           "|S21|\\Измерение,;;дБ", "|S21|\\Отклонение,;;дБ", "|S12|\\Измерение,;;дБ",
                           "|S12|\\Отклонение,;;дБ", "Допу-;стим.;пог-;решн.;изм.,;;дБ"};
  for (int c = 0; c < 8; ++c) grid_.Column(c).SetTitle(titles[c]);
  for (int r = 0; r < kRows; ++r) {
    grid_.SetCell(1, r, kRatedTexts[static_cast<std::size_t>(r % kSteps)]);
    grid_.SetCell(7, r, kFixedLimitTexts[static_cast<std::size_t>(r % kSteps)]);
  }
  // The frequencies are in place from construction on, because Show passes these cells to the
  // instrument before anything has been typed.
  ResetFrequencies();
  // The frequency column is open for editing as a whole, so its other rows are barred here. Other
  // columns keep the decision the grid has already made.
  grid_.OnCellChanging = [](TTableGrid&, int col, int row, bool& canChange) {
    if (col == kFrequencyColumn) canChange = IsFrequencyRow(row);
  };
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    // Repeats the row rule for assignments, so a frequency outside the middle rows is neither
    // stored nor evaluated.
    if (col == kFrequencyColumn && !IsFrequencyRow(row)) return;
    StoreThenEvaluate(grid, col, row, text, [&] {
      // Rewrites the typed text in the standard number format; input that is not a number becomes
      // 0, so the cell then counts as filled.
      grid.SetCell(col, row, FormatGeneral(grid.GetIsNumber(col, row) ? grid.GetValues(col, row) : 0, 15));
      Evaluate();
    });
  };
}

void TFixedAttenuatorsPage::ApplyEnglishTexts() {
  const char* titles[8] = {"Frequency;;;;[MHz]",           "Rated;Attenuator;Value;;[dB]",
                           "Certified;Attenuator;Value;;[dB]", "|S21|\\Measured;Value;;[dB]",
                           "|S21|\\Measurement;Error;;[dB]",  "|S12|\\Measured;Value;;[dB]",
                           "|S12|\\Measurement;Error;;[dB]",  "Error;Limit;;;[dB]"};
  for (int c = 0; c < 8; ++c) grid_.Column(c).SetTitle(titles[c]);
}

// Converts Hz to the MHz of the column: 300e6 would show as 300. It changes only the cells; the
// instrument follows at the next ApplyFrequencies.
void TFixedAttenuatorsPage::ResetFrequencies() {
  const auto& f = form_.Limits().transmissionTestFrequencies;
  for (std::size_t k = 0; k < kFrequencyRows.size(); ++k) grid_.SetCell(kFrequencyColumn, kFrequencyRows[k], FormatGeneral(f[k] * 1e-6, 15));
}

bool TFixedAttenuatorsPage::ApplyFrequencies() {
  // The result is kept as well as returned, since the key handlers test it later without applying
  // the frequencies again.
  keysEnabled_ = ApplyFrequencyCells(form_.Session(), form_.Device(), grid_, kFrequencyColumn, kFrequencyRows);
  return keysEnabled_;
}

void TFixedAttenuatorsPage::Show() {
  const PerfTestSession& session = form_.Session();
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  // Has to follow the preset, which would otherwise discard the applied frequencies. The traces
  // and the narrow bandwidth are then set on top.
  ApplyFrequencies();
  if (TChannel* channel = PerfActiveChannel(session)) {
    SetUpTransmissionTraces(session, kFormatLogMag);
    channel->ScanRange->Plan().SetIFBW(kFixedIfBandwidth);
  }
  grid_.SetCol(kCertifiedColumn);
  grid_.SetRow(0);
}

void TFixedAttenuatorsPage::CalibrationClick() {
  if (keysEnabled_) form_.HandOverCalibration();
}

void TFixedAttenuatorsPage::MeasureClick(int step) {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  // Frequencies that were not accepted block the measurement, just like a missing channel or a
  // step outside 0 to 2.
  if (!keysEnabled_ || !channel || !session.waits || step < 0 || step >= kSteps) return;
  if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  for (std::size_t k = 0; k < kFrequencyRows.size(); ++k) {
    // Step 2, for example, fills rows 2, 5 and 8, one for each frequency.
    const int row = step + kSteps * static_cast<int>(k);
    // Read from the cell and not from the limits, so an edited frequency is the one measured; 1e6
    // turns MHz back into Hz.
    const double f = grid_.GetIsNumber(kFrequencyColumn, kFrequencyRows[k]) ? grid_.GetValues(kFrequencyColumn, kFrequencyRows[k]) * 1e6 : 0;
    // Trace 0 carries S21 and trace 1 S12, so both readings come from the same sweep.
    grid_.SetCell(kS21Column, row, GridNumberText(PerfActiveTrace(session, 0).GetInterpolatedData(f).re, kFixedReadingStep));
    grid_.SetCell(kS12Column, row, GridNumberText(PerfActiveTrace(session, 1).GetInterpolatedData(f).re, kFixedReadingStep));
  }
  Evaluate();
}

void TFixedAttenuatorsPage::Evaluate() {
  // Evaluating therefore also acts on the instrument and can enable or block the keys, not just
  // update the grid.
  ApplyFrequencies();
  for (int r = 0; r < kRows; ++r)
    for (const int c : {kS21Column, kS12Column}) {
      const bool both = grid_.GetIsNumber(kCertifiedColumn, r) && grid_.GetIsNumber(c, r);
      // The values are added because attenuation is certified as a positive number while the
      // measured magnitude is negative in dB: 20.050 + (-20.012) gives a deviation of 0.038.
      // Without either value the cell is emptied, so no old deviation remains.
      grid_.SetCell(c + 1, r, both ? GridNumberText(grid_.GetValues(kCertifiedColumn, r) + grid_.GetValues(c, r), kFixedReadingStep) : "");
    }
  PostGroups(kRecordItem, form_.Record().Periodic(), kRecordItems[kRecordItem].periodicRow, grid_, kFixedGroups);
}

bool TFixedAttenuatorsPage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, kFixedReportCells);
}

void TFixedAttenuatorsPage::Load(const TFastIni& store, std::string_view section) {
  // The report holds no deviations, so they are recalculated from the loaded readings and
  // certified values.
  LoadCells(store, section, grid_, kFixedReportCells);
  Evaluate();
}

void TFixedAttenuatorsPage::Clear() {
  // Columns 3 to 6 are emptied. The certified values in column 2 stay, since they belong to the
  // attenuators and not to a measurement.
  ClearCells(grid_, kS21Column, 0, kS12Column + 1, kRows - 1);
  ResetFrequencies();
}

void TFixedAttenuatorsPage::SaveAttenuatorDataClick() {
  // Saving is tied to accepted frequencies because the frequency cells are part of the saved
  // set-up.
  if (keysEnabled_) SaveSetupCells(form_.Session(), kSetupSection, grid_, kFixedSetupCells);
}

void TFixedAttenuatorsPage::RecallAttenuatorDataClick() {
  // Recalling is not tied to keysEnabled_: the recalled cells may bring valid frequencies, and
  // Evaluate applies them and sets the flag anew.
  if (RecallSetupCells(form_.Session(), kSetupSection, grid_, kFixedSetupCells)) Evaluate();
}

}  // namespace orbel
