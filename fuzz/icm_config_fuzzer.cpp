// "IcmConfig.dat" of any bytes through the in-line modules' configuration: no serial is
// assigned to both ports, every characterization lies in 0..3, a port without a serial is not
// assigned, and what the configuration saves loads back to the same configuration.
#include <filesystem>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "vovizor/front_end/ecal_front_end.h"
#include "vovizor/icm_config.h"
#include "link/transports/usb_io.h"
#include "vovizor/modules/module_collection.h"

namespace icm_config_fuzzer {

bool SamePorts(const orbel::TInLineModuleConfig& a, const orbel::TInLineModuleConfig& b) {
  for (int p = 0; p < 2; ++p) {
    const orbel::IcmPortConfig x = a.GetPortConfig(p), y = b.GetPortConfig(p);
    if (x.assigned != y.assigned) return false;
    if (x.assigned && (x.serialNumber != y.serialNumber || x.charNum != y.charNum || x.thermoComp != y.thermoComp ||
                       x.powerCor != y.powerCor))
      return false;
  }
  return a.AutoConfig() == b.AutoConfig() && a.SameCharacterization() == b.SameCharacterization();
}

}  // namespace icm_config_fuzzer

ORBEL_FUZZ_TARGET(icm_config, data, size) {
  using namespace orbel;
  const std::string path = GetDataFolder(DataFolder::CalKit, true) + kIcmConfigFileName;
  fuzz::WriteInput(path, {data, size});
  TECalModuleCollection modules{ModuleCollectionOptions{}};
  TECalFrontEnd front(modules, nullptr);
  TInLineModuleConfig icm(modules, front, nullptr);
  icm.LoadSettings();
  const IcmPortConfig p0 = icm.GetPortConfig(0), p1 = icm.GetPortConfig(1);
  fuzz::Check(!(p0.assigned && p1.assigned && p0.serialNumber == p1.serialNumber), "one serial on one port");
  for (const IcmPortConfig& p : {p0, p1}) {
    fuzz::Check(p.charNum >= 0 && p.charNum <= 3, "characterizations within 0..3");
    fuzz::Check(!p.assigned || !p.serialNumber.empty(), "an assigned port has a serial");
    fuzz::Check(!p.present, "nothing present without modules");
  }
  icm.SaveSettings();
  TInLineModuleConfig again(modules, front, nullptr);
  again.LoadSettings();
  fuzz::Check(icm_config_fuzzer::SamePorts(icm, again), "a save loads back to the same configuration");
}
