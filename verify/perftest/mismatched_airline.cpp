/*
 * Measures a reflection standard at six frequencies, twice on each port, and compares the mean
 * magnitude and phase with nominal values the user may edit. Show programs the sweep from the
 * grid's frequency column, so each path that changes the nominal data through an edit, reset key
 * or recall calls it again before Evaluate. MeasureClick fills one measurement column for
 * magnitude and one for phase. Evaluate derives means and deviations, then writes six group maxima
 * to both records and sets the conclusion when all the groups are complete.
 */
#include "verify/perftest/mismatched_airline.h"

#include <array>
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



// Step handed to GridNumberText for readings, means and deviations alike.
constexpr double kMismatchStep = 0.001;
constexpr double kMismatchIfBandwidth = 1;  // Hz
constexpr int kMismatchFormatPhase = 2;
constexpr int kLineFrequencyColumn = 0, kLineMagnitudeColumn = 1, kLinePhaseColumn = 11;

// The air line's six reflections.
struct LineReflection {
  double frequency;  // Hz
  double magnitude;  // dB
  double phase;      // degrees
  const char* magnitudeTolerance;
  const char* phaseTolerance;
};
constexpr std::array<LineReflection, TMismatchedAirlinePage::kRows> kLineReflections{{
    {14923900, -35, -92.37, "±4.0", "±22.0"},
    {153166500, -15, -111.83, "±0.4", "±4.0"},
    {1933561800, -25, 38.92, "±1.5", "±7.0"},
    {1995856200, -35, -153.58, "±4.0", "±22.0"},
    {2134285900, -15, -170.76, "±0.4", "±4.0"},
    {2971362000, -4.436, 91.94, "±0.4", "±4.0"},
}};

// A block: two measurements, their mean and its deviation from the nominal column.
struct MeasuredBlock {
  // Columns first and first + 1 hold the two measurements, first + 2 the mean and first + 3 the
  // deviation; nominal is the column the mean is compared with.
  int first, nominal;
};
// The order matters: S11 magnitude, S22 magnitude, S11 phase, S22 phase. MeasureClick finds a
// port's magnitude block at index port and its phase block at port + 2.
constexpr std::array<MeasuredBlock, 4> kLineBlocks{{{2, kLineMagnitudeColumn}, {6, kLineMagnitudeColumn}, {12, kLinePhaseColumn}, {16, kLinePhaseColumn}}};

// Deviation cells as column and row, grouped by tolerance: 5 and 9 are the magnitude deviations of
// S11 and S22, 15 and 19 the phase ones. Row 5, nominally -4.436 dB, sits in the 15 dB groups
// because it shares their tolerances.
constexpr std::array<TGridCell, 4> kMagnitude35{{{5, 0}, {9, 0}, {5, 3}, {9, 3}}};
constexpr std::array<TGridCell, 2> kMagnitude25{{{5, 2}, {9, 2}}};
constexpr std::array<TGridCell, 6> kMagnitude15{{{5, 1}, {9, 1}, {5, 4}, {9, 4}, {5, 5}, {9, 5}}};
constexpr std::array<TGridCell, 4> kPhase35{{{15, 0}, {19, 0}, {15, 3}, {19, 3}}};
constexpr std::array<TGridCell, 2> kPhase25{{{15, 2}, {19, 2}}};
constexpr std::array<TGridCell, 6> kPhase15{{{15, 1}, {19, 1}, {15, 4}, {19, 4}, {15, 5}, {19, 5}}};
struct DeviationGroup {
  std::span<const TGridCell> cells;
  // Repeats as a number the tolerance text in kLineReflections; the two must be changed together.
  double limit;
  int offset;  // of the item's record rows; 3 is the records' phase heading
};
const std::array<DeviationGroup, 6> kDeviationGroups{{{kMagnitude35, 4, 0}, {kMagnitude25, 1.5, 1}, {kMagnitude15, 0.4, 2},
                                                      {kPhase35, 22, 4}, {kPhase25, 7, 5}, {kPhase15, 4, 6}}};

// The nominal columns alone, as kept in the setup data file. Saving and recalling must use the
// same list.
constexpr std::array<TCellRect, 3> kLineDataCells{{{0, 0, 0, 5}, {1, 0, 1, 5}, {11, 0, 11, 5}}};
// The measurements and the nominal data. Means and deviations are left out because Evaluate
// derives them.
constexpr std::array<TCellRect, 7> kLineReportCells{
    {{2, 0, 3, 5}, {6, 0, 7, 5}, {12, 0, 13, 5}, {16, 0, 17, 5}, {0, 0, 0, 5}, {1, 0, 1, 5}, {11, 0, 11, 5}}};

}  // namespace

