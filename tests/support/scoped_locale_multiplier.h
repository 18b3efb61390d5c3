#pragma once
// Installs localised SI prefixes for as long as the object lives, then none again.
#include "foundation/localisation/locale_multiplier.h"

#include <utility>

namespace orbel::test {

class ScopedLocaleMultiplier {
public:
  explicit ScopedLocaleMultiplier(TGetLocaleMultiplier source) { SetLocaleMultiplier(std::move(source)); }
  ~ScopedLocaleMultiplier() { SetLocaleMultiplier({}); }
  ScopedLocaleMultiplier(const ScopedLocaleMultiplier&) = delete;
  ScopedLocaleMultiplier& operator=(const ScopedLocaleMultiplier&) = delete;
};

}  // namespace orbel::test
