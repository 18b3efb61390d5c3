/*
 * Drives twenty measuring rows from a settings table copied into the grid and reduces their
 * readings to eight group maxima. MeasureClick reads its settings back from the grid cells, runs
 * two sweeps per row and writes column 3. Evaluate derives column 4, the protocol rows and the
 * conclusion from that column and the limits. Load and Clear change column 3 and then call
 * Evaluate, so the derived values follow the readings.
 */
#include "verify/factorytest/trace_noise_groups.h"

#include <optional>

#include "controls/table_grid/cell_number.h"
#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kNoiseStep = 0.0001;  // dB
constexpr double kReferenceBandwidthShare = 0.1;

struct NoiseRow {
  const char* label;
  const char* bandwidthKHz;
  const char* attenuator;
};
constexpr NoiseRow kNoiseRows[TTraceNoiseGroupsPage::kRows] = {
    {"A(1)", "30", "10"}, {"R1", "30", "10"}, {"B(2)", "30", "10"}, {"R2", "30", "10"},
    {"A(1)", "1", "10"},  {"R1", "1", "10"},  {"B(2)", "1", "10"},  {"R2", "1", "10"},
    {"S11", "30", "10"},  {"S22", "30", "10"}, {"S11", "30", "30"}, {"S22", "30", "30"},
    {"S11", "30", "50"},  {"S22", "30", "50"}, {"S11", "3", "10"},  {"S22", "3", "10"},
    {"S11", "3", "30"},   {"S22", "3", "30"},  {"S11", "3", "50"},  {"S22", "3", "50"},
};

}  // namespace

TTraceNoiseGroupsPage::TTraceNoiseGroupsPage(TFactoryTest& form) : TFactoryTestPage(form) {
  grid_.SetColCount(5);
  grid_.SetRowCount(kRows);
  grid_.SetReadOnly(true);
  const char* titles[5] = {"Канал", "ПЧ, кГц", "Аттенюатор, дБ", "Измерение, дБ", "Максимум, дБ"};
  for (int c = 0; c < 5; ++c) {
    grid_.Column(c).SetTitle(titles[c]);
    // Each edge after the first ends the group before it, so the mark goes one row above: edge 4
    // marks row 3, and the final edge, 20, marks row 19.
    std::vector<std::string> format(kRows);
    for (std::size_t g = 1; g < kNoiseGroupRows.size(); ++g)
      format[static_cast<std::size_t>(kNoiseGroupRows[g] - 1)] = "_";
    grid_.Column(c).SetFormat(std::move(format));
  }
  for (int r = 0; r < kRows; ++r) {
    grid_.SetCell(0, r, kNoiseRows[r].label);
    grid_.SetCell(1, r, kNoiseRows[r].bandwidthKHz);
    grid_.SetCell(2, r, kNoiseRows[r].attenuator);
  }
}

void TTraceNoiseGroupsPage::Show() {
  StandardPowerSetUp(form_);
  form_.Service().SetFactorySweep();
}

void TTraceNoiseGroupsPage::MeasureClick() {
  TChannel* channel = FactoryChannel(form_);
  for (int r = 0; channel && r < kRows; ++r) {
    // The cell holds kHz: "30" gives 30000 Hz here, and the reference sweep below runs at 3000 Hz.
    // A cell that yields no number counts as 0.
    const double bandwidth = ReadCellNumber(grid_.SafeGetCell(1, r)).value_or(0) * 1000;
    const double attenuator = ReadCellNumber(grid_.SafeGetCell(2, r)).value_or(0);
    channel->ScanRange->Plan().SetIFBW(bandwidth * kReferenceBandwidthShare);
    form_.Service().SetRfPowerAtten(static_cast<int>(attenuator));
    SelectMeasParameter(FactoryTrace(form_, 0), grid_.SafeGetCell(0, r));
    // A cancelled row keeps its earlier reading, and Evaluate still runs after the loop over old
    // and new cells together.
    if (!FactorySweep(form_)) break;
    TTrace& trace = FactoryTrace(form_, 0);
    // The narrow sweep has to be in memory before the bandwidth is widened, so that the second
    // sweep is divided by the quieter one.
    trace.Memories().Memorize();
    trace.Memories().SetDataMath(kDataDivMemory);
    channel->ScanRange->Plan().SetIFBW(bandwidth);
    if (!FactorySweep(form_)) break;
    const std::optional<TraceStatistics> s = StatisticsOf(FactoryTrace(form_, 0));
    grid_.SetCell(3, r, s ? GridNumberText(s->deviation, kNoiseStep) : "");
  }
  Evaluate();
}

void TTraceNoiseGroupsPage::Evaluate() {
  const FactoryLimits& limits = form_.Limits();
  bool complete = true, pass = true;
  for (std::size_t g = 0; g + 1 < kNoiseGroupRows.size(); ++g) {
    // Neighbouring edges bound a group: group 0 covers rows 0 to 3, group 7 rows 18 and 19. The
    // maximum goes into the group's first row.
    const int first = kNoiseGroupRows[g], last = kNoiseGroupRows[g + 1] - 1;
    double max = 0;
    const int status = MaxOfCells(max, grid_, 3, first, 3, last, false);
    grid_.SetCell(4, first, status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "");
    const bool all = status & kAllCellsNumbers;
    // The protocol takes a maximum only from a full group, while the grid shows one as soon as a
    // single reading exists. The row offsets are not consecutive: group 2 goes to offset 4, not 3.
    form_.Protocol().SetRowResult(FactoryItemRow(kItem) + kNoiseProtocolRows[g], all ? FormatGeneral(max, 15) : "");
    complete = complete && all;
    pass = pass && max < limits.NoiseLimits[g];
  }
  if (complete)
    form_.SetConclusion(kItem, pass);
  else
    form_.ClearConclusion(kItem);
}

bool TTraceNoiseGroupsPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 3, 0, 3, kRows - 1); }

void TTraceNoiseGroupsPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 3, 0, 3, kRows - 1);
  Evaluate();
}

void TTraceNoiseGroupsPage::Clear() {
  ClearCells(grid_, 3, 0, 3, kRows - 1);
  Evaluate();
}

}  // namespace orbel
