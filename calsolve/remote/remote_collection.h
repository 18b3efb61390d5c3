#pragma once
// The operations that remote clients finish and steer a calibration with: remote port numbers
// (1-based) checked before any conversion, the acquisition of one standard, the selected kit's
// class entries of the selected order, the method with its ports, its token, and the save.
#include "calsolve/apply/apply_calibration.h"

#include "calkit/data/class_data.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbel {

class TCalData;
class TChannel;
struct CalMeasureState;

// A port number as a remote client sends it: 1 or 2 (a fraction is cut: 1.9 is port 1).
// NaN, infinity and numbers outside [1, 3) are no port: "Invalid port index" (221), before
// any conversion. Returns the 0-based port.
int RemotePort(double number);
int RemotePort(int number);
// Exactly two numbers ("Parameter error", 220 otherwise), each a port, the two different
// (221). First the receiving port, then the source port.
std::array<int, 2> RemotePortPair(const std::vector<double>& numbers);
std::array<int, 2> RemotePortPair(int first, int second);

// The standard classes a remote client acquires, in the measurement's class codes.
enum class CollectClass : int { Open = 0, Short = 1, Load = 2, Thru = 3, Isolation = 4, TrlThru = 5, TrlReflect = 6, TrlLine = 7 };

// How one standard is measured and waited for: (channel, class, port A, port B, subclass,
// sliding position); false when the measurement ended without data.
using CalStandardMeasurement = std::function<bool(TChannel&, int, int, int, int, int)>;

// Ports 0-based as RemotePort gives them (portB = portA for the one-port classes). The
// subclass is the store's active one; a measurement without data: "Execution error" (200).
void CollectAcquire(TChannel& channel, CollectClass cls, int portA, int portB, const CalStandardMeasurement& measure);
// The same start for a front end that parks instead of waiting: MeasureCalStandard as a remote
// caller for owner (the connection's identity, 0 none); returns the measurement's number for
// CalMeasurementRunning and FinishCalMeasurement.
std::uint64_t StartCollectAcquire(CalMeasureState& state, TChannel& channel, CollectClass cls, int portA, int portB,
                                  std::uint64_t owner);
// The thru of a three- or four-port thru addition (class 9) between the ports (receiver, source;
// 0-based), both directions, subclass 0. Returns the measurement's number.
std::uint64_t StartMultiportThruAcquire(CalMeasureState& state, TChannel& channel, int portA, int portB,
                                        std::uint64_t owner);
// The three- (ports 3) or four-port (4) thru addition computed in the raising mode; on two ports
// "Invalid port index" (221) and nothing installed.
void CompleteMultiportThruAddition(TChannel& channel, int ports);

// The standard data a remote client writes and reads, stored with the store's active subclass
// (isolation has none).
enum class CollectDataClass { Open, Short, Load, ThruTransmission, ThruMatch, Isolation };
// Ports as the client sends them (1-based; portB only for the pair classes). The ports (221),
// the kit's standard (261), the point count (200) are checked before anything is stored; the
// store's change event fires once after a stored write and never after a refused one.
// Isolation takes any length.
void PutCollectData(TChannel& channel, CollectDataClass cls, int portA, int portB, const DataVector& data);
// The stored data, unchecked against the sweep. Empty data: "Query error: no data" (403) for
// SCPI; automation's members give an empty array.
enum class EmptyCollectData { Refuse, Give };
const DataVector& GetCollectData(TChannel& channel, CollectDataClass cls, int portA, int portB,
                                 EmptyCollectData empty = EmptyCollectData::Refuse);

// The selected kit's entries of the selected order; standard numbers 1-based (0: none).
enum class KitClassNode { Open, Short, Load, TrlReflect, Thru, TrlThru, TrlLine };
// port2 is used by the pair classes only (ports 0-based, checked by the kit). A number
// outside 0..30: "Data out of range" (222), nothing changed.
int GetCkitOrderStd(KitClassNode node, int port1, int port2 = 0);
void SetCkitOrderStd(KitClassNode node, int port1, int port2, int number);

// A method with its ports (0-based): the response thru and the enhanced response (receiver,
// source), the response open and short, the one-port and adapter removal one port, the two-port
// and TRL a pair; the four-port methods none (stored as they stand). Another method:
// "Parameter error" (220). Sets the store's port settings, then the method.
void SetCollectMethod(TChannel& channel, CalMethod method, const std::vector<int>& ports);
// "RESPT", "RESPO", "RESPS", "SOLT1", "1PATH", "SOLT2", "TRL2", "SOLT3", "SOLT4", "TRL3",
// "TRL4", "AREM"; "NONE" for another code.
std::string GetCollectMethodType(TChannel& channel);

// The ports (0-based) the store's method is finished with: receiver and source of the
// response-thru pair for 0 and 4, F1Port for 1..3, every port of the two-, three- and
// four-port methods (5, 6: 0, 1; 7, 9: 0..2; 8, 10: 0..3); none for other codes.
std::vector<int> CalMethodPorts(const TCalData& data);

// Finishes the calibration of the channel's method with the ports it uses (remote failures
// raise); adapter removal at F1Port; codes without a save do nothing. Returns the warning of
// a set installed with some non-finite points.
std::string CollectCalSave(TChannel& channel, const CalibrationRecord& record);

}  // namespace orbel
