/*
 * Handles the nodes of one channel window. ViewOf finds the window's view, which answers for
 * layout, maximising, title, spacing and divisions; ChannelOf finds the channel, which answers for
 * marker alignment and the active-marker switch. Both take the index from field 0 and run inside
 * the body given to GetInto, GetText or RunMember, so a bad index ends the call there. Activation
 * and the channel status bars take other routes.
 */
#include "automation/display_window_objects.h"

#include "automation/display_session.h"
#include "automation/member_bodies.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"

namespace orbel::automation {

// Named after the file: the unity batches join the files of the folder.
namespace display_window_objects {

// The window, or its channel, of a node that carries the channel in field 0.
template <class Node>
TView& ViewOf(const Node& node) {
  return SessionView(node.Context(), node.Index(0));
}
template <class Node>
TChannel& ChannelOf(const Node& node) {
  return GetChannel(SessionChannels(node.Context()), node.Index(0));
}

}  // namespace display_window_objects

using display_window_objects::ChannelOf;
using display_window_objects::ViewOf;

com::HRESULT TSCPI_DISPlay_WINDowImpl::ACTivate() {
  // The index goes straight to ActivateChannel, without a lookup of the view in this body.
  return RunMember(*this, [&] { ActivateChannel(SessionChannels(Context()), Index(0)); });
}
com::HRESULT TSCPI_DISPlay_WINDowImpl::get_SPLit(std::int32_t* value) {
  return GetInto(*this, value, [&] { return ViewOf(*this).TraceLayout() + 1; });
}
// A client's 3 is layout 2, and the get adds the 1 back. The subtraction is done on a 64-bit value
// because the least 32-bit number has no predecessor in its own type.
com::HRESULT TSCPI_DISPlay_WINDowImpl::put_SPLit(std::int32_t value) {
  // In 64 bits: the client's least number minus 1 stays below the layouts.
  return RunMember(*this, [&] { ViewOf(*this).SetTraceLayout(ModelIndex(std::int64_t{value} - 1)); });
}
com::HRESULT TSCPI_DISPlay_WINDowImpl::get_MAXimize(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(ViewOf(*this).IsMaximized()); });
}
// Acts on the view of the channel in field 0, where the MAXimize of the DISPlay node asks the main
// window and names no channel.
com::HRESULT TSCPI_DISPlay_WINDowImpl::put_MAXimize(std::int16_t value) {
  return RunMember(*this, [&] { ViewOf(*this).SetMaximize(BoolIn(value)); });
}
// The channel status bars are one switch for every window: the index is not used.
com::HRESULT TSCPI_DISPlay_WINDowImpl::get_STATus(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(SessionDisplay(Context()).ChannelStatusVisible()); });
}
// A put through one channel's node shows in the get of another. Since no view is looked up, the
// channel number is not checked in this body.
com::HRESULT TSCPI_DISPlay_WINDowImpl::put_STATus(std::int16_t value) {
  return RunMember(*this, [&] { SessionDisplay(Context()).SetChannelStatusVisible(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_TITLeImpl::get_DATA(com::Bstr* value) {
  return GetText(*this, value, [&] { return ViewOf(*this).GetTitle(); });
}
// Passes on the text alone; whether the title is shown is the separate STATe switch below.
com::HRESULT TSCPI_DISPlay_WINDow_TITLeImpl::put_DATA(const com::Bstr& value) {
  return RunMember(*this, [&] { ViewOf(*this).SetTitle(BstrToUtf8(value)); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TITLeImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(ViewOf(*this).GetShowTitle()); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TITLeImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ViewOf(*this).SetShowTitle(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_XImpl::get_SPACing(com::Bstr* value) {
  return GetText(*this, value, [&] { return ViewOf(*this).GetXSpacingText(); });
}
com::HRESULT TSCPI_DISPlay_WINDow_XImpl::put_SPACing(const com::Bstr& value) {
  return RunMember(*this, [&] { ViewOf(*this).SetXSpacingText(BstrToUtf8(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_Y_SCALeImpl::get_DIVisions(std::int32_t* value) {
  return GetInto(*this, value, [&] { return ViewOf(*this).Divisions(); });
}
// The number of divisions is a plain count, so unlike SPLit it passes in both directions without
// the shift by one.
com::HRESULT TSCPI_DISPlay_WINDow_Y_SCALeImpl::put_DIVisions(std::int32_t value) {
  return RunMember(*this, [&] { ViewOf(*this).SetDivisions(value); });
}

com::HRESULT TSCPI_DISPlay_WINDow_ANNotation_MARKer_ALIGnImpl::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [&] { return ChannelOf(*this).GetMarkerAlignText(); });
}
com::HRESULT TSCPI_DISPlay_WINDow_ANNotation_MARKer_ALIGnImpl::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { ChannelOf(*this).SetMarkerAlignText(BstrToUtf8(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_ANNotation_MARKer_SINGleImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(ChannelOf(*this).MarkerActiveOnly); });
}
// The get reads the MarkerActiveOnly field directly, but a change goes through the channel's
// setter and not by assignment.
com::HRESULT TSCPI_DISPlay_WINDow_ANNotation_MARKer_SINGleImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { ChannelOf(*this).SetMarkerActiveOnly(BoolIn(value)); });
}

}  // namespace orbel::automation
