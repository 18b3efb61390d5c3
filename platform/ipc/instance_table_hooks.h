#pragma once
// The instance table's locks as the programs use them: the table mutex and the running locks
// are the platform's named mutexes.
#include "platform/ipc/instance_table.h"

namespace orbel::platform {

AnalyzerInstanceTable::Hooks SystemInstanceTableHooks();

}  // namespace orbel::platform
