/*
 * Gives the test pages their active channel and traces, and runs the open response calibration as
 * one sequence: measure, wait, finish, apply.
 */
#include "verify/perftest/perf_channel.h"

#include <vector>

#include "calkit/cal_measure.h"
#include "calsolve/apply/apply_calibration.h"
#include "calsolve/calibration_record.h"
#include "foundation/alerts/message_boxes.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel_accessors.h"
#include "trace/trace_accessors.h"
#include "verify/perftest/performance_test.h"

namespace orbel {

TChannel* PerfActiveChannel(const PerfTestSession& session) {
  const AnalyzerContext* ctx = session.context;
  return ctx && ctx->channels ? &GetActiveChannel(*ctx->channels) : nullptr;
}

// Checks nothing: the caller must know that PerfActiveChannel is not null.
TTrace& PerfActiveTrace(const PerfTestSession& session, int i) {
  return GetActiveChannelTrace(*session.context->channels, i);
}

// The port counts from 0; other values than 0 and 1 are ignored.
void CalibrateResponseOpen(const PerfTestSession& session, int port) {
  const AnalyzerContext* ctx = session.context;
  TChannel* channel = PerfActiveChannel(session);
  if (!channel || !ctx->calMeasure || port < 0 || port > 1) return;
  ShowFailureInBox([&] {
    CalMeasureState& state = *ctx->calMeasure;
    CalStandardRequest request;
    request.stdClass = kCalOpen;
    request.receiver = request.source = port;
    const std::uint64_t number = MeasureCalStandard(state, *channel, request);
    // Zero means there is no measurement to wait for, so the present calibration is left alone.
    if (number == 0) return;
    WaitCalMeasurement(state, number);
    // Finished under the same number, before the calibration is computed from the channel's
    // record.
    FinishCalMeasurement(state, number);
    // The wait ran other handlers: the active channel is taken again.
    TChannel& measured = *PerfActiveChannel(session);
    ApplyCalibration(CalibrationRecordOf(measured), measured, CalMethod::ResponseOpen, std::vector<int>{port}, true);
  });
}

}  // namespace orbel
