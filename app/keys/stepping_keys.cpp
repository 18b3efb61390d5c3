// The keys of the adapter removal and thru addition pages, the sweep time, the electrical
// delay page, the reference oscillator, the service dialogs and switches, and the stepping
// rules and step-size popup of the main value keys (whose get and set are other features').
#include <string>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_stepping.h"
#include "app/main_window.h"
#include "calkit/cal_measure.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calsolve/apply/apply_adapter_removal.h"
#include "calsolve/solvers/thru_addition.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/numerics/numeric.h"
#include "instrument/service_access.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "sweep/adjust/point_time_cal.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/values/delay_length.h"

namespace orbel {

// Named, so that a unity build joining other key files keeps these helpers apart.
namespace stepping_keys {
namespace {

// Ties soft keys to the operations they trigger, taking the channel, trace, scan range and service
// from the KeyContext at each event and keeping no state here. A value key is served by a triple:
// get supplies the number to show, set passes a new one to the model, and increment rewrites the
// value it receives by reference. Many increments share the step sizes in ctx.ValueKeySteps(), and
// the right-button popup is told which of those sizes to offer. Model falls back to the
// process-wide device when the modules hold none. RegisterSteppingKeys enters everything in the
// action table and must run after the features whose triples it completes.
const TDevice& Model(const KeyContext& ctx) { return ctx.Main().Modules().device ? *ctx.Main().Modules().device : TDevice::Instance(); }
TCalData& Cal(const KeyContext& ctx) { return GetTCalData(ctx.ActiveChannel()); }
// Any nonzero setting counts as on: 0 gives 1, while 1 and 2 both give 0.
int Toggled(int zeroOrOne) { return zeroOrOne == 0 ? 1 : 0; }
// Raises a page through the soft-key controller, so a choice made on a sub-page returns the user
// to the page it was opened for.
void Front(const KeyContext& ctx, PageId page) { ctx.Main().Controllers().SoftKeys().Pages().Page(page).SetTopmost(true); }

// ---- adapter removal and thru addition

void btARPort1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The choice is only stored here. btAdapterApplyClick reads F1Port back later, so the port has
  // to be picked before the removal is applied.
  Cal(ctx).SetF1Port(key.Ordinal());
  Front(ctx, PageId::bbAdapterRemoval);
}

// The adapter delay is kept in seconds and shown in the adapter's delay unit.
double btAdapterLengthGetValue(const KeyContext& ctx, TKivEditButton&) {
  const TCalData& cal = Cal(ctx);
  // Unit 1 means the adapter is shown as a length, which needs the epsilon to convert; with any
  // other unit the stored delay is shown as it is.
  const double shown = cal.Setup().AdapterUnit == 1 ? DelayToLength(cal.Setup().AdapterDelay, cal.Setup().AdapterEpsilon) : cal.Setup().AdapterDelay;
  // Rounding touches only the displayed number, for example 1.23456789e-9 appears as 1.23457e-9,
  // and the stored delay keeps its full precision.
  return RoundToSignificant(6, shown);
}
// The inverse of btAdapterLengthGetValue. It must test the same unit and use the same epsilon, or
// a length typed in would come back as a different one.
void btAdapterLengthSetValue(const KeyContext& ctx, TKivEditButton&, double value) {
  TCalData& cal = Cal(ctx);
  cal.SetAdapterDelay(cal.Setup().AdapterUnit == 1 ? LengthToDelay(value, cal.Setup().AdapterEpsilon) : value);
}
// The value is in the unit being shown, not always in seconds, so the axis kind is derived from
// the unit at each step.
void btAdapterLengthIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  StepNiceValue(value, rate, static_cast<int>(LengthUnitToAxisKind(Cal(ctx).Setup().AdapterUnit)));
}

// Medium and unit are two-state numbers rather than booleans, so both keys go through Toggled
// instead of negating the setting.
void btAdapterMediaClick(const KeyContext& ctx, TKivSpeedButton&) { Cal(ctx).SetAdapterMedia(Toggled(Cal(ctx).Setup().AdapterMedia)); }
void btAdapterUnitClick(const KeyContext& ctx, TKivSpeedButton&) { Cal(ctx).SetAdapterUnit(Toggled(Cal(ctx).Setup().AdapterUnit)); }

double btAdapterEpsilonGetValue(const KeyContext& ctx, TKivEditButton&) { return Cal(ctx).Setup().AdapterEpsilon; }
void btAdapterEpsilonSetValue(const KeyContext& ctx, TKivEditButton&, double value) { Cal(ctx).SetAdapterEpsilon(value); }
void btAdapterEpsilonIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { StepNiceValue(value, rate, kAxisTime); }

double btAdapterCutoffGetValue(const KeyContext& ctx, TKivEditButton&) { return Cal(ctx).Setup().AdapterCutoff; }
void btAdapterCutoffSetValue(const KeyContext& ctx, TKivEditButton&, double value) { Cal(ctx).SetAdapterCutoff(value); }
// The cutoff passes a literal 0 as axis kind, as btEDCutoffIncrement does, so both cutoff keys
// step by the same rule.
void btAdapterCutoffIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { StepNiceValue(value, rate, 0); }

// Works on the active channel with the port stored by btARPort1Click; nothing is asked of the user
// at this point.
void btAdapterApplyClick(const KeyContext& ctx, TKivSpeedButton&) { ApplyAdapterRemoval(ctx.ActiveChannel(), Cal(ctx).Setup().F1Port); }

void btComplete2Port1Click(const KeyContext& ctx, TKivSpeedButton&) {
  // The measurement goes through the context's calibration measurer on the active channel. The
  // last two arguments are fixed, so the pressed key has no influence on them.
  MeasureTwoPortCompletionThru(ctx.CalMeasure(), ctx.ActiveChannel(), 1, 0);
}

// ---- sweep time

double btSweepTimeGetValue(const KeyContext& ctx, TKivEditButton&) { return ctx.Range().Plan().GetSweepTime(); }
void btSweepTimeSetValue(const KeyContext& ctx, TKivEditButton&, double value) { ctx.Range().Plan().SetSweepTime(value); }
// The rule receives the plan's current point count and the device along with the value, so the
// same sweep time can step differently after either has changed.
void btSweepTimeIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  StepSweepTime(value, rate, ctx.Range().Plan().Points, Model(ctx));
}

