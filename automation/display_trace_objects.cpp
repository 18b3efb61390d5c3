/*
 * Maps the trace nodes to the one trace named by their channel and trace fields. TraceOf does that
 * lookup inside each member's body, so a bad index ends the call before a setting is read or
 * written. Data and memory visibility are two sides of a single mode value: the gets decode it and
 * the puts rebuild it through SetShown. Scale and reference are read from the trace's current
 * format, so they follow a change of format.
 */
#include "automation/display_trace_objects.h"

#include "automation/display_session.h"
#include "automation/member_bodies.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_scales.h"
#include "trace/trace_settings.h"

namespace orbel::automation {

// Named after the file: the unity batches join the files of the folder.
namespace display_trace_objects {

// The trace of a node that carries the channel in field 0 and the trace in field 1.
template <class Node>
TTrace& TraceOf(const Node& node) {
  return SessionTrace(node.Context(), node.Index(0), node.Index(1));
}

// The one display mode asked for what leaves the other switch as it is; the trace ignores a
// mode it already shows, and a memory mode without a stored memory.
template <class Node>
void SetShown(const Node& node, int (*with)(int, bool), bool on) {
  TTrace& trace = TraceOf(node);
  // The function passed as with takes the present mode and the wanted state of one switch, and
  // returns the combined mode. With the data shown alone, TraceDisplayWithMemory and true give the
  // mode that shows both.
  trace.SetTraceDisplay(with(trace.Settings().TraceDisplay, on));
}

}  // namespace display_trace_objects

using display_trace_objects::SetShown;
using display_trace_objects::TraceOf;

com::HRESULT TSCPI_DISPlay_WINDow_TRACeImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(TraceDisplayShowsData(TraceOf(*this).Settings().TraceDisplay)); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACeImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { SetShown(*this, TraceDisplayWithData, BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_TRACe_MEMoryImpl::get_STATe(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(TraceDisplayShowsMemory(TraceOf(*this).Settings().TraceDisplay)); });
}
// Asking for the memory on a trace that has none stored leaves the mode alone, so get_STATe goes
// on reading as before.
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_MEMoryImpl::put_STATe(std::int16_t value) {
  return RunMember(*this, [&] { SetShown(*this, TraceDisplayWithMemory, BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKerImpl::get_MEMory(std::int16_t* value) {
  return GetInto(*this, value, [&] { return BoolOut(TraceOf(*this).Markers().MemoryValue); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKerImpl::put_MEMory(std::int16_t value) {
  return RunMember(*this, [&] { TraceOf(*this).Markers().SetMemoryValue(BoolIn(value)); });
}

com::HRESULT TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSitionImpl::get_X(double* value) {
  return GetInto(*this, value, [&] { return TraceOf(*this).Settings().MarkerXPos * 100.0; });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSitionImpl::put_X(double value) {
  // 25 is stored as 0.25, which the get returns as 25. 150 becomes 1.5, is clamped to 1 and reads
  // back as 100.
  return RunMember(*this, [&] { TraceOf(*this).SetMarkerXPos(value * 0.01); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSitionImpl::get_Y(double* value) {
  return GetInto(*this, value, [&] { return TraceOf(*this).Settings().MarkerYPos * 100.0; });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_ANNotation_MARKer_POSitionImpl::put_Y(double value) {
  return RunMember(*this, [&] { TraceOf(*this).SetMarkerYPos(value * 0.01); });
}

com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::AUTO() {
  return RunMember(*this, [&] { TraceOf(*this).Scales().AutoScale(); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::get_PDIVision(double* value) {
  return GetInto(*this, value, [&] { return TraceOf(*this).CurrentFormat().ScaleDiv; });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::put_PDIVision(double value) {
  // The get reads the current format, while the put goes through Scales(), the same route that
  // AUTO takes.
  return RunMember(*this, [&] { TraceOf(*this).Scales().SetScaleDiv(value); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::get_RLEVel(double* value) {
  return GetInto(*this, value, [&] { return TraceOf(*this).CurrentFormat().ReferenceValue; });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::put_RLEVel(double value) {
  return RunMember(*this, [&] { TraceOf(*this).Scales().SetRefValue(value); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::get_RPOSition(std::int32_t* value) {
  return GetInto(*this, value, [&] { return TraceOf(*this).CurrentFormat().ReferencePosition; });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::put_RPOSition(std::int32_t value) {
  // Unlike the scale and the reference value, the position is set on the trace itself, not through
  // Scales(), and the integer passes with no offset.
  return RunMember(*this, [&] { TraceOf(*this).SetRefPosition(value); });
}

}  // namespace orbel::automation
