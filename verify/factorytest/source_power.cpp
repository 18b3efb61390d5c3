/*
 * Measures both source ports with the service object's dialogs and with sweeps of the reference
 * receiver, then judges five protocol items from the results. The grids are the shared state: the
 * measuring methods write cells, and the Evaluate methods read those cells back, so a loaded
 * report is judged by the same code as a fresh run. MeasurePortClick fixes the order of one port's
 * run. MeasurePowerTable must come before MeasureDacCharacteristic, which takes over its meter
 * offsets as an argument and its DAC offset through gr13a_. A step that returns false ends the run
 * at that point.
 */
#include "verify/factorytest/source_power.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "foundation/numerics/numeric.h"
#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/stimulus_range.h"
#include "sweep/factory/power_module.h"
#include "sweep/scanner/scanner.h"
#include "trace/parameter_names.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "verify/factorytest/factory_limits.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kSourcePowerBandwidth = 100;
// Attenuator setting while the meter offsets and the +2 dB DAC offset are found; the table loop
// afterwards replaces it row by row.
constexpr int kPowerTableAttenuator = 10;
constexpr double kDacRaise = 2;             // dB
constexpr double kDacRaiseTolerance = 0.01;  // dB
constexpr double kMaxDacRegulation = 2;      // dB (item 11)
constexpr double kRefCompressionLimit = 0.05, kTestCompressionLimit = 0.12;  // dB (item 12)
constexpr double kAttenuatorErrorLimit = 0.5, kInterpolationLimit = 0.05;    // item 13
constexpr double kFitLimit = 0.02;                                           // dB (item 14)
constexpr int kSourcePowerMaxRow = 2;  // the "Максимум:" rows

// The shown value of trace point i (dB after the preset's log magnitude); NaN outside the trace.
double SourcePointValue(const TTrace& trace, std::size_t i) {
  // An index beyond the data gives NaN instead of a failure, so later sums stay NaN and a
  // comparison such as level() > limit is false.
  const auto& data = trace.GetDisplayData();
  return i < data.size() ? data[i].first : std::nan("");
}

std::string SourcePowerText(double x, double step) { return GridNumberText(x, step); }

// A cell's MaxOfCells into the derived cell: the value, or empty without a number.
int ShowColumnMax(TTableGrid& grid, int col, int lastRow, int maxRow, bool byMagnitude, double& max) {
  // The status carries two separate answers: the maximum is shown as soon as some cell holds a
  // number, while callers test kAllCellsNumbers before they draw a conclusion.
  const int status = MaxOfCells(max, grid, col, 0, col, lastRow, byMagnitude);
  grid.SetCell(col, maxRow, status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "");
  return status;
}

// Both the last column and the last row are included, and rows start at 0. One cell without a
// number is enough for false.
bool AllCellsNumbers(const TTableGrid& grid, int firstCol, int lastCol, int lastRow) {
  for (int c = firstCol; c <= lastCol; ++c)
    for (int r = 0; r <= lastRow; ++r)
      if (!grid.GetIsNumber(c, r)) return false;
  return true;
}

void SetUpSourceGrid(TTableGrid& grid, int cols, int rows) {
  grid.SetColCount(cols);
  grid.SetRowCount(rows);
  grid.SetReadOnly(true);
}

void SetPortRows(TTableGrid& grid) {
  grid.SetCell(0, 0, "1");
  grid.SetCell(0, 1, "2");
  grid.SetCell(0, 2, "Максимум:");
}

}  // namespace