// ---- electrical delay of the active trace

double btEDelayGetValue(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().Settings().ElectricalDelay; }
// Trace values are read from Settings but written through Response. New keys should keep to this
// split and not write a setting directly.
void btEDelaySetValue(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Response().SetElectricalDelay(value); }
// The step comes from the shared ValueKeySteps, the same set that the popup for
// kElectricalDelayStepKey refers to.
void btEDelayIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepElectricalDelay(ctx.ValueKeySteps(), value, rate); }

// Unlike the delay, which is a plain Settings field, the distance is obtained by a call on
// Response.
double btEDDistanceGetValue(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().Response().GetElectricalDistance(); }
void btEDDistanceSetValue(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Response().SetElectricalDistance(value); }
void btEDDistanceIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  // The trace is passed because the step size of a distance depends on it: EDDistanceKey also
  // needs the trace to pick the step key.
  StepElectricalDistance(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace());
}

double btEDVelocityFactorGetValue(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().Settings().EDVelocityFactor; }
void btEDVelocityFactorSetValue(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Response().SetVelocityFactor(value); }
// The velocity factor takes no entry from ValueKeySteps, and accordingly no step-size popup is
// registered for it below.
void btEDVelocityFactorIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { StepVelocityFactor(value, rate); }

void btEDDistUnits1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The key's ordinal is itself the unit number, so the order of the unit keys on their page must
  // match the numbering SetEDDistUnits expects.
  ctx.ActiveTrace().Response().SetEDDistUnits(key.Ordinal());
  Front(ctx, PageId::bbElectricalDelay);
}

double btEDCutoffGetValue(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().Settings().EDCutoff; }
void btEDCutoffSetValue(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Response().SetEDCutoff(value); }
// No ValueKeySteps here: the step follows from the value and the rate alone.
void btEDCutoffIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { StepNiceValue(value, rate, 0); }

void btEDMediaClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Response().SetEDMedia(Toggled(ctx.ActiveTrace().Settings().EDMedia)); }

// ---- reference oscillator

void btRefSource1Click(const KeyContext& ctx, TKivSpeedButton& key) { ctx.RequiredEngine().SetReferenceSource(key.Ordinal() == 1); }

void btExtRefRoute1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The ordinal is handed on unchanged as the route number, then the source page comes back to the
  // front.
  ctx.RequiredEngine().SetExtRefRoute(key.Ordinal());
  Front(ctx, PageId::bbRefSource);
}

// ---- service dialogs and switches

