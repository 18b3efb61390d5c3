/*
 * Moves a trace's data arrays in and out as automation variants, with one set of template bodies
 * for both the active-trace node and the indexed-trace node. Each member resolves its trace
 * through TraceOf inside the body it hands to GetInto or RunMember, so the lookup happens anew on
 * every call and no trace reference is kept between calls. The array work itself is left to the
 * GetTrace and SetTrace conversions.
 */
#include "automation/calculate/trace_data_objects.h"

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"

namespace orbel::automation {

namespace {

// The choice falls at compile time: the branch not taken is never instantiated, so a node type has
// to suit only its own lookup function.
template <TraceOfNode Which, class Node>
TTrace& TraceOf(const Node& node) {
  if constexpr (Which == TraceOfNode::Selected)
    return SelectedTraceOf(node);
  else
    return IndexedTraceOf(node);
}

}  // namespace

template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::get_FDATa(com::Variant* value) {
  return GetInto(*this, value, [this] { return GetTraceFData(TraceOf<Which>(*this)); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::put_FDATa(const com::Variant& value) {
  return RunMember(*this, [&] { SetTraceFData(TraceOf<Which>(*this), value); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::get_FMEMory(com::Variant* value) {
  return GetInto(*this, value, [this] { return GetTraceFMemory(TraceOf<Which>(*this)); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::put_FMEMory(const com::Variant& value) {
  return RunMember(*this, [&] { SetTraceFMemory(TraceOf<Which>(*this), value); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::get_SDATa(com::Variant* value) {
  return GetInto(*this, value, [this] { return GetTraceSData(TraceOf<Which>(*this)); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::put_SDATa(const com::Variant& value) {
  return RunMember(*this, [&] { SetTraceSData(TraceOf<Which>(*this), value); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::get_SMEMory(com::Variant* value) {
  return GetInto(*this, value, [this] { return GetTraceSMemory(TraceOf<Which>(*this)); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::put_SMEMory(const com::Variant& value) {
  return RunMember(*this, [&] { SetTraceSMemory(TraceOf<Which>(*this), value); });
}
template <class Base, TraceOfNode Which>
com::HRESULT TraceDataMembers<Base, Which>::get_XAXis(com::Variant* value) {
  return GetInto(*this, value, [this] { return GetTraceXAxis(TraceOf<Which>(*this)); });
}

// The member bodies live in this source file, so these instantiations are what the final classes
// of the header link against. A further base or node kind needs its own line here, or its members
// stay undefined at link time.
template class TraceDataMembers<TSCPI_CALCulate_SELected_DATAImplBase, TraceOfNode::Selected>;
template class TraceDataMembers<TSCPI_CALCulate_TRACe_DATAImplBase, TraceOfNode::Indexed>;

}  // namespace orbel::automation
