#include "automation/display_trace_objects.h"

#include "automation/display_session.h"
#include "automation/member_bodies.h"
#include "trace/trace_scales.h"

namespace orbel::automation {

// Named after the file: the unity batches join the files of the folder.
namespace display_trace_objects {

// The trace of a node that carries the channel in field 0 and the trace in field 1.
template <class Node>
TTrace& TraceOf(const Node& node) {
  return SessionTrace(node.Context(), node.Index(0), node.Index(1));
}

}  // namespace display_trace_objects

using display_trace_objects::TraceOf;

com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::AUTO() {
  return RunMember(*this, [&] { TraceOf(*this).Scales().AutoScale(); });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::get_PDIVision(double* value) {
  return GetInto(*this, value, [&] { return TraceOf(*this).CurrentFormat().ScaleDiv; });
}
com::HRESULT TSCPI_DISPlay_WINDow_TRACe_Y_SCALeImpl::put_PDIVision(double value) {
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
  return RunMember(*this, [&] { TraceOf(*this).SetRefPosition(value); });
}

}  // namespace orbel::automation
