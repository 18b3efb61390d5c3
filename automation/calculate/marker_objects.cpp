/*
 * Implements the COM members of a numbered marker and of the reference marker by acting on the
 * active trace. Members fall into three groups: those of the node's own marker, those of the whole
 * marker set (count, data, discrete), and the coupling flag, which belongs to the channel. The
 * helpers at the top decide whether a marker must be on, which is what separates the state members
 * from those that read or move a position.
 */
#include "automation/calculate/marker_objects.h"

#include <array>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "trace/markers/marker_operations.h"

namespace orbel::automation {

namespace {

using Node = TSCPI_CALCulate_SELected_MARKerImpl;

int MarkerIndex(const Node& node) { return node.Index(1); }
// Accepts a marker that is off. get_STATe needs this: through the enabled lookup below, an off
// marker would give an error where the client expects false.
TMarker& NodeMarker(const Node& node) { return GetMarker(SelectedTraceOf(node), MarkerIndex(node)); }
TMarker& EnabledNodeMarker(const Node& node) { return GetEnabledMarker(SelectedTraceOf(node), MarkerIndex(node)); }
// The reference marker has a fixed slot in the set, so no number from the node is used.
TMarker& ReferenceMarker(const TSCPI_CALCulate_SELected_MARKer_REFerenceImpl& node) {
  return SelectedTraceOf(node).Markers().Marker(TMarkers::kReferenceMarker);
}

}  // namespace

com::HRESULT Node::ACTivate() {
  return RunMember(*this, [this] { ActivateMarker(SelectedTraceOf(*this), MarkerIndex(*this)); });
}
com::HRESULT Node::get_COUPle(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ChannelOf(*this).MarkersCoupled); });
}
com::HRESULT Node::put_COUPle(std::int16_t value) {
  return RunMember(*this, [&] { ChannelOf(*this).SetMarkersCoupled(BoolIn(value)); });
}
com::HRESULT Node::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(NodeMarker(*this).Enabled); });
}
// Switching goes through a trace-level function that takes the number, while the reference marker
// further down is switched by its own SetEnabled.
com::HRESULT Node::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { SetMarkerEnabled(SelectedTraceOf(*this), MarkerIndex(*this), BoolIn(value)); });
}
com::HRESULT Node::get_X(double* value) {
  return GetInto(*this, value, [this] { return EnabledNodeMarker(*this).GetRelativeStimulus(); });
}
com::HRESULT Node::put_X(double value) {
  return RunMember(*this, [&] { EnabledNodeMarker(*this).SetStimulus(value); });
}
com::HRESULT Node::get_Y(com::Variant* value) {
  return GetInto(*this, value, [this] {
    // Both numbers come from one GetValue call, and the array has two elements whatever the trace
    // shows.
    const ValuePair v = EnabledNodeMarker(*this).GetValue();
    return DoublesToVariant(std::array<double, 2>{v.first, v.second});
  });
}
com::HRESULT Node::put_m_SET(const com::Bstr& value) {
  return RunMember(*this, [&] { EnabledNodeMarker(*this).ExecuteMarkerTo(BstrToUtf8(value)); });
}
// Counts enabled markers, so turning one on or off through STATe changes this number as well.
com::HRESULT Node::get_COUNt(std::int32_t* value) {
  return GetInto(*this, value, [this] { return SelectedTraceOf(*this).Markers().GetEnabledCount(); });
}
com::HRESULT Node::put_COUNt(std::int32_t value) {
  return RunMember(*this, [&] { SetMarkerCount(SelectedTraceOf(*this), value); });
}
com::HRESULT Node::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] { return DoublesToVariant(MarkerDataValues(SelectedTraceOf(*this))); });
}
// A second name for the same command. put_m_SET already wraps its work in RunMember, so its
// HRESULT is returned as it is.
com::HRESULT Node::put_POSition(const com::Bstr& value) { return put_m_SET(value); }
// Discrete is one flag for the marker set, not a property of the numbered marker.
com::HRESULT Node::get_DISCrete(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(SelectedTraceOf(*this).Markers().Discrete); });
}
com::HRESULT Node::put_DISCrete(std::int16_t value) {
  return RunMember(*this, [&] { SelectedTraceOf(*this).Markers().SetDiscrete(BoolIn(value)); });
}

com::HRESULT TSCPI_CALCulate_SELected_MARKer_REFerenceImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [this] { return BoolOut(ReferenceMarker(*this).Enabled); });
}
com::HRESULT TSCPI_CALCulate_SELected_MARKer_REFerenceImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ReferenceMarker(*this).SetEnabled(BoolIn(value)); });
}

}  // namespace orbel::automation
