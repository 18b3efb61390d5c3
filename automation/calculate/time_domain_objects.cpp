/*
 * Maps the COM members for the time-domain transform and the time gate onto the active trace.
 * Writes go through the trace's TimeDomain object, while reads take either a stored field from the
 * trace settings or a value or text that TimeDomain works out. The transform and the gate keep
 * separate limits and separate on/off flags, though both are reached through the same two helpers.
 * The one member that leaves the trace alone is LPFRequency, which changes the sweep of the
 * channel.
 */
#include "automation/calculate/time_domain_objects.h"

#include "automation/calculate/calculate_targets.h"
#include "automation/member_bodies.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/harmonic_grid.h"
#include "model/scan_range.h"
#include "trace/time_domain/trace_time_domain.h"
#include "trace/trace.h"

namespace orbel::automation {

namespace {

using Transform = TSCPI_CALCulate_SELected_TRANsform_TIMEImpl;
using Impulse = TSCPI_CALCulate_SELected_TRANsform_TIME_IMPulseImpl;
using Step = TSCPI_CALCulate_SELected_TRANsform_TIME_STEPImpl;
using Reflection = TSCPI_CALCulate_SELected_TRANsform_TIME_REFLectionImpl;
using Gate = TSCPI_CALCulate_SELected_FILTer_GATE_TIMEImpl;

// The way to everything that changes state or has to be derived. The trace is found anew on each
// call, so the reference should not outlive the lambda that asked for it.
template <class Node>
TraceTimeDomain& TimeDomainOf(const Node& node) {
  return SelectedTraceOf(node).TimeDomain();
}
// Returns a const reference on purpose of access: a member can read a stored field here but can't
// assign it, which keeps changes going through the setters of TimeDomain.
template <class Node>
const TraceSettings& SettingsOf(const Node& node) {
  return SelectedTraceOf(node).Settings();
}

}  // namespace

// Center and span are asked of TimeDomain, while start and stop are read straight from the
// settings. All four have a setter in TimeDomain.
com::HRESULT Transform::get_CENTer(double* value) {
  return GetInto(*this, value, [this] { return TimeDomainOf(*this).GetTransformCenter(); });
}
com::HRESULT Transform::put_CENTer(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformCenter(value); });
}
// The settings field is spelled TransformKiser, and the matching write is SetKaiserBeta; search
// for both names when changing this parameter.
com::HRESULT Transform::get_KBESsel(double* value) {
  return GetInto(*this, value, [this] { return SettingsOf(*this).TransformKiser; });
}
com::HRESULT Transform::put_KBESsel(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetKaiserBeta(value); });
}
com::HRESULT Transform::LPFRequency() {
  // The sweep of the channel, whatever its active trace.
  return RunMember(*this, [this] { SetHarmonicGrid(GetScanRange(SessionChannels(Context()), Index(0)).Plan()); });
}
com::HRESULT Transform::get_SPAN(double* value) {
  return GetInto(*this, value, [this] { return TimeDomainOf(*this).GetTransformSpan(); });
}
com::HRESULT Transform::put_SPAN(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformSpan(value); });
}
com::HRESULT Transform::get_STARt(double* value) {
  return GetInto(*this, value, [this] { return SettingsOf(*this).TransformStart; });
}
com::HRESULT Transform::put_STARt(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformStart(value); });
}
com::HRESULT Transform::get_STATe(std::int16_t* value) {
  // Transform after the dot is the flag in the settings, not the alias for this class.
  return GetInto(*this, value, [this] { return BoolOut(SettingsOf(*this).Transform); });
}
com::HRESULT Transform::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransform(BoolIn(value)); });
}
// Stimulus, type and unit are exchanged as text. TimeDomain holds the mapping between the words
// and the settings, so a new word is added there and not here.
com::HRESULT Transform::get_STIMulus(com::Bstr* value) {
  return GetText(*this, value, [this] { return TimeDomainOf(*this).GetTransformStimulusText(); });
}
com::HRESULT Transform::put_STIMulus(const com::Bstr& value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformStimulusText(BstrToUtf8(value)); });
}
com::HRESULT Transform::get_STOP(double* value) {
  return GetInto(*this, value, [this] { return SettingsOf(*this).TransformStop; });
}
com::HRESULT Transform::put_STOP(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformStop(value); });
}
com::HRESULT Transform::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return TimeDomainOf(*this).GetTransformTypeText(); });
}
com::HRESULT Transform::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformTypeText(BstrToUtf8(value)); });
}
com::HRESULT Transform::get_UNIT(com::Bstr* value) {
  return GetText(*this, value, [this] { return TimeDomainOf(*this).GetTransformUnitText(); });
}
com::HRESULT Transform::put_UNIT(const com::Bstr& value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetTransformUnitText(BstrToUtf8(value)); });
}