// Sets the fixed sizes and texts. The frequency titles are not set here, as they depend on the
// model's limits and come with ApplyModelLimits.
TSourcePowerPage::TSourcePowerPage(TFactoryTest& form) : TFactoryTestPage(form) {
  SetUpSourceGrid(gr11_, 4, 3);
  const char* t11[4] = {"Порт", "Мин. ступень;аттенюатора, дБ", "Макс. ступень;аттенюатора, дБ",
                        "Макс. регулировка;ЦАП, дБ"};
  for (int c = 0; c < 4; ++c) gr11_.Column(c).SetTitle(t11[c]);
  SetPortRows(gr11_);
  SetUpSourceGrid(gr12_, 3, 3);
  const char* t12[3] = {"Порт", "Компрессия приемника, дБ\\Опорного сигнала", "Компрессия приемника, дБ\\Тестового сигнала"};
  for (int c = 0; c < 3; ++c) gr12_.Column(c).SetTitle(t12[c]);
  SetPortRows(gr12_);
  SetUpSourceGrid(gr13_, kPowerTableColumns, kPowerTableRows);
  gr13_.Column(0).SetTitle("Ступень;атт.");
  // Column 0 is input as well as a row label: MeasurePowerTable reads each attenuator setting back
  // from it. ApplyModelLimits rewrites the column for the model.
  for (int r = 0; r < kPowerTableRows; ++r) gr13_.SetCell(0, r, FormatGeneral(kAttSteps[static_cast<std::size_t>(r)], 15));
  SetUpSourceGrid(gr13a_, 2, 1);
  gr13a_.Column(0).SetTitle("Порт 1");
  gr13a_.Column(1).SetTitle("Порт 2");
  SetUpSourceGrid(gr14_, kDacCharacteristicColumns, kDacCharacteristicRows);
  gr14_.Column(0).SetTitle("Порт 1, дБ\\Код ЦАП");
  gr14_.Column(5).SetTitle("Порт 2, дБ\\Код ЦАП");
  // The row numbers only stand in the code columns until MeasureDacCharacteristic writes the real
  // DAC codes of a port there.
  for (int r = 0; r < kDacCharacteristicRows; ++r) {
    gr14_.SetCell(0, r, std::to_string(r));
    gr14_.SetCell(5, r, std::to_string(r));
  }
  SetUpSourceGrid(gr15_, 2, 3);
  gr15_.Column(0).SetTitle("Порт");
  gr15_.Column(1).SetTitle("Минимальная; мощность, дБм");
  SetPortRows(gr15_);
}

void TSourcePowerPage::ApplyModelLimits() {
  const bool family2 = form_.HardwareFamily() == kSettleFamily;
  for (int r = 0; r < kPowerTableRows; ++r) {
    const std::size_t i = static_cast<std::size_t>(r);
    gr13_.SetCell(0, r, FormatGeneral(family2 ? kAttStepsFamily2[i] : kAttSteps[i], 15));
  }
  // These offsets must agree with the column arithmetic of the measuring methods. For port index 1
  // and frequency 2, MeasurePowerTable writes the level to column 8 * 1 + 2 + 1 = 11, which is j +
  // 9 here, and the change to column 15, which is j + 13.
  for (int j = 0; j < kPowerFrequencyCount; ++j) {
    const std::string f = FactoryFrequencyText(form_.Limits().PowerFrequencies[static_cast<std::size_t>(j)]);
    gr13_.Column(j + 1).SetTitle("Порт 1\\P, дБ\\" + f);
    gr13_.Column(j + 5).SetTitle("Порт 1\\S, дБ\\" + f);
    gr13_.Column(j + 9).SetTitle("Порт 2\\P, дБ\\" + f);
    gr13_.Column(j + 13).SetTitle("Порт 2\\S, дБ\\" + f);
    gr14_.Column(j + 1).SetTitle("Порт 1, дБ\\" + f);
    gr14_.Column(j + 6).SetTitle("Порт 2, дБ\\" + f);
  }
}

std::vector<FactoryGridRef> TSourcePowerPage::Grids() {
  return {{"gr11", &gr11_}, {"gr12", &gr12_}, {"gr13", &gr13_}, {"gr13a", &gr13a_}, {"gr14", &gr14_}, {"gr15", &gr15_}};
}

