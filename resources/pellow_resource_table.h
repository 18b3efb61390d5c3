#pragma once
// The power-off tool's own resources (resources/pellow, library orbel_resources_pellow), in the
// form of the program's table (resource_table.h).
#include "resources/resource_table.h"

namespace orbel::resources {

std::span<const ResourceEntry> PellowResourceTable();

}  // namespace orbel::resources