void btCalAndVerDatesClick(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TCalAndVerDates", FormShow::Modal); }
// Opened modeless, unlike its two neighbours, so the main window stays usable while this form is
// up. The string decides which form opens, not the key's name.
void btCalVer2Click(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TCalVer3", FormShow::Modeless); }
void btCalVerStatClick(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TCalVerStat", FormShow::Modal); }

void btCWTimeCalClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The calibration object lives for this one click: it is built on the stack, run, and destroyed
  // on return, also when Run throws.
  TPointTimeCal cal{ctx.Engine(), ctx.Channels()};
  cal.Run();
}


// "Port 1 LO" and "Port 2 LO" stand at positions 1 and 2, under the control key.
void btVXTLOPort1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // Ports count from 0 while the keys count from 1 after the control key: ordinal 1 gives port 0
  // and ordinal 2 gives port 1. Moving a key on that page breaks this mapping.
  const int port = key.Ordinal() - 1;
  // The new state is the inverse of what the service reports for this port, so the other port
  // keeps its setting.
  ctx.Service().SetExtenderPortLo(port, !ctx.Service().GetExtenderPortLo(port));
}
void btVXTPortLOEnableClick(const KeyContext& ctx, TKivSpeedButton&) {
  // This switch is a single flag for the LO control as a whole, separate from the per-port states
  // toggled by btVXTLOPort1Click.
  ctx.Service().SetExtenderLoControl(!ctx.Service().Adjustments().VxtLoControl);
}

void btUltimateDelayEnableClick(const KeyContext& ctx, TKivSpeedButton&) {
  // Only the enable flag changes; the delay value is a separate adjustment, edited through
  // btUltimateDelayValueSetValue.
  ctx.Service().SetSynthDelayState(!ctx.Service().Adjustments().SynthDelayState);
}
double btUltimateDelayValueGetValue(const KeyContext& ctx, TKivEditButton&) { return ctx.Service().Adjustments().SynthDelayValue; }
void btUltimateDelayValueSetValue(const KeyContext& ctx, TKivEditButton&, double value) { ctx.Service().SetSynthDelayValue(value); }
void btUltimateDelayValueIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  // Steps by the point-time rule, which receives the device but no ValueKeySteps, so there is no
  // user-chosen step size for this key.
  StepPointTimeValue(value, rate, Model(ctx));
}

void btRejectIMDClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Range().Raw().SetImdRejection(!ctx.Range().Raw().GetImdRejection()); }

// No spectrum-analysis window is ever made, so there is nothing to open.
void btSAMeasClick(const KeyContext&, TKivSpeedButton&) {}

// ---- the stepping rules of the value keys of other features

void btStartIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepSweepValue(ctx.ValueKeySteps(), value, rate, ctx.Range().Plan()); }
// The span has its own rule but works from the same step sizes and plan as the start, stop and
// center values.
void btSpanIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepSweepSpan(ctx.ValueKeySteps(), value, rate, ctx.Range().Plan()); }
// The device is handed over with the value, so the stepping can respect the model in use.
void btPointsIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepPoints(ctx.ValueKeySteps(), value, rate, Model(ctx)); }
// The bandwidth steps along its own fixed rule and needs nothing from the context.
void btIFBWIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { StepIfBandwidth(value, rate); }
void btDelayIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  StepPointDelay(ctx.ValueKeySteps(), value, rate, Model(ctx));
}
// Shared by the keys of both ports: the rule sees only the value, so it does not matter which port
// is being stepped.
void btPowerIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepPortPower(ctx.ValueKeySteps(), value, rate); }
void btSlopeIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { StepPowerSlope(value, rate); }
void btFixFreqIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  StepCwFrequency(ctx.ValueKeySteps(), value, rate, Model(ctx));
}
// Scale and reference value step by the active trace, so changing the active trace can change the
// step that the same key takes.
void btScaleDivIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepScaleDiv(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace()); }
void btRefValueIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepRefValue(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace()); }
void btPhaseOffsetIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) { StepPhaseOffset(ctx.ValueKeySteps(), value, rate); }
void btTransformStartIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  // The last argument selects between the two users of this rule: false for the transform window
  // and true for the gate.
  StepTransformValue(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace(), false);
}
void btTransformSpanIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  StepTransformSpan(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace(), false);
}
void btGatingStartIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  // The same rule as for the transform, with true so that the gate's values and step size are
  // used.
  StepTransformValue(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace(), true);
}
void btGatingSpanIncrement(const KeyContext& ctx, TKivEditButton&, double& value, int rate) {
  StepTransformSpan(ctx.ValueKeySteps(), value, rate, ctx.ActiveTrace(), true);
}
// The rate is deliberately unnamed: the rule receives only the value, so the direction and number
// of steps make no difference.
void btPortZ0Increment(const KeyContext&, TKivEditButton&, double& value, int) { StepSystemZ0(value); }