std::vector<FactoryButton> TSourcePowerPage::Buttons() {
  // The captions count ports from 1, the handlers from 0. The handlers capture this, so a button
  // must not be used after the page is gone.
  return {{"bt11_m1", "Измерить мощность порт 1", [this] { MeasurePortClick(0); }},
          {"bt11_m2", "Измерить мощность порт 2", [this] { MeasurePortClick(1); }},
          {"bt11_m3", "Соединить кабелем порт 1 и 2", [this] { TestCompressionClick(); }},
          {"Button2", "Уст. \"0\" мощн.", [this] { ZeroSensorClick(); }}};
}

void TSourcePowerPage::Show() {
  PresetAnalyzer(form_);
  form_.Service().SetTestPowerLevel(form_.Device().MaxPower);
}

void TSourcePowerPage::ZeroSensorClick() {
  // The callback is optional; without one the button does nothing.
  if (form_.Session().zeroPowerSensor) form_.Session().zeroPowerSensor();
}

PowerLimits TSourcePowerPage::SourceLimits() const {
  PowerLimits limits{};
  const TDevice& device = form_.Device();
  // Entry q belongs to test frequency q, the same index as the frequency columns of gr13_, so the
  // error functions can match limits and levels.
  for (std::size_t q = 0; q < limits.size(); ++q)
    limits[q] = device.LimitSourcePower(device.MaxPower, form_.Limits().PowerFrequencies[q]);
  return limits;
}

// Runs two service dialogs for one port and copies the extremes of their traces into the port's
// row. After the first dialog, trace 0 supplies the attenuator steps and trace 1 the DAC
// regulation; after the second, trace 0 supplies the reference receiver's compression.
bool TSourcePowerPage::MeasureMaxPower(int port) {
  PresetAnalyzer(form_);
  ServiceAccess& service = form_.Service();
  service.SetPowerTuningPort(port);
  service.SetTestPowerLevel(form_.Limits().PowerTestLevel);
  // The channel is looked up again after the dialog, and the traces are read only if it still
  // exists.
  if (!service.RunTestPowerLevelAdjust() || !FactoryChannel(form_)) return false;
  gr11_.SetCell(1, port, SourcePowerText(FactoryTrace(form_, 0).GetMinValue(), 0.1));
  gr11_.SetCell(2, port, SourcePowerText(FactoryTrace(form_, 0).GetMaxValue(), 0.1));
  gr11_.SetCell(3, port, SourcePowerText(FactoryTrace(form_, 1).GetMaxValue(), 0.01));
  // Evaluated before the next dialog opens, so item 11 already has its result if that dialog ends
  // the run.
  Evaluate();
  if (!service.RunRCompressionTest() || !FactoryChannel(form_)) return false;
  gr12_.SetCell(1, port, SourcePowerText(FactoryTrace(form_, 0).GetMaxValue(), 0.01));
  Evaluate();
  return true;
}

