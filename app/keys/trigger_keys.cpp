// The trigger keys: the initiate mode of the active channel or of all sixteen, and the sweep
// engine's trigger source, input, scope and output. Radio pages hand on their key's position
// (the route pages their tag) and return to their parent page; toggles hand on the negation.
#include <cmath>

#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "model/channel_accessors.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/trigger_operations.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace trigger_keys {
namespace {

TScanner& Engine() { return RequiredScanner(); }


void btHoldClick(const KeyContext&, TKivSpeedButton& key) { GetActiveScanRange().SetTriggerMode(key.Ordinal()); }
void btHoldAllClick(const KeyContext&, TKivSpeedButton&) { SetAllChannelsContinuous(false); }
void btContinuousAllClick(const KeyContext&, TKivSpeedButton&) { SetAllChannelsContinuous(true); }

void btInternalClick(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetTriggerSource(key.Ordinal());
  ReturnToParentPage(key);
}

void btRestartClick(const KeyContext&, TKivSpeedButton&) { Engine().Restart(); }

// The key triggers only the manual source; the checks and errors are the remote trigger's.
void btTriggerManualClick(const KeyContext&, TKivSpeedButton&) {
  if (Engine().Settings().TriggerSource != kTriggerSourceManual) return;
  FireManualTrigger();
}

void btTriggerEventSweepClick(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetTriggerEvent(key.Ordinal());
  ReturnToParentPage(key);
}
void btExtTrigInpPos1Click(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetTriggerPosition(key.Ordinal());
  ReturnToParentPage(key);
}
void btTriggerPolarityNegativeClick(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetTriggerPolarity(key.Ordinal());
  ReturnToParentPage(key);
}
void btExtTrigRoute1Click(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetInTrigRoute(key.Tag());
  ReturnToParentPage(key);
}
void btExtTrigOutRoute1Click(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetOutTrigRoute(key.Tag());
  ReturnToParentPage(key);
}
void btExtTrigOutput1Click(const KeyContext&, TKivSpeedButton& key) {
  Engine().SetOutTrigFunction(key.Ordinal());
  ReturnToParentPage(key);
}

void btTriggerScopeClick(const KeyContext&, TKivSpeedButton&) {
  TScanner& engine = Engine();
  engine.SetTriggerScope(engine.Settings().TriggerScope == 0 ? 1 : 0);
}
void btExtTrigOutputEnableClick(const KeyContext&, TKivSpeedButton&) {
  TScanner& engine = Engine();
  engine.SetOutTrigEnable(!engine.Settings().OutTrigEnable);
}
void btExtTrigOutputPoarityClick(const KeyContext&, TKivSpeedButton&) {
  TScanner& engine = Engine();
  engine.SetOutTrigPolarity(engine.Settings().OutTrigPolarity == 0 ? 1 : 0);
}

double ExtTrigInputDelayGet(const KeyContext&, TKivEditButton&) { return Engine().Settings().TriggerDelay; }
void ExtTrigInputDelaySet(const KeyContext&, TKivEditButton&, double value) { Engine().SetTriggerDelay(value); }
// Onto the model's trigger time grid; a model without a quantum keeps the value.
void ExtTrigInputDelayIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) {
  const double step = rate * TDevice::Instance().TriggerTimeQuantum;
  if (step == 0 || !std::isfinite(step)) return;
  RoundToStep(value, step);
}

}  // namespace
}  // namespace trigger_keys

void RegisterTriggerKeys(KeyActionTable& table) {
  using namespace trigger_keys;
  table.BeginFeature(KeyFeature::trigger);
  using A = KeyAction;
  table.SetClick(A::btHoldClick, btHoldClick);
  table.SetClick(A::btHoldAllClick, btHoldAllClick);
  table.SetClick(A::btContinuousAllClick, btContinuousAllClick);
  table.SetClick(A::btInternalClick, btInternalClick);
  table.SetClick(A::btRestartClick, btRestartClick);
  table.SetClick(A::btTriggerManualClick, btTriggerManualClick);
  table.SetClick(A::btTriggerEventSweepClick, btTriggerEventSweepClick);
  table.SetClick(A::btExtTrigInpPos1Click, btExtTrigInpPos1Click);
  table.SetClick(A::btTriggerPolarityNegativeClick, btTriggerPolarityNegativeClick);
  table.SetClick(A::btExtTrigRoute1Click, btExtTrigRoute1Click);
  table.SetClick(A::btExtTrigOutRoute1Click, btExtTrigOutRoute1Click);
  table.SetClick(A::btExtTrigOutput1Click, btExtTrigOutput1Click);
  table.SetClick(A::btTriggerScopeClick, btTriggerScopeClick);
  table.SetClick(A::btExtTrigOutputEnableClick, btExtTrigOutputEnableClick);
  table.SetClick(A::btExtTrigOutputPoarityClick, btExtTrigOutputPoarityClick);
  table.SetValue(A::ExtTrigInputDelay, ExtTrigInputDelayGet, ExtTrigInputDelaySet, ExtTrigInputDelayIncrement);
}

}  // namespace orbel