// ---- the right button on a main value key: the step-size popup for its quantity

template <int (*KeyOf)(const KeyContext& ctx)>
void StepSizePopup(const KeyContext& ctx, TKivEditButton&, TMouseButton button, TShiftState, int x, int y) {
  // Only the right button opens the popup, and other buttons pass without effect here. KeyOf runs
  // at the press, so the menu matches the sweep type or trace active at that moment.
  if (button == TMouseButton::Right) ctx.Main().Controllers().Menus().PopupStepSizeMenu(KeyOf(ctx), x, y);
}

// The selectors share one signature so that each can be a template argument of StepSizePopup. This
// one depends on the plan, while those that return a constant ignore the context.
int SweepKey(const KeyContext& ctx) { return SweepStepKey(ctx.Range().Plan()); }
int PowerKey(const KeyContext&) { return kPowerStepKey; }
int CwKey(const KeyContext&) { return kCwFrequencyStepKey; }
// Transform, gate, reference and scale keys are looked up from the active trace, since their step
// size is not the same for every trace.
int TransformKey(const KeyContext& ctx) { return TransformStepKey(ctx.ActiveTrace()); }
int GatingKey(const KeyContext& ctx) { return GatingStepKey(ctx.ActiveTrace()); }
int RefValueKey(const KeyContext& ctx) { return RefValueStepKey(ctx.ActiveTrace()); }
int ScaleKey(const KeyContext& ctx) { return ScaleStepKey(ctx.ActiveTrace()); }
int PointsKey(const KeyContext&) { return kPointsStepKey; }
int DelayKey(const KeyContext&) { return kPointDelayStepKey; }
int PhaseOffsetKey(const KeyContext&) { return kPhaseOffsetStepKey; }
int EDelayKey(const KeyContext&) { return kElectricalDelayStepKey; }
int EDDistanceKey(const KeyContext& ctx) { return ElectricalDistanceStepKey(ctx.ActiveTrace()); }
// Supplies the step key for the pulse period, whose get, set and increment are not among those
// registered below.
int PulseKey(const KeyContext&) { return kPulseStepKey; }

}  // namespace
}  // namespace stepping_keys