// The power table: the meter's offsets to the reference receiver at the test frequencies, the
// DAC offset that raises the level by 2 dB, then every attenuator step with and without it.
bool TSourcePowerPage::MeasurePowerTable(int port, std::vector<double>& offsets) {
  PresetAnalyzer(form_);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  ServiceAccess& service = form_.Service();
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(kPowerTableAttenuator);
  service.SetRfPowerDacByOffset(0);
  service.SetPowerTuningPort(port);
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.SetIFBW(kSourcePowerBandwidth);
  plan.SetSweepType(kSweepSegm);
  const auto& frequencies = form_.Limits().PowerFrequencies;
  // Start and stop are equal and each segment has one point, so trace point i is the level at test
  // frequency i. The offsets and the table cells rely on this indexing. The last pass inserts
  // nothing, which avoids a surplus segment at the end.
  for (int d = 0; d < kPowerFrequencyCount; ++d) {
    plan.SetSegmentStart(d, frequencies[static_cast<std::size_t>(d)]);
    plan.SetSegmentStop(d, frequencies[static_cast<std::size_t>(d)]);
    if (d < kPowerFrequencyCount - 1) plan.InsertSegment(d);
    plan.SetSegmentPoints(d, 1);
  }
  if (!service.RunPortPowerMeasurement() || !FactoryChannel(form_)) return false;
  // The number of points is taken from the plan as it stands after the dialog, and a negative
  // count becomes 0 before it sizes the vector.
  const std::size_t points = static_cast<std::size_t>(std::max(FactoryChannel(form_)->ScanRange->Plan().Count(), 0));
  offsets.assign(points, 0);
  for (std::size_t i = 0; i < points; ++i) offsets[i] = SourcePointValue(FactoryTrace(form_, 0), i);
  FactoryTrace(form_, 0).SetMeasParameter(kMeasReference, port, port);
  if (!FactorySweep(form_)) return false;
  // An offset is the meter's reading minus the receiver's at the same source setting. With -0.30
  // from the meter and -0.50 from the receiver it is 0.20, and adding 0.20 to later receiver
  // readings puts them on the meter's scale.
  for (std::size_t i = 0; i < points; ++i) offsets[i] -= SourcePointValue(FactoryTrace(form_, 0), i);
  // The sweep at DAC offset 0 becomes the memory, so with the division on, the trace shows the
  // change in dB against that level. The search below depends on this.
  FactoryTrace(form_, 0).Memories().Memorize();
  FactoryTrace(form_, 0).Memories().SetDataMath(kDataDivMemory);

  // The +2 dB DAC offset: from the probe offset along the slope of the first round. A first mean
  // that gives no slope (0 or not finite) keeps the probe offset.
  const int probe = form_.Limits().DacProbeOffset;
  service.SetRfPowerDacByOffset(probe);
  double slope = 0;
  for (int round = 0; round < kDacSearchRounds; ++round) {
    if (!FactorySweep(form_)) return false;
    const std::optional<TraceStatistics> s = StatisticsOf(FactoryTrace(form_, 0));
    const double m = s ? s->mean : std::nan("");
    if (std::fabs(m - kDacRaise) < kDacRaiseTolerance) break;
    if (round == 0) {
      if (!std::isfinite(m) || std::fabs(m) <= 1e-12) break;
      // Codes per dB, fixed in the first round and reused in the later ones. If a probe offset of
      // 100 raises the mean by 1.6 dB, the slope is 62.5, and the next offset is 100 + (2 - 1.6) *
      // 62.5 = 125.
      slope = service.GetRfPowerDacOffset() / m;
    }
    // A mean that is not finite in a later round ends the search with the offset in force, as no
    // correction can be computed from it.
    if (!std::isfinite(m)) break;
    service.SetRfPowerDacByOffset(TruncSaturated<int>(service.GetRfPowerDacOffset() + (kDacRaise - m) * slope));
  }
  int top = 0;
  // The largest offset that still keeps default code plus offset within the DAC's range. Without
  // an engine it stays 0, so the stored offset is 0 too.
  if (const TScanner* engine = form_.Engine()) top = std::max(engine->Power().MaxDac() - engine->Power().DefaultDac(), 0);
  // The cell is the only place the clamped offset is kept: the table loop below and
  // MeasureDacCharacteristic both read it from here.
  gr13a_.SetCell(port, 0, std::to_string(std::clamp(service.GetRfPowerDacOffset(), 0, top)));

  // Each step takes two sweeps. The first, with the raised DAC, gives the absolute level; the
  // second, with the offset back at 0, gives the change between the two settings.
  for (int k = 0; k < kPowerTableRows; ++k) {
    service.SetRfPowerAtten(TruncSaturated<int>(gr13_.GetValues(0, k)));
    service.SetRfPowerDacByOffset(TruncSaturated<int>(gr13a_.GetValues(port, 0)));
    // The division left on by the previous pass, or by the search, has to go first, since this
    // sweep must show a level and not a ratio.
    FactoryTrace(form_, 0).Memories().SetDataMath(kMathOff);
    if (!FactorySweep(form_)) return false;
    for (int q = 0; q < kPowerFrequencyCount; ++q) {
      const std::size_t i = static_cast<std::size_t>(q);
      const double offset = i < offsets.size() ? offsets[i] : std::nan("");
      gr13_.SetCell(8 * port + q + 1, k, SourcePowerText(SourcePointValue(FactoryTrace(form_, 0), i) + offset, 0.001));
    }
    service.SetRfPowerDacByOffset(0);
    // The trace still holds the raised sweep here, because no new one has run since the offset was
    // changed. It becomes the reference, so the next sweep shows about -2 dB for a 2 dB raise, and
    // the sign is turned below to store 2.
    FactoryTrace(form_, 0).Memories().Memorize();
    FactoryTrace(form_, 0).Memories().SetDataMath(kDataDivMemory);
    if (!FactorySweep(form_)) return false;
    for (int q = 0; q < kPowerFrequencyCount; ++q) {
      const double change = SourcePointValue(FactoryTrace(form_, 0), static_cast<std::size_t>(q));
      // The sign reversed after rounding (0 - x: never "-0").
      gr13_.SetCell(8 * port + q + 5, k, std::isfinite(change) ? FormatGeneral(0.0 - RoundHalfUpToStep(change, 0.001), 15) : "");
    }
  }
  return true;
}

