/*
 * Gives the name of the library to load for each of three sensor drivers, pairing that driver's
 * environment switch with its vendor default through the shared LibraryFromSwitch.
 */
#include "platform/library_switch.h"
#include "platform/powersensor/ladybug.h"
#include "platform/powersensor/ni568x.h"
#include "platform/powersensor/rsnrpz.h"

namespace orbel::platform::powersensor {

std::string RsnrpzLibraryPath() { return LibraryFromSwitch(kRsnrpzLibraryEnv, kVendorRsnrpzLibrary); }
std::string Ni568xLibraryPath() { return LibraryFromSwitch(kNi568xLibraryEnv, kVendorNi568xLibrary); }
std::string LadyBugLibraryPath() { return LibraryFromSwitch(kLadyBugLibraryEnv, kVendorLadyBugLibrary); }

}  // namespace orbel::platform::powersensor
