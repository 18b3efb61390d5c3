#pragma once
// The two calibration steps that measure with the external power meter instead of a kit
// standard: the power-meter step of the scalar-mixer calibration and the source power
// calibration. Both run synchronously over the service's power-sensor sweep
// (CalService::SetupPowerSensorTrace) inside the calibration sweep's preparation and ending,
// so the channel is saved as "CalChan" and restored afterwards.
#include <exception>
#include <functional>
#include <memory>

namespace orbel {

struct CalMeasureState;
class ChannelViews;
class TChannel;

// Port p (0-based) and frequency set f: the meter's readings at port p with the raw reflection
// T/R and the reference wave's magnitude, per point, into the channel's mixer vectors (both
// sets alike without frequency offset). True when the meter sweep completed or f is negative
// (nothing measured); false when it did not. "Invalid port index" (221), "Analyzer not
// ready" (240), "Execution error" (200) from the preparation.
bool MeasureScalarMixerPower(CalMeasureState& state, TChannel& channel, int port, int frequencySet);

// The source power correction of the channel's power-calibration port from the meter's
// readings: set power minus measured power (less the port's loss table when it is on),
// installed after the channel's restore and switched on. A reading of 0 W or below (or no
// finite number) fails the step and the previous correction stays. "Analyzer not ready" (240).
bool MeasureSourcePowerCal(CalMeasureState& state, TChannel& channel);

// A power-meter step started for a remote front end, which parks (SCPI) or returns a pending
// completion (automation) until `done`, so other clients are served meanwhile: the meter's
// sweep passes the loop from a posted task, never from under a remote command.
struct PowerMeterRun {
  bool done = false;
  bool ok = false;
  std::exception_ptr error;
};
// Posts measure to the loop (the caller returns to it first); its result or error lands in the
// run. Runs go one at a time in the order posted: one posted while another measures waits.
std::shared_ptr<PowerMeterRun> PostPowerMeterRun(std::function<bool()> measure);
// Once done: the measurement's own error, or "Power sensor error" (200) when it failed.
void FinishPowerMeterRun(const PowerMeterRun& run);

// The calibration of port (0-based) of channel (0-based) of views, in one order: "Invalid
// channel index" (201) from the lookup, "Analyzer not ready" (240) without the installed
// record's ready engine (a refused start changes nothing), then the channel's power
// calibration port set (it stays, whatever the result), then MeasureSourcePowerCal posted to
// the loop, the channel looked up again when it starts.
std::shared_ptr<PowerMeterRun> StartSourcePowerCal(const ChannelViews& views, int channel, int port);

// The correction in dB of one point: set power P (dBm) minus the reading in watts as dBm.
double SourcePowerCorrection(double setPowerDbm, double watts);

}  // namespace orbel
