#pragma once
// Receiver calibration sweeps: the level a receiver sees while a port sends its set source
// power, turned into one real factor per point that the scan range divides the receiver's wave
// by. The test receiver of a receiving port with the source at another (or the same) port, or
// the reference receiver of a port with its own source; one calibration sweep each through the
// measurement record.
#include <cstdint>

namespace orbel {

class ChannelViews;
class TChannel;
struct CalMeasureState;

// Ports 0-based; outside 0..1 "Invalid port index" (221), engine not ready (240).
void MeasureTestReceiverCal(CalMeasureState& state, TChannel& channel, int rcvPort, int srcPort);
void MeasureRefReceiverCal(CalMeasureState& state, TChannel& channel, int port);
// The completions; the abort is CalSweepAborted.
void TestRcvCalDone(CalMeasureState& state);
void RefRcvCalDone(CalMeasureState& state);

// The remote forms on the installed record and the session's channels: channel and receiving
// port 0-based, the source port 1-based as the command gave it. They wait for the sweep and raise "Execution error"
// (200) when it ended without a table.
void CollectTestReceiverCal(const ChannelViews& channels, int channel, int rcvPort, int srcPort);
void CollectRefReceiverCal(const ChannelViews& channels, int channel, int port);
// The same in two steps, for a front end that parks instead of waiting: the start (its checks
// and the request, owner the starting connection's identity), then, once ReceiverCalRunning()
// is false, the completion, which raises what the waiting forms raise. The start returns the
// measurement's number, for the numbered wait of calkit/cal_measure.h.
std::uint64_t StartTestReceiverCal(const ChannelViews& channels, int channel, int rcvPort, int srcPort,
                                   std::uint64_t owner = 0);
std::uint64_t StartRefReceiverCal(const ChannelViews& channels, int channel, int port, std::uint64_t owner = 0);
bool ReceiverCalRunning();
void FinishReceiverCal();

}  // namespace orbel
