/*
 * Carries a remote calibration from the choice of method through acquisition or data transfer to
 * the save. The steps share the channel's calibration store: SetCollectMethod records ports and
 * method there, single-standard acquisitions and transfers use its active subclass, and
 * CollectCalSave reads method and ports back, so the method must be set before the save. Kit
 * entries are kept apart in the current kit library, under its selected order. PutCollectData and
 * GetCollectData take 1-based ports and convert them, while the acquisition and method calls
 * expect 0-based ones.
 */
#include "calsolve/remote/remote_collection.h"

#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/cal_measure.h"
#include "calsolve/apply/apply_adapter_removal.h"
#include "calsolve/apply/calibration_inputs.h"
#include "calsolve/calibration_record.h"
#include "foundation/errors.h"
#include "model/channel/channel.h"

#include <cmath>

namespace orbel {

int RemotePort(double number) {
  if (!std::isfinite(number) || number < 1.0 || number >= 3.0) throw InvalidPortIndex();
  return static_cast<int>(number - 1.0);
}

int RemotePort(int number) {
  if (number < 1 || number > 2) throw InvalidPortIndex();
  return number - 1;
}

// The count is checked before the elements are read. The numbers are converted before they are
// compared, so 1.2 and 1.7 are the same port and refused.
std::array<int, 2> RemotePortPair(const std::vector<double>& numbers) {
  if (numbers.size() != 2) throw ParameterError();
  const std::array<int, 2> p{RemotePort(numbers[0]), RemotePort(numbers[1])};
  if (p[0] == p[1]) throw InvalidPortIndex();
  return p;
}

std::array<int, 2> RemotePortPair(int first, int second) {
  const std::array<int, 2> p{RemotePort(first), RemotePort(second)};
  if (p[0] == p[1]) throw InvalidPortIndex();
  return p;
}

namespace {

// A load is measured as a fixed load.
int SlidingOf(CollectClass cls) { return cls == CollectClass::Load ? -1 : 0; }

// Classes whose data belongs to an ordered pair, so the second port number counts; for the others
// it is ignored.
bool PairClass(CollectDataClass cls) {
  return cls == CollectDataClass::ThruTransmission || cls == CollectDataClass::ThruMatch ||
         cls == CollectDataClass::Isolation;
}

}  // namespace

void CollectAcquire(TChannel& channel, CollectClass cls, int portA, int portB, const CalStandardMeasurement& measure) {
  TCalData& data = GetTCalData(channel);
  if (!measure(channel, static_cast<int>(cls), portA, portB, data.GetActiveSubclass(), SlidingOf(cls)))
    throw ExecutionError();
}

// Requests the same class, subclass, ports and sliding position that CollectAcquire passes to its
// callback; owner ties the measurement to the connection that asked.
std::uint64_t StartCollectAcquire(CalMeasureState& state, TChannel& channel, CollectClass cls, int portA, int portB,
                                  std::uint64_t owner) {
  CalStandardRequest request;
  request.stdClass = static_cast<int>(cls);
  request.subclass = GetTCalData(channel).GetActiveSubclass();
  request.receiver = portA;
  request.source = portB;
  request.slidingPosition = SlidingOf(cls);
  request.requester = CalRequester::Remote;
  request.owner = owner;
  return MeasureCalStandard(state, channel, request);
}

std::uint64_t StartMultiportThruAcquire(CalMeasureState& state, TChannel& channel, int portA, int portB,
                                        std::uint64_t owner) {
  CalStandardRequest request;
  request.stdClass = kCalMultiportAdditionThru;
  request.receiver = portA;
  request.source = portB;
  // One request covers both directions, so no second call with the ports swapped is needed.
  request.mode = kCalBothDirections;
  request.slidingPosition = 0;
  request.requester = CalRequester::Remote;
  request.owner = owner;
  return MeasureCalStandard(state, channel, request);
}

void CompleteMultiportThruAddition(TChannel& channel, int ports) {
  if (ports == 3)
    ApplyCalibration(CalibrationRecordOf(channel), channel, CalMethod::ThreePortThruAddition, {0, 0, 0}, false);
  else
    ApplyCalibration(CalibrationRecordOf(channel), channel, CalMethod::FourPortThruAddition, {0, 1, 2, 3}, false);
}

void PutCollectData(TChannel& channel, CollectDataClass cls, int portA, int portB, const DataVector& data) {
  TCalData& store = GetTCalData(channel);
  const int a = RemotePort(portA);
  // For a pair class the second conversion also refuses equal ports; for a one-port class portB is
  // not looked at and b only repeats a.
  const int b = PairClass(cls) ? RemotePortPair(portA, portB)[1] : a;
  const TScanRange& range = *channel.ScanRange;
  const int k = store.GetActiveSubclass();
  switch (cls) {
    case CollectDataClass::Open: store.PutOpenData(a, range, data, k); break;
    case CollectDataClass::Short: store.PutShortData(a, range, data, k); break;
    case CollectDataClass::Load: store.PutLoadData(a, range, -1, data, k); break;
    case CollectDataClass::ThruTransmission: store.PutThruTransData(a, b, data, k, range); break;
    case CollectDataClass::ThruMatch: store.PutThruMatchData(a, b, data, k, range); break;
    // Isolation is assigned straight to its vector without the range, which is why its length is
    // not checked against the sweep.
    case CollectDataClass::Isolation: store.GetIsolationVector(a, b) = data; break;
  }
  // Reached only when nothing above has thrown, so listeners hear of stored data alone.
  store.NotifyChanged();
}

// Returns a reference into the store, not a copy, so the result shows later writes to that vector;
// copy it if it must outlast them.
const DataVector& GetCollectData(TChannel& channel, CollectDataClass cls, int portA, int portB, EmptyCollectData empty) {
  TCalData& store = GetTCalData(channel);
  const int a = RemotePort(portA);
  const int b = PairClass(cls) ? RemotePortPair(portA, portB)[1] : a;
  const int k = store.GetActiveSubclass();
  const DataVector* v = nullptr;
  switch (cls) {
    case CollectDataClass::Open: v = &store.GetOpenSubclass(a, k); break;
    case CollectDataClass::Short: v = &store.GetShortSubclass(a, k); break;
    case CollectDataClass::Load: v = &store.GetLoadSubclass(a, k); break;
    case CollectDataClass::ThruTransmission: v = &store.GetThruTransSubclass(a, b, k); break;
    case CollectDataClass::ThruMatch: v = &store.GetThruMatchSubclass(a, b, k); break;
    case CollectDataClass::Isolation: v = &store.GetIsolationVector(a, b); break;
  }
  if (v->empty() && empty == EmptyCollectData::Refuse) throw QueryNoData();
  return *v;
}

int GetCkitOrderStd(KitClassNode node, int port1, int port2) {
  const TCalKitsDM& kits = CurrentKitLibrary();
  const TCalKit& kit = kits.SelectedKit();
  const int order = kits.SelectedOrder;
  int index = -1;
  switch (node) {
    case KitClassNode::Open: index = kit.GetOpenStd(port1, order); break;
    case KitClassNode::Short: index = kit.GetShortStd(port1, order); break;
    case KitClassNode::Load: index = kit.GetLoadStd(port1, order); break;
    case KitClassNode::TrlReflect: index = kit.GetTRLReflStd(port1, order); break;
    case KitClassNode::Thru: index = kit.GetThruStd(port1, port2, order); break;
    case KitClassNode::TrlThru: index = kit.GetTRLThruStd(port1, port2, order); break;
    case KitClassNode::TrlLine: index = kit.GetTRLLineStd(port1, port2, order); break;
  }
  // The kit counts from 0 with a negative index for no standard, the client from 1: index 4
  // becomes 5 and -1 becomes 0.
  return index < 0 ? 0 : index + 1;
}

void SetCkitOrderStd(KitClassNode node, int port1, int port2, int number) {
  TCalKitsDM& kits = CurrentKitLibrary();
  TCalKit& kit = kits.SelectedKit();
  const int order = kits.SelectedOrder;
  // Numbers that can name no standard are refused before the subtraction can overflow.
  if (number < 0 || number > kMaxKitStds) throw DataOutOfRange();
  // The reverse of the reading: 5 becomes index 4, and 0 becomes -1, which reads back as 0.
  const int index = number - 1;
  switch (node) {
    case KitClassNode::Open: kit.SetOpenStd(port1, order, index); break;
    case KitClassNode::Short: kit.SetShortStd(port1, order, index); break;
    case KitClassNode::Load: kit.SetLoadStd(port1, order, index); break;
    case KitClassNode::TrlReflect: kit.SetTRLReflStd(port1, order, index); break;
    case KitClassNode::Thru: kit.SetThruStd(port1, port2, order, index); break;
    case KitClassNode::TrlThru: kit.SetTRLThruStd(port1, port2, order, index); break;
    case KitClassNode::TrlLine: kit.SetTRLLineStd(port1, port2, order, index); break;
  }
}

void SetCollectMethod(TChannel& channel, CalMethod method, const std::vector<int>& ports) {
  TCalData& data = GetTCalData(channel);
  // Fetches the k-th port with its checks, so a list that is too short is refused like a bad port
  // before ports is indexed directly.
  const auto port = [&](std::size_t k) {
    if (k >= ports.size()) throw InvalidPortIndex();
    CheckCalPort(ports[k]);
    return ports[k];
  };
  switch (method) {
    case CalMethod::ResponseThru:
    case CalMethod::OnePath:
      CheckCalPair(port(0), port(1));
      data.SetRTPairPorts(ports[0], ports[1]);
      break;
    case CalMethod::ResponseOpen:
    case CalMethod::ResponseShort:
    case CalMethod::OnePort:
    case CalMethod::AdapterRemoval:
      data.SetF1Port(port(0));
      break;
    case CalMethod::TwoPort:
    case CalMethod::Trl:
      CheckCalPair(port(0), port(1));
      data.SetF2Pair(0);  // the one pair of two ports
      break;
    case CalMethod::FourPort:
    case CalMethod::FourPortTrl:
      break;  // stored as they stand: their save names ports this analyzer lacks (221)
    default:
      throw ParameterError();
  }
  // Set last, so that a refused port or method leaves the previous method in place.
  data.SetCalMethod(method);
}

std::string GetCollectMethodType(TChannel& channel) {
  // Indexed by the method's numeric code, so the order must match the enumeration; a code outside
  // the twelve entries gives NONE.
  static const char* const kTokens[] = {"RESPT", "RESPO", "RESPS", "SOLT1", "1PATH", "SOLT2",
                                        "TRL2",  "SOLT3", "SOLT4", "TRL3",  "TRL4",  "AREM"};
  const int method = static_cast<int>(GetTCalData(channel).GetCalMethod());
  if (method < 0 || method >= static_cast<int>(std::size(kTokens))) return "NONE";
  return kTokens[method];
}

std::vector<int> CalMethodPorts(const TCalData& data) {
  switch (data.GetCalMethod()) {
    case CalMethod::ResponseThru:
    case CalMethod::OnePath:
      // GetRTPairPort2 gives the receiver, which comes first in the port list.
      return {data.GetRTPairPort2(), data.GetRTPairPort1()};
    case CalMethod::ResponseOpen:
    case CalMethod::ResponseShort:
    case CalMethod::OnePort:
      return {data.Setup().F1Port};
    case CalMethod::TwoPort:
    case CalMethod::Trl:
      return {0, 1};
    case CalMethod::ThreePort:
    case CalMethod::ThreePortTrl:
      return {0, 1, 2};
    case CalMethod::FourPort:
    case CalMethod::FourPortTrl:
      return {0, 1, 2, 3};
    default:
      return {};
  }
}

std::string CollectCalSave(TChannel& channel, const CalibrationRecord& record) {
  TCalData& data = GetTCalData(channel);
  const CalMethod method = data.GetCalMethod();
  // Adapter removal must be caught first, since CalMethodPorts has no ports for it and the empty
  // list would end the save without doing anything.
  if (method == CalMethod::AdapterRemoval) {
    ApplyAdapterRemoval(channel, data.Setup().F1Port);
    return {};
  }
  const std::vector<int> ports = CalMethodPorts(data);
  // A code without ports has no save, and the empty text means no warning.
  if (ports.empty()) return {};
  return ApplyCalibration(record, channel, method, ports, false);
}

}  // namespace orbel
