// The keys of the time-domain transform and gate of the active trace, the cable correction of
// the active channel with its cable table, the pulse measurement, and the standards of the
// kit editor. Each handler converts the key's input and calls one model operation; the
// refresh shows the new state.
#include <algorithm>
#include <cmath>
#include <vector>

#include "app/editors/main_window_editors.h"
#include "app/keys/detached_page_events.h"
#include "app/keys/key_actions.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/step_sizes.h"
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "foundation/instance/on_screen_keyboard.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/plan/harmonic_grid.h"
#include "model/scan_range.h"
#include "sweep/options/pulse_meas.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
namespace time_domain_keys {
namespace {

using A = KeyAction;

// Read side of the transform and gate keys: the getters and toggles below take the present state
// from here, while changes go through the setters of TimeDomain().
const TraceSettings& Td(const KeyContext& ctx) { return ctx.ActiveTrace().Settings(); }

// The step-size entry of the pulse timing keys.
constexpr int kPulseStepKey = 13;
// PulseDelayIncrement rounds to multiples of this and also uses it as its smallest move, so a
// change here alters both.
constexpr double kPulseGrid = 1e-7;  // the pulse generator's 100 ns resolution
// Upper bound for stepping only. A typed value reaches the TPulseMeas setter without passing this
// limit.
constexpr double kPulseTimeMax = 10.0;

// The module a key needs; a window built without it ignores the key.
TPulseMeas& Pulse(const KeyContext& ctx) {
  // Callers get a reference and need no null check. The throw leaves the whole handler, so nothing
  // after the call runs, such as a switch to another page.
  if (TPulseMeas* p = ctx.Main().Modules().pulse) return *p;
  throw SilentAbort();
}
TCableTable& Cables(const KeyContext& ctx) {
  if (TCableTable* t = ctx.Main().Modules().cableTable) return *t;
  throw SilentAbort();
}
// Here the abort depends on the selection and not on a module: it is thrown whenever the
// calibration controller reports no selected kit.
TCalKit& EditedKit(const KeyContext& ctx) {
  if (TCalKit* kit = ctx.Main().Controllers().Calibration().SelectedKit()) return *kit;
  throw SilentAbort();
}
TCalKitsDM& Kits(const KeyContext& ctx) {
  if (TCalKitsDM* kits = ctx.Main().Modules().calKits) return *kits;
  throw SilentAbort();
}
int SelectedStdRow(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().CalStdsEdit1.GetCurrentRow(); }
int SelectedCableRow(const KeyContext& ctx) {
  const TCableTableEdit* edit = ctx.Main().Controllers().Cellar().CableTableEditor();
  // Without an editor the row falls back to 0, which is also a real row index, so callers cannot
  // tell the two cases apart.
  return edit ? edit->GetCurrentRow() : 0;
}

// A fixed step of the key's entry when one is set, else the nice series of the time axis.
void StepFixedOrNice(const KeyContext& ctx, double& value, int rate, int axisKind, int stepKey) {
  // The order of the two tests matters. A missing step-size module skips the fixed step, and a
  // false result from StepByFixedStep means that value still has to move, so the nice series takes
  // over in both cases.
  const TStepSizeDM* steps = ctx.StepSizes();
  if (!steps || !steps->StepByFixedStep(value, rate, stepKey)) StepValueNice(value, rate, axisKind, false);
}

// The limits are applied after the step, so a step past an end stops exactly on it: a velocity
// factor of 1.0 stepped up with hi = 1.0 stays 1.0. The caller must pass lo not greater than hi,
// because std::clamp requires it.
void StepNiceClamped(double& value, int rate, int axisKind, double lo, double hi) {
  StepValueNice(value, rate, axisKind, false);
  value = std::clamp(value, lo, hi);
}

// ---- time domain

void btTransformOnClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetTransform(!Td(ctx).Transform); }

// The getters of the transform window round to 5 significant digits for the key only: 1.234567e-9
// reads as 1.2346e-9 while the trace keeps its full value. The setters pass the input on
// unrounded.
double TransformStartGet(const KeyContext& ctx, TKivEditButton&) { return RoundToSignificant(5, Td(ctx).TransformStart); }
void TransformStartSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetTransformStart(v); }
double TransformStopGet(const KeyContext& ctx, TKivEditButton&) { return RoundToSignificant(5, Td(ctx).TransformStop); }
void TransformStopSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetTransformStop(v); }
// Centre and span are asked from TimeDomain() and not read as settings fields, unlike start and
// stop.
double TransformCenterGet(const KeyContext& ctx, TKivEditButton&) {
  return RoundToSignificant(5, ctx.ActiveTrace().TimeDomain().GetTransformCenter());
}
void TransformCenterSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetTransformCenter(v); }
double TransformSpanGet(const KeyContext& ctx, TKivEditButton&) {
  return RoundToSignificant(5, ctx.ActiveTrace().TimeDomain().GetTransformSpan());
}
void TransformSpanSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetTransformSpan(v); }

