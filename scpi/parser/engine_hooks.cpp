/*
 * Holds the one set of hooks, created on the first EngineHooks call.
 */
#include "scpi/parser/engine_hooks.h"

namespace orbel {

ScpiEngineHooks& EngineHooks() {
  static ScpiEngineHooks hooks;
  return hooks;
}

}  // namespace orbel
