/*
 * Gives the test pages a common way to set up, sweep and read traces of the form's session. Set-up
 * goes through the analyzer and the service access, a sweep through the session's wait object, and
 * readings come from the trace. Missing session parts or unusable statistics are reported as false
 * or none, which callers have to check before using a result.
 */
#include "verify/factorytest/factory_measure.h"

#include <algorithm>
#include <cmath>

#include "app/waiting_for.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "trace/searches/trace_searches.h"
#include "trace/trace.h"
#include "verify/factorytest/factory_test.h"
#include "verify/perftest/perf_channel.h"

namespace orbel {
namespace {

constexpr int kMeasureStandardAttenuator = 10;

struct LabelParameter {
  std::string_view label;
  int kind, receiverPort, sourcePort;  // ports from 0
};
// The port pairs are equal in each row, so a label selects a port's own receiver with that port as
// source: "B(2)" becomes kind 4 with ports 1 and 1.
constexpr LabelParameter kLabelParameters[] = {
    {"A(1)", 4, 0, 0}, {"B(2)", 4, 1, 1}, {"R1", 2, 0, 0}, {"R2", 2, 1, 1}, {"S11", 1, 0, 0}, {"S22", 1, 1, 1},
};

}  // namespace

TChannel* FactoryChannel(const TFactoryTest& form) { return PerfActiveChannel(form.Session()); }
TTrace& FactoryTrace(const TFactoryTest& form, int i) { return PerfActiveTrace(form.Session(), i); }

void PresetAnalyzer(TFactoryTest& form) {
  const PerfTestSession& session = form.Session();
  if (session.context && session.context->analyzer) session.context->analyzer->Preset();
}

void StandardPowerSetUp(TFactoryTest& form, bool factorySweepFirst) {
  // The preset comes first because it could undo the sweep and power settings that follow. Power
  // control is switched to manual before the attenuator and DAC are set.
  PresetAnalyzer(form);
  ServiceAccess& service = form.Service();
  if (factorySweepFirst) service.SetFactorySweep();
  service.SetRfPowerControlState(true);
  service.SetRfPowerAtten(kMeasureStandardAttenuator);
  service.SetRfPowerDacByOffset(0);
}

bool FactorySweep(TFactoryTest& form) {
  TChannel* channel = FactoryChannel(form);
  TWaitingFor* waits = form.Session().waits;
  // The tests run left to right, so the channel is dereferenced only once both it and the wait
  // object are known to exist.
  return channel && waits && waits->WaitMeasurement(channel->ScanRange->Raw());
}

std::optional<TraceStatistics> StatisticsOf(const TTrace& trace, double start, double stop) {
  TraceStatistics s;
  if (trace.PointCount() <= 0 || !trace.Searches().CalcStatistics(start, stop, s.mean, s.deviation, s.peakToPeak))
    return std::nullopt;
  // NaN and infinity count as no result, so a caller holding a value can compare it with a limit
  // directly.
  if (!std::isfinite(s.mean) || !std::isfinite(s.deviation) || !std::isfinite(s.peakToPeak)) return std::nullopt;
  return s;
}

std::optional<TraceStatistics> StatisticsOf(const TTrace& trace) {
  if (trace.PointCount() <= 0) return std::nullopt;
  // The count check above matters here: an empty trace would ask for point -1.
  return StatisticsOf(trace, trace.GetStimulus(0), trace.GetStimulus(trace.PointCount() - 1));
}

// Both ends are needed since the larger swing may be downwards: -0.004 and 0.001 give 0.004.
double LargestDeviation(const TTrace& trace) { return std::max(std::fabs(trace.GetMinValue()), std::fabs(trace.GetMaxValue())); }

void SelectMeasParameter(TTrace& trace, std::string_view label) {
  // The label must match exactly, including case and brackets; without a match the loop ends and
  // nothing is set.
  for (const LabelParameter& p : kLabelParameters)
    if (p.label == label) {
      trace.SetMeasParameter(p.kind, p.receiverPort, p.sourcePort);
      return;
    }
}

}  // namespace orbel