double KaiserBetaGet(const KeyContext& ctx, TKivEditButton&) { return Td(ctx).TransformKiser; }
void KaiserBetaSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetKaiserBeta(v); }
// Each unit of rate moves beta by 1, within the same 0 to 13 that the minimum and maximum window
// keys set: 12 stepped with a rate of 3 gives 13. Typed values are not limited here.
void KaiserBetaIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) { v = std::clamp(v + rate, 0.0, 13.0); }

double TransformWidthGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().TimeDomain().GetImpulseWidth(); }
void TransformWidthSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetImpulseWidth(v); }
void TransformWidthIncrement(const KeyContext& ctx, TKivEditButton&, double& v, int rate) {
  // The width limits are read from the trace at every step and not held as constants, so a step is
  // held to what the trace allows at that moment.
  const TTrace& t = ctx.ActiveTrace();
  StepNiceClamped(v, rate, kAxisTime, t.TimeDomain().GetImpulseWidthMin(), t.TimeDomain().GetImpulseWidthMax());
}

// The three window keys are presets of the one beta value that the KaiserBeta key edits. 13 and 0
// are the ends of its stepping range, and 6 lies between them.
void btWindowMaxClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetKaiserBeta(13); }
void btWindowNormClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetKaiserBeta(6); }
void btWindowMinClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetKaiserBeta(0); }

// The transform type is a plain code: 0 for band pass, 1 for low-pass step, 2 for low-pass
// impulse. Setting a type leaves the transform's on/off state to btTransformOnClick.
void btTransBandPassClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetTransformType(0); }
void btTransLowPassStepClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetTransformType(1); }
void btTransLowPassImpClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetTransformType(2); }

// The unit comes from the tag of the pressed key, so keys that differ only in their tag can share
// this handler. The tags in the page table must therefore match the codes SetTransformUnit takes.
void btTransformUnit1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ActiveTrace().TimeDomain().SetTransformUnit(key.Tag());
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbTransform).SetTopmost(true);
}
// Works like the unit key: the tag is the reflection type, and the transform page comes back on
// top once the choice is made.
void btReflectionType1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ActiveTrace().TimeDomain().SetReflectionType(key.Tag());
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbTransform).SetTopmost(true);
}

// The same operation as the remote low-pass frequency command.
void btFreqLowPassClick(const KeyContext& ctx, TKivSpeedButton&) { SetHarmonicGrid(ctx.Range().Plan()); }
void btExtrapolateDCClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetExtrapolateDC(!Td(ctx).ExtrapolateDC); }

double DCValueGet(const KeyContext& ctx, TKivEditButton&) { return Td(ctx).DCValue; }
void DCValueSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetDCValue(v); }
// One unit of rate is 0.01, and the result is held between -1 and 1: 0.995 stepped up once would
// be 1.005 and becomes 1.0.
void DCValueIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) { v = std::clamp(v + rate * 0.01, -1.0, 1.0); }

// ---- gating

void btGatingOnClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetGating(!Td(ctx).Gating); }

// The gate keys follow the pattern of the transform window: 5 significant digits when read, the
// unrounded input when set, and no stepping function of their own.
double GatingStartGet(const KeyContext& ctx, TKivEditButton&) { return RoundToSignificant(5, Td(ctx).GatingStart); }
void GatingStartSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetGatingStart(v); }
double GatingStopGet(const KeyContext& ctx, TKivEditButton&) { return RoundToSignificant(5, Td(ctx).GatingStop); }
void GatingStopSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetGatingStop(v); }
double GatingCenterGet(const KeyContext& ctx, TKivEditButton&) {
  return RoundToSignificant(5, ctx.ActiveTrace().TimeDomain().GetGatingCenter());
}
void GatingCenterSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetGatingCenter(v); }
double GatingSpanGet(const KeyContext& ctx, TKivEditButton&) { return RoundToSignificant(5, ctx.ActiveTrace().TimeDomain().GetGatingSpan()); }
void GatingSpanSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveTrace().TimeDomain().SetGatingSpan(v); }

