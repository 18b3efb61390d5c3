#pragma once
// The remote measurement's kit: the one-port standards of the facing module port from the
// registered module's image, in the kit library's temporary kit at the analyzer port, selected.
// The image's blocks are never compensated, so the description ends "ThermoComp: OFF"; the
// range is checked against the registered type's factory characterization.
#include <string>
#include <vector>

namespace orbel {

class TCalKitsDM;
struct ErrorKind;

struct RemoteKitRequest {
  int type = 0;             // the registered type
  std::string name;         // the module's name in the list ("<name>.acm")
  double temperature = 0;   // the announcement's, degrees Celsius
  double firstFrequency = 0, lastFrequency = 0;  // the measured channel's range
  int modulePort = 0;       // facing the analyzer
  int analyzerPort = 0;
};

// Nothing on success (the kit selected); "AKM Error" (236) for a missing or unreadable image or
// header, 235 for a range outside the characterization (both before the kit slot is touched),
// "ACM Error" (236) for a block that does not read.
const ErrorKind* PrepareRemoteKit(TCalKitsDM& kits, const RemoteKitRequest& request);

}  // namespace orbel