TMismatchedAirlinePage::TMismatchedAirlinePage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(21);
  grid_.SetRowCount(kRows);
  for (int c = 0; c < 21; ++c) grid_.Column(c).SetReadOnly(c != kLineFrequencyColumn && c != kLineMagnitudeColumn && c != kLinePhaseColumn);
  const std::string magnitude = "Модуль коэффициента отражения, дБ\\", phase = "Фаза коэффициента отражения, °\\";
  const char* blockTitles[4] = {"Изм. 1", "Изм. 2", "Сред.", "Отк-;лон."};
  grid_.Column(0).SetTitle("Частота,;;МГц");
  grid_.Column(1).SetTitle(magnitude + "Номи-;нал.");
  grid_.Column(10).SetTitle(magnitude + "До-;пуск");
  grid_.Column(11).SetTitle(phase + "Номи-;нал.");
  grid_.Column(20).SetTitle(phase + "До-;пуск");
  for (int i = 0; i < 4; ++i) {
    grid_.Column(2 + i).SetTitle(magnitude + "|S11|\\" + blockTitles[i]);
    grid_.Column(6 + i).SetTitle(magnitude + "|S22|\\" + blockTitles[i]);
    grid_.Column(12 + i).SetTitle(phase + "S11\\" + blockTitles[i]);
    grid_.Column(16 + i).SetTitle(phase + "S22\\" + blockTitles[i]);
  }
  for (int i = 0; i < kRows; ++i) {
    grid_.SetCell(10, i, kLineReflections[static_cast<std::size_t>(i)].magnitudeTolerance);
    grid_.SetCell(20, i, kLineReflections[static_cast<std::size_t>(i)].phaseTolerance);
  }
  // Filled before the edit handler is attached, so construction cannot trigger Show or Evaluate.
  ResetAirline();
  grid_.OnCellAssignment = [this](TTableGrid& grid, int col, int row, std::string& text) {
    StoreThenEvaluate(grid, col, row, text, [&] {
      // Rewrites the entry as a plain number, with 0 for anything that is not one, so Show and
      // Evaluate find a number in the edited cell.
      grid.SetCell(col, row, FormatGeneral(grid.GetIsNumber(col, row) ? grid.GetValues(col, row) : 0, 15));
      Show();
      Evaluate();
    });
  };
}

void TMismatchedAirlinePage::ResetAirline() {
  for (int i = 0; i < kRows; ++i) {
    const LineReflection& r = kLineReflections[static_cast<std::size_t>(i)];
    grid_.SetCell(kLineFrequencyColumn, i, FormatGeneral(r.frequency * 1e-6, 15));
    grid_.SetCell(kLineMagnitudeColumn, i, FormatGeneral(r.magnitude, 15));
    grid_.SetCell(kLinePhaseColumn, i, FormatGeneral(r.phase, 15));
  }
}

void TMismatchedAirlinePage::Show() {
  const PerfTestSession& session = form_.Session();
  // The preset has to come first, since it would undo the segments, formats and bandwidth set
  // below.
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  std::array<double, kRows> f{};
  // The grid holds MHz and the segments take Hz: 14.9239 becomes 14923900.
  for (int i = 0; i < kRows; ++i) f[static_cast<std::size_t>(i)] = grid_.GetValues(kLineFrequencyColumn, i) * 1e6;
  ProgramPointSegments(session, f);
  channel->SetTraceCount(2);
  SelectPort(0);
  // Trace 0 carries the phase and trace 1 the magnitude; MeasureClick reads them by these indexes.
  PerfActiveTrace(session, 0).Scales().SetFormat(kMismatchFormatPhase);
  PerfActiveTrace(session, 1).Scales().SetFormat(kFormatLogMag);
  SetTransmissionLayout(session);
  channel->ScanRange->Plan().SetIFBW(kMismatchIfBandwidth);
}

void TMismatchedAirlinePage::SelectPort(int port) {
  // Both traces follow the port: 0 selects S11, 1 selects S22.
  for (int i = 0; i < 2; ++i) PerfActiveTrace(form_.Session(), i).SetMeasParameter(1, port, port);
}

void TMismatchedAirlinePage::CalibrationClick(int port) {
  if (port < 0 || port > 1) return;
  if (TChannel* channel = PerfActiveChannel(form_.Session())) {
    SelectPort(port);
    // The calibration must know the port before the hand-over below, which takes no port argument.
    GetTCalData(*channel).SetF1Port(port);
  }
  form_.HandOverCalibration();
}

