/*
 * Runs a timed series of sweeps and turns the drift of two traces into dB per degree. One class
 * serves both pages; the page value selects texts, ports and limit. Show prepares the two traces
 * that MeasureClick relies on, and MeasureClick then fills the grid row by row, storing each trace
 * as the reference for the next interval. Evaluate computes everything else from the grid's cells,
 * so measuring, loading and clearing all end in the same calculation.
 */
#include "verify/factorytest/temperature_drift.h"

#include <chrono>
#include <cmath>
#include <functional>
#include <optional>

#include "controls/table_grid/cell_number.h"
#include "foundation/text/number_text.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "sweep/scanner/engine_status.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "trace/trace_scales.h"
#include "verify/factorytest/elapsed_time.h"
#include "verify/factorytest/factory_measure.h"
#include "verify/factorytest/factory_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kDriftIfBandwidth = 100;
constexpr double kDriftScale = 0.01;  // dB per division
constexpr double kTemperatureStep = 0.01, kDriftStep = 0.001, kCoefficientStep = 0.001;
// Temperatures are written in steps of 0.01, so two different cells are far further apart than
// this; it only catches equal values and rounding noise before the division.
constexpr double kSameTemperature = 1e-12;
// Hours and minutes. MeasureClick reads these texts back from the grid as its schedule, so "0:05"
// means 300 seconds after the start.
constexpr const char* kTimes[TTemperatureDriftPage::kRows] = {"0:00", "0:05", "0:10", "0:15", "0:20", "0:30", "0:40",
                                                              "0:50", "1:00", "1:15", "1:30", "1:45", "2:00"};

struct DriftTexts {
  const char* names[2];      // the traces
  const char* labels[3];     // the summary labels' names
  const char* grid;
  const char* button;
  int receivers[2], sources[2];  // ports from 0
};
constexpr DriftTexts kReflection{{"S11", "S22"}, {"lb5_S11", "lb5_S22", "lb5_Res"}, "gr5", "bt5_m", {0, 1}, {0, 1}};
// Index i joins a name with its ports: S21 is received at port index 1 and driven from port index
// 0.
constexpr DriftTexts kTransmission{{"S21", "S12"}, {"lb8_S21", "lb8_S12", "lb8_Res"}, "gr8", "bt8_m", {1, 0}, {0, 1}};

const DriftTexts& TextsOf(FactoryPage page) { return page == FactoryPage::ReflectionDrift5 ? kReflection : kTransmission; }

// Together about 2 seconds at most. Without a reply the run goes on and uses the temperature known
// so far.
constexpr int kMeasuredValuesRounds = 200;  // of at most 10 ms: the module answers at once
constexpr auto kMeasuredValuesRound = std::chrono::milliseconds(10);

// The measured values asked for once a sweep is done and their reply awaited (bounded): a
// request just before a sweep's start goes with the link's resync, and the temperature would
// never move on a module whose main window does not ask for it.
void AwaitMeasuredValues(TScanner& engine) {
  bool arrived = false;
  std::function<void()> previous = engine.OnMeasuredValues;
  // Installed before the request, so that an early reply is not missed. The earlier handler is
  // still called, and other listeners keep getting the values.
  engine.OnMeasuredValues = [&arrived, &previous] {
    arrived = true;
    if (previous) previous();
  };
  engine.RequestMeasuredValues();
  for (int i = 0; i < kMeasuredValuesRounds && !arrived; ++i) platform::mainLoop().processEvents(kMeasuredValuesRound);
  // Must happen before the return: the temporary handler refers to local variables that end with
  // this function.
  engine.OnMeasuredValues = std::move(previous);
}

}  // namespace

TTemperatureDriftPage::TTemperatureDriftPage(TFactoryTest& form, FactoryPage page) : TFactoryTestPage(form), page_(page) {
  const DriftTexts& t = TextsOf(page_);
  // Column 0 holds the time, 1 the temperature, 2 and 3 the drift of each trace, 4 and 5 the
  // coefficients and 6 the larger of those two.
  grid_.SetColCount(7);
  grid_.SetRowCount(kRows);
  grid_.SetReadOnly(true);
  const std::string a = t.names[0], b = t.names[1];
  const std::string titles[7] = {"Время", "Температура,;°", "Дрейф " + a + ",;дБ", "Дрейф " + b + ",;дБ",
                                 "Темп. стаб;" + a + ", дБ/°", "Темп. стаб;" + b + ", дБ/°", "Темп. стаб,; дБ/°"};
  for (int c = 0; c < 7; ++c) grid_.Column(c).SetTitle(titles[c]);
  for (int r = 0; r < kRows; ++r) grid_.SetCell(0, r, kTimes[r]);
}

int TTemperatureDriftPage::Item() const { return FactoryPageInfoOf(page_).item; }

double TTemperatureDriftPage::Limit() const {
  return page_ == FactoryPage::ReflectionDrift5 ? form_.Limits().ReflTempLimit : form_.Limits().TransTempLimit;
}

void TTemperatureDriftPage::Show() {
  StandardPowerSetUp(form_);
  form_.Service().SetFactorySweep();
  TChannel* channel = FactoryChannel(form_);
  if (!channel) return;
  channel->ScanRange->Plan().SetIFBW(kDriftIfBandwidth);
  // The count is set first because the loop below already asks for the second trace.
  channel->SetTraceCount(2);
  const DriftTexts& t = TextsOf(page_);
  for (int i = 0; i < 2; ++i) {
    TTrace& trace = FactoryTrace(form_, i);
    trace.SetMeasParameter(1, t.receivers[i], t.sources[i]);
    trace.Scales().SetScaleDiv(kDriftScale);
  }
}