// Toggles between codes 0 and 1. Any code other than 0 goes back to 0.
void btGatingTypeClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetGatingType(Td(ctx).GatingType == 0 ? 1 : 0); }
void btGateDUTTypeClick(const KeyContext& ctx, TKivSpeedButton&) {
  TTrace& t = ctx.ActiveTrace();
  // The present state is asked from IsLowPass() and not from a settings field, so the toggle
  // inverts what the time-domain object itself reports.
  t.TimeDomain().SetLowPass(!t.TimeDomain().IsLowPass());
}
// The shape codes run from 3 for the maximum down to 0 for the minimum, so the order of the keys
// is the reverse of the order of the codes.
void btShapeMaxClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetGatingShape(3); }
void btShapeWideClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetGatingShape(2); }
void btShapeNormalClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetGatingShape(1); }
void btShapeMinClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().TimeDomain().SetGatingShape(0); }

// ---- cable correction

void btCableCorrectionClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The cable settings belong to the channel and not to the trace. Switching the active trace
  // within one channel leaves this key and the three values below unchanged.
  TChannel& c = ctx.ActiveChannel();
  c.SetCableCorrection(!c.CableCorrection);
}

double VelocityGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveChannel().VelocityFactor; }
void VelocitySet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveChannel().SetVelocityFactor(v); }
// Stepping ends at 0.01 and so never brings the factor to zero. The factor has no unit; it only
// borrows the step series of the time axis.
void VelocityIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) { StepNiceClamped(v, rate, kAxisTime, 0.01, 1.0); }

double CableLossGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveChannel().CoaxLoss; }
void CableLossSet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveChannel().SetCoaxLoss(v); }
// Zero is allowed here, so a cable without loss can be reached by stepping down. The upper end is
// 200.
void CableLossIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) { StepNiceClamped(v, rate, 3, 0.0, 200.0); }

double CableFrequencyGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveChannel().LossFrequency; }
void CableFrequencySet(const KeyContext& ctx, TKivEditButton&, double v) { ctx.ActiveChannel().SetLossFrequency(v); }
void CableFrequencyIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) {
  // The lower end is 1.0 and not 0, which keeps stepping on positive frequencies.
  StepNiceClamped(v, rate, 0, 1.0, kCableFrequencyMax);
}

void FocusCableGrid(const KeyContext& ctx) {
  TCableTableEdit* edit = ctx.Main().Controllers().Cellar().CableTableEditor();
  // Both conditions are needed: the editor may not exist, and an existing one may not be shown in
  // the panel. In either case the focus stays where it is.
  if (edit && ctx.Main().Controllers().Cellar().Panel().Shown(CellarEditor::CableTableEdit)) edit->sgCableTable.SetFocus();
}
void bbCableTableShow(const KeyContext& ctx, TKivButtonBar&) {
  // Show has to come before the focus call, because FocusCableGrid does nothing while the panel
  // does not report the editor as shown.
  ctx.Main().Controllers().Cellar().Show(CellarEditor::CableTableEdit, true);
  FocusCableGrid(ctx);
}
void bbCableTableHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::CableTableEdit, false); }
// Entering the page gives the keyboard back to the grid but does not open the editor. If it is not
// shown, nothing happens.
void bbCableTableEnter(const KeyContext& ctx, TKivButtonBar&) { FocusCableGrid(ctx); }

void btCableTableAddClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCableTable& t = Cables(ctx);
  // Count() itself is a valid place to insert, so an entry can go behind the last one, and an
  // empty table takes its first at 0. With 3 entries, places 0 to 3 are accepted and a row of 5
  // becomes 3.
  t.InsertEntry(std::clamp(SelectedCableRow(ctx), 0, t.Count()));
}
void btCableTableDeleteClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCableTable& t = Cables(ctx);
  const int row = SelectedCableRow(ctx);
  // Unlike insertion, a row outside the table is ignored and not moved to the nearest one, so no
  // other entry is deleted in its place. With 3 entries only rows 0 to 2 pass, and an empty table
  // passes none.
  if (row >= 0 && row < t.Count()) t.DeleteEntry(row);
}
// The chosen cable is applied to the active channel, and then the page with the cable parameters
// comes on top.
void btSelectCableClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.ActiveChannel().SelectCable(SelectedCableRow(ctx));
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbCableParameters).SetTopmost(true);
}
void btResetCableTableOkClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The table is fetched first: if the window has none, the abort leaves the confirmation page
  // open and the line below does not run.
  Cables(ctx).Reset();
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbCableTable).SetTopmost(true);
}
void btResetCableTableCancelClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbCableTable).SetTopmost(true);
}

void btCableTableSaveClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The object must be a named local. It then lives until the handler returns and covers the whole
  // file operation, whereas an unnamed temporary would be destroyed before the next line. Load
  // does the same.
  DetachedPageEvents detached(ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbCableTable));
  ctx.Main().Controllers().ModuleKeys().CableTableFileKey(true);
}
void btCableTableLoadClick(const KeyContext& ctx, TKivSpeedButton&) {
  DetachedPageEvents detached(ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbCableTable));
  // The argument chooses the direction: true saves the table, false loads one.
  ctx.Main().Controllers().ModuleKeys().CableTableFileKey(false);
}

// ---- pulse measurement

void btPulseMeasEnClick(const KeyContext& ctx, TKivSpeedButton&) {
  TPulseMeas& p = Pulse(ctx);
  p.SetEnabled(!p.Values().Enabled);
}
void btPulseMode0Click(const KeyContext& ctx, TKivSpeedButton& key) {
  TPulseMeas& p = Pulse(ctx);
  // Tag 2 stands for operation without synchronisation and is not a channel mode: it only switches
  // synchronous operation off and leaves the stored channel mode alone. Any other tag switches it
  // on and is then passed as the mode of the active view, so tag 1 gives SetSynchronous(true) and
  // mode 1.
  if (key.Tag() == 2) {
    p.SetSynchronous(false);
  } else {
    p.SetSynchronous(true);
    p.SetChannelMode(ctx.Analyzer().ActiveView(), key.Tag());
  }
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbPulseMeas).SetTopmost(true);
}
void btPulseTriggerClick(const KeyContext& ctx, TKivSpeedButton&) {
  TPulseMeas& p = Pulse(ctx);
  p.SetExtTrigger(!p.Values().ExtTrigger);
}
void btPulseReadyClick(const KeyContext& ctx, TKivSpeedButton&) {
  TPulseMeas& p = Pulse(ctx);
  p.SetReadyForPulse(!p.Values().ReadyForPulse);
}
void btExtPulseEnableClick(const KeyContext& ctx, TKivSpeedButton&) {
  TPulseMeas& p = Pulse(ctx);
  // This state is read through a method, while the other pulse toggles read a field of Values().
  p.SetExtPulseEnable(!p.IsExtPulseEnable());
}
// The trigger output and input keys pass their tag on as the function code, so the meaning of each
// key lies in its row of the page table.
void btPulseTrigOut1Click(const KeyContext& ctx, TKivSpeedButton& key) { Pulse(ctx).SetTrigOutFunction(key.Tag()); }
void btPulseTrigIn1Click(const KeyContext& ctx, TKivSpeedButton& key) { Pulse(ctx).SetTrigInFunction(key.Tag()); }

// Pulse timings step on the generator's 100 ns grid; a step that the grid rounds back to the
// old value still moves by whole grid steps.
void PulseDelayIncrement(const KeyContext& ctx, TKivEditButton&, double& v, int rate) {
  // The old value is kept because the step and the rounding both overwrite v, and the fallback
  // below has to know whether anything moved.
  const double before = v;
  StepFixedOrNice(ctx, v, rate, kAxisTime, kPulseStepKey);
  // With v = 1e-6 and a fixed step of 3e-8, the step gives 1.03e-6, which is 10.3 grid units. It
  // rounds to 10 and so back to 1e-6, and the key would seem stuck without the next line.
  v = std::round(v / kPulseGrid) * kPulseGrid;
  // In that example a rate of 1 moves v to 1.1e-6. The comparison uses IsSameDouble because the
  // product of the rounding need not equal the old value bit for bit.
  if (IsSameDouble(v, before)) v += rate * kPulseGrid;
  // The limits come last because the fallback can leave the range: at 0 a rate of -1 gives -1e-7,
  // which returns to 0.
  v = std::clamp(v, 0.0, kPulseTimeMax);
}