void TMismatchedAirlinePage::MeasureClick(int port, int measurement) {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  if (!channel || !session.waits || port < 0 || port > 1 || measurement < 0 || measurement > 1) return;
  SelectPort(port);
  if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  // Port 1 with measurement 1 writes its magnitudes to column 7 and its phases to column 17.
  const int magnitudeCell = kLineBlocks[static_cast<std::size_t>(port)].first + measurement;
  const int phaseCell = kLineBlocks[static_cast<std::size_t>(port) + 2].first + measurement;
  for (int i = 0; i < kRows; ++i) {
    // Readings are looked up by the row's frequency rather than by point index, so the rows need
    // not be in sweep order.
    const double f = grid_.GetValues(kLineFrequencyColumn, i) * 1e6;
    grid_.SetCell(magnitudeCell, i, GridNumberText(PerfActiveTrace(session, 1).GetInterpolatedData(f).re, kMismatchStep));
    grid_.SetCell(phaseCell, i, GridNumberText(PerfActiveTrace(session, 0).GetInterpolatedData(f).re, kMismatchStep));
  }
  Evaluate();
}

void TMismatchedAirlinePage::Evaluate() {
  for (int i = 0; i < kRows; ++i)
    for (const MeasuredBlock& b : kLineBlocks) {
      // Derived cells are emptied first, so a missing reading cannot leave an old mean or
      // deviation in place.
      grid_.SetCell(b.first + 2, i, "");
      grid_.SetCell(b.first + 3, i, "");
      if (!grid_.GetIsNumber(b.first, i) || !grid_.GetIsNumber(b.first + 1, i)) continue;
      // The angle rule serves the magnitudes too: for them it is the plain mean and difference.
      const std::optional<double> mean = MeanDegrees(grid_.GetValues(b.first + 1, i), grid_.GetValues(b.first, i));
      if (!mean) continue;
      grid_.SetCell(b.first + 2, i, GridNumberText(*mean, kMismatchStep));
      // The difference starts from the mean as written in the cell. Readings of -34.2 and -34.6 dB
      // average -34.4, which is 0.6 from a nominal -35. Wrapping matters for phase: 179 against
      // -170.76 differs by 349.76 in plain numbers, though the angles lie 10.24 apart.
      if (const std::optional<double> d = WrapDegrees(grid_.GetValues(b.first + 2, i) - grid_.GetValues(b.nominal, i)))
        grid_.SetCell(b.first + 3, i, GridNumberText(*d, kMismatchStep));
    }
  const RecordItem& item = kRecordItems[kRecordItem];
  bool complete = true, pass = true;
  for (const DeviationGroup& g : kDeviationGroups) {
    double max = 0;
    // A group counts only when all its deviations are numbers; otherwise its text in both records
    // is emptied.
    const bool whole = MaxOfCellList(max, grid_, g.cells, true) == (kSomeCellsNumbers | kAllCellsNumbers);
    const std::string text = whole ? FormatGeneral(max, 15) : "";
    form_.Record().Primary().SetCell(kRecordResultColumn, item.primaryRow + g.offset, text);
    form_.Record().Periodic().SetCell(kRecordResultColumn, item.periodicRow + g.offset, text);
    complete = complete && whole;
    // The limit applies to the size of the deviation. An incomplete group does not fail the item,
    // but it withholds the conclusion below.
    pass = pass && (!whole || std::fabs(max) <= g.limit);
  }
  if (complete)
    form_.SetConclusion(kRecordItem, pass);
  else
    form_.ClearConclusion(kRecordItem);
}

bool TMismatchedAirlinePage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, kLineReportCells);
}

void TMismatchedAirlinePage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, kLineReportCells);
  for (const MeasuredBlock& b : kLineBlocks) {
    double max = 0;
    // Each block needs its twelve readings, 48 in all; the first incomplete block ends the load
    // without an evaluation.
    if (!(MaxOfCells(max, grid_, b.first, 0, b.first + 1, kRows - 1, false) & kAllCellsNumbers)) return;
  }
  Evaluate();
}

void TMismatchedAirlinePage::Clear() {
  // The two ranges skip the tolerance columns 10 and 20, which are filled only in the constructor.
  ClearCells(grid_, 2, 0, 9, kRows - 1);
  ClearCells(grid_, 12, 0, 19, kRows - 1);
  ResetAirline();
}

void TMismatchedAirlinePage::ResetAirlineClick() {
  ResetAirline();
  // The reset may have changed the frequencies, so the segments are programmed again before the
  // comparison.
  Show();
  Evaluate();
}

void TMismatchedAirlinePage::SaveAirlineDataClick() { SaveSetupCells(form_.Session(), kSetupSection, grid_, kLineDataCells); }

void TMismatchedAirlinePage::RecallAirlineDataClick() {
  // A failed recall returns before the preset in Show, leaving the analyzer's setup alone.
  if (!RecallSetupCells(form_.Session(), kSetupSection, grid_, kLineDataCells)) return;
  Show();
  Evaluate();
}

}  // namespace orbel
