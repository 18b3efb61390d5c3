#pragma once
// Registers the fonts carried as resources with Qt, under the family names the forms ask for
// ("Tahoma", "Lucida Console", "PT Sans Narrow"): the embedded free fonts stand in for them.
#include <string>

#include "foundation/localisation/resource_font.h"

namespace orbel {

inline constexpr const char* kNarrowFontResource = "PTSansNarrow";

// The family the program asks for by a font resource's name; the name itself when unknown.
std::string FontFamilyOfResource(const std::string& resourceName);

// The registrar the GUI installs (SetFontRegistrar) before the localisation module starts.
FontRegistrar QtFontRegistrar();

}  // namespace orbel
