/*
 * Compares transmission readings with an attenuator's certified values at three test frequencies.
 * The grid holds one block of kSteps rows per frequency, so a step's row in block k is step +
 * kSteps * k; the certified cells and the record groups rest on this layout. A sweep fills one
 * step in all three blocks and then evaluates; typing, loading and recalling evaluate as well. The
 * source power differs between steps, so it is set before each sweep.
 */
#include "verify/perftest/stepped_attenuator.h"

#include <cmath>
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


constexpr double kReadingStep = 0.001;  // dB

// Each step of a block: its source power, the attenuator setting and the error limit.
struct AttenuatorStep {
  double power;       // dBm
  double nominal;     // dB, 0 for the THRU
  const char* reading;
  const char* limit;
};
// Three THRU steps at rising power, then four attenuator settings. The limit texts here are only
// displayed; the numbers handed to PostGroups stand in kAttenuatorGroups, so a changed limit has
// to be changed in both places.
constexpr std::array<AttenuatorStep, TSteppedAttenuatorPage::kSteps> kAttenuatorSteps{{
    {-5, 0, "-", "±0.1"},
    {0, 0, "-", "±0.1"},
    {10, 0, "-", "±0.2"},
    {10, 15, "15", "±0.1"},
    {-5, 50, "50", "±0.1"},
    {-5, 70, "70", "±0.2"},
    {-5, 90, "90", "±1.0"},
}};
constexpr int kFirstCertifiedStep = 3;
constexpr int kAveragingAt90 = 5;

// Rows are grouped by equal limit. Here 2 and 5 are steps 2 and 5 of the first block, 9 and 12 the
// same steps of the second, 16 and 19 of the third, all at ±0.2 dB.
constexpr auto kAttenuatorGroupA = RowPairCells(TSteppedAttenuatorPage::kS21ErrorColumn, TSteppedAttenuatorPage::kS12ErrorColumn, std::array<int, 6>{2, 5, 9, 12, 16, 19});
constexpr auto kAttenuatorGroupB = RowPairCells(TSteppedAttenuatorPage::kS21ErrorColumn, TSteppedAttenuatorPage::kS12ErrorColumn, std::array<int, 12>{0, 1, 3, 4, 7, 8, 10, 11, 14, 15, 17, 18});
constexpr auto kAttenuatorGroupC = RowPairCells(TSteppedAttenuatorPage::kS21ErrorColumn, TSteppedAttenuatorPage::kS12ErrorColumn, std::array<int, 3>{6, 13, 20});
constexpr std::array<TCellGroup, 3> kAttenuatorGroups{{{kAttenuatorGroupA, 0.2}, {kAttenuatorGroupB, 0.1}, {kAttenuatorGroupC, 1.0}}};

// The certified cells the set-up data file keeps: column 3 of steps 3..6 of each block.
constexpr std::array<TCellRect, 3> kCertifiedCells{{{3, 3, 3, 6}, {3, 10, 3, 13}, {3, 17, 3, 20}}};

// Row 10 is step 3 of the second block and can be typed into; row 7 is step 0, a THRU row, and
// can't.
bool IsCertifiedCell(int col, int row) { return col == TSteppedAttenuatorPage::kCertifiedColumn && row % TSteppedAttenuatorPage::kSteps >= kFirstCertifiedStep; }

}  // namespace

