/*
 * Carries out the guided calibration of a channel: choose a method, acquire or write the
 * standards, then save. The members are thin and pass a method, standard or data class as a
 * template argument to shared bodies, which check the ports, find the channel and call the
 * calibration code. Acquisitions return through a pending completion, while the other members
 * finish within the call. The state between calls lives with the channel, in its calibration data
 * and calibration record, and not in these nodes.
 */
#include "automation/sense/collect_objects.h"

#include <array>
#include <cstdint>
#include <vector>

#include "automation/calculate/calculate_targets.h"
#include "automation/data_conversions.h"
#include "automation/member_bodies.h"
#include "automation/sense/cal_measurement_completion.h"
#include "automation/sense/port_pair_argument.h"
#include "automation/variant_to_double_vector.h"
#include "calkit/cal_abort.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calsolve/calibration_record.h"
#include "calsolve/remote/remote_collection.h"

namespace orbel::automation {

namespace collect_members {

using CollectNode = TSCPI_SENSe_CORRection_COLLectImpl;
using AcquireNode = TSCPI_SENSe_CORRection_COLLect_ACQuireImpl;
using MethodNode = TSCPI_SENSe_CORRection_COLLect_METHodImpl;
using ResponseMethodNode = TSCPI_SENSe_CORRection_COLLect_METHod_RESPonseImpl;
using StandardDataNode = TSCPI_SENSe_CORRection_COLLect_DATAImpl;
using ThruDataNode = TSCPI_SENSe_CORRection_COLLect_DATA_THRUImpl;

template <CollectClass Class, class Node>
com::HRESULT AcquireOn(const Node& node, int portA, int portB) {
  return RunWaitingMember(node, [&] {
    TChannel& channel = ChannelOf(node);
    // A new identity for each call, handed to both the start and the completion. The completion's
    // abort can then end the measurement of this call without touching one started by another
    // client.
    const std::uint64_t owner = NextIdentity();
    // Started before the completion is built, because the completion waits for the number this
    // returns. If the start throws, there is no completion and the error is the member's outcome.
    const std::uint64_t number = StartCollectAcquire(RequireCalMeasureState(), channel, Class, portA, portB, owner);
    return CalMeasurementCompletion(Node::kIid, number, owner);
  });
}
template <CollectClass Class, class Node>
com::HRESULT AcquireOnePort(const Node& node, std::int32_t port) {
  int p = 0;
  // The port is tested in a plain member body first, so a bad port fails here and the waiting part
  // is never entered. The initial 0 in p therefore does not reach the acquisition.
  const com::HRESULT hr = RunMember(node, [&] { p = RemotePort(port); });
  // StartCollectAcquire takes two ports, so a one-port standard passes its port twice.
  return com::Failed(hr) ? hr : AcquireOn<Class>(node, p, p);
}
template <CollectClass Class, class Node>
com::HRESULT AcquirePair(const Node& node, const com::Variant& ports) {
  std::array<int, 2> pair{};
  // The same two steps as for one port: a wrong array or port pair ends the call before a
  // measurement is started.
  const com::HRESULT hr = RunMember(node, [&] { pair = PortPairArgument(ports); });
  return com::Failed(hr) ? hr : AcquireOn<Class>(node, pair[0], pair[1]);
}

template <CalMethod Method, class Node>
com::HRESULT SetMethodOnePort(const Node& node, std::int32_t port) {
  return RunMember(node, [&] {
    // Converted before ChannelOf runs in the next statement, so a port error wins over a channel
    // error.
    const std::vector<int> ports{RemotePort(port)};
    SetCollectMethod(ChannelOf(node), Method, ports);
  });
}
template <CalMethod Method, class Node>
com::HRESULT SetMethodPair(const Node& node, const com::Variant& value) {
  return RunMember(node, [&] {
    const auto pair = PortPairArgument(value);
    SetCollectMethod(ChannelOf(node), Method, {pair[0], pair[1]});
  });
}

// Tells the classes addressed by two ports from those addressed by one. It is constexpr because
// CheckDataPorts branches on it at compile time; a new pair class has to be added here, or only
// its first port is tested.
constexpr bool IsPairData(CollectDataClass c) {
  return c == CollectDataClass::ThruTransmission || c == CollectDataClass::ThruMatch ||
         c == CollectDataClass::Isolation;
}
// The ports as the client numbers them, tested before anything else (221).
template <CollectDataClass Class>
void CheckDataPorts(std::int32_t a, std::int32_t b) {
  // Called for the error alone: the callers pass a and b on as the client sent them, not in
  // converted form. For one-port classes b repeats a, so testing a covers both.
  if constexpr (IsPairData(Class))
    RemotePortPair(a, b);
  else
    RemotePort(a);
}

template <CollectDataClass Class, class Node>
com::HRESULT GetStandardData(const Node& node, std::int32_t a, std::int32_t b, com::Variant* value) {
  return GetInto(node, value, [&] {
    CheckDataPorts<Class>(a, b);
    // Give selects the empty answer where there is no data, so reading a standard that was not
    // measured yet is not an error.
    return ComplexVectorToVariant(GetCollectData(ChannelOf(node), Class, a, b, EmptyCollectData::Give));
  });
}
template <CollectDataClass Class, class Node>
com::HRESULT PutStandardData(const Node& node, std::int32_t a, std::int32_t b, const com::Variant& value) {
  return RunMember(node, [&] {
    CheckDataPorts<Class>(a, b);
    DataVector data;
    // The branch exists for the order of errors. With both a bad channel and a bad array,
    // isolation reports the channel, while the other classes report the array.
    if constexpr (Class == CollectDataClass::Isolation) {
      TChannel& channel = ChannelOf(node);  // before the conversion
      VariantToComplexVector(data, value);
      PutCollectData(channel, Class, a, b, data);
    } else {
      VariantToComplexVector(data, value);
      // The channel is looked up after the conversion, so an array that cannot be converted
      // changes nothing in the channel.
      PutCollectData(ChannelOf(node), Class, a, b, data);
    }
  });
}

}  // namespace collect_members

using namespace collect_members;

com::HRESULT CollectNode::CLEar() {
  return RunMember(*this, [this] { GetTCalData(ChannelOf(*this)).ClearMeasurements(); });
}
com::HRESULT CollectNode::SAVE() {
  return RunMember(*this, [this] {
    // One lookup serves both arguments below, so the data saved and the record it goes with belong
    // to the same channel.
    TChannel& channel = ChannelOf(*this);
    CollectCalSave(channel, CalibrationRecordOf(channel));
  });
}

// A property put is used as a command here: the value names the ports to measure, and the put
// starts the acquisition instead of storing a setting.
com::HRESULT AcquireNode::put_ISOLation(const com::Variant& p) {
  return AcquirePair<CollectClass::Isolation>(*this, p);
}
com::HRESULT AcquireNode::put_LOAD(std::int32_t p) { return AcquireOnePort<CollectClass::Load>(*this, p); }
com::HRESULT AcquireNode::put_OPEN(std::int32_t p) { return AcquireOnePort<CollectClass::Open>(*this, p); }
com::HRESULT AcquireNode::put_SHORt(std::int32_t p) { return AcquireOnePort<CollectClass::Short>(*this, p); }
com::HRESULT AcquireNode::put_THRU(const com::Variant& p) { return AcquirePair<CollectClass::Thru>(*this, p); }
com::HRESULT AcquireNode::put_TRLLine(const com::Variant& p) { return AcquirePair<CollectClass::TrlLine>(*this, p); }
// The reflect standard is measured at one port, so this takes a number, while the TRL line and
// thru join two ports and take an array.
com::HRESULT AcquireNode::put_TRLReflect(std::int32_t p) { return AcquireOnePort<CollectClass::TrlReflect>(*this, p); }
com::HRESULT AcquireNode::put_TRLThru(const com::Variant& p) { return AcquirePair<CollectClass::TrlThru>(*this, p); }
com::HRESULT AcquireNode::get_SUBClass(std::int32_t* value) {
  // The subclass is held as an index from 0 and shown from 1: a stored 0 reads as 1. The setter's
  // NumberToModelIndex is the counterpart, so the two must change together.
  return GetInto(*this, value, [this] { return GetTCalData(ChannelOf(*this)).GetActiveSubclass() + 1; });
}
com::HRESULT AcquireNode::put_SUBClass(std::int32_t value) {
  return RunMember(*this, [&] { GetTCalData(ChannelOf(*this)).SetActiveSubclass(NumberToModelIndex(value)); });
}

// These puts only record the method and its ports. They use the plain member body, so nothing is
// measured and the client does not wait.
com::HRESULT MethodNode::put_ERESponse(const com::Variant& p) { return SetMethodPair<CalMethod::OnePath>(*this, p); }
com::HRESULT MethodNode::put_SOLT1(std::int32_t p) { return SetMethodOnePort<CalMethod::OnePort>(*this, p); }
com::HRESULT MethodNode::put_SOLT2(const com::Variant& p) { return SetMethodPair<CalMethod::TwoPort>(*this, p); }
com::HRESULT MethodNode::put_TRL2(const com::Variant& p) { return SetMethodPair<CalMethod::Trl>(*this, p); }
com::HRESULT MethodNode::get_TYPE(com::Bstr* value) {
  return GetText(*this, value, [this] { return GetCollectMethodType(ChannelOf(*this)); });
}

com::HRESULT ResponseMethodNode::put_OPEN(std::int32_t p) {
  return SetMethodOnePort<CalMethod::ResponseOpen>(*this, p);
}
com::HRESULT ResponseMethodNode::put_SHORt(std::int32_t p) {
  return SetMethodOnePort<CalMethod::ResponseShort>(*this, p);
}
com::HRESULT ResponseMethodNode::put_THRU(const com::Variant& p) {
  return SetMethodPair<CalMethod::ResponseThru>(*this, p);
}

using DataClass = CollectDataClass;
// The two ports arrive as separate numbers here, not as an array as in the acquire and method
// members, so only their values need testing.
com::HRESULT StandardDataNode::get_ISOLation(std::int32_t r, std::int32_t s, com::Variant* v) {
  return GetStandardData<DataClass::Isolation>(*this, r, s, v);
}
com::HRESULT StandardDataNode::put_ISOLation(std::int32_t r, std::int32_t s, const com::Variant& v) {
  return PutStandardData<DataClass::Isolation>(*this, r, s, v);
}
com::HRESULT StandardDataNode::get_LOAD(std::int32_t p, com::Variant* v) {
  // The single port fills both port arguments of the shared body; Load is not a pair class, so
  // only the first is tested.
  return GetStandardData<DataClass::Load>(*this, p, p, v);
}
com::HRESULT StandardDataNode::put_LOAD(std::int32_t p, const com::Variant& v) {
  return PutStandardData<DataClass::Load>(*this, p, p, v);
}
com::HRESULT StandardDataNode::get_OPEN(std::int32_t p, com::Variant* v) {
  return GetStandardData<DataClass::Open>(*this, p, p, v);
}
com::HRESULT StandardDataNode::put_OPEN(std::int32_t p, const com::Variant& v) {
  return PutStandardData<DataClass::Open>(*this, p, p, v);
}
com::HRESULT StandardDataNode::get_SHORt(std::int32_t p, com::Variant* v) {
  return GetStandardData<DataClass::Short>(*this, p, p, v);
}
com::HRESULT StandardDataNode::put_SHORt(std::int32_t p, const com::Variant& v) {
  return PutStandardData<DataClass::Short>(*this, p, p, v);
}
// The match is measured through a connected thru, so it is addressed by a port pair although it
// describes a reflection.
com::HRESULT ThruDataNode::get_MATCh(std::int32_t r, std::int32_t s, com::Variant* v) {
  return GetStandardData<DataClass::ThruMatch>(*this, r, s, v);
}
com::HRESULT ThruDataNode::put_MATCh(std::int32_t r, std::int32_t s, const com::Variant& v) {
  return PutStandardData<DataClass::ThruMatch>(*this, r, s, v);
}
com::HRESULT ThruDataNode::get_TRANsmission(std::int32_t r, std::int32_t s, com::Variant* v) {
  return GetStandardData<DataClass::ThruTransmission>(*this, r, s, v);
}
com::HRESULT ThruDataNode::put_TRANsmission(std::int32_t r, std::int32_t s, const com::Variant& v) {
  return PutStandardData<DataClass::ThruTransmission>(*this, r, s, v);
}

}  // namespace orbel::automation
