/*
 * Connects the COM members for marker search, search range, bandwidth and flatness to the active
 * trace. The search members act on one marker, picked by the node's own number, and need that
 * marker to be on; the range, bandwidth and flatness settings live in the trace's marker set, and
 * the range coupling lives in the channel. Bandwidth and flatness results are calculated when they
 * are read and packed as four doubles in a fixed order. A client therefore enables the marker and
 * sets up the search first, then executes it, and turns flatness on before reading its data.
 */
#include "automation/calculate/marker_function_objects.h"

#include <array>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "trace/markers/marker_functions.h"
#include "trace/markers/marker_operations.h"

namespace orbel::automation {

namespace {

using Search = TSCPI_CALCulate_SELected_MARKer_FUNCtionImpl;
using SearchRange = TSCPI_CALCulate_SELected_MARKer_FUNCtion_DOMainImpl;
using Bandwidth = TSCPI_CALCulate_SELected_MARKer_BWIDthImpl;
using Flatness = TSCPI_CALCulate_SELected_MARKer_MATH_FLATnessImpl;
using FlatnessRange = TSCPI_CALCulate_SELected_MARKer_MATH_FLATness_DOMainImpl;

// Index(1) is the marker number from the node's path. The result is a reference, so callers have
// no null to test: a marker that is absent or off ends the lambda with an error instead. This
// holds for the getters too, so even the search settings of a marker can't be read while it is
// off.
TMarker& SearchMarker(const Search& node) { return GetEnabledMarker(SelectedTraceOf(node), node.Index(1)); }

}  // namespace

// ---- the search of one marker

com::HRESULT Search::EXECute() {
  // Search takes no arguments and works from what the marker already holds, so type, target,
  // excursion and the like have to be written before this call.
  return RunMember(*this, [this] { SearchMarker(*this).Search(); });
}
com::HRESULT Search::get_PEXCursion(double* value) {
  return GetInto(*this, value, [this] { return SearchMarker(*this).PeakExcursion; });
}
com::HRESULT Search::put_PEXCursion(double value) {
  return RunMember(*this, [&] { SearchMarker(*this).SetPeakExcursion(value); });
}
// Choices such as polarity, transition and search type travel as text. The marker translates
// between text and its own value; this layer only converts the string encoding.
com::HRESULT Search::get_PPOLarity(com::Bstr* value) {
  return GetText(*this, value, [this] { return SearchMarker(*this).GetPeakPolarityText(); });
}
com::HRESULT Search::put_PPOLarity(const com::Bstr& value) {
  return RunMember(*this, [&] { SearchMarker(*this).SetPeakPolarityText(BstrToUtf8(value)); });
}
com::HRESULT Search::get_TARGet(double* value) {
  return GetInto(*this, value, [this] { return SearchMarker(*this).TargetValue; });
}
com::HRESULT Search::put_TARGet(double value) {
  return RunMember(*this, [&] { SearchMarker(*this).SetTargetValue(value); });
}
com::HRESULT Search::get_TRACking(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SearchMarker(*this).Tracking); });
}
com::HRESULT Search::put_TRACking(std::int16_t value) {
  return RunMember(*this, [&] { SearchMarker(*this).SetTracking(BoolIn(value)); });
}
com::HRESULT Search::get_TTRansition(com::Bstr* value) {
  return GetText(*this, value, [this] { return SearchMarker(*this).GetTargetTransitionText(); });
}
com::HRESULT Search::put_TTRansition(const com::Bstr& value) {
  return RunMember(*this, [&] { SearchMarker(*this).SetTargetTransitionText(BstrToUtf8(value)); });
}
com::HRESULT Search::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return SearchMarker(*this).GetSearchTypeText(); });
}
com::HRESULT Search::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { SearchMarker(*this).SetSearchTypeText(BstrToUtf8(value)); });
}

// ---- the search range of the marker set