TSteppedAttenuatorPage::TSteppedAttenuatorPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(9);
  grid_.SetRowCount(kRows);
  for (int c = 0; c < 9; ++c) grid_.Column(c).SetReadOnly(c != kCertifiedColumn);
  const char* titles[9] = {"Частота;;;;[МГц]", "Мощность;источника;;;[дБм]", "Установка;аттенюатора;;;[дБ]",
                           "Аттестованное;значение;;;[дБ]", "|S21|\\Измерение;;;[дБ]", "|S21|\\Погрешность;;;[дБ]",
                           "|S12|\\Измерение;;;[дБ]", "|S12|\\Погрешность;;;[дБ]", "Допустимая;погрешность;;;[дБ]"};
  for (int c = 0; c < 9; ++c) grid_.Column(c).SetTitle(titles[c]);
  // The modulo repeats the step table in each block: row 12 gets step 5, so -5 dBm, "70" and
  // "±0.2".
  for (int r = 0; r < kRows; ++r) {
    const AttenuatorStep& step = kAttenuatorSteps[static_cast<std::size_t>(r % kSteps)];
    grid_.SetCell(1, r, FormatGeneral(step.power, 15));
    grid_.SetCell(2, r, step.reading);
    // With a certified 0, the sum in Evaluate gives a THRU row's reading itself as its error.
    if (r % kSteps < kFirstCertifiedStep) grid_.SetCell(kCertifiedColumn, r, "0");
    grid_.SetCell(8, r, step.limit);
  }
  // The THRU rows' certified "0" is fixed: only the attenuator steps' values are kept.
  grid_.OnCellChanging = [](TTableGrid&, int col, int row, bool& canChange) { canChange = IsCertifiedCell(col, row); };
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [&] {
      // After typing, the cell holds a number: an emptied or non-numeric entry becomes 0.
      grid.SetCell(col, row, FormatGeneral(grid.GetIsNumber(col, row) ? grid.GetValues(col, row) : 0, 15));
      Evaluate();
    });
  };
}

void TSteppedAttenuatorPage::ApplyEnglishTexts() {
  const char* titles[9] = {"Frequency;;;;[MHz]",
                           "Source;Power;;;[dBm]",
                           "Stepped;Attenuator;Reading;;[dB]",
                           "Stepped;Attenuator;Certified;Value;;[dB]",
                           "|S21|\\Measured;Valie;;[dB]",
                           "|S21|\\Meas.;Error;;[dB]",
                           "|S12|\\Measured;Valie;;[dB]",
                           "|S12|\\Meas.;Error;;[dB]",
                           "Error;Limit;;;[dB]"};
  for (int c = 0; c < 9; ++c) grid_.Column(c).SetTitle(titles[c]);
}

void TSteppedAttenuatorPage::Show() {
  const PerfTestSession& session = form_.Session();
  const auto& f = form_.Limits().transmissionTestFrequencies;
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  if (TChannel* channel = PerfActiveChannel(session)) {
    channel->ScanRange->Plan().SetPortPower(0, kAttenuatorSteps[0].power);
    SetUpTransmissionChannel(session, f, kFormatLogMag);
    PerfActiveTrace(session, 1).Scales().SetRefValue(kTransmissionReferenceValue);
  }
  // Hz turned into MHz and written once per block, on its first attenuator row: rows 3, 10 and 17.
  for (int k = 0; k < 3; ++k) grid_.SetCell(0, kFirstCertifiedStep + kSteps * k, FormatGeneral(f[static_cast<std::size_t>(k)] * 1e-6, 15));
  grid_.SetCol(kCertifiedColumn);
  grid_.SetRow(kFirstCertifiedStep);
}

void TSteppedAttenuatorPage::CalibrationClick() {
  if (TChannel* channel = PerfActiveChannel(form_.Session())) {
    channel->ScanRange->Raw().SetAveragingEnabled(false);
    // MeasureThruClick and the 15 dB step leave the port at 10 dBm, so the power goes back to the
    // -5 dBm of step 0 before the hand-over.
    channel->ScanRange->Plan().SetPortPower(0, kAttenuatorSteps[0].power);
  }
  form_.HandOverCalibration();
}

void TSteppedAttenuatorPage::MeasureThruClick() {
  TChannel* channel = PerfActiveChannel(form_.Session());
  if (!channel) return;
  channel->ScanRange->Raw().SetAveragingEnabled(false);
  // One sweep each at -5, 0 and 10 dBm. A cancelled sweep ends the run: the steps already measured
  // keep their new readings, and the power stays at the level of the step that stopped.
  for (int step = 0; step < kFirstCertifiedStep; ++step) {
    channel->ScanRange->Plan().SetPortPower(0, kAttenuatorSteps[static_cast<std::size_t>(step)].power);
    if (!Measure(step)) return;
  }
}

