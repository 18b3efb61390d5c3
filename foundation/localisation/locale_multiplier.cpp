/*
 * Keeps one replaceable prefix function in a static made at first use, so it can be set or read
 * early in start-up.
 */
#include "foundation/localisation/locale_multiplier.h"

#include <utility>

namespace orbel {
namespace {

TGetLocaleMultiplier& Source() {
  static TGetLocaleMultiplier source;
  return source;
}

}  // namespace

void SetLocaleMultiplier(TGetLocaleMultiplier source) { Source() = std::move(source); }

const TGetLocaleMultiplier& GetLocaleMultiplier() { return Source(); }

}  // namespace orbel