// Impulse width and step rise time are one quantity in TimeDomain.
com::HRESULT Impulse::get_WIDTh(double* value) {
  return GetInto(*this, value, [this] { return TimeDomainOf(*this).GetImpulseWidth(); });
}
com::HRESULT Impulse::put_WIDTh(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetImpulseWidth(value); });
}
// Calls the same getter as get_WIDTh, so for one trace both members report the same number.
com::HRESULT Step::get_RTIMe(double* value) {
  return GetInto(*this, value, [this] { return TimeDomainOf(*this).GetImpulseWidth(); });
}
// Writes the shared width: after setting a rise time, WIDTh of the impulse node has changed too,
// and the last of the two writes wins.
com::HRESULT Step::put_RTIMe(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetImpulseWidth(value); });
}
// The reflection type is a setting of its own, apart from the transform type that
// Transform::get_TYPE returns under the same member name.
com::HRESULT Reflection::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return TimeDomainOf(*this).GetReflectionTypeText(); });
}
com::HRESULT Reflection::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetReflectionTypeText(BstrToUtf8(value)); });
}

// The gate repeats the pattern of the transform with its own values: center and span come from
// TimeDomain, start and stop from the settings fields. Moving the gate writes none of the
// transform's limits here.
com::HRESULT Gate::get_CENTer(double* value) {
  return GetInto(*this, value, [this] { return TimeDomainOf(*this).GetGatingCenter(); });
}
com::HRESULT Gate::put_CENTer(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGatingCenter(value); });
}
// Shape and type are two separate text settings of the gate, each with its own pair of accessors
// in TimeDomain.
com::HRESULT Gate::get_SHAPe(com::Bstr* value) {
  return GetText(*this, value, [this] { return TimeDomainOf(*this).GetGatingShapeText(); });
}
com::HRESULT Gate::put_SHAPe(const com::Bstr& value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGatingShapeText(BstrToUtf8(value)); });
}
com::HRESULT Gate::get_SPAN(double* value) {
  return GetInto(*this, value, [this] { return TimeDomainOf(*this).GetGatingSpan(); });
}
com::HRESULT Gate::put_SPAN(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGatingSpan(value); });
}
com::HRESULT Gate::get_STARt(double* value) {
  return GetInto(*this, value, [this] { return SettingsOf(*this).GatingStart; });
}
com::HRESULT Gate::put_STARt(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGatingStart(value); });
}
// Gating has its own flag, so this member neither reads nor sets the transform's state.
com::HRESULT Gate::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SettingsOf(*this).Gating); });
}
com::HRESULT Gate::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGating(BoolIn(value)); });
}
// Reads the stored field, as get_STARt does; the write below still goes through TimeDomain,
// because the settings are const here.
com::HRESULT Gate::get_STOP(double* value) {
  return GetInto(*this, value, [this] { return SettingsOf(*this).GatingStop; });
}
com::HRESULT Gate::put_STOP(double value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGatingStop(value); });
}
com::HRESULT Gate::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return TimeDomainOf(*this).GetGatingTypeText(); });
}
com::HRESULT Gate::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { TimeDomainOf(*this).SetGatingTypeText(BstrToUtf8(value)); });
}

}  // namespace orbel::automation