// Records the level over a ramp of DAC codes at each test frequency. It needs the port's offsets
// and its gr13a_ cell from MeasurePowerTable.
bool TSourcePowerPage::MeasureDacCharacteristic(int port, const std::vector<double>& offsets) {
  PresetAnalyzer(form_);
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return false;
  ServiceAccess& service = form_.Service();
  FactoryTrace(form_, 0).SetMeasParameter(kMeasReference, port, port);
  service.SetRfPowerControlState(true);
  service.SetRfPowerDacRamp(true);
  // The offset must be 0 before the next line reads RfPowerDac, because the end code of the ramp
  // is built from that base code plus the stored offset.
  service.SetRfPowerDacByOffset(0);
  service.SetRfPowerDac2(TruncSaturated<int>(gr13a_.GetValues(port, 0) + service.Adjustments().RfPowerDac));
  TStimulusRange& plan = channel->ScanRange->Plan();
  plan.SetPoints(kDacCharacteristicRows);
  // With no frequency span, the points of a sweep differ only in the DAC code, one point for each
  // row of gr14_.
  plan.SetSpanFrequency(0);
  plan.SetIFBW(kSourcePowerBandwidth);
  const long long low = service.Adjustments().RfPowerDac, high = service.Adjustments().RfPowerDac2;
  // Multiplying before the integer division makes the first row exactly low and the last exactly
  // high. Dividing first would turn any span shorter than the number of intervals into 0.
  for (int l = 0; l < kDacCharacteristicRows; ++l)
    gr14_.SetCell(5 * port, l, std::to_string(low + (high - low) * l / (kDacCharacteristicRows - 1)));

  const TDevice& device = form_.Device();
  for (int q = 0; q < kPowerFrequencyCount; ++q) {
    const std::size_t i = static_cast<std::size_t>(q);
    const double f = form_.Limits().PowerFrequencies[i];
    const double offset = i < offsets.size() ? offsets[i] : std::nan("");
    // The search for the previous frequency may have raised the attenuator, so each frequency
    // starts again from 0.
    service.SetRfPowerAtten(0);
    FactoryChannel(form_)->ScanRange->Plan().SetCenterFrequency(f);
    const double limit = device.LimitSourcePower(device.MaxPower, f);
    // The last point is the end of the ramp, so this is the level at the end code on the meter's
    // scale. If the offset is NaN, the comparison with the limit fails and the attenuator stays
    // where it is.
    auto level = [&] { return SourcePointValue(FactoryTrace(form_, 0), kDacCharacteristicRows - 1) + offset; };
    if (!FactorySweep(form_)) return false;
    // Up one attenuator code while the level lies above the limit; it ends where the service
    // object's clamp holds the code (a source that does not follow it) or after the bound, at
    // the level reached.
    for (int pass = 0; pass < kAttSearchPasses && level() > limit; ++pass) {
      const int code = service.Adjustments().RfPowerAtten;
      service.SetRfPowerAtten(code + 1);
      if (service.Adjustments().RfPowerAtten <= code) break;
      if (!FactorySweep(form_)) return false;
    }
    if (!FactorySweep(form_)) return false;
    const TTrace& trace = FactoryTrace(form_, 0);
    // Levels are stored relative to the first point, which makes row 0 zero. The meter offset
    // would cancel in this difference and is therefore not added.
    for (int m = 0; m < kDacCharacteristicRows; ++m)
      gr14_.SetCell(5 * port + q + 1, m,
                    SourcePowerText(SourcePointValue(trace, static_cast<std::size_t>(m)) - SourcePointValue(trace, 0), 0.001));
  }
  return true;
}

