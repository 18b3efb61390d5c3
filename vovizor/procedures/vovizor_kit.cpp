/*
 * Builds the temporary calibration kit from a module's stored characterization. PrepareVoviZorKit
 * first checks the header, the range and the port assignment, and only then takes the kit slot,
 * fills it with one-port standards and thrus, describes it and selects it. Errors come back as
 * pointers, null meaning success. The assignment's mask decides which standards are built, and its
 * analyzerPort table says for which analyzer ports.
 */
#include "vovizor/procedures/vovizor_kit.h"

#include <cmath>
#include <cstdint>
#include <algorithm>

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "vovizor/front_end/switch_states.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_header.h"
#include "vovizor/records/module_standards.h"

namespace orbel {
namespace vovizor_kit {

// Runs parallel to kPairPorts: entry 4 is module ports 1 and 3 with bit 256. The order must agree
// with the pair bits that AssignModulePorts sets.
constexpr int kPairMasks[6] = {16, 32, 64, 128, 256, 512};
constexpr int kPairPorts[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};

}  // namespace vovizor_kit
using namespace vovizor_kit;

std::string ModuleKitDescription(double start, double stop, const std::string& serial, int n, double degrees,
                                 bool compensated) {
  std::string text = "VoviZor Module " + Str_Mult_en_only(start) + "Hz-" + Str_Mult_en_only(stop) + "Hz (" +
                     kManufacturerName + "), SN: " + serial + ", Char: " + CharacterizationName(n) + ", ";
  // Rounded to a tenth before the conversion to the display unit: 23.46 gives floor(235.1) = 235,
  // so 23.5.
  text += FormatGeneral(ToDisplayTemperature(std::floor(degrees * 10 + 0.5) * 0.1), 15) + GetTemperatureUnitText();
  return text + ", ThermoComp: " + (compensated ? "ON" : "OFF");
}

double CharacterizationStopFrequency(int type, int characterization, const CharacterizationHeader& header) {
  const double stop = HeaderStopFrequency(header);
  if (characterization != 0) return stop;
  // A limit, not a replacement: a header stop of 9 GHz becomes 6.5 GHz, while 6 GHz stays.
  if (type == 11 || type == 12) return std::min(stop, 6.5e9);
  if (type == 13 || type == 14) return std::min(stop, 4.8e9);
  return stop;
}

const ErrorKind* AssignModulePorts(const ModulePortTable& orientation, const std::vector<int>& ports,
                                   KitAssignment& out) {
  out = {};
  const auto moduleOf = [&](int p) { return orientation[static_cast<std::size_t>(p)]; };
  // A single port forms no pair, so the loop below would leave the mask at 0. The module port is
  // used as an index here and below, so each listed analyzer port must have one (not -1).
  if (ports.size() == 1) {
    const int m = moduleOf(ports[0]);
    out.analyzerPort[m] = ports[0];
    out.mask = PortMask(m);
    return nullptr;
  }
  for (std::size_t i = 0; i < ports.size(); ++i)
    for (std::size_t j = i + 1; j < ports.size(); ++j) {
      // With orientation {2, 0} and ports {0, 1}, module port 2 gets analyzer port 0 and module
      // port 0 gets analyzer port 1; the mask is 4 + 1 + 32 = 37. With more ports an entry is met
      // again in later pairs, which is fine as long as it names the same analyzer port.
      const int a = ports[i], b = ports[j], ma = moduleOf(a), mb = moduleOf(b);
      if ((out.analyzerPort[ma] >= 0 && out.analyzerPort[ma] != a) ||
          (out.analyzerPort[mb] >= 0 && out.analyzerPort[mb] != b) || ma == mb)
        return &OrientationSettingsWrong;
      out.analyzerPort[ma] = a;
      out.analyzerPort[mb] = b;
      out.mask |= PortMask(ma) | PortMask(mb) | PairMask(ModulePairIndex(ma, mb));
    }
  return nullptr;
}

const ErrorKind* ReadUsableHeader(const ModuleRecords& at, int n, double first, double last,
                                  CharacterizationHeader& header) {
  const int type = at.modules.GetModuleType(at.slot);
  std::uint8_t identity[kIdentitySize];
  std::uint32_t address = 0;
  // The identity bytes are not used further; the block only has to read correctly. The header is
  // loaded only when the characterization has an address.
  if (!at.modules.ReadCheckedBlock(at.slot, address, identity, static_cast<std::uint32_t>(kIdentitySize)) || CharacterizationAddress(type, n) == 0 ||
      !LoadCharacterizationHeader(at, n, header))
    return &VovizorModuleReadingError;
  // Both limits are inclusive: a sweep that starts or stops exactly on them passes.
  if (first < HeaderStartFrequency(header) || last > CharacterizationStopFrequency(type, n, header))
    return &FrequencyRangeExceedsCharacterization;
  return nullptr;
}

const ErrorKind* PrepareVoviZorKit(const ModuleRecords& at, TCalKitsDM& kits, const VoviZorKitRequest& request) {
  const int type = at.modules.GetModuleType(at.slot);
  const int n = request.characterization;
  CharacterizationHeader header;
  if (const ErrorKind* unusable = ReadUsableHeader(at, n, request.firstFrequency, request.lastFrequency, header))
    return unusable;
  std::vector<double> frequencies;
  CharacterizationFrequencies(header, frequencies);
  KitAssignment assign;
  if (const ErrorKind* wrong = AssignModulePorts(request.orientation, request.ports, assign)) return wrong;

  TCalKit& kit = kits.GetKit(kits.BeginTemporaryKit());
  kit.ClearStds(false);
  kit.SetLabel(ModuleTypeName(type));
  kit.ClearClasses(false);
  double degrees = 0;
  // A temperature that cannot be read does not fail the kit; the standards are then built without
  // compensation.
  const bool thermo = request.thermoCompensation && at.modules.ReadTemperature(at.slot, degrees);
  const StandardsRead read{.characterization = n, .compensate = thermo, .tNow = degrees, .tChar = header.temperature};
  // Each build ORs its answer in, so one differing answer is not lost among the others. The
  // description says ON only if the value is still kReadCompensated at the end.
  int result = kReadCompensated;
  for (int m = 0; m < 4; ++m)
    if (assign.mask & PortMask(m))
      result |= BuildOnePortStandards(at, read, kit, assign.analyzerPort[m], PortMask(m), frequencies);
  // The pair is in module ports and is translated to analyzer ports: in the example of mask 37, k
  // = 1 is the pair {0, 2} and gives the thru between analyzer ports 1 and 0.
  for (int k = 0; k < 6; ++k)
    if (assign.mask & kPairMasks[k])
      result |= BuildThruStandard(at, read, kit, request.forceUnknownThru, assign.analyzerPort[kPairPorts[k][0]],
                                  assign.analyzerPort[kPairPorts[k][1]], kPairMasks[k], frequencies);
  kit.SetDescription(ModuleKitDescription(HeaderStartFrequency(header), CharacterizationStopFrequency(type, n, header),
                                          at.modules.GetSerialNumber(at.slot), n, degrees,
                                          result == kReadCompensated));
  // Tested after all builds, so a failed block does not stop the later ones from being read.
  if (result >= kReadFailed) return &VovizorModuleReadingError;
  kits.SetSelectedKit(kTemporaryKitSlot);
  return nullptr;
}

}  // namespace orbel
