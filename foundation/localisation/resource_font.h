#pragma once
// Fonts carried as resources. The core cannot register a font with the GUI, so the GUI installs
// a registrar before the localisation module starts; without one nothing is registered.
#include <functional>
#include <span>
#include <string>

namespace orbel {

using FontRegistrar = std::function<void(const std::string& name, std::span<const unsigned char> bytes)>;

void SetFontRegistrar(FontRegistrar registrar);

// Hands the bytes of the named resource to the registrar; a missing resource registers nothing.
void RegisterResourceFont(const std::string& resourceName);

}  // namespace orbel
