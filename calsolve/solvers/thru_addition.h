#pragma once
// A full two-port calibration completed from the one-port calibrations installed at both
// ports and a thru of unknown, reciprocal transmission measured between them: the thru is
// derived from both error boxes, its root chosen by the channel's adapter delay settings, and
// four full two-port tables replace the one-port ones in one update bracket.
#include <cstdint>
#include <string>

namespace orbel {

class TChannel;
struct CalMeasureState;

// a, b: the ports, either order (the lower is the source of the derivation). A port outside
// 0..1 or both equal: "Invalid port index" (221). A port without a full one-port or two-port
// table of the sweep's length: "Port %d is not calibrated" (200), ports counted from 1. Thru
// data missing or of another length: "Invalid Thru measurement data" (238). Terms non-finite
// at every point: EAbort (238) and the installed calibration stays. Returns the warning of a
// set installed with some non-finite points, else an empty text.
std::string ApplyTwoPortThruAddition(TChannel& channel, int a, int b);

// Starts the sweep of the thru that completes the two-port calibration (the four S-parameters
// of the pair in one calibration sweep) and returns its measurement number; the completion
// computes and installs the set. Refused before anything ends or sweeps: a bad port (221), the
// analyzer not ready (240), a port without a full one-port or two-port table of the sweep's
// length ("Port %d is not calibrated", 200). owner: the starting connection (0 none).
std::uint64_t MeasureTwoPortCompletionThru(CalMeasureState& state, TChannel& channel, int a, int b,
                                           std::uint64_t owner = 0);
// Its completion: the thru stored (class 8), the channel restored, the set computed and
// installed; a failed computation ends the measurement with its error kept for the waiter.
void TwoPortThruAdditionDone(CalMeasureState& state);

}  // namespace orbel