// Fills the table once for this feature; the table holds plain functions, and any context reaches
// them only at the key event.
void RegisterSteppingKeys(KeyActionTable& t) {
  using namespace stepping_keys;
  using A = KeyAction;
  // Marks the entries that follow as belonging to the stepping feature, so it has to come before
  // the first SetClick or SetValue.
  t.BeginFeature(KeyFeature::stepping);
  t.SetClick(A::btARPort1Click, btARPort1Click);
  // A value key is entered as one triple in the order get, set, increment. Get returns a double
  // while set and increment take one, in different forms.
  t.SetValue(A::AdapterLength, btAdapterLengthGetValue, btAdapterLengthSetValue, btAdapterLengthIncrement);
  t.SetClick(A::btAdapterMediaClick, btAdapterMediaClick);
  t.SetClick(A::btAdapterUnitClick, btAdapterUnitClick);
  t.SetValue(A::AdapterEpsilon, btAdapterEpsilonGetValue, btAdapterEpsilonSetValue, btAdapterEpsilonIncrement);
  t.SetValue(A::AdapterCutoff, btAdapterCutoffGetValue, btAdapterCutoffSetValue, btAdapterCutoffIncrement);
  t.SetClick(A::btAdapterApplyClick, btAdapterApplyClick);
  t.SetClick(A::btComplete2Port1Click, btComplete2Port1Click);
  t.SetValue(A::SweepTime, btSweepTimeGetValue, btSweepTimeSetValue, btSweepTimeIncrement);
  t.SetValue(A::EDelay, btEDelayGetValue, btEDelaySetValue, btEDelayIncrement);
  t.SetValue(A::EDDistance, btEDDistanceGetValue, btEDDistanceSetValue, btEDDistanceIncrement);
  t.SetValue(A::EDVelocityFactor, btEDVelocityFactorGetValue, btEDVelocityFactorSetValue, btEDVelocityFactorIncrement);
  t.SetClick(A::btEDDistUnits1Click, btEDDistUnits1Click);
  t.SetValue(A::EDCutoff, btEDCutoffGetValue, btEDCutoffSetValue, btEDCutoffIncrement);
  t.SetClick(A::btEDMediaClick, btEDMediaClick);
  t.SetClick(A::btRefSource1Click, btRefSource1Click);
  t.SetClick(A::btExtRefRoute1Click, btExtRefRoute1Click);
  t.SetClick(A::btCalAndVerDatesClick, btCalAndVerDatesClick);
  t.SetClick(A::btCalVer2Click, btCalVer2Click);
  t.SetClick(A::btCalVerStatClick, btCalVerStatClick);
  t.SetClick(A::btCWTimeCalClick, btCWTimeCalClick);
  t.SetClick(A::btVXTLOPort1Click, btVXTLOPort1Click);
  t.SetClick(A::btVXTPortLOEnableClick, btVXTPortLOEnableClick);
  t.SetClick(A::btUltimateDelayEnableClick, btUltimateDelayEnableClick);
  t.SetValue(A::UltimateDelayValue, btUltimateDelayValueGetValue, btUltimateDelayValueSetValue,
             btUltimateDelayValueIncrement);
  t.SetClick(A::btRejectIMDClick, btRejectIMDClick);
  t.SetClick(A::btSAMeasClick, btSAMeasClick);

  // Each instantiation is a distinct plain function, so the choice of step key is fixed at compile
  // time and needs no stored data.
  t.SetMouseDown(A::btStartMouseDown, StepSizePopup<SweepKey>);
  t.SetMouseDown(A::btPowerMouseDown, StepSizePopup<PowerKey>);
  t.SetMouseDown(A::btFixFreqMouseDown, StepSizePopup<CwKey>);
  t.SetMouseDown(A::btTransformStartMouseDown, StepSizePopup<TransformKey>);
  t.SetMouseDown(A::btGatingStartMouseDown, StepSizePopup<GatingKey>);
  t.SetMouseDown(A::btRefValueMouseDown, StepSizePopup<RefValueKey>);
  t.SetMouseDown(A::btScaleDivMouseDown, StepSizePopup<ScaleKey>);
  t.SetMouseDown(A::btPointsMouseDown, StepSizePopup<PointsKey>);
  t.SetMouseDown(A::btDelayMouseDown, StepSizePopup<DelayKey>);
  t.SetMouseDown(A::btPhaseOffsetMouseDown, StepSizePopup<PhaseOffsetKey>);
  t.SetMouseDown(A::btEDelayMouseDown, StepSizePopup<EDelayKey>);
  t.SetMouseDown(A::btEDDistanceMouseDown, StepSizePopup<EDDistanceKey>);
  t.SetMouseDown(A::btPulsePeriodMouseDown, StepSizePopup<PulseKey>);

  // The increments that complete the triples of other features (registered before this).
  for (A a : {A::Start, A::Stop, A::Center}) t.SetIncrement(a, btStartIncrement);
  // Span is left out of the loop above because a difference steps by another rule than a position
  // on the axis.
  t.SetIncrement(A::Span, btSpanIncrement);
  t.SetIncrement(A::Points, btPointsIncrement);
  // The triple for this key was entered with a null increment, which this call replaces without
  // touching its get and set.
  t.SetIncrement(A::IFBW, btIFBWIncrement);
  t.SetIncrement(A::Delay, btDelayIncrement);
  // One increment is enough for both port powers, because their separate get and set functions
  // already decide the port.
  for (A a : {A::Power, A::Port2Power}) t.SetIncrement(a, btPowerIncrement);
  t.SetIncrement(A::Slope, btSlopeIncrement);
  t.SetIncrement(A::FixFreq, btFixFreqIncrement);
  t.SetIncrement(A::ScaleDiv, btScaleDivIncrement);
  t.SetIncrement(A::RefValue, btRefValueIncrement);
  t.SetIncrement(A::PhaseOffset, btPhaseOffsetIncrement);
  for (A a : {A::TransformStart, A::TransformStop, A::TransformCenter}) t.SetIncrement(a, btTransformStartIncrement);
  t.SetIncrement(A::TransformSpan, btTransformSpanIncrement);
  for (A a : {A::GatingStart, A::GatingStop, A::GatingCenter}) t.SetIncrement(a, btGatingStartIncrement);
  t.SetIncrement(A::GatingSpan, btGatingSpanIncrement);
  // The three impedance keys share the cycling rule; which port is affected is settled by their
  // own set functions.
  for (A a : {A::SystemZ0, A::Port1Z0, A::Port2Z0}) t.SetIncrement(a, btPortZ0Increment);
}

}  // namespace orbel
