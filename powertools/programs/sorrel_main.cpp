// sorrel: powers every idle PXI analyzer module on (powertools/power_tools.h). Arguments are
// ignored.
#include "powertools/power_tools.h"

int main() {
  orbel::TSystemWorld system(orbel::resources::ResourceTable());
  return orbel::PowerOnMain(system.World());
}
