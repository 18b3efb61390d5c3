#include "app/keys/key_actions.h"

namespace orbel {

void RegisterDisplayKeys(KeyActionTable& table);

namespace {

// The one list of features. A feature whose handlers land adds its registration call here
// (each in its own file, app/keys/<feature>_keys.cpp).
KeyActionTable BuildKeyActions() {
  KeyActionTable table;
  RegisterDisplayKeys(table);
  return table;
}

}  // namespace

const KeyActionTable& KeyActions() {
  static const KeyActionTable table = BuildKeyActions();
  return table;
}

}  // namespace orbel
