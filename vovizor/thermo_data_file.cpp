#include "vovizor/thermo_data_file.h"

#include "vovizor/modules/module_types.h"

namespace orbel {

bool ThermoFileHasLoad2(int moduleType) { return HasStandardKind(moduleType, kKindLoad2); }
bool ThermoFileHasOpen2(int moduleType) { return HasStandardKind(moduleType, kKindOpen2); }

}  // namespace orbel
