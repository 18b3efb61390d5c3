/*
 * Measures the noise of a trace as the standard deviation of a sweep divided by a stored sweep of
 * the same parameter. Show presets the analyzer and sets trace 1 up. Each MeasureClick then fills
 * one of the grid's first four cells and calls Evaluate, which puts the largest in the fifth cell
 * and posts the record item. The grid is the only state the page keeps, so Load refills the four
 * cells and evaluates again.
 */
#include "verify/perftest/trace_noise.h"

#include <string>

#include "app/waiting_for.h"
#include "foundation/text/number_text.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/markers/trace_markers.h"
#include "trace/searches/trace_searches.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "verify/perftest/perf_channel.h"
#include "verify/perftest/performance_test.h"
#include "verify/report/grid_number_text.h"

namespace orbel {
namespace {

constexpr double kTraceNoiseIfBandwidth = 3000;  // Hz
constexpr int kTraceNoisePoints = 5000;
constexpr double kTraceNoiseStep = 0.00001;  // dB
constexpr int kDivideByMemory = 0;

}  // namespace

TTraceNoisePage::TTraceNoisePage(TPerformanceTest& form) : TPerfTestPage(form) {
  grid_.SetColCount(5);
  grid_.SetRowCount(1);
  grid_.SetReadOnly(true);
  const char* names[5] = {"S11", "S22", "S21", "S12", "Максимум"};
  for (int c = 0; c < 5; ++c) grid_.Column(c).SetTitle(std::string("Среднеквадратическое отклонение трассы, дБ\\") + names[c]);
}

void TTraceNoisePage::ApplyEnglishTexts() {
  const char* names[5] = {"S11", "S22", "S21", "S12", "Max Value"};
  for (int c = 0; c < 5; ++c) grid_.Column(c).SetTitle(std::string("Trace Noise Magnitude [dB]\\") + names[c]);
}

void TTraceNoisePage::Show() {
  const PerfTestSession& session = form_.Session();
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
  TChannel* channel = PerfActiveChannel(session);
  if (!channel) return;
  // Set after the preset, which would otherwise replace these values.
  channel->ScanRange->Plan().SetIFBW(kTraceNoiseIfBandwidth);
  channel->ScanRange->Plan().SetPoints(kTraceNoisePoints);
  TTrace& trace = PerfActiveTrace(session, 0);
  trace.SetMeasParameter(1, 0, 0);
  trace.Markers().SetStatistics(true);
}

// Tag is the driven port counted from 0. For reflection the receiving port is the same one, for
// transmission the other: transmission with tag 0 gives (1, 1, 0), S21, and tag 1 gives (1, 0, 1),
// S12.
void TTraceNoisePage::MeasureClick(bool reflection, int tag) {
  const PerfTestSession& session = form_.Session();
  TChannel* channel = PerfActiveChannel(session);
  if (!channel || !session.waits || tag < 0 || tag > 1) return;
  PerfActiveTrace(session, 0).SetMeasParameter(1, reflection ? tag : 1 - tag, tag);
  if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  {
    TTrace& trace = PerfActiveTrace(session, 0);
    // The first sweep must be complete here, because it becomes the divisor. The sweep after it
    // then shows only what changed between the two.
    trace.Memories().Memorize();
    trace.Memories().SetDataMath(kDivideByMemory);
  }
  if (!session.waits->WaitMeasurement(channel->ScanRange->Raw())) return;
  const TTrace& trace = PerfActiveTrace(session, 0);
  double mean = 0, deviation = 0, peakToPeak = 0;
  // PointCount is tested first, since with no points the last index would be -1.
  const bool measured = trace.PointCount() > 0 &&
                        trace.Searches().CalcStatistics(trace.GetStimulus(0), trace.GetStimulus(trace.PointCount() - 1), mean,
                                                        deviation, peakToPeak);
  // Columns 0 and 1 take S11 and S22, 2 and 3 take S21 and S12. The cell holds the rounded text,
  // and that is what Evaluate judges: 0.001004 is stored as 0.001 and meets the limit.
  grid_.SetCell(reflection ? tag : tag + 2, 0, measured ? GridNumberText(deviation, kTraceNoiseStep) : "");
  Evaluate();
}

void TTraceNoisePage::Evaluate() {
  double max = 0;
  const int status = MaxOfCells(max, grid_, 0, 0, 3, 0, false);
  // The maximum appears as soon as one cell is a number, while the item also gets whether all four
  // are. With 0.0004, an empty cell and 0.0007 it shows 0.0007 and posts the item as incomplete.
  grid_.SetCell(4, 0, status & kSomeCellsNumbers ? FormatGeneral(max, 15) : "");
  PostItem(kRecordItem, status & kAllCellsNumbers, FormatGeneral(max, 15), max <= kLimit);
}

bool TTraceNoisePage::Save(TFastIni& store, std::string_view section) const {
  return SaveCells(store, section, grid_, 0, 0, 3, 0);
}

void TTraceNoisePage::Load(const TFastIni& store, std::string_view section) {
  LoadCells(store, section, grid_, 0, 0, 3, 0);
  Evaluate();
}

void TTraceNoisePage::Clear() { ClearCells(grid_, 0, 0, 4, 0); }

}  // namespace orbel