void TSourcePowerPage::MeasurePortClick(int port) {
  // The port goes straight into row and column arithmetic, so another value would address cells of
  // a different block.
  if (port < 0 || port > 1) return;
  // The meter's offsets live for this run only.
  std::vector<double> offsets;
  // The chain stops at the first step that returns false, and the steps after it do not run.
  if (!MeasureMaxPower(port) || !MeasurePowerTable(port, offsets) || !MeasureDacCharacteristic(port, offsets)) return;
  Evaluate();
  ServiceAccess& service = form_.Service();
  service.SetPowerTuningPort(port);
  if (!service.RunPowerMinimumTest() || !FactoryChannel(form_)) return;
  gr15_.SetCell(1, port, SourcePowerText(FactoryTrace(form_, 1).GetMaxValue(), 0.01));
  Evaluate();
}

void TSourcePowerPage::TestCompressionClick() {
  PresetAnalyzer(form_);
  ServiceAccess& service = form_.Service();
  for (int port = 0; port < 2; ++port) {
    service.SetTReceiverPort(port);
    // The signal crosses the cable: for port index 0 the receiver of port 1 is tested while port 2
    // is the source.
    service.SetPowerTuningPort(1 - port);
    if (!service.RunTCompressionTest() || !FactoryChannel(form_)) return;
    gr12_.SetCell(2, port, SourcePowerText(FactoryTrace(form_, 0).GetMaxValue(), 0.01));
    Evaluate();
  }
}

// The maximum row appears as soon as one port is measured. The protocol rows and the conclusion
// wait until both ports have a minimum attenuator step in column 1. As a is the larger of the two,
// a <= 0 holds only if neither port's minimum step lies above 0.
void TSourcePowerPage::EvaluateMaxPower() {
  double a = 0, b = 0, c = 0;
  const int status = MaxOfCells(a, gr11_, 1, 0, 1, 1, false);
  const int statusB = MaxOfCells(b, gr11_, 2, 0, 2, 1, false);
  const int statusC = MaxOfCells(c, gr11_, 3, 0, 3, 1, false);
  const bool any = status & kSomeCellsNumbers;
  gr11_.SetCell(1, kSourcePowerMaxRow, any ? FormatGeneral(a, 15) : "");
  gr11_.SetCell(2, kSourcePowerMaxRow, any && (statusB & kSomeCellsNumbers) ? FormatGeneral(b, 15) : "");
  gr11_.SetCell(3, kSourcePowerMaxRow, any && (statusC & kSomeCellsNumbers) ? FormatGeneral(c, 15) : "");
  const bool complete = status & kAllCellsNumbers;
  // Items count from 0 and have a row of their own in the protocol; their result rows start
  // directly below it.
  const int first = FactoryItemRow(kMaxPowerItem) + 1;
  const double values[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) form_.Protocol().SetRowResult(first + k, complete ? FormatGeneral(values[k], 15) : "");
  if (complete)
    form_.SetConclusion(kMaxPowerItem, a <= 0 && b <= form_.Limits().MaxAttStepLimit && c <= kMaxDacRegulation);
  else
    form_.ClearConclusion(kMaxPowerItem);
}