// The time is checked only between sweeps, so a sweep that has begun is finished even past the
// deadline. If the deadline has already been reached, no sweep runs and the result is true.
bool TTemperatureDriftPage::SweepUntil(platform::TimePoint deadline) {
  while (form_.Now() < deadline) {
    if (!FactorySweep(form_)) return false;
    if (TScanner* engine = form_.Engine()) AwaitMeasuredValues(*engine);
  }
  return true;
}

void TTemperatureDriftPage::MeasureClick() {
  if (!FactoryChannel(form_)) return;
  // Gives the first Memorize something to store. The clock starts only after this sweep, so row 0
  // is due at once and uses its data.
  if (!FactorySweep(form_)) return;
  if (TScanner* engine = form_.Engine()) AwaitMeasuredValues(*engine);
  const platform::TimePoint start = form_.Now();
  for (int r = 0; r < kRows; ++r) {
    for (int i = 0; i < 2; ++i) {
      TTrace& trace = FactoryTrace(form_, i);
      // Stored anew for each row, so the division shows only the change since the previous row and
      // not since the start.
      trace.Memories().Memorize();
      trace.Memories().SetDataMath(kDataDivMemory);
    }
    const std::int64_t offset = ReadElapsedSeconds(grid_.SafeGetCell(0, r)).value_or(0);
    // Each deadline counts from the common start, so delays do not add up: the 0:30 row is due
    // 1800 seconds after the start however late the 0:20 row ended.
    if (!SweepUntil(start + std::chrono::seconds(offset))) return;
    const TScanner* engine = form_.Engine();
    grid_.SetCell(1, r, engine ? GridNumberText(engine->Status().Temperature(), kTemperatureStep) : "");
    // Row 0 has no interval before it and therefore no drift.
    if (r > 0)
      for (int i = 0; i < 2; ++i) grid_.SetCell(2 + i, r, GridNumberText(LargestDeviation(FactoryTrace(form_, i)), kDriftStep));
    // Done for every row, so a run that is cancelled later keeps a result for the rows it reached.
    Evaluate();
  }
}

void TTemperatureDriftPage::Evaluate() {
  // Both pages empty the coefficients first: a row whose temperature went keeps none from before.
  ClearCells(grid_, 4, 1, 6, kRows - 1);
  for (int r = 1; r < kRows; ++r) {
    const std::optional<double> t = ReadCellNumber(grid_.SafeGetCell(1, r));
    const std::optional<double> before = ReadCellNumber(grid_.SafeGetCell(1, r - 1));
    if (!t || !before) continue;
    const double d = *t - *before;
    // Without a change in temperature the quotient has no meaning, so the row gets no coefficient
    // and does not enter the maxima.
    if (std::fabs(d) <= kSameTemperature) continue;
    const std::optional<double> a = ReadCellNumber(grid_.SafeGetCell(2, r));
    const std::optional<double> b = ReadCellNumber(grid_.SafeGetCell(3, r));
    // From 25.10 to 25.60 degrees with a drift of 0.010 dB the coefficient is 0.010 / 0.5 = 0.02.
    // The absolute difference lets cooling count like warming.
    if (a) grid_.SetCell(4, r, GridNumberText(*a / std::fabs(d), kCoefficientStep));
    if (b) grid_.SetCell(5, r, GridNumberText(*b / std::fabs(d), kCoefficientStep));
    double max = 0;
    if (MaxOfCells(max, grid_, 4, r, 5, r, false) & kSomeCellsNumbers) grid_.SetCell(6, r, FormatGeneral(max, 15));
  }
  for (int c = 4; c <= 6; ++c) {
    double max = 0;
    const bool some = MaxOfCells(max, grid_, c, 1, c, kRows - 1, false) & kSomeCellsNumbers;
    // Columns 4 to 6 map to labels 0 to 2.
    labels_[static_cast<std::size_t>(c - 4)] = some ? FormatGeneral(max, 15) : "";
  }
  double max = 0;
  // A partly filled table already concludes.
  const bool some = MaxOfCells(max, grid_, 6, 1, 6, kRows - 1, false) & kSomeCellsNumbers;
  form_.Protocol().SetRowResult(FactoryItemRow(Item()) + 1, some ? FormatGeneral(max, 15) : "");
  if (some)
    form_.SetConclusion(Item(), max <= Limit());
  else
    form_.ClearConclusion(Item());
}

// Only temperature and drift are stored; the times are fixed, and Evaluate computes the
// coefficients again after loading.
bool TTemperatureDriftPage::Save(TFastIni& store) const { return SaveCells(store, Section(), grid_, 1, 0, 3, kRows - 1); }

void TTemperatureDriftPage::Load(const TFastIni& store) {
  LoadCells(store, Section(), grid_, 1, 0, 3, kRows - 1);
  Evaluate();
}

void TTemperatureDriftPage::Clear() {
  // The time column stays, since the next run takes its schedule from it.
  ClearCells(grid_, 1, 0, 3, kRows - 1);
  Evaluate();
}

std::vector<FactoryGridRef> TTemperatureDriftPage::Grids() { return {{TextsOf(page_).grid, &grid_}}; }

std::vector<FactoryLabel> TTemperatureDriftPage::Labels() const {
  const DriftTexts& t = TextsOf(page_);
  return {{t.labels[0], "Максимум:", labels_[0]}, {t.labels[1], "", labels_[1]}, {t.labels[2], "", labels_[2]}};
}

std::vector<FactoryButton> TTemperatureDriftPage::Buttons() {
  return {{TextsOf(page_).button, "Измерить", [this] { MeasureClick(); }}};
}

}  // namespace orbel