// The acquisition width moves so that 1.2 / width walks the series 1, 1.5, 2, 3, 5, 7, 10.
void PulseAcqTimeIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) {
  // Written as a negated comparison so that NaN is refused as well. Zero, negative and infinite
  // widths also leave v as it is, since the code below divides by it.
  if (!(v > 0) || !std::isfinite(v)) return;
  // Only the sign of rate counts here, and a rate of 0 shrinks the width. The factor is large
  // enough to reach the neighbouring member of the series, as the width is pulled onto the series
  // afterwards.
  const double x = rate <= 0 ? v * 0.7 : v * (1 / 0.7);
  // The value is snapped as 1.2 / width and then turned back. From 1.2e-6 upwards, x is about
  // 1.714e-6 and 1.2 / x is 7e5, a member of the series, so the width becomes 1.714e-6 and is
  // rounded to 1.7e-6. A longer width thus means a smaller member.
  const double next = RoundToSignificant(2, 1.2 / RoundToNiceScale(1.2 / x));
  // For extreme widths the divisions can overflow or run to zero. The old value is then kept.
  if (std::isfinite(next) && next > 0) v = next;
}

// The profile time is a whole number of the profile's time steps.
void ProfileWidthIncrement(const KeyContext& ctx, TKivEditButton&, double& v, int rate) {
  const double before = v;
  StepFixedOrNice(ctx, v, rate, kAxisTime, kPulseStepKey);
  // The grid is computed from the stepped value, so both the number of steps and their size may
  // differ from those of the old value.
  const TProfileGrid grid = Pulse(ctx).ComputeProfileGrid(v);
  v = grid.Count * grid.Step;
  // Reached when the grid leads back to the old value. Only the sign of rate is used: with 50
  // steps of 1e-7, v goes from 5e-6 to 5.11e-6 upwards or 4.89e-6 downwards, a tenth of a step
  // beyond the neighbouring multiple.
  if (IsSameDouble(v, before)) v += (rate < 0 ? -1.1 : 1.1) * grid.Step;
}

// The getter and setter are template arguments, so each instance yields two plain static functions
// with the signature the key table takes, without one handwritten pair per timing. Get is a free
// function because some values come from methods and others from fields.
template <double (*Get)(const TPulseMeas&), void (TPulseMeas::*Set)(double)>
struct PulseValue {
  static double GetValue(const KeyContext& ctx, TKivEditButton&) { return Get(Pulse(ctx)); }
  // The pulse setters clamp a typed value but would store "nan".
  static void SetValue(const KeyContext& ctx, TKivEditButton&, double v) {
    // NaN passes through a clamp because every comparison with it is false, so it is dropped here
    // and the old value stays. The test comes before Pulse(ctx), so a NaN does not even look up
    // the module.
    if (!std::isnan(v)) (Pulse(ctx).*Set)(v);
  }
};

// Period and width are read through methods of TPulseMeas, the other timings straight from
// Values(). Each function serves only as the Get argument of a PulseValue.
double PeriodOf(const TPulseMeas& p) { return p.GetPulsePeriod(); }
double WidthOf(const TPulseMeas& p) { return p.GetPulseWidth(); }
double DelayOf(const TPulseMeas& p) { return p.Values().PulseDelay; }
double AcqTimeOf(const TPulseMeas& p) { return p.Values().AcqTime; }
double AcqDelayOf(const TPulseMeas& p) { return p.Values().AcqDelay; }
double ProfileWidthOf(const TPulseMeas& p) { return p.Values().ProfileWidth; }
double Pulse1DelayOf(const TPulseMeas& p) { return p.Values().Pulse1Delay; }
double Pulse1WidthOf(const TPulseMeas& p) { return p.Values().Pulse1Width; }
double Pulse2DelayOf(const TPulseMeas& p) { return p.Values().Pulse2Delay; }
double Pulse2WidthOf(const TPulseMeas& p) { return p.Values().Pulse2Width; }

// ---- standard definitions of the edited kit

