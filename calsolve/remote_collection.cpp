/*
 * Translates remote requests about ports, kit standards and calibration methods into the 0-based
 * values of the calibration store, and refuses bad input with numbered EAbort errors.
 * SetCollectMethod records the method and its ports, CollectAcquire measures one standard through
 * a callback, and CollectCalSave turns the recorded method back into a port list and applies the
 * calibration. The CalMethod number links these steps, so the switches and the token table must
 * agree on its meaning.
 */
#include "calsolve/remote_collection.h"

#include "calkit/cal_data.h"
#include "calkit/cal_data_parts.h"
#include "calkit/cal_kit.h"
#include "calkit/cal_kits_dm.h"
#include "calsolve/apply_adapter_removal.h"
#include "calsolve/calibration_inputs.h"
#include "foundation/abort.h"
#include "model/channel.h"

#include <cmath>

namespace orbel {

namespace {

[[noreturn]] void NoPort() { throw EAbort("Invalid port index", 221); }

}  // namespace

int RemotePort(double number) {
  // The finiteness test is needed because NaN compares false with both limits and would reach the
  // cast. Fractions are accepted and cut off: 2.7 becomes port 1, while 0.9 and 3.0 are refused.
  if (!std::isfinite(number) || number < 1.0 || number >= 3.0) NoPort();
  return static_cast<int>(number - 1.0);
}

int RemotePort(int number) {
  if (number < 1 || number > 2) NoPort();
  return number - 1;
}

std::array<int, 2> RemotePortPair(const std::vector<double>& numbers) {
  if (numbers.size() != 2) throw EAbort("Parameter error", 220);
  const std::array<int, 2> p{RemotePort(numbers[0]), RemotePort(numbers[1])};
  // The converted ports are compared, not the numbers sent: 1.2 and 1.9 differ but both become
  // port 0, so the pair is refused.
  if (p[0] == p[1]) NoPort();
  return p;
}

std::array<int, 2> RemotePortPair(int first, int second) {
  const std::array<int, 2> p{RemotePort(first), RemotePort(second)};
  if (p[0] == p[1]) NoPort();
  return p;
}

void CollectAcquire(TChannel& channel, CollectClass cls, int portA, int portB, const CalStandardMeasurement& measure) {
  TCalData& data = GetTCalData(channel);
  const int sliding = cls == CollectClass::Load ? -1 : 0;
  // The enum value itself is passed on as the class number, so the order of CollectClass matters
  // to the callback. A false result becomes error 200; exceptions from the callback pass through
  // unchanged.
  if (!measure(channel, static_cast<int>(cls), portA, portB, data.ActiveSubclass, sliding))
    throw EAbort("Execution error", 200);
}

int GetCkitOrderStd(KitClassNode node, int port1, int port2) {
  const TCalKitsDM& kits = CurrentKitLibrary();
  const TCalKit& kit = kits.SelectedKit();
  const int order = kits.SelectedOrder;
  // The start value also covers a node that matches no case, which then reads back as 0.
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
  // Shifts the kit's 0-based index to the remote 1-based number: index 4 is reported as 5, and a
  // negative index as 0.
  return index < 0 ? 0 : index + 1;
}

void SetCkitOrderStd(KitClassNode node, int port1, int port2, int number) {
  TCalKitsDM& kits = CurrentKitLibrary();
  TCalKit& kit = kits.SelectedKit();
  const int order = kits.SelectedOrder;
  // Numbers that can name no standard are refused before the subtraction can overflow.
  if (number < 0 || number > kMaxKitStds) throw EAbort("Data out of range", 222);
  // The inverse of the getter's shift: number 5 stores index 4, and 0 stores -1, which
  // GetCkitOrderStd reports as 0 again.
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

void SetCollectMethod(TChannel& channel, int method, const std::vector<int>& ports) {
  TCalData& data = GetTCalData(channel);
  // Checks a port before it is used, so the cases below may then index the list directly. A list
  // that is too short gives the invalid port error; surplus ports are ignored.
  const auto port = [&](std::size_t k) {
    if (k >= ports.size()) NoPort();
    CheckCalPort(ports[k]);
    return ports[k];
  };
  switch (method) {
    case 0:
    case 4:
      CheckCalPair(port(0), port(1));
      data.SetRTPairPorts(ports[0], ports[1]);
      break;
    case 1:
    case 2:
    case 3:
    case 11:
      data.SetF1Port(port(0));
      break;
    case 5:
    case 6:
      CheckCalPair(port(0), port(1));
      data.SetF2Pair(0);  // the one pair of two ports
      break;
    default:
      throw EAbort("Parameter error", 220);
  }
  // Written last, so an unknown method or a refused port leaves the previous method in force.
  data.CalMethod = method;
}

std::string GetCollectMethodType(TChannel& channel) {
  static const char* const kTokens[] = {"RESPT", "RESPO", "RESPS", "SOLT1", "1PATH", "SOLT2",
                                        "TRL2",  "SOLT3", "SOLT4", "TRL3",  "TRL4",  "AREM"};
  const int method = GetTCalData(channel).CalMethod;
  // The method number indexes the table directly, so the token order is fixed: 0 gives RESPT and
  // 11 gives AREM, while -1 or 12 is caught here.
  if (method < 0 || method >= static_cast<int>(std::size(kTokens))) return "NONE";
  return kTokens[method];
}

std::vector<int> CalMethodPorts(const TCalData& data) {
  switch (data.CalMethod) {
    case 0:
    case 4:
      // The second port of the pair comes first in the list, and CollectCalSave passes it to
      // ApplyCalibration in that order.
      return {data.GetRTPairPort2(), data.GetRTPairPort1()};
    case 1:
    case 2:
    case 3:
      return {data.F1Port};
    case 5:
    case 6:
      return {0, 1};
    case 7:
    case 9:
      return {0, 1, 2};
    case 8:
    case 10:
      return {0, 1, 2, 3};
    default:
      return {};
  }
}

std::string CollectCalSave(TChannel& channel, const CalibrationRecord& record) {
  TCalData& data = GetTCalData(channel);
  const int method = data.CalMethod;
  // Method 11 must be handled before the port lookup: CalMethodPorts has no ports for it, so the
  // empty test below would return without removing the adapter.
  if (method == 11) {
    ApplyAdapterRemoval(channel, data.F1Port);
    return {};
  }
  const std::vector<int> ports = CalMethodPorts(data);
  if (ports.empty()) return {};
  return ApplyCalibration(record, channel, method, ports, false);
}

}  // namespace orbel
