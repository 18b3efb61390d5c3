/*
 * Runs the scalar mixer and receiver calibrations for automation clients. Settings, clearing and
 * saving finish inside RunMember or GetInto, while acquisitions use RunWaitingMember: they check
 * the arguments, start the measurement and return a completion that stays pending until it ends.
 * Mixer acquisitions need the state from RequireCalMeasureState, whereas receiver ones start on
 * the session's channels. Saving a mixer calibration works on what was collected for the channel,
 * so a client acquires its steps before SAVE and uses COLLect CLEar to begin again.
 */
#include "automation/sense/mixer_objects.h"

#include <array>
#include <vector>

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"
#include "automation/pending_completion.h"
#include "automation/sense/cal_measurement_completion.h"
#include "automation/sense/port_pair_argument.h"
#include "automation/variant_to_double_vector.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/power_meter_cal.h"
#include "calkit/rcv_cal.h"
#include "calsolve/remote/remote_collection.h"
#include "calsolve/remote/remote_mixer.h"
#include "foundation/errors.h"
#include "instrument/session_operations.h"
#include "model/scan_range.h"

namespace orbel::automation {

namespace {

using MixerOffset = TSCPI_SENSe_CORRection_OFFSetImpl;
using MixerCollect = TSCPI_SENSe_CORRection_OFFSet_COLLectImpl;
using MixerAcquire = TSCPI_SENSe_CORRection_OFFSet_COLLect_ACQuireImpl;
using MixerMethod = TSCPI_SENSe_CORRection_OFFSet_COLLect_METHodImpl;
using Receiver = TSCPI_SENSe_CORRection_RECeiverImpl;
using ReceiverCollect = TSCPI_SENSe_CORRection_RECeiver_COLLectImpl;
using ReferenceChannel = TSCPI_SENSe_CORRection_RECeiver_COLLect_RCHannelImpl;
using TestChannel = TSCPI_SENSe_CORRection_RECeiver_COLLect_TCHannelImpl;
using ReceiverOffset = TSCPI_SENSe_CORRection_RECeiver_OFFSetImpl;

// The numbers of a port list, min to max of them (220 otherwise), before any port is tested.
std::vector<double> PortNumbers(const com::Variant& value, std::size_t min, std::size_t max) {
  std::vector<double> numbers = VariantToDoubles(value);
  // Both bounds are inclusive: with 2 and 3, a list of one or four numbers throws. A min of 2 is
  // also what lets the callers read numbers[0] and numbers[1] without a test of their own.
  if (numbers.size() < min || numbers.size() > max) throw ParameterError();
  return numbers;
}

// Class is all that load, open and short differ in. Node is deduced from the object, so that the
// completion carries that object's own interface id.
template <int Class, class Node>
com::HRESULT AcquireStandard(const Node& node, const com::Variant& value) {
  return RunWaitingMember(node, [&] {
    const std::vector<double> numbers = PortNumbers(value, 2, 2);
    const int p1 = RemotePort(numbers[0]);
    const int p2 = RemotePort(numbers[1]);
    // A fresh identity for every call. The same value must go to the start and to the completion,
    // since it is what ties the running measurement to the call that waits for it.
    const std::uint64_t owner = NextIdentity();
    const std::uint64_t number =
        StartScalarMixerStandard(RequireCalMeasureState(), ChannelOf(node), Class, p1, p2, owner);
    return CalMeasurementCompletion(Node::kInfo.iid, number, owner);
  });
}

// The receiving port of a RECeiver object, 0 or 1 (221 otherwise).
template <class Node>
int ReceiverPortOf(const Node& node) {
  // Tested before a start because the index is passed on as it stands, without a conversion such
  // as RemotePort.
  const int port = node.Index(1);
  if (port != 0 && port != 1) throw InvalidPortIndex();
  return port;
}

}  // namespace

// Clears corrections held by the scan range. The CLEar of COLLect below works on the channel's
// calibration data instead and drops measurements.
com::HRESULT MixerOffset::CLEar() {
  return RunMember(*this, [this] { ScanRangeOf(*this).Corrections().ClearFomCorrections(); });
}

com::HRESULT MixerCollect::CLEar() {
  return RunMember(*this, [this] { GetTCalData(ChannelOf(*this)).ClearMeasurements(); });
}
com::HRESULT MixerCollect::SAVE() {
  return RunMember(*this, [this] { SaveScalarMixerCal(ChannelOf(*this)); });
}

com::HRESULT MixerAcquire::put_LOAD(const com::Variant& v) { return AcquireStandard<kCalLoad>(*this, v); }
com::HRESULT MixerAcquire::put_OPEN(const com::Variant& v) { return AcquireStandard<kCalOpen>(*this, v); }
com::HRESULT MixerAcquire::put_SHORt(const com::Variant& v) { return AcquireStandard<kCalShort>(*this, v); }
// A thru has its own start function, which takes no class, so it cannot share AcquireStandard.
// PortPairArgument yields both ports in one step.
com::HRESULT MixerAcquire::put_THRU(const com::Variant& value) {
  return RunWaitingMember(*this, [&] {
    const std::array<int, 2> ports = PortPairArgument(value);
    const std::uint64_t owner = NextIdentity();
    const std::uint64_t number =
        StartScalarMixerThru(RequireCalMeasureState(), ChannelOf(*this), ports[0], ports[1], owner);
    return CalMeasurementCompletion(kInfo.iid, number, owner);
  });
}
// A third number is accepted and not used.
com::HRESULT MixerAcquire::put_PMETer(const com::Variant& value) {
  return RunWaitingMember(*this, [&] {
    const std::vector<double> numbers = PortNumbers(value, 2, 3);
    const int p1 = RemotePort(numbers[0]);
    const int p2 = RemotePort(numbers[1]);
    // This start returns a run object and not a measurement number, so CalMeasurementCompletion
    // does not fit and the completion is built by hand.
    auto run = StartScalarMixerPowerSteps(RequireCalMeasureState(), SessionChannels(Context()), Index(0), p1, p2);
    // The first function answers whether the call must still wait, true until run->done is set.
    // Both lambdas hold their own copy of run, because the local one is gone when they are called.
    return std::make_unique<PendingCompletion>(kInfo.iid, [run] { return !run->done; },
                                               [run](com::Variant*) {
                                                 // Left to the finishing function because the steps
                                                 // end after this lambda has returned. The Variant
                                                 // stays unnamed, as a put has no result to fill.
                                                 FinishPowerMeterRun(*run);
                                                 return com::S_OK;
                                               });
  });
}

// Stores the pair without measuring. The acquisitions above take their ports from their own
// arguments, not from this setting.
com::HRESULT MixerMethod::put_SMIX2(const com::Variant& value) {
  return RunMember(*this, [&] {
    const std::array<int, 2> ports = PortPairArgument(value);
    SetScalarMixerPair(ChannelOf(*this), ports[0], ports[1]);
  });
}

// The switch is kept per port in the channel's scan range. BoolOut and BoolIn stand between bool
// and the 16-bit automation boolean, whose true is -1 in COM, so a plain cast giving 1 would not
// do.
com::HRESULT Receiver::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ScanRangeOf(*this).GetRcvCorrEnabled(Index(1))); });
}
com::HRESULT Receiver::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ScanRangeOf(*this).SetRcvCorrEnabled(Index(1), BoolIn(value)); });
}

