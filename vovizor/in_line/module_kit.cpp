// The characterization of a port's in-line module read into the kit library's temporary kit:
// the module's short, open and load (module port B) as the standards of that analyzer port.
// The procedure lends the slot for its whole run, so whatever fails here, its end gives the
// slot its built-in kit back and the user's selection returns.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "foundation/errors.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "instrument/analyzer_context.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/icm_config.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/procedures/vovizor_kit.h"
#include "vovizor/records/characterization_header.h"
#include "vovizor/records/module_standards.h"

namespace orbel {
namespace icm_module_kit {

constexpr std::size_t kIcmSerialLength = 8;
constexpr int kIcmModulePortBMask = 2;  // the mask of module port B, the in-line module's standards

}  // namespace icm_module_kit
using namespace icm_module_kit;

bool TInLineModuleConfig::LoadModuleKit(int port, double& fmin, double& fmax) {
  const IcmPortConfig& c = ports_[port];
  const std::string label =
      TranslateText("ICM #") + c.serialNumber + " " + TranslateText("at port") + " " + std::to_string(port + 1) + " ";
  const auto fail = [&](const char* message) {
    SetError(VovizorModuleReadingError.number, label + TranslateText(message));
    return false;
  };
  TCalKitsDM* kits = context_ ? context_->kits : nullptr;
  if (!kits || !modules_.IsInLineModule(c.slot)) return fail("Connection failed");
  frontEnd_.StatusCell().ShowStatus(TranslateText("Reading") + label + "...");
  const ModuleRecords at{modules_, c.slot, [this] { return Cancelled(); }, nullptr};
  std::uint8_t identity[kIdentitySize] = {};
  std::uint32_t address = 0;
  if (!modules_.ReadCheckedBlock(c.slot, address, identity, static_cast<std::uint32_t>(kIdentitySize))) return fail("Reading Error");
  const int type = modules_.GetModuleType(c.slot);
  if (CharacterizationAddress(type, c.charNum) == 0) return fail("Characterization number invalid");
  CharacterizationHeader header;
  if (!LoadCharacterizationHeader(at, c.charNum, header)) return fail("Reading error");
  fmin = HeaderStartFrequency(header);
  fmax = CharacterizationStopFrequency(type, c.charNum, header);
  std::vector<double> frequencies;
  CharacterizationFrequencies(header, frequencies);

  kitLent_ = true;
  TCalKit& kit = kits->GetKit(kits->BeginTemporaryKit());
  kit.ClearStds(false);
  kit.SetLabel(ModuleTypeName(type));
  kit.ClearClasses(false);
  double degrees = 0;
  const bool thermo = c.thermoComp && modules_.ReadTemperature(c.slot, degrees);
  const StandardsRead read{.characterization = c.charNum, .compensate = thermo, .tNow = degrees, .tChar = header.temperature};
  const int result = BuildOnePortStandards(at, read, kit, port, kIcmModulePortBMask, frequencies);
  std::string serial(reinterpret_cast<const char*>(identity) + kIdentitySerialOffset, kIcmSerialLength);
  serial = serial.substr(0, serial.find('\0'));
  kit.SetDescription(std::string(kManufacturerName) + " In-Line Cal Module, N" + serial + ", " + Str_Mult_en_only(fmin) +
                     "Hz-" + Str_Mult_en_only(fmax) + "Hz, Char: " + CharacterizationName(c.charNum) + ", " +
                     FormatGeneral(ToDisplayTemperature(std::floor(degrees * 10 + 0.5) * 0.1), 15) +
                     GetTemperatureUnitText() + ", ThermoComp: " + (result == kReadCompensated ? "ON" : "OFF"));
  if (result >= kReadFailed) return fail("Reading error");
  kits->SetSelectedKit(kTemporaryKitSlot);
  frontEnd_.StatusCell().Hide();
  return true;
}

}  // namespace orbel