void TSteppedAttenuatorPage::MeasureStepClick(int step) {
  TChannel* channel = PerfActiveChannel(form_.Session());
  // Only steps 3 to 6 are accepted; the THRU steps belong to MeasureThruClick.
  if (!channel || step < kFirstCertifiedStep || step >= kSteps) return;
  const AttenuatorStep& s = kAttenuatorSteps[static_cast<std::size_t>(step)];
  ControlStepAttenuator(s.nominal);
  channel->ScanRange->Raw().SetAveragingEnabled(false);
  if (step == kSteps - 1) channel->ScanRange->Raw().SetAveragingFactor(kAveragingAt90);
  channel->ScanRange->Plan().SetPortPower(0, s.power);
  Measure(step);
}

bool TSteppedAttenuatorPage::Measure(int step) {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  // No cell is written when the sweep can't run or is cancelled; the false makes MeasureThruClick
  // stop.
  if (!channel || !session.waits || !session.waits->WaitMeasurement(channel->ScanRange->Raw())) return false;
  const auto& f = form_.Limits().transmissionTestFrequencies;
  for (int k = 0; k < 3; ++k) {
    const double fk = f[static_cast<std::size_t>(k)];
    // A single sweep for step 4 fills rows 4, 11 and 18, S21 from trace 0 and S12 from trace 1,
    // each read at its block's frequency.
    grid_.SetCell(kS21Column, step + kSteps * k, GridNumberText(PerfActiveTrace(session, 0).GetInterpolatedData(fk).re, kReadingStep));
    grid_.SetCell(kS12Column, step + kSteps * k, GridNumberText(PerfActiveTrace(session, 1).GetInterpolatedData(fk).re, kReadingStep));
  }
  Evaluate();
  return true;
}

void TSteppedAttenuatorPage::Evaluate() {
  for (int r = 0; r < kRows; ++r)
    for (const auto& [reading, error] : {std::pair{kS21Column, kS21ErrorColumn}, std::pair{kS12Column, kS12ErrorColumn}}) {
      const bool both = grid_.GetIsNumber(kCertifiedColumn, r) && grid_.GetIsNumber(reading, r);
      // The certified value is a positive loss and the reading a negative level, so their sum is
      // the error: 50.02 and -50.05 give -0.03. If either number is missing the cell is emptied,
      // which removes an older error.
      grid_.SetCell(error, r, both ? GridNumberText(grid_.GetValues(kCertifiedColumn, r) + grid_.GetValues(reading, r), kReadingStep) : "");
    }
  // Only the primary record receives this item.
  PostGroups(kRecordItem, form_.Record().Primary(), kRecordItems[kRecordItem].primaryRow, grid_, kAttenuatorGroups);
}

bool TSteppedAttenuatorPage::Save(TFastIni& store, std::string_view section) const {
  bool written = false;
  // Errors are left out because Load evaluates them afresh, and the THRU zeros because the
  // constructor sets them.
  written |= SaveCells(store, section, grid_, kCertifiedCells);
  written |= SaveCells(store, section, grid_, kS21Column, 0, kS21Column, kRows - 1);
  written |= SaveCells(store, section, grid_, kS12Column, 0, kS12Column, kRows - 1);
  return written;
}

void TSteppedAttenuatorPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, kCertifiedCells);
  LoadCells(store, section, grid_, kS21Column, 0, kS21Column, kRows - 1);
  LoadCells(store, section, grid_, kS12Column, 0, kS12Column, kRows - 1);
  Evaluate();
}

// The certified values stay: they belong to the attenuator, not to the report.
void TSteppedAttenuatorPage::Clear() { ClearCells(grid_, kS21Column, 0, kS12ErrorColumn, kRows - 1); }

void TSteppedAttenuatorPage::SaveAttenuatorDataClick() { SaveSetupCells(form_.Session(), kSetupSection, grid_, kCertifiedCells); }

void TSteppedAttenuatorPage::RecallAttenuatorDataClick() {
  // New certified values shift the errors of measured rows, so a successful recall has to
  // evaluate; a cancelled one skips it.
  if (RecallSetupCells(form_.Session(), kSetupSection, grid_, kCertifiedCells)) Evaluate();
}

}  // namespace orbel
