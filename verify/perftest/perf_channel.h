#pragma once
// The channel the test pages set up and measure on: the session's active channel.
namespace orbel {

class TChannel;
class TTrace;
struct PerfTestSession;

// Null where the session has no channels.
TChannel* PerfActiveChannel(const PerfTestSession& session);
// Trace i of the active channel; only with channels.
TTrace& PerfActiveTrace(const PerfTestSession& session, int i);
// The port's reflection normalised with an open: the open measured on the active channel, then
// the response calibration applied; failures show in a box. Nothing without channels or a
// calibration measurement record.
void CalibrateResponseOpen(const PerfTestSession& session, int port);

}  // namespace orbel
