/*
 * Answers the automation calls of the SERVice branch by handing a small lambda to GetInto for
 * reads or RunMember for writes and actions, directly or through the templates below. The lambda
 * does its lookups when it runs, so a read shows the state at the moment of the call and these
 * classes keep no copy. Values come from four places: constants and model limits, the session's
 * channels, the session's scanner, and the service object with its Adjustments(). Zero-based
 * indices of the model become one-based numbers on the way out.
 */
#include "automation/service_objects.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "automation/member_bodies.h"
#include "automation/variant_to_double_vector.h"
#include "foundation/errors.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "instrument/session_operations.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/model_limits.h"
#include "sweep/engine_service_writes.h"
#include "sweep/scanner/scanner.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel::automation {

namespace {

using A = ServiceAdjustments;
using S = ServiceAccess;

// Gives callers a reference in every case, so no member below tests for null itself. A node
// without a context and a context whose service is null both pass nullptr to ServiceOrStandIn,
// which picks the object to use.
template <class Node>
ServiceAccess& ServiceOf(const Node& node) {
  return ServiceOrStandIn(node.Context() ? node.Context()->service : nullptr);
}

// Field is a pointer to a data member of ServiceAdjustments, fixed at compile time, so each getter
// is one instantiation and has no run-time lookup by name. BoolOut turns the flag into the 16-bit
// form the interface uses.
template <auto Field, class Node>
com::HRESULT GetServiceBool(const Node& node, std::int16_t* value) {
  return GetInto(node, value, [&] { return BoolOut(ServiceOf(node).Adjustments().*Field); });
}
template <auto Field, class Node>
com::HRESULT GetServiceInt(const Node& node, std::int32_t* value) {
  // The braces make the compiler reject a field that does not fit std::int32_t without narrowing,
  // such as a double. A wider field needs a getter of its own.
  return GetInto(node, value, [&] { return std::int32_t{ServiceOf(node).Adjustments().*Field}; });
}
// T is deduced from the put's argument and decides the conversion: std::int16_t is taken as an
// automation boolean and goes through BoolIn, while std::int32_t and double reach the setter
// unchanged. A new member with a true 16-bit number must not use this template, because its value
// would be reduced to a flag.
template <auto Setter, class Node, class T>
com::HRESULT PutService(const Node& node, T value) {
  if constexpr (std::is_same_v<T, std::int16_t>)
    return RunMember(node, [&] { (ServiceOf(node).*Setter)(BoolIn(value)); });
  else
    return RunMember(node, [&] { (ServiceOf(node).*Setter)(value); });
}

// The throw sits inside the lambda so that RunMember turns it into the caller's error; thrown
// outside, it would leave through the COM method itself. The puts that use this leave their
// argument unnamed because its value makes no difference.
template <class Node>
com::HRESULT Refused(const Node& node) {
  return RunMember(node, [] { throw ParameterExecutionError(); });
}

template <class Node>
com::HRESULT WriteThroughEngine(const Node& node, EngineServiceWrite write, const com::Bstr& text) {
  // Scanner lookup and text conversion both finish before WriteEngineServiceData is entered, so if
  // either throws, no write is attempted. The write argument tells the engine which kind of data
  // the text belongs to.
  return RunMember(node, [&] { WriteEngineServiceData(SessionScanner(node.Context()), write, BstrToUtf8(text)); });
}

}  // namespace

com::HRESULT TSCPI_SERVice_PORTImpl::get_COUNt(std::int32_t* value) {
  return GetInto(*this, value, [] { return kServicePortCount; });
}

com::HRESULT TSCPI_SERVice_CHANnelImpl::get_ACTive(std::int32_t* value) {
  // ActiveView() counts from zero, so view 2 is reported as 3.
  return GetInto(*this, value, [this] { return std::int32_t{SessionChannels(Context()).ActiveView() + 1}; });
}
com::HRESULT TSCPI_SERVice_CHANnelImpl::get_COUNt(std::int32_t* value) {
  return GetInto(*this, value, [] { return std::int32_t{kMaxChannelCount}; });
}