com::HRESULT SearchRange::get_STARt(double* value) {
  // The range is stored once for the marker set and not per marker, so the limits written here are
  // shared by the markers of the trace.
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).SearchMin; });
}
com::HRESULT SearchRange::put_STARt(double value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetSearchMin(value); });
}
com::HRESULT SearchRange::get_STATe(std::int16_t* value) {
  // After the dot, SearchRange is the marker set's on/off flag and not the class alias of the same
  // name declared above.
  return GetInto(*this, value, [this] { return BoolOut(MarkerSetOf(*this).SearchRange); });
}
com::HRESULT SearchRange::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetSearchRange(BoolIn(value)); });
}
com::HRESULT SearchRange::get_STOP(double* value) {
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).SearchMax; });
}
com::HRESULT SearchRange::put_STOP(double value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetSearchMax(value); });
}
// Coupling is a channel setting, so it reaches further than the start, stop and state members,
// which touch only the active trace's marker set.
com::HRESULT SearchRange::get_COUPle(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ChannelOf(*this).MarkersSearchRangeCoupled); });
}
com::HRESULT SearchRange::put_COUPle(std::int16_t value) {
  return RunMember(*this, [&] { ChannelOf(*this).SetMarkerSearchRangeCoupled(BoolIn(value)); });
}

// ---- bandwidth

com::HRESULT Bandwidth::get_DATA(com::Variant* value) {
  // Unlike the other members of this class, the readout depends on the node's marker number as
  // well as on the marker set.
  return GetInto(*this, value, [this] {
    // One call supplies all four numbers, so they belong to the same calculation.
    const MarkerBandwidthReadout r = CalcMarkerBandwidth(SelectedTraceOf(*this), Index(1));
    // Clients pick the values out by position, so the order bandwidth, center, Q, loss must not
    // change.
    return DoublesToVariant(std::array<double, 4>{r.bandwidth, r.center, r.q, r.loss});
  });
}
com::HRESULT Bandwidth::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(MarkerSetOf(*this).BandwidthSearch); });
}
com::HRESULT Bandwidth::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetBandwidthSearch(BoolIn(value)); });
}
com::HRESULT Bandwidth::get_THReshold(double* value) {
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).BandwidthValue; });
}
com::HRESULT Bandwidth::put_THReshold(double value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetBandwidthValue(value); });
}
// Type and reference are independent text settings of the marker set, each parsed by its own
// setter there.
com::HRESULT Bandwidth::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return MarkerSetOf(*this).GetBandwidthTypeText(); });
}
com::HRESULT Bandwidth::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetBandwidthTypeText(BstrToUtf8(value)); });
}
com::HRESULT Bandwidth::get_REFerence(com::Bstr* value) {
  return GetText(*this, value, [this] { return MarkerSetOf(*this).GetBandwidthRefText(); });
}
com::HRESULT Bandwidth::put_REFerence(const com::Bstr& value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetBandwidthRefText(BstrToUtf8(value)); });
}

// ---- flatness

com::HRESULT Flatness::get_STATe(std::int16_t* value) {
  // Here too the name after the dot is a flag of the marker set, not the alias for this class.
  return GetInto(*this, value, [this] { return BoolOut(MarkerSetOf(*this).Flatness); });
}
com::HRESULT Flatness::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { MarkerSetOf(*this).SetFlatness(BoolIn(value)); });
}
com::HRESULT Flatness::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] {
    // While the readout is off this call fails with the 200 named in the header, so the array
    // below is not built and the client gets no stale or zero figures.
    const MarkerFlatnessReadout r = RequireMarkerFlatness(SelectedTraceOf(*this));
    return DoublesToVariant(std::array<double, 4>{r.span, r.gain, r.slope, r.flatness});
  });
}

com::HRESULT FlatnessRange::get_STARt(std::int32_t* value) {
  // The marker set stores an index from 0 while clients count markers from 1: a stored 0 is
  // reported as 1, a stored 4 as 5.
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).FlatnessStart + 1; });
}
com::HRESULT FlatnessRange::put_STARt(std::int32_t value) {
  // The client's number is passed on unchanged, without taking off the 1 that get_STARt adds.
  // Subtracting it here would change what SetFlatnessStart receives. The call goes to a function
  // on the trace and not to a setter of the marker set.
  return RunMember(*this, [&] { SetFlatnessStart(SelectedTraceOf(*this), value); });
}
com::HRESULT FlatnessRange::get_STOP(std::int32_t* value) {
  // Same shift as for the start marker; keep the two getters alike, or start and stop would be
  // numbered differently.
  return GetInto(*this, value, [this] { return MarkerSetOf(*this).FlatnessStop + 1; });
}
com::HRESULT FlatnessRange::put_STOP(std::int32_t value) {
  return RunMember(*this, [&] { SetFlatnessStop(SelectedTraceOf(*this), value); });
}

}  // namespace orbel::automation
