// pellow: powers every idle PXI analyzer module off (powertools/power_tools.h), with its own
// build of the main design from its own resource table. Arguments are ignored.
#include "powertools/power_tools.h"
#include "resources/pellow_resource_table.h"

int main() {
  orbel::TSystemWorld system(orbel::resources::PellowResourceTable());
  return orbel::PowerOffMain(system.World());
}
