#pragma once
// The temporary kit of a module procedure (the kit library's slot 63) from the selected
// characterization: the data-based one-port standards of every module port the calibration's
// analyzer ports use and the thru of every pair of them, assigned to those analyzer ports,
// compensated for the module's temperature where asked and possible, described, and selected.
#include <string>
#include <vector>

#include "vovizor/procedures/module_steps.h"
#include "vovizor/records/characterization_records.h"

namespace orbel {

class TCalKitsDM;
struct ErrorKind;
struct CharacterizationHeader;

// The stop frequency a header gives; the factory characterization of types 11, 12 is used to
// 6.5 GHz at most, of types 13, 14 to 4.8 GHz.
double CharacterizationStopFrequency(int type, int characterization, const CharacterizationHeader& header);

// "VoviZor Module <start>Hz-<stop>Hz (ZEL), SN: <serial>, Char: <name>, <temperature to 0.1
// degree><unit>, ThermoComp: ON|OFF": the description of a kit from a module's characterization.
std::string ModuleKitDescription(double start, double stop, const std::string& serial, int n, double degrees,
                                 bool compensated);

// The identity and the header of characterization n read, and the channel's range first..last
// checked against it: nothing, else 236 (unreadable, no such characterization) or 235.
const ErrorKind* ReadUsableHeader(const ModuleRecords& at, int n, double first, double last,
                                  CharacterizationHeader& header);

struct VoviZorKitRequest {
  int characterization = 0;
  bool thermoCompensation = true;
  bool forceUnknownThru = false;
  ModulePortTable orientation{0, 1};  // checked for these ports by the caller
  std::vector<int> ports;             // the calibration's analyzer ports
  double firstFrequency = 0, lastFrequency = 0;  // the channel's range
};

// The module's port mask (port bits of the used module ports, pair bits of their pairs) and the
// analyzer port of each module port, or 231 when two listed analyzer ports share a module port.
struct KitAssignment {
  int mask = 0;
  int analyzerPort[4] = {-1, -1, -1, -1};
};
const ErrorKind* AssignModulePorts(const ModulePortTable& orientation, const std::vector<int>& ports,
                                   KitAssignment& out);

// Builds and selects the kit: nothing on success; else the error (236 unreadable identity,
// header or block, no characterization, cancelled; 235 a range outside the characterization,
// before the slot is touched; 231 two ports on one module port). A kit that failed while
// filling is left in the slot, not selected.
const ErrorKind* PrepareVoviZorKit(const ModuleRecords& at, TCalKitsDM& kits, const VoviZorKitRequest& request);

}  // namespace orbel