// Column 1 is filled by the two port runs and column 2 by the cable run, so a conclusion takes all
// three. Until then the result rows are emptied and the conclusion is withdrawn.
void TSourcePowerPage::EvaluateCompression() {
  double b = 0, c = 0;
  const bool complete = (ShowColumnMax(gr12_, 1, 1, kSourcePowerMaxRow, true, b) & kAllCellsNumbers) &&
                        (ShowColumnMax(gr12_, 2, 1, kSourcePowerMaxRow, true, c) & kAllCellsNumbers);
  const int first = FactoryItemRow(kCompressionItem) + 1;
  form_.Protocol().SetRowResult(first, complete ? FormatGeneral(b, 15) : "");
  form_.Protocol().SetRowResult(first + 1, complete ? FormatGeneral(c, 15) : "");
  if (complete)
    form_.SetConclusion(kCompressionItem, b <= kRefCompressionLimit && c <= kTestCompressionLimit);
  else
    form_.ClearConclusion(kCompressionItem);
}

void TSourcePowerPage::EvaluatePowerTable() {
  const int first = FactoryItemRow(kPowerTableItem) + 1;
  // The errors are computed over both ports together, so a table with one port measured, or with a
  // single empty cell, removes an earlier result.
  if (!AllCellsNumbers(gr13_, 0, kPowerTableColumns - 1, kPowerTableRows - 1)) {
    form_.Protocol().SetRowResult(first, "");
    form_.Protocol().SetRowResult(first + 1, "");
    form_.ClearConclusion(kPowerTableItem);
    return;
  }
  PowerTableValues table{};
  for (int c = 0; c < kPowerTableColumns; ++c)
    for (int r = 0; r < kPowerTableRows; ++r)
      table[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = gr13_.GetValues(c, r);
  const PowerLimits limits = SourceLimits();
  // Rounded before the comparison, so the conclusion always agrees with the number in the
  // protocol: an error of 0.503 is written as 0.5 and passes the limit of 0.5.
  const double e1 = RoundHalfUpToStep(AttenuatorError(table, limits), 0.01);
  const double e2 = RoundHalfUpToStep(DacSlopeInterpolationError(table, limits), 0.001);
  form_.Protocol().SetRowResult(first, FormatGeneral(e1, 15));
  form_.Protocol().SetRowResult(first + 1, FormatGeneral(e2, 15));
  form_.SetConclusion(kPowerTableItem, std::fabs(e1) <= kAttenuatorErrorLimit && std::fabs(e2) <= kInterpolationLimit);
}

void TSourcePowerPage::EvaluateDacCharacteristic() {
  const int row = FactoryItemRow(kDacItem) + 1;
  // Stays empty when the grid is incomplete, which then withdraws the result and the conclusion
  // below.
  std::optional<double> e;
  // The codes too: a code that is no number gives no fit.
  if (AllCellsNumbers(gr14_, 0, kDacCharacteristicColumns - 1, kDacCharacteristicRows - 1)) {
    DacCharacteristicValues values{};
    for (int c = 0; c < kDacCharacteristicColumns; ++c)
      for (int r = 0; r < kDacCharacteristicRows; ++r)
        values[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)] = gr14_.GetValues(c, r);
    e = DacFitError(values);
  }
  if (!e) {
    form_.Protocol().SetRowResult(row, "");
    form_.ClearConclusion(kDacItem);
    return;
  }
  const double rounded = RoundHalfUpToStep(*e, 0.001);
  form_.Protocol().SetRowResult(row, FormatGeneral(rounded, 15));
  form_.SetConclusion(kDacItem, rounded <= kFitLimit);
}