// The test receiver first (its start checks the source port, so a bad one measures neither),
// then the reference receiver, one completion whose number moves to the second start.
com::HRESULT ReceiverCollect::put_ACQuire(std::int32_t source) {
  return RunWaitingMember(*this, [&] {
    // Port, channel, context and owner are copied into locals because the follow-up start runs
    // after this member has returned; it captures them by value and not the object itself. Both
    // starts get the same owner, so the completion still matches when its number changes.
    const int port = ReceiverPortOf(*this);
    const int channel = Index(0);
    const AnalyzerContext* context = Context();
    const std::uint64_t owner = NextIdentity();
    const std::uint64_t number = StartTestReceiverCal(SessionChannels(context), channel, port, source, owner);
    return CalMeasurementCompletion(kInfo.iid, number, owner, [context, channel, port, owner] {
      return StartRefReceiverCal(SessionChannels(context), channel, port, owner);
    });
  });
}

// Measures the reference receiver alone. StartRefReceiverCal takes no source port, so the
// receiving port is the one argument to check.
com::HRESULT ReferenceChannel::ACQuire() {
  return RunWaitingMember(*this, [this] {
    const int port = ReceiverPortOf(*this);
    const std::uint64_t owner = NextIdentity();
    const std::uint64_t number = StartRefReceiverCal(SessionChannels(Context()), Index(0), port, owner);
    return CalMeasurementCompletion(kInfo.iid, number, owner);
  });
}

// The source port goes on unconverted, since StartTestReceiverCal checks it.
com::HRESULT TestChannel::ACQuire(std::int32_t source) {
  return RunWaitingMember(*this, [&] {
    const int port = ReceiverPortOf(*this);
    const std::uint64_t owner = NextIdentity();
    const std::uint64_t number = StartTestReceiverCal(SessionChannels(Context()), Index(0), port, source, owner);
    return CalMeasurementCompletion(kInfo.iid, number, owner);
  });
}

// Read straight from the calibration setup, but written through SetRcvPowerOffset, so a change
// passes through the calibration data's own function.
com::HRESULT ReceiverOffset::get_AMPLitude(double* value) {
  return GetInto(*this, value, [this] { return GetTCalData(ChannelOf(*this)).Setup().RcvPowerOffset; });
}
com::HRESULT ReceiverOffset::put_AMPLitude(double value) {
  return RunMember(*this, [&] { GetTCalData(ChannelOf(*this)).SetRcvPowerOffset(value); });
}

}  // namespace orbel::automation
