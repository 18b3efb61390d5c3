/*
 * Reads and sets a channel's frequency offset mode through its raw scan range, found anew by
 * RawRangeOf in each call. The port, source and receiver frequency objects share one template:
 * FrequencyIndex turns the object's kind into a frequency number, and the members pass that number
 * on, so different objects can address the same stored values. Point lists are computed from the
 * scan range, and executing the adjustment is handed to the session; the other members read or
 * write one setting.
 */
#include "automation/sense/offset_objects.h"

#include <functional>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/sense/raw_range_members.h"
#include "instrument/session_operations.h"
#include "model/scan_range.h"

namespace orbel::automation {

namespace {

using Offset = TSCPI_SENSe_OFFSetImpl;
using Adjust = TSCPI_SENSe_OFFSet_ADJustImpl;
using AdjustContinuous = TSCPI_SENSe_OFFSet_ADJust_CONTinuousImpl;
using Raw = TRawScanRange;

// Read is a pointer to a TRawScanRange member function. The parentheses around the .* expression
// are required, because a call binds tighter than .* does.
template <auto Read, class Node>
com::HRESULT GetIndexed(const Node& node, int index, double* value) {
  return GetInto(node, value, [&] { return (RawRangeOf(node).*Read)(index); });
}
// The write counterpart: Set receives the frequency index first and the value second, so a setter
// used here must have that parameter order.
template <auto Set, class Node>
com::HRESULT PutIndexed(const Node& node, int index, double value) {
  return RunMember(node, [&] { (RawRangeOf(node).*Set)(index, value); });
}

}  // namespace

com::HRESULT Offset::get_STATe(std::int16_t* v) { return GetRawFlag<&Raw::FomState>(*this, v); }
com::HRESULT Offset::put_STATe(std::int16_t v) { return PutRawFlag<&Raw::SetFomState>(*this, v); }
// The type crosses as text in both directions, and the scan range does the translation, so no list
// of type names is kept here.
com::HRESULT Offset::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return RawRangeOf(*this).GetOffsetTypeText(); });
}
com::HRESULT Offset::put_TYPE(const com::Bstr& value) {
  return RunMember(*this, [&] { RawRangeOf(*this).SetOffsetTypeText(BstrToUtf8(value)); });
}

template <class Base, OffsetFrequencyNode Node>
int OffsetFrequencyLeaves<Base, Node>::FrequencyIndex() const {
  // The test is made at compile time, so one branch remains per kind. A port object with index
  // field 1 equal to 1 gives 1, the same frequency the receiver object addresses. Index needs
  // this-> because it comes from a base that depends on the template argument, where a bare name
  // would not be found.
  if constexpr (Node == OffsetFrequencyNode::Port) return this->Index(1);
  else if constexpr (Node == OffsetFrequencyNode::Source) return 0;
  else return 1;
}

// A port's list under its own index (221 under type PORT for another port); the source and
// receiver objects the stored list of their frequency under either type, as the queries do.
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::get_DATA(com::Variant* value) {
  return GetInto(*this, value, [this] {
    // Kind decides under which rule the list is fetched, the index which frequency it is: a source
    // object asks for OfList with 0, a port object for OfPort with its own index.
    const OffsetFrequencies kind = Node == OffsetFrequencyNode::Port ? OffsetFrequencies::OfPort : OffsetFrequencies::OfList;
    return GetPortFrequencyData(ScanRangeOf(*this), kind, FrequencyIndex());
  });
}
// The divisor does not use GetIndexed and PutIndexed because it is converted both ways: cast to
// double here, and passed through FomDividerOf when set.
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::get_DIVisor(double* value) {
  return GetInto(*this, value, [this] { return static_cast<double>(RawRangeOf(*this).GetFomDivider(FrequencyIndex())); });
}
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::put_DIVisor(double value) {
  return RunMember(*this, [&] {
    // Fetched in its own statement, so a channel that cannot be resolved is reported before the
    // divisor is looked at.
    TRawScanRange& raw = RawRangeOf(*this);
    raw.SetFomDivider(FrequencyIndex(), FomDividerOf(value));
  });
}