// The larger of the two ports' values is judged, so the worse port decides: with -62 and -58 it is
// -58 that must not exceed the limit.
void TSourcePowerPage::EvaluateMinPower() {
  double m = 0;
  const bool complete = ShowColumnMax(gr15_, 1, 1, kSourcePowerMaxRow, false, m) & kAllCellsNumbers;
  form_.Protocol().SetRowResult(FactoryItemRow(kMinPowerItem) + 1, complete ? FormatGeneral(m, 15) : "");
  if (complete)
    form_.SetConclusion(kMinPowerItem, m <= form_.Limits().MinPowerLimit);
  else
    form_.ClearConclusion(kMinPowerItem);
}

// Works from the cells and the current model's limits alone, so it can run after any change and
// repeating it does no harm. Items whose cells are incomplete lose their result.
void TSourcePowerPage::Evaluate() {
  EvaluateMaxPower();
  EvaluateCompression();
  EvaluatePowerTable();
  EvaluateDacCharacteristic();
  EvaluateMinPower();
}

// The report sections of the page's grids, in the order written, with their stored cells.
struct TSourcePowerPage::StoredGrid {
  // The grid is a pointer to member, so one static table serves every page object, for const
  // access in Save and for writing in Load and Clear. The cell ranges include their last column
  // and row.
  const char* section;
  TTableGrid TSourcePowerPage::*grid;
  TCellRect cells;
};
// The maximum rows are left out because Evaluate derives them again. The attenuator steps of gr13_
// are left out as they come from the model, while gr14_ is stored from column 0 because its codes
// are measured.
const std::array<TSourcePowerPage::StoredGrid, 6> TSourcePowerPage::kStoredGrids{{
    {"11", &TSourcePowerPage::gr11_, {1, 0, 3, 1}},
    {"12", &TSourcePowerPage::gr12_, {1, 0, 2, 1}},
    {"13", &TSourcePowerPage::gr13_, {1, 0, kPowerTableColumns - 1, kPowerTableRows - 1}},
    {"14", &TSourcePowerPage::gr14_, {0, 0, kDacCharacteristicColumns - 1, kDacCharacteristicRows - 1}},
    {"15a", &TSourcePowerPage::gr15_, {1, 0, 1, 1}},
    {"13a", &TSourcePowerPage::gr13a_, {0, 0, 1, 0}},
}};

bool TSourcePowerPage::Save(TFastIni& store) const {
  bool written = false;
  // The compound assignment calls SaveCells for every grid, even after one has reported true; a
  // short-circuiting || would skip the later sections.
  for (const StoredGrid& g : kStoredGrids)
    written |= SaveCells(store, g.section, this->*g.grid, g.cells.firstCol, g.cells.firstRow, g.cells.lastCol,
                         g.cells.lastRow);
  return written;
}

void TSourcePowerPage::Load(const TFastIni& store) {
  for (const StoredGrid& g : kStoredGrids)
    LoadCells(store, g.section, this->*g.grid, g.cells.firstCol, g.cells.firstRow, g.cells.lastCol, g.cells.lastRow);
  Evaluate();
}

// Empties the same cells that are stored. The attenuator steps in gr13_ survive, which the next
// run needs, but the DAC codes in gr14_ go, so item 14 has no fit until both ports are measured
// again.
void TSourcePowerPage::Clear() {
  for (const StoredGrid& g : kStoredGrids)
    ClearCells(this->*g.grid, g.cells.firstCol, g.cells.firstRow, g.cells.lastCol, g.cells.lastRow);
  Evaluate();
}

}  // namespace orbel