void FocusStdsGrid(const KeyContext& ctx) {
  // Does for the standards grid what FocusCableGrid does for the cable grid. This editor is not
  // reached through a pointer, so only its visibility is tested.
  if (ctx.Main().Controllers().Cellar().Panel().Shown(CellarEditor::CalStdsEdit)) ctx.Main().Controllers().Cellar().Editors().CalStdsEdit1.Grid().SetFocus();
}
void bbDefineSTDsShow(const KeyContext& ctx, TKivButtonBar&) {
  ctx.Main().Controllers().Cellar().Show(CellarEditor::CalStdsEdit, true);
  FocusStdsGrid(ctx);
}
void bbDefineSTDsHide(const KeyContext& ctx, TKivButtonBar&) {
  ctx.Main().Controllers().Cellar().Show(CellarEditor::CalStdsEdit, false);
  // The on-screen keyboard can be opened from this page and is separate from the editor, so hiding
  // the editor alone would leave it on the screen.
  CloseOnScreenKeyboard();
}
void bbDefineSTDsTopButtonEnter(const KeyContext& ctx, TKivButtonBar&) { FocusStdsGrid(ctx); }

// The standards editor lies in the bottom panel: the keyboard goes to the top of the screen.
void btCalStdEditOSKClick(const KeyContext&, TKivSpeedButton&) { ToggleOnScreenKeyboard(0); }
void btAddStdClick(const KeyContext& ctx, TKivSpeedButton&) { EditedKit(ctx).AddStd(SelectedStdRow(ctx)); }
void btDeleteStdOkClick(const KeyContext& ctx, TKivSpeedButton&) {
  TCalKit& kit = EditedKit(ctx);
  const int row = SelectedStdRow(ctx);
  // The row is checked against the kit at the moment of confirmation. The page below returns
  // whether or not a standard was deleted, but an abort for a missing kit leaves the confirmation
  // open.
  if (row >= 0 && row < kit.StdCount()) kit.DeleteStd(row);
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbDefineSTDs).SetTopmost(true);
}
void btDeleteStdNoClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbDefineSTDs).SetTopmost(true);
}
void CopyStds(const KeyContext& ctx, bool all) {
  // The result is dropped on purpose; the call is made for its SilentAbort. CopyStds below takes
  // the kit by index and not as this reference.
  EditedKit(ctx);  // a row that names no kit copies nothing
  Kits(ctx).CopyStds(ctx.Main().Controllers().Cellar().Editors().CalKitsEdit1.GetCurrentKit(), SelectedStdRow(ctx), all);
}
void btCopySTDClick(const KeyContext& ctx, TKivSpeedButton&) { CopyStds(ctx, false); }
void btCopyAllSTDsClick(const KeyContext& ctx, TKivSpeedButton&) { CopyStds(ctx, true); }
void btPasteSTDsClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The same check as in CopyStds: without a selected kit the paste ends before the modules are
  // touched.
  EditedKit(ctx);
  TCalKitsDM& kits = Kits(ctx);
  // With nothing to paste the key does nothing. Otherwise the current kit and the selected row
  // name the target.
  if (kits.CanPasteStds()) kits.PasteStds(ctx.Main().Controllers().Cellar().Editors().CalKitsEdit1.GetCurrentKit(), SelectedStdRow(ctx));
}
// The move goes through the editor and not through the kit, because the row to move is the
// editor's own current row.
void btSTDUpClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Cellar().Editors().CalStdsEdit1.MoveUp(); }
void btSTDDownClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Cellar().Editors().CalStdsEdit1.MoveDown(); }
void btOffsetUnitSecondsClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The tag of the key is the unit code. The definition page returns only after the kit has taken
  // the unit.
  EditedKit(ctx).SetOffsetUnit(key.Tag());
  ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbDefineSTDs).SetTopmost(true);
}

double OffsetEpsilonGet(const KeyContext& ctx, TKivEditButton&) { return EditedKit(ctx).OffsetEpsilon; }
void OffsetEpsilonSet(const KeyContext& ctx, TKivEditButton&, double v) {
  // As with the pulse timings, NaN is dropped before the object is looked up, so it neither
  // changes the kit nor causes an abort.
  if (!std::isnan(v)) EditedKit(ctx).SetOffsetEpsilon(v);
}
// Unlike most stepping functions here, this one applies no limits of its own.
void OffsetEpsilonIncrement(const KeyContext&, TKivEditButton&, double& v, int rate) { StepValueNice(v, rate, kAxisTime, false); }

}  // namespace
}  // namespace time_domain_keys

