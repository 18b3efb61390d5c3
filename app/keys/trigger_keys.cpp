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
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/trigger_operations.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace trigger_keys {
namespace {



void btHoldClick(const KeyContext& ctx, TKivSpeedButton& key) { ctx.Range().Raw().SetTriggerMode(key.Ordinal()); }
void btHoldAllClick(const KeyContext& ctx, TKivSpeedButton&) { SetAllChannelsContinuous(ctx.Channels(), false); }
void btContinuousAllClick(const KeyContext& ctx, TKivSpeedButton&) { SetAllChannelsContinuous(ctx.Channels(), true); }

void btInternalClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetTriggerSource(key.Ordinal());
  ReturnToParentPage(key);
}

void btRestartClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.RequiredEngine().Restart(); }

// The key triggers only the manual source; the checks and errors are the remote trigger's.
void btTriggerManualClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (ctx.RequiredEngine().Settings().TriggerSource != kTriggerSourceManual) return;
  FireManualTrigger(ctx.Engine());
}

void btTriggerEventSweepClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetTriggerEvent(key.Ordinal());
  ReturnToParentPage(key);
}
void btExtTrigInpPos1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetTriggerPosition(key.Ordinal());
  ReturnToParentPage(key);
}
void btTriggerPolarityNegativeClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetTriggerPolarity(key.Ordinal());
  ReturnToParentPage(key);
}
void btExtTrigRoute1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetInTrigRoute(key.Tag());
  ReturnToParentPage(key);
}
void btExtTrigOutRoute1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetOutTrigRoute(key.Tag());
  ReturnToParentPage(key);
}
void btExtTrigOutput1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.RequiredEngine().SetOutTrigFunction(key.Ordinal());
  ReturnToParentPage(key);
}

void btTriggerScopeClick(const KeyContext& ctx, TKivSpeedButton&) {
  TScanner& engine = ctx.RequiredEngine();
  engine.SetTriggerScope(engine.Settings().TriggerScope == 0 ? 1 : 0);
}
void btExtTrigOutputEnableClick(const KeyContext& ctx, TKivSpeedButton&) {
  TScanner& engine = ctx.RequiredEngine();
  engine.SetOutTrigEnable(!engine.Settings().OutTrigEnable);
}
void btExtTrigOutputPoarityClick(const KeyContext& ctx, TKivSpeedButton&) {
  TScanner& engine = ctx.RequiredEngine();
  engine.SetOutTrigPolarity(engine.Settings().OutTrigPolarity == 0 ? 1 : 0);
}

double ExtTrigInputDelayGet(const KeyContext& ctx, TKivEditButton&) { return ctx.RequiredEngine().Settings().TriggerDelay; }
void ExtTrigInputDelaySet(const KeyContext& ctx, TKivEditButton&, double value) { ctx.RequiredEngine().SetTriggerDelay(value); }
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