com::HRESULT TSCPI_SERVice_CHANnel_TRACeImpl::get_ACTive(std::int32_t* value) {
  // Index(0) is the node's zero-based channel, so this can describe a channel other than the
  // active one. An ActiveTraceIndex of 0 is reported as trace 1.
  return GetInto(*this, value,
                 [this] { return std::int32_t{GetChannel(SessionChannels(Context()), Index(0)).ActiveTraceIndex + 1}; });
}
// The upper limit, the same for every channel; neither the node's index nor the session is
// consulted.
com::HRESULT TSCPI_SERVice_CHANnel_TRACeImpl::get_COUNt(std::int32_t* value) {
  return GetInto(*this, value, [] { return std::int32_t{kMaxTraces}; });
}

com::HRESULT TSCPI_SERVice_CHANnel_TRACe_MARKerImpl::get_ACTive(std::int32_t* value) {
  return GetInto(*this, value, [this] {
    TMarkers& markers = GetTrace(SessionChannels(Context()), Index(0), Index(1)).Markers();
    // The enabled count is tested first because 0 is the answer for no marker, while index 0 is a
    // real marker. With markers on and active index 0 the result is 1; with none on it is 0,
    // whatever index is stored.
    return std::int32_t{markers.GetEnabledCount() == 0 ? 0 : markers.ActiveMarkerIndex() + 1};
  });
}

com::HRESULT TSCPI_SERVice_SWEepImpl::get_POINts(std::int32_t* value) {
  // The limits are fetched on each read rather than kept, so the answer follows the model that is
  // current at that time.
  return GetInto(*this, value, [] { return std::int32_t{CurrentModelLimits().maxPoints}; });
}

com::HRESULT TSCPI_SERVice_SWEep_FREQuencyImpl::get_MAXimum(double* value) {
  return GetInto(*this, value, [] { return CurrentModelLimits().maxFrequency; });
}
com::HRESULT TSCPI_SERVice_SWEep_FREQuencyImpl::get_MINimum(double* value) {
  return GetInto(*this, value, [] { return CurrentModelLimits().minFrequency; });
}
// FACTory and FACTory2 call two separate service operations; neither takes a value or touches the
// scanner from here.
com::HRESULT TSCPI_SERVice_SWEep_FREQuencyImpl::FACTory() {
  return RunMember(*this, [this] { ServiceOf(*this).SetFactorySweep(); });
}
com::HRESULT TSCPI_SERVice_SWEep_FREQuencyImpl::FACTory2() {
  return RunMember(*this, [this] { ServiceOf(*this).SetFactorySweep2(); });
}

com::HRESULT TSCPI_SERVice_LOCTLImpl::put_SLOPe(const com::Bstr& value) {
  return WriteThroughEngine(*this, EngineServiceWrite::RfControlData, value);
}
com::HRESULT TSCPI_SERVice_LOCTLImpl::put_PWRCal(const com::Bstr& value) {
  return WriteThroughEngine(*this, EngineServiceWrite::LoPowerFromFile, value);
}

// The reads come from the service adjustments although both puts refuse, so a client can change
// neither value through this node.
com::HRESULT TSCPI_SERVice_LOCTL_DACImpl::get_STATe(std::int16_t* value) { return GetServiceBool<&A::LoDacControl>(*this, value); }
com::HRESULT TSCPI_SERVice_LOCTL_DACImpl::put_STATe(std::int16_t) { return Refused(*this); }
com::HRESULT TSCPI_SERVice_LOCTL_DACImpl::get_Value(std::int32_t* value) { return GetServiceInt<&A::LoDacValue>(*this, value); }
com::HRESULT TSCPI_SERVice_LOCTL_DACImpl::put_Value(std::int32_t) { return Refused(*this); }

com::HRESULT TSCPI_SERVice_RFCTLImpl::put_SLOPe(const com::Bstr& value) {
  return WriteThroughEngine(*this, EngineServiceWrite::RfControlData, value);
}