template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::get_MULTiplier(double* value) {
  return GetIndexed<&Raw::GetFomMultiplier>(*this, FrequencyIndex(), value);
}
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::put_MULTiplier(double value) {
  return PutIndexed<&Raw::SetFomMultiplier>(*this, FrequencyIndex(), value);
}
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::get_OFFSet(double* value) {
  return GetIndexed<&Raw::GetFomOffset>(*this, FrequencyIndex(), value);
}
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::put_OFFSet(double value) {
  return PutIndexed<&Raw::SetFomOffset>(*this, FrequencyIndex(), value);
}
// Reads the adjusted start, while the setter below writes the plain one, so the number read back
// need not be the number written.
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::get_STARt(double* value) {
  return GetIndexed<&Raw::GetFomPortStartAdjusted>(*this, FrequencyIndex(), value);
}
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::put_STARt(double value) {
  return PutIndexed<&Raw::SetFomPortStart>(*this, FrequencyIndex(), value);
}
// Stop follows the same split as start: adjusted when read, plain when written.
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::get_STOP(double* value) {
  return GetIndexed<&Raw::GetFomPortStopAdjusted>(*this, FrequencyIndex(), value);
}
template <class Base, OffsetFrequencyNode Node>
com::HRESULT OffsetFrequencyLeaves<Base, Node>::put_STOP(double value) {
  return PutIndexed<&Raw::SetFomPortStop>(*this, FrequencyIndex(), value);
}

// The template's bodies are in this source file, where users of the header cannot see them, so
// these instantiations are what supplies the code to link against. A further kind of frequency
// object needs its own line here.
template class OffsetFrequencyLeaves<TSCPI_SENSe_OFFSet_PORT_FREQuencyImplBase, OffsetFrequencyNode::Port>;
template class OffsetFrequencyLeaves<TSCPI_SENSe_OFFSet_SOURce_FREQuencyImplBase, OffsetFrequencyNode::Source>;
template class OffsetFrequencyLeaves<TSCPI_SENSe_OFFSet_RECeiver_FREQuencyImplBase, OffsetFrequencyNode::Receiver>;

com::HRESULT Adjust::get_STATe(std::int16_t* v) { return GetRawFlag<&Raw::FomAdjEnabled>(*this, v); }
com::HRESULT Adjust::put_STATe(std::int16_t v) { return PutRawFlag<&Raw::SetFomAdjEnable>(*this, v); }
com::HRESULT Adjust::get_PORT(std::int32_t* value) {
  return GetInto(*this, value, [this] { return static_cast<std::int32_t>(RawRangeOf(*this).SelectedFomAdjPort()); });
}
// SelectFomAdjPort takes a list of numbers, as the SCPI command does, so the port is wrapped: 2 is
// passed as the one-element list {2.0}.
com::HRESULT Adjust::put_PORT(std::int32_t value) {
  return RunMember(*this, [&] { RawRangeOf(*this).SelectFomAdjPort({static_cast<double>(value)}); });
}
com::HRESULT Adjust::get_Value(double* value) {
  return GetInto(*this, value, [this] { return RawRangeOf(*this).FomAdjValue; });
}
com::HRESULT Adjust::put_Value(double value) {
  return RunMember(*this, [&] { RawRangeOf(*this).SetFomAdjValue(value); });
}
// Passed to the session with the context and the channel index, and not run on the raw range,
// because the adjustment needs the engine as well as the stored settings.
com::HRESULT Adjust::EXECute() {
  return RunMember(*this, [this] { ExecuteSessionOffsetAdjust(Context(), Index(0)); });
}

// A flag of its own, apart from the STATe of ADJust above: setting one writes nothing to the other
// here.
com::HRESULT AdjustContinuous::get_STATe(std::int16_t* v) { return GetRawFlag<&Raw::GetFomAdjContinuous>(*this, v); }
com::HRESULT AdjustContinuous::put_STATe(std::int16_t v) { return PutRawFlag<&Raw::SetFomAdjContinuous>(*this, v); }
com::HRESULT AdjustContinuous::get_PERiod(std::int32_t* value) {
  return GetInto(*this, value, [this] { return static_cast<std::int32_t>(RawRangeOf(*this).FomAdjPeriod); });
}
// Stores the period and leaves the continuous flag alone, so the two can be set in either order.
com::HRESULT AdjustContinuous::put_PERiod(std::int32_t value) {
  return RunMember(*this, [&] { RawRangeOf(*this).SetFomAdjPeriod(value); });
}

}  // namespace orbel::automation