// Binds the handlers above to the action ids of the page table. A value key gets a getter, a
// setter and a stepping function. A new handler stays without effect until it is entered here,
// because the functions above are local to this file.
void RegisterTimeDomainKeys(KeyActionTable& t) {
  using namespace time_domain_keys;
  // Comes before all registrations, since it names the feature they are made under.
  t.BeginFeature(KeyFeature::time_domain);

  t.SetClick(A::btTransformOnClick, btTransformOnClick);
  // The stepping of the transform and gate windows belongs to the stepping rules.
  t.SetValue(A::TransformStart, TransformStartGet, TransformStartSet, nullptr);
  t.SetValue(A::TransformStop, TransformStopGet, TransformStopSet, nullptr);
  t.SetValue(A::TransformCenter, TransformCenterGet, TransformCenterSet, nullptr);
  t.SetValue(A::TransformSpan, TransformSpanGet, TransformSpanSet, nullptr);
  t.SetValue(A::KaiserBeta, KaiserBetaGet, KaiserBetaSet, KaiserBetaIncrement);
  t.SetValue(A::TransformWidth, TransformWidthGet, TransformWidthSet, TransformWidthIncrement);
  t.SetClick(A::btWindowMaxClick, btWindowMaxClick);
  t.SetClick(A::btWindowNormClick, btWindowNormClick);
  t.SetClick(A::btWindowMinClick, btWindowMinClick);
  t.SetClick(A::btTransBandPassClick, btTransBandPassClick);
  t.SetClick(A::btTransLowPassStepClick, btTransLowPassStepClick);
  t.SetClick(A::btTransLowPassImpClick, btTransLowPassImpClick);
  t.SetClick(A::btTransformUnit1Click, btTransformUnit1Click);
  t.SetClick(A::btReflectionType1Click, btReflectionType1Click);
  t.SetClick(A::btFreqLowPassClick, btFreqLowPassClick);
  t.SetClick(A::btExtrapolateDCClick, btExtrapolateDCClick);
  t.SetValue(A::DCValue, DCValueGet, DCValueSet, DCValueIncrement);

  t.SetClick(A::btGatingOnClick, btGatingOnClick);
  t.SetValue(A::GatingStart, GatingStartGet, GatingStartSet, nullptr);
  t.SetValue(A::GatingStop, GatingStopGet, GatingStopSet, nullptr);
  t.SetValue(A::GatingCenter, GatingCenterGet, GatingCenterSet, nullptr);
  t.SetValue(A::GatingSpan, GatingSpanGet, GatingSpanSet, nullptr);
  t.SetClick(A::btGatingTypeClick, btGatingTypeClick);
  t.SetClick(A::btGateDUTTypeClick, btGateDUTTypeClick);
  t.SetClick(A::btShapeMaxClick, btShapeMaxClick);
  t.SetClick(A::btShapeWideClick, btShapeWideClick);
  t.SetClick(A::btShapeNormalClick, btShapeNormalClick);
  t.SetClick(A::btShapeMinClick, btShapeMinClick);

  t.SetClick(A::btCableCorrectionClick, btCableCorrectionClick);
  t.SetValue(A::Velocity, VelocityGet, VelocitySet, VelocityIncrement);
  t.SetValue(A::CableLoss, CableLossGet, CableLossSet, CableLossIncrement);
  t.SetValue(A::CableFrequency, CableFrequencyGet, CableFrequencySet, CableFrequencyIncrement);
  t.SetPageEvent(A::bbCableTableShow, bbCableTableShow);
  t.SetPageEvent(A::bbCableTableHide, bbCableTableHide);
  t.SetPageEvent(A::bbCableTableEnter, bbCableTableEnter);
  t.SetClick(A::btCableTableAddClick, btCableTableAddClick);
  t.SetClick(A::btCableTableDeleteClick, btCableTableDeleteClick);
  t.SetClick(A::btSelectCableClick, btSelectCableClick);
  t.SetClick(A::btResetCableTableOkClick, btResetCableTableOkClick);
  t.SetClick(A::btResetCableTableCancelClick, btResetCableTableCancelClick);
  t.SetClick(A::btCableTableSaveClick, btCableTableSaveClick);
  t.SetClick(A::btCableTableLoadClick, btCableTableLoadClick);

  t.SetClick(A::btPulseMeasEnClick, btPulseMeasEnClick);
  t.SetClick(A::btPulseMode0Click, btPulseMode0Click);
  t.SetClick(A::btPulseTriggerClick, btPulseTriggerClick);
  t.SetClick(A::btPulseReadyClick, btPulseReadyClick);
  t.SetClick(A::btExtPulseEnableClick, btExtPulseEnableClick);
  t.SetClick(A::btPulseTrigOut1Click, btPulseTrigOut1Click);
  t.SetClick(A::btPulseTrigIn1Click, btPulseTrigIn1Click);
  using Period = PulseValue<PeriodOf, &TPulseMeas::SetPulsePeriod>;
  using Width = PulseValue<WidthOf, &TPulseMeas::SetPulseWidth>;
  using Delay = PulseValue<DelayOf, &TPulseMeas::SetPulseDelay>;
  using AcqTime = PulseValue<AcqTimeOf, &TPulseMeas::SetAcqTime>;
  using AcqDelay = PulseValue<AcqDelayOf, &TPulseMeas::SetAcqDelay>;
  using Profile = PulseValue<ProfileWidthOf, &TPulseMeas::SetProfileWidth>;
  using P1Delay = PulseValue<Pulse1DelayOf, &TPulseMeas::SetPulse1Delay>;
  using P1Width = PulseValue<Pulse1WidthOf, &TPulseMeas::SetPulse1Width>;
  using P2Delay = PulseValue<Pulse2DelayOf, &TPulseMeas::SetPulse2Delay>;
  using P2Width = PulseValue<Pulse2WidthOf, &TPulseMeas::SetPulse2Width>;
  // The period, widths and delays share PulseDelayIncrement despite its name, so all of them step
  // on the 100 ns grid between 0 and 10 s.
  t.SetValue(A::PulsePeriod, Period::GetValue, Period::SetValue, PulseDelayIncrement);
  t.SetValue(A::PulseWidth, Width::GetValue, Width::SetValue, PulseDelayIncrement);
  t.SetValue(A::PulseDelay, Delay::GetValue, Delay::SetValue, PulseDelayIncrement);
  // The acquisition time is the exception: it follows its own 1.2 / width series and is not
  // rounded to the 100 ns grid.
  t.SetValue(A::PulseAcqTime, AcqTime::GetValue, AcqTime::SetValue, PulseAcqTimeIncrement);
  t.SetValue(A::PulseAcqDelay, AcqDelay::GetValue, AcqDelay::SetValue, PulseDelayIncrement);
  // Profile width also has its own stepping function, because its grid comes from
  // ComputeProfileGrid and not from the fixed 100 ns.
  t.SetValue(A::ProfileWidth, Profile::GetValue, Profile::SetValue, ProfileWidthIncrement);
  t.SetValue(A::Pulse1Delay, P1Delay::GetValue, P1Delay::SetValue, PulseDelayIncrement);
  t.SetValue(A::Pulse1Width, P1Width::GetValue, P1Width::SetValue, PulseDelayIncrement);
  t.SetValue(A::Pulse2Delay, P2Delay::GetValue, P2Delay::SetValue, PulseDelayIncrement);
  t.SetValue(A::Pulse2Width, P2Width::GetValue, P2Width::SetValue, PulseDelayIncrement);

  t.SetPageEvent(A::bbDefineSTDsShow, bbDefineSTDsShow);
  t.SetPageEvent(A::bbDefineSTDsHide, bbDefineSTDsHide);
  t.SetPageEvent(A::bbDefineSTDsTopButtonEnter, bbDefineSTDsTopButtonEnter);
  t.SetClick(A::btCalStdEditOSKClick, btCalStdEditOSKClick);
  t.SetClick(A::btAddStdClick, btAddStdClick);
  t.SetClick(A::btDeleteStdOkClick, btDeleteStdOkClick);
  t.SetClick(A::btDeleteStdNoClick, btDeleteStdNoClick);
  t.SetClick(A::btCopySTDClick, btCopySTDClick);
  t.SetClick(A::btCopyAllSTDsClick, btCopyAllSTDsClick);
  t.SetClick(A::btPasteSTDsClick, btPasteSTDsClick);
  t.SetClick(A::btSTDUpClick, btSTDUpClick);
  t.SetClick(A::btSTDDownClick, btSTDDownClick);
  t.SetClick(A::btOffsetUnitSecondsClick, btOffsetUnitSecondsClick);
  t.SetValue(A::OffsetEpsilon, OffsetEpsilonGet, OffsetEpsilonSet, OffsetEpsilonIncrement);
}

}  // namespace orbel
