#include "app/keys/key_actions.h"

namespace orbel {

void RegisterStimulusKeys(KeyActionTable& table);
void RegisterMarkerKeys(KeyActionTable& table);
void RegisterAnalysisKeys(KeyActionTable& table);
void RegisterSteppingKeys(KeyActionTable& table);
void RegisterTimeDomainKeys(KeyActionTable& table);
void RegisterMeasurementKeys(KeyActionTable& table);
void RegisterTriggerKeys(KeyActionTable& table);
void RegisterCalibrationKeys(KeyActionTable& table);
void RegisterDisplayKeys(KeyActionTable& table);
void RegisterOffsetPowerKeys(KeyActionTable& table);
void RegisterMeterKeys(KeyActionTable& table);
void RegisterServiceKeys(KeyActionTable& table);
void RegisterPluginsKeys(KeyActionTable& table);
void RegisterRemoteKeys(KeyActionTable& table);
void RegisterKitKeys(KeyActionTable& table);

namespace {

// The one list of features. A feature whose handlers land adds its registration call here
// (each in its own file, app/keys/<feature>_keys.cpp).
KeyActionTable BuildKeyActions() {
  KeyActionTable table;
  RegisterStimulusKeys(table);
  RegisterMarkerKeys(table);
  RegisterAnalysisKeys(table);
  RegisterTimeDomainKeys(table);
  RegisterMeasurementKeys(table);
  RegisterTriggerKeys(table);
  RegisterCalibrationKeys(table);
  RegisterDisplayKeys(table);
  RegisterOffsetPowerKeys(table);
  RegisterMeterKeys(table);
  RegisterServiceKeys(table);
  RegisterPluginsKeys(table);
  RegisterRemoteKeys(table);
  RegisterKitKeys(table);
  // Last: the stepping rules complete the value triples registered above.
  RegisterSteppingKeys(table);
  return table;
}

}  // namespace

const KeyActionTable& KeyActions() {
  static const KeyActionTable table = BuildKeyActions();
  return table;
}

}  // namespace orbel
