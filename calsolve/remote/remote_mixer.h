#pragma once
// The operations that remote clients run the mixer calibrations with: the scalar mixer's
// standards, power-meter steps, module measurement and save, and the vector mixer's standards
// and characterization (from measured standards or with the calibration module). Ports are
// 0-based, as RemotePort gives them; the starts return the measurement's number for
// CalMeasurementRunning and FinishCalMeasurement (calkit/cal_measure.h).
#include <cstdint>
#include <memory>
#include <string>

#include "calkit/ecal_front_end.h"

namespace orbel {

class ChannelViews;
class TChannel;
struct CalMeasureState;
struct PowerMeterRun;

// Open, Short or Load (class 0..2) connected at port p1, second port p2, with the store's
// active subclass, as a remote caller for owner. With frequency offset on, the measurement
// starts its second sweep (over p2's frequencies) itself, under the same number.
std::uint64_t StartScalarMixerStandard(CalMeasureState& state, TChannel& channel, int stdClass, int p1, int p2,
                                       std::uint64_t owner);
// The thru between p1 and p2, both directions, measured at p2.
std::uint64_t StartScalarMixerThru(CalMeasureState& state, TChannel& channel, int p1, int p2, std::uint64_t owner);
// The power meter at p1 over p1's frequencies, and with frequency offset on again over p2's,
// on the channel (0-based among the session's channel windows) looked up again for each step;
// a step that fails: "Power sensor error" (200), a first step that succeeded keeps its data.
void MeasureScalarMixerPowerSteps(CalMeasureState& state, const ChannelViews& views, int channel, int p1, int p2);
// The same steps for a remote front end, which parks or returns a pending completion until the
// run is done, then FinishPowerMeterRun (calkit/power_meter_cal.h): the channel is looked up
// at once (201), the steps are posted to the loop.
std::shared_ptr<PowerMeterRun> StartScalarMixerPowerSteps(CalMeasureState& state, const ChannelViews& views,
                                                          int channel, int p1, int p2);
// The store's scalar mixer pair: the index of the unordered pair p1, p2 (different ports).
void SetScalarMixerPair(TChannel& channel, int p1, int p2);
// The store's mixer pair of p1 and p2, then the start of the module's scalar mixer measurement
// on the channel (0-based among the given channel windows) with the session's front end (241
// when null); a start that fails raises the module's recorded error. A remote caller parks
// while the front end's procedure runs, then FinishECalProcedure (calkit/ecal_front_end.h).
TECal& StartScalarMixerModuleCal(TECal* ecal, const ChannelViews& views, int channel, int p1, int p2,
                                 ProcedureCaller caller);
// The frequency-offset tables of ports 0 and 1 from the measured mixer data.
void SaveScalarMixerCal(TChannel& channel);

// Open, Short or Load (class 0..2) at the store's vector-mixer port with its active subclass.
std::uint64_t StartVmcStandard(CalMeasureState& state, TChannel& channel, int stdClass, std::uint64_t owner);
// The mixer characterized from the measured standards into the remote file of name
// (VmcRemoteFilePath); a refused name or a failure leaves an existing file whole.
void SaveVmcCharacterization(TChannel& channel, const std::string& name);
// The same with the module measuring the standards at the store's vector-mixer port: the
// start (the name checked first; a start that fails raises its recorded error), then, once the
// procedure no longer runs, the completion (its recorded error, else the file). After either
// fails, and after the completion, unless the program is closing, the running measurement
// ends, the selected kit is restored and the active channel's mark of module-measured
// standards is cleared (channels among the given channel windows).
TECal& StartVmcModuleCharacterization(TECal* ecal, const ChannelViews& views, int channel, const std::string& name,
                                      ProcedureCaller caller);
void FinishVmcModuleCharacterization(TECal& ecal, const ChannelViews& views, int channel, const std::string& name);
// The clean-up above alone (a caller that went away).
void EndVmcModuleMeasurement(const ChannelViews& views);

}  // namespace orbel
