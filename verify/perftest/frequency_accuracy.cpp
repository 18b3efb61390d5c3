/*
 * Tunes the active channel to one of two CW frequencies and turns the readings typed into column 1
 * into relative errors. Selecting a reading cell, by grid or by key, runs through ColRowChanged,
 * which retunes the source to that row's frequency. An accepted edit and Load both end in
 * Evaluate, which rebuilds columns 2 and 3 and posts the record item. The frequencies come from
 * the form's limits in Hz and are shown in MHz.
 */
#include "verify/perftest/frequency_accuracy.h"

#include <cmath>
#include <optional>

#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/report_cells.h"

namespace orbel {
namespace {

// Scientific with one significant digit and at least two exponent digits ("5E-06").
std::string ErrorText(double e) { return FormatExponent(e, 1); }

}  // namespace

// Column 1 stays editable; the other three hold captions or values that Evaluate derives.
TFrequencyAccuracyPage::TFrequencyAccuracyPage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(4);
  grid_.SetRowCount(2);
  grid_.Column(0).SetReadOnly(true);
  grid_.Column(2).SetReadOnly(true);
  grid_.Column(3).SetReadOnly(true);
  const char* titles[4] = {"Номинальная;частота;[МГц]", "Измеренная;частота;[Гц]", "Погрешность\\Измеренная",
                           "Погрешность\\Максимальная"};
  for (int c = 0; c < 4; ++c) grid_.Column(c).SetTitle(titles[c]);
  grid_.OnColRowChanged = [this](TTableGrid&, int col, int row) { ColRowChanged(col, row); };
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [this] { Evaluate(); });
  };
}

void TFrequencyAccuracyPage::ApplyEnglishTexts() {
  const char* titles[4] = {"Specified;Frequency;[MHz]", "Measured;Frequency; [Hz]", "Accuracy\\Measured",
                           "Accuracy\\Max Value"};
  for (int c = 0; c < 4; ++c) grid_.Column(c).SetTitle(titles[c]);
}

void TFrequencyAccuracyPage::Show() {
  const auto& f = form_.Limits().frequencyAccuracyFrequencies;
  for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i] = FormatGeneral(f[i] * 1e-6, 15);
  const AnalyzerContext* ctx = form_.Session().context;
  if (ctx && ctx->analyzer && ctx->channels) {
    ctx->analyzer->Preset();
    TStimulusRange& plan = GetActiveChannel(*ctx->channels).ScanRange->Plan();
    plan.SetSpanFrequency(0);
    plan.SetPortPower(0, 0);
    plan.SetCenterFrequency(f[0]);
  }
  // Runs without an analyzer too: the cell is still selected, and ColRowChanged returns early when
  // there is no context.
  KeyClick(0);
}

void TFrequencyAccuracyPage::KeyClick(int tag) {
  grid_.SetCol(1);
  grid_.SetRow(tag);
  // The direct call tunes the source without relying on the grid to raise its selection event.
  ColRowChanged(1, tag);
}

void TFrequencyAccuracyPage::ColRowChanged(int col, int row) {
  const AnalyzerContext* ctx = form_.Session().context;
  // The row indexes the two-element frequency array below, so other rows must not get past this
  // check.
  if (col != 1 || row < 0 || row > 1 || !ctx || !ctx->channels) return;
  GetActiveChannel(*ctx->channels)
      .ScanRange->Plan()
      .SetCenterFrequency(form_.Limits().frequencyAccuracyFrequencies[static_cast<std::size_t>(row)]);
}

void TFrequencyAccuracyPage::Evaluate() {
  const auto& f = form_.Limits().frequencyAccuracyFrequencies;
  std::optional<double> worst;
  bool complete = true;
  for (int i = 0; i < 2; ++i) {
    // Anything but a number blanks both the reading and its error, and makes the item incomplete.
    if (!grid_.GetIsNumber(1, i)) {
      grid_.SetCell(1, i, "");
      grid_.SetCell(2, i, "");
      complete = false;
      continue;
    }
    // Relative error with its sign: 1000003000 Hz read at a nominal 1 GHz gives 3e-6, shown as
    // 3E-06.
    const double e = (grid_.GetValues(1, i) - f[static_cast<std::size_t>(i)]) / f[static_cast<std::size_t>(i)];
    grid_.SetCell(2, i, ErrorText(e));
    // Compared by size but kept signed, so -4e-6 wins over 3e-6 and is shown with its minus.
    if (!worst || std::fabs(e) > std::fabs(*worst)) worst = e;
  }
  grid_.SetCell(3, 0, worst ? ErrorText(*worst) : "");
  // Dereferencing worst is valid because complete means both rows supplied an error. One reading
  // is enough for column 3, but the item gets its text only with both.
  PostItem(kRecordItem, complete, complete ? ErrorText(*worst) : "", complete && std::fabs(*worst) <= kLimit);
}

bool TFrequencyAccuracyPage::Save(TFastIni& store, std::string_view section) const {
  // The bounds are first column, first row, last column, last row: just the two readings. Load
  // recomputes the errors from them.
  return SaveCells(store, section, grid_, 1, 0, 1, 1);
}

void TFrequencyAccuracyPage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, 1, 0, 1, 1);
  Evaluate();
}

void TFrequencyAccuracyPage::Clear() { ClearCells(grid_, 1, 0, 3, 1); }

}  // namespace orbel
