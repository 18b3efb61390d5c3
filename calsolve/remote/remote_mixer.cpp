/*
 * Runs the scalar and vector mixer calibrations for remote callers. The standard starts fill a
 * CalStandardRequest and hand it to MeasureCalStandard, whose number they return, while the save
 * functions solve from the channel's calibration record. Module procedures are split into a start
 * and a completion, with the message loop running in between, so channels are looked up by index
 * again instead of being held across it. The vector module path shares one clean-up,
 * EndVmcModuleMeasurement, between its failure exits and its normal end.
 */
#include "calsolve/remote/remote_mixer.h"

#include <algorithm>

#include "calkit/cal_abort.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calkit/ecal_front_end.h"
#include "calkit/power_meter_cal.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/calibration_record.h"
#include "calsolve/mixer/mixer_scalar_cal.h"
#include "calsolve/mixer/mixer_vector_char.h"
#include "foundation/errors.h"
#include "foundation/waits/waits.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"

namespace orbel {
namespace {

// The index of the unordered pair of two different ports: (0, 1) is 0, (0, 2) 1, (1, 2) 2 ...
int UnorderedPairIndex(int a, int b) {
  // Ordering the ports first makes (1, 2) and (2, 1) give the same index. hi * (hi - 1) / 2 counts
  // the pairs whose higher port is below hi: for (3, 1) that is 3, plus lo = 1, giving 4. Equal
  // ports are not a pair and would land on another pair's index.
  const int lo = std::min(a, b), hi = std::max(a, b);
  return hi * (hi - 1) / 2 + lo;
}

void CheckOneOfThreeStandards(int stdClass) {
  // The range test relies on Open, Short and Load being consecutive class numbers.
  if (stdClass < kCalOpen || stdClass > kCalLoad) throw ExecutionError();
}

// A remote scalar-mixer standard of the active subclass at [receiver][source].
CalStandardRequest ScalarMixerRequest(TChannel& channel, int stdClass, int receiver, int source, std::uint64_t owner) {
  CalStandardRequest request;
  request.stdClass = stdClass;
  request.subclass = GetTCalData(channel).GetActiveSubclass();
  request.receiver = receiver;
  request.source = source;
  request.slidingPosition = 0;
  request.scalarMixer = true;
  request.requester = CalRequester::Remote;
  request.owner = owner;
  return request;
}

}  // namespace

std::uint64_t StartScalarMixerStandard(CalMeasureState& state, TChannel& channel, int stdClass, int p1, int p2,
                                       std::uint64_t owner) {
  // The class is checked before the request is built, so a refused one starts no measurement. In
  // the call below p2 is the receiver and p1 the source.
  CheckOneOfThreeStandards(stdClass);
  // The record measures at its source port first: p1, then (with frequency offset) p2.
  return MeasureCalStandard(state, channel, ScalarMixerRequest(channel, stdClass, p2, p1, owner));
}

std::uint64_t StartScalarMixerThru(CalMeasureState& state, TChannel& channel, int p1, int p2, std::uint64_t owner) {
  // Measured at p2, the record's source port.
  CalStandardRequest request = ScalarMixerRequest(channel, kCalThru, p1, p2, owner);
  // The class check is not used here, since the thru lies outside its three classes; the shared
  // request only needs its mode changed.
  request.mode = kCalBothDirections;
  return MeasureCalStandard(state, channel, request);
}

void MeasureScalarMixerPowerSteps(CalMeasureState& state, const ChannelViews& views, int channel, int p1, int p2) {
  if (!MeasureScalarMixerPower(state, GetChannel(views, channel), p1, p1)) throw PowerSensorError();
  // The meter's sweep passes the loop: a channel taken out of use meanwhile is refused (201)
  // rather than its second step sweeping the active channel in its place.
  TChannel& after = GetChannel(views, channel);
  // The second sweep depends on the offset state read after the first one, through the fresh
  // reference and not through the one used before the sweep.
  if (after.ScanRange->Raw().FomState && !MeasureScalarMixerPower(state, after, p1, p2))
    throw PowerSensorError();
}

std::shared_ptr<PowerMeterRun> StartScalarMixerPowerSteps(CalMeasureState& state, const ChannelViews& views,
                                                          int channel, int p1, int p2) {
  // The returned channel is not needed: the call is made for its exception, which reaches the
  // caller directly instead of surfacing inside the posted run.
  GetChannel(views, channel);
  // The ports and the index are copied, but state and views are only referred to, so both must
  // outlive the run. Failures leave the lambda as exceptions, hence the constant true.
  return PostPowerMeterRun([&state, views = &views, channel, p1, p2] {
    MeasureScalarMixerPowerSteps(state, *views, channel, p1, p2);
    return true;
  });
}

void SetScalarMixerPair(TChannel& channel, int p1, int p2) {
  GetTCalData(channel).SetSMCPair(UnorderedPairIndex(p1, p2));
}

TECal& StartScalarMixerModuleCal(TECal* front, const ChannelViews& views, int channel, int p1, int p2,
                                 ProcedureCaller caller) {
  // The pair is stored before the front end is checked, so it stays set when the front end is
  // absent or refuses to start.
  SetScalarMixerPair(GetChannel(views, channel), p1, p2);
  TECal& ecal = RequireECal(front);
  if (!ecal.StartScalarMixerCal(GetChannel(views, channel), caller)) RaiseECalError(ecal);
  return ecal;
}

void SaveScalarMixerCal(TChannel& channel) { ApplyScalarMixerCal(CalibrationRecordOf(channel), channel, {0, 1}); }

std::uint64_t StartVmcStandard(CalMeasureState& state, TChannel& channel, int stdClass, std::uint64_t owner) {
  CheckOneOfThreeStandards(stdClass);
  const TCalData& data = GetTCalData(channel);
  CalStandardRequest request;
  request.stdClass = stdClass;
  request.subclass = data.GetActiveSubclass();
  // Receiver and source are the same port because these standards are measured in reflection.
  request.receiver = request.source = data.Setup().VMCPort;
  request.slidingPosition = 0;
  request.vmcStandard = true;
  request.requester = CalRequester::Remote;
  request.owner = owner;
  return MeasureCalStandard(state, channel, request);
}

void SaveVmcCharacterization(TChannel& channel, const std::string& name) {
  // The path is resolved first, so a refused name ends the call before any characterization work.
  const std::string path = VmcRemoteFilePath(name);
  CharacterizeVmcMixer(CalibrationRecordOf(channel), channel, path);
}

void EndVmcModuleMeasurement(const ChannelViews& views) {
  if (IsFinalizing()) return;
  AbortCalMeasurement();
  if (TCalKitsDM* kits = TCalKitsDM::Current()) kits->RestoreSelectedKit();
  try {
    // This runs inside handlers that rethrow, where an EAbort escaping from the lookup would
    // replace the error being reported. The mark is cleared on the active channel, not on a
    // channel index given by the caller.
    GetTCalData(GetActiveChannel(views)).SetModuleMeasured(false);
  } catch (const EAbort&) {
    // No channel window is shown any more: no mark is left to clear.
  }
}

TECal& StartVmcModuleCharacterization(TECal* front, const ChannelViews& views, int channel, const std::string& name,
                                      ProcedureCaller caller) {
  // Called only for its refusal of a bad name. It stands outside the try, like the front-end
  // check, because nothing has started yet that would need the clean-up.
  VmcRemoteFilePath(name);
  TECal& ecal = RequireECal(front);
  try {
    TChannel& c = GetChannel(views, channel);
    if (!ecal.StartVmcCharacterization(c, GetTCalData(c).Setup().VMCPort, caller)) RaiseECalError(ecal);
  } catch (...) {
    EndVmcModuleMeasurement(views);
    throw;
  }
  return ecal;
}

void FinishVmcModuleCharacterization(TECal& ecal, const ChannelViews& views, int channel, const std::string& name) {
  // The module passed the loop while it measured: the channel is looked up again.
  try {
    if (!ecal.FinishProcedure()) RaiseECalError(ecal);
    TChannel& after = GetChannel(views, channel);
    CharacterizeVmcMixer(CalibrationRecordOf(after), after, VmcRemoteFilePath(name));
  } catch (...) {
    EndVmcModuleMeasurement(views);
    throw;
  }
  // Kept outside the try so that the clean-up runs once on success; inside it, an exception from
  // here would enter the handler and run it again.
  EndVmcModuleMeasurement(views);
}

}  // namespace orbel
