#pragma once
// The value editor's source of SI prefix texts. Empty by default: the editor then uses its own
// letters. The localisation module installs its prefixes when it is created, and the GUI's
// value formatter asks this source for the prefix of a value's engineering exponent.
#include <functional>
#include <string>

namespace orbel {

using TGetLocaleMultiplier = std::function<std::string(int exponent)>;

void SetLocaleMultiplier(TGetLocaleMultiplier source);
// The installed source; empty when none is.
const TGetLocaleMultiplier& GetLocaleMultiplier();

}  // namespace orbel
