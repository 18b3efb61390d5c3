/*
 * Serves the COM members of the limit-line and ripple-limit nodes by forwarding them to the limit
 * objects of the selected trace. Each member hands a lambda to GetInto, GetText or RunMember, and
 * the HRESULT of that wrapper is what the client receives. Inside the lambda the trace is looked
 * up again on every call, so a node follows a change of selection and holds no trace of its own.
 * The templates below shorten the path from node to trace, to its TraceLimits, and on to the limit
 * line or the ripple table. Flags cross the boundary through BoolIn and BoolOut, tables through
 * the double-vector conversions.
 */
#include "automation/calculate/limit_objects.h"

#include <vector>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/variant_to_double_vector.h"
#include "trace/limits/trace_limits.h"
#include "trace/trace.h"

namespace orbel::automation {

namespace {

using Limit = TSCPI_CALCulate_SELected_LIMitImpl;
using LimitDisplay = TSCPI_CALCulate_SELected_LIMit_DISPlayImpl;
using LimitOffset = TSCPI_CALCulate_SELected_LIMit_OFFSetImpl;
using LimitReport = TSCPI_CALCulate_SELected_LIMit_REPortImpl;
using Ripple = TSCPI_CALCulate_SELected_RLIMitImpl;
using RippleDisplay = TSCPI_CALCulate_SELected_RLIMit_DISPlayImpl;
using RippleReport = TSCPI_CALCulate_SELected_RLIMit_REPortImpl;

// Resolves the trace at the moment of the call. Use the reference within the one lambda and don't
// keep it in a node, or it would go on naming the old trace after the selection moves.
template <class Node>
TraceLimits& LimitsOf(const Node& node) {
  return SelectedTraceOf(node).Limits();
}
template <class Node>
TLimitLine& LineOf(const Node& node) {
  return LimitsOf(node).GetLimitLine();
}
template <class Node>
TRippleLimit& RippleOf(const Node& node) {
  return LimitsOf(node).GetRippleLimit();
}

}  // namespace

// By the layout given in the header the array holds 1 + 5n numbers, so a table of two segments
// reads back as 11 doubles.
com::HRESULT Limit::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(LineOf(*this).GetRemoteList()); });
}
// The conversion runs inside the lambda and before SetRemoteList is entered, so an exception from
// VariantToDoubles leaves the table as it was.
com::HRESULT Limit::put_DATA(const com::Variant& value) {
  return RunMember(*this, [&] { LineOf(*this).SetRemoteList(VariantToDoubles(value)); });
}
com::HRESULT Limit::get_FAIL(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(LineOf(*this).Failed()); });
}
// The test switch is kept in the trace settings and not in the limit line, so the read goes there
// while the write goes through TraceLimits.
com::HRESULT Limit::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SelectedTraceOf(*this).Settings().LimitTest); });
}
com::HRESULT Limit::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { LimitsOf(*this).SetLimitTest(BoolIn(value)); });
}

// Showing the line and testing against it are separate flags: this one is ShowLimit of the line,
// the other is LimitTest of the settings.
com::HRESULT LimitDisplay::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(LineOf(*this).ShowLimit); });
}
com::HRESULT LimitDisplay::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { LineOf(*this).SetShowLimit(BoolIn(value)); });
}

com::HRESULT LimitOffset::get_AMPLitude(double* value) {
  return GetInto(*this, value, [this] { return LineOf(*this).ResponseOffset; });
}
com::HRESULT LimitOffset::put_AMPLitude(double value) {
  return RunMember(*this, [&] { LineOf(*this).SetResponseOffset(value); });
}
// Takes no number, since the offset is derived from a marker. It is therefore asked of
// TraceLimits, while the two numeric offsets are set on the line directly.
com::HRESULT LimitOffset::MARKer() {
  return RunMember(*this, [this] { LimitsOf(*this).SetLimitOffsetFromMarker(); });
}
com::HRESULT LimitOffset::get_STIMulus(double* value) {
  return GetInto(*this, value, [this] { return LineOf(*this).StimulusOffset; });
}
com::HRESULT LimitOffset::put_STIMulus(double value) {
  return RunMember(*this, [&] { LineOf(*this).SetStimulusOffset(value); });
}

// Four numbers for each point, so a trace of 201 points fills 804 doubles.
com::HRESULT LimitReport::get_ALL(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(LimitsOf(*this).LimitReport()); });
}
com::HRESULT LimitReport::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(LimitsOf(*this).FailedLimitStimuli()); });
}
com::HRESULT LimitReport::get_POINts(std::int32_t* value) {
  // At most one entry a point of the trace, so the count fits.
  return GetInto(*this, value, [this] { return static_cast<std::int32_t>(LineOf(*this).FailedPointCount()); });
}

// One count and four numbers a band: two bands read back as 9 doubles.
com::HRESULT Ripple::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(RippleOf(*this).GetRemoteList()); });
}
com::HRESULT Ripple::put_DATA(const com::Variant& value) {
  return RunMember(*this, [&] { RippleOf(*this).SetRemoteList(VariantToDoubles(value)); });
}
com::HRESULT Ripple::get_FAIL(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(RippleOf(*this).Failed()); });
}
// Has its own switch in the settings, RippleLimitTest, so the ripple test and the limit test are
// turned on independently.
com::HRESULT Ripple::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SelectedTraceOf(*this).Settings().RippleLimitTest); });
}
com::HRESULT Ripple::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { LimitsOf(*this).SetRippleLimitTest(BoolIn(value)); });
}

com::HRESULT RippleDisplay::get_LINE(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(RippleOf(*this).RLimShow); });
}
com::HRESULT RippleDisplay::put_LINE(std::int16_t value) {
  return RunMember(*this, [&] { RippleOf(*this).SetShowLimit(BoolIn(value)); });
}
com::HRESULT RippleDisplay::get_SELect(std::int32_t* value) {
  return GetInto(*this, value, [this] { return static_cast<std::int32_t>(RippleOf(*this).ShowBandNumber()); });
}
// The number goes on as received, counted from 1, and the clamping is left to the table. With
// three bands, 7 selects band 3, so a client may read back another number than it wrote.
com::HRESULT RippleDisplay::put_SELect(std::int32_t value) {
  return RunMember(*this, [&] { RippleOf(*this).SetShowBandNumber(value); });
}
com::HRESULT RippleDisplay::get_Value(com::Bstr* value) {
  return GetText(*this, value, [this] { return RippleOf(*this).GetShowValueText(); });
}
com::HRESULT RippleDisplay::put_Value(const com::Bstr& value) {
  return RunMember(*this, [&] { RippleOf(*this).SetShowValueText(BstrToUtf8(value)); });
}

// Only bands that are on are reported, so m can be smaller than the n of get_DATA on the ripple
// node. Two such bands give 1 + 2 * 3 = 7 doubles.
com::HRESULT RippleReport::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(RippleOf(*this).GetRemoteReport()); });
}

}  // namespace orbel::automation