com::HRESULT TSCPI_SERVice_RFCTL_FLTDACImpl::get_STATe(std::int16_t* value) { return GetServiceBool<&A::FltDacState>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_FLTDACImpl::put_STATe(std::int16_t) { return Refused(*this); }
com::HRESULT TSCPI_SERVice_RFCTL_FLTDACImpl::get_Value(std::int32_t* value) { return GetServiceInt<&A::FltDacValue>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_FLTDACImpl::put_Value(std::int32_t) { return Refused(*this); }

// In each pair the getter names a field of ServiceAdjustments and the put names the matching
// ServiceAccess setter. The link is made by hand: two integer members exchanged by mistake would
// still compile, so change both halves together. The members ending in 2 have fields and setters
// of their own.
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_STATe(std::int16_t* value) { return GetServiceBool<&A::RfPowerControlState>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_STATe(std::int16_t value) { return PutService<&S::SetRfPowerControlState>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_ATTen(std::int32_t* value) { return GetServiceInt<&A::RfPowerAtten>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_ATTen(std::int32_t value) { return PutService<&S::SetRfPowerAtten>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_DAC(std::int32_t* value) { return GetServiceInt<&A::RfPowerDac>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_DAC(std::int32_t value) { return PutService<&S::SetRfPowerDac>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_ATTMeander(std::int16_t* value) { return GetServiceBool<&A::RfPowerAttenMeander>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_ATTMeander(std::int16_t value) { return PutService<&S::SetRfPowerAttenMeander>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_ATTRamp(std::int16_t* value) { return GetServiceBool<&A::RfPowerAttenRamp>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_ATTRamp(std::int16_t value) { return PutService<&S::SetRfPowerAttenRamp>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_ATT2(std::int32_t* value) { return GetServiceInt<&A::RfPowerAtten2>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_ATT2(std::int32_t value) { return PutService<&S::SetRfPowerAtten2>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_DACMeander(std::int16_t* value) { return GetServiceBool<&A::RfPowerDacMeander>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_DACMeander(std::int16_t value) { return PutService<&S::SetRfPowerDacMeander>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_DACRamp(std::int16_t* value) { return GetServiceBool<&A::RfPowerDacRamp>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_DACRamp(std::int16_t value) { return PutService<&S::SetRfPowerDacRamp>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::get_DAC2(std::int32_t* value) { return GetServiceInt<&A::RfPowerDac2>(*this, value); }
com::HRESULT TSCPI_SERVice_RFCTL_POWerImpl::put_DAC2(std::int32_t value) { return PutService<&S::SetRfPowerDac2>(*this, value); }

com::HRESULT TSCPI_SERVice_RECeiver_CORRectionImpl::get_STATe(std::int16_t* value) {
  // The flag is read from one scan range, the active one, whereas the put addresses all channels
  // of the session.
  return GetInto(*this, value,
                 [this] { return BoolOut(GetActiveScanRange(SessionChannels(Context())).Raw().RcvCorrection); });
}
com::HRESULT TSCPI_SERVice_RECeiver_CORRectionImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { SetRcvCorrectionOfAllChannels(SessionChannels(Context()), BoolIn(value)); });
}

com::HRESULT TSCPI_SERVice_RECeiver_LINearizationImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(RequiredSessionScanner(Context()).Receiver().ADCLinearityOn()); });
}
com::HRESULT TSCPI_SERVice_RECeiver_LINearizationImpl::put_STATe(std::int16_t) {
  return RunMember(*this, [this] { RequiredSessionScanner(Context()).StartAdcLinearization(); });
}
com::HRESULT TSCPI_SERVice_RECeiver_LINearizationImpl::put_DATA(const com::Variant& value) {
  return RunMember(*this, [&] {
    std::vector<double> values;
    VariantToDoubleVector(value, values);
    RequiredSessionScanner(Context()).GetReceiverLinearity();
  });
}

com::HRESULT TSCPI_SERVice_SYNThesizer_DELayImpl::get_STATe(std::int16_t* value) { return GetServiceBool<&A::SynthDelayState>(*this, value); }
com::HRESULT TSCPI_SERVice_SYNThesizer_DELayImpl::put_STATe(std::int16_t value) { return PutService<&S::SetSynthDelayState>(*this, value); }
com::HRESULT TSCPI_SERVice_SYNThesizer_DELayImpl::get_Value(double* value) {
  // Read directly because GetServiceInt builds a std::int32_t, which a fractional delay cannot
  // pass through. The put can still share PutService, which forwards a double unchanged.
  return GetInto(*this, value, [this] { return ServiceOf(*this).Adjustments().SynthDelayValue; });
}
com::HRESULT TSCPI_SERVice_SYNThesizer_DELayImpl::put_Value(double value) { return PutService<&S::SetSynthDelayValue>(*this, value); }

}  // namespace orbel::automation
