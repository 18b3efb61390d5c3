// The keys of the channel and trace layout, the measured parameter (S-parameters, receivers, DC
// voltage, power sensor), format and scale, trace count, hold, memories and data math, the
// window title and the measurement lock's Cancel. Each converts its key's input and calls one
// model operation; the refresh shows the new state.
#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "calkit/cal_hosts.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "display/view_accessors.h"
#include "foundation/instance/on_screen_keyboard.h"
#include "instrument/service_access.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace measurement_keys {
namespace {

// The keyboard goes below the title line it types into.
constexpr int kKeyboardAtBottom = 1;

// The active channel window through the checked way in (an abort without one).
TView& ActiveWindow(const KeyContext& ctx) { return ctx.ActiveWindow(); }

// Shows a page by id. It serves keys that return to a fixed page, while ReturnToParentPage is used
// where the way back follows from the key itself.
void Open(const KeyContext& ctx, PageId page) { ctx.Main().Controllers().SoftKeys().Pages().Page(page).SetTopmost(true); }
// Reads a key's check mark as data. The voltage keys depend on this: before a voltage is measured,
// the marks are the only place where the choices are held.
bool KeyChecked(const KeyContext& ctx, KeyId key) { return ctx.Main().Controllers().SoftKeys().Pages().Key(key).Checked(); }

// ---- layout and measured parameter

void btChanLayout1Click(const KeyContext& ctx, TKivSpeedButton& key) { ctx.Main().Controllers().ChannelWindows().ChangeChannelLayout(key.Ordinal()); }
// Changes the trace layout of the active window only, whereas the channel layout above goes to the
// controller of the channel windows. Both use the key's place as the layout number.
void btTraceLayout1Click(const KeyContext& ctx, TKivSpeedButton& key) { ActiveWindow(ctx).SetTraceLayout(key.Ordinal()); }

void btS11Click(const KeyContext& ctx, TKivSpeedButton& key) {
  const int position = key.Ordinal();
  // The place on the page encodes both ports: the remainder is the receiver, the quotient the
  // source. Places 0, 1, 2 and 3 give receiver and source 0/0, 1/0, 0/1 and 1/1, so the keys must
  // keep this order.
  ctx.ActiveTrace().SetMeasParameter(kMeasSParameter, position % 2, position / 2);
  ReturnToParentPage(key);
}

// Takes the kind, then the receiver, then the source, both counted from 0. Unlike the S-parameter
// keys, these keys leave their page open.
void SetReceiver(const KeyContext& ctx, int kind, int receiver, int source) { ctx.ActiveTrace().SetMeasParameter(kind, receiver, source); }
void btAbsA1Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasTestWave, 0, 0); }
void btAbsB1Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasTestWave, 1, 0); }
// For the reference waves the first digit of the name is the receiver and the second the source,
// each one higher than the number passed: R21 is receiver 1, source 0.
void btAbsR11Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasRefWave, 0, 0); }
void btAbsR21Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasRefWave, 1, 0); }
void btAbsA2Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasTestWave, 0, 1); }
void btAbsB2Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasTestWave, 1, 1); }
void btAbsR12Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasRefWave, 0, 1); }
void btAbsR22Click(const KeyContext& ctx, TKivSpeedButton&) { SetReceiver(ctx, kMeasRefWave, 1, 1); }

// ---- voltmeter: while the trace measures no voltage the sub-pages only record the choice in
// their check marks, and "Measure" applies all three.

bool MeasuresVoltage(const TTrace& trace) {
  // kMeasVoltmeters is a mask that matches either voltmeter. A balanced trace counts as measuring
  // no voltage, whatever its kind.
  return (trace.Kind() & kMeasVoltmeters) != 0 && !trace.IsBalanced();
}
// Gives 0 for any kind other than the second voltmeter, so it means something only after
// MeasuresVoltage has said yes.
int VoltInput(int kind) { return kind == kMeasVoltmeter2 ? 1 : 0; }

// The choice shown on the key's own page: it alone checked.
void RecordChoice(TKivSpeedButton& key) {
  // A key without a parent page has no neighbours to clear, so nothing is recorded, not even its
  // own mark. Empty places on the page are skipped.
  TKivButtonBar* page = key.ParentBar();
  if (!page) return;
  for (int i = 0; i < page->ButtonCount(); ++i)
    if (TKivSpeedButton* k = page->GetButton(i)) k->SetChecked(k == &key);
}

void btMeasureVoltClick(const KeyContext& ctx, TKivSpeedButton&) {
  // The three choices come from check marks. With input 2, sweep port 2 and range 1 checked, the
  // trace gets kMeasVoltmeter2 with source 1, and input 1 gets range 0. With no mark at all, the
  // first voltmeter, source 0 and range 1 result.
  const bool input2 = KeyChecked(ctx, KeyId::btSelectVoltInput2);
  TTrace& trace = ctx.ActiveTrace();
  // The trace keeps its receiver; only the kind and the source are chosen here.
  trace.SetMeasParameter(input2 ? kMeasVoltmeter2 : kMeasVoltmeter1, trace.Receiver(),
                         KeyChecked(ctx, KeyId::btVoltSweepPort2) ? 1 : 0);
  // The range is stored per voltmeter input and not in the trace, so it needs its own call with
  // the input's index.
  ctx.Range().Raw().SetVoltRange(input2 ? 1 : 0, KeyChecked(ctx, KeyId::btVoltRange1) ? 0 : 1);
}

void btSelectVoltInput1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  TTrace& trace = ctx.ActiveTrace();
  // A trace that already measures voltage switches at once, with receiver and source passed back
  // unchanged. Otherwise only the mark moves and the trace goes on measuring what it did.
  if (MeasuresVoltage(trace))
    trace.SetMeasParameter(key.Ordinal() == 0 ? kMeasVoltmeter1 : kMeasVoltmeter2, trace.Receiver(), trace.Source());
  else
    RecordChoice(key);
  // Runs after both branches, so the voltage page comes back whether the choice was applied or
  // only recorded.
  Open(ctx, PageId::bbVoltage);
}

void btVoltSweepPort1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  TTrace& trace = ctx.ActiveTrace();
  // Here the kind and the receiver are kept and the key's place becomes the source, 0 for the
  // first key. That agrees with the 0 or 1 that btMeasureVoltClick derives from the marks.
  if (MeasuresVoltage(trace))
    trace.SetMeasParameter(trace.Kind(), trace.Receiver(), key.Ordinal());
  else
    RecordChoice(key);
  Open(ctx, PageId::bbVoltage);
}

void btVoltRange1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  TTrace& trace = ctx.ActiveTrace();
  // The range goes to the input the trace is measuring: index 1 for kMeasVoltmeter2, otherwise 0.
  // The other input keeps its range.
  if (MeasuresVoltage(trace))
    ctx.Range().Raw().SetVoltRange(VoltInput(trace.Kind()), key.Ordinal());
  else
    RecordChoice(key);
  Open(ctx, PageId::bbVoltage);
}

// ---- power sensor

// At the port the page's "Select Port" chose; the tag is the sensor's output (the port key
// stands above the output keys, so their positions are not it).
void btPowerSensor1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The port is read when the key is pressed, so a later change of port does not move a trace
  // already set up through this call.
  ctx.CalibrationService().SetupPowerSensorTrace(ctx.Service().Adjustments().PowerTuningPort, key.Tag());
}

void btPowerSensorZeroingClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Locks().ZeroPowerSensor(); }

// ---- format and scale

void btLogMagClick(const KeyContext& ctx, TKivSpeedButton& key) {
  // The format number is the key's tag, so the order of the format keys is free. Afterwards the
  // main page opens, not the parent page.
  ctx.ActiveTrace().Scales().SetFormat(key.Tag());
  Open(ctx, PageId::bbMain);
}

double DivisionsGet(const KeyContext& ctx, TKivEditButton&) { return ActiveWindow(ctx).Divisions(); }
void DivisionsSet(const KeyContext& ctx, TKivEditButton&, double value) {
  // The bounds are 4 and 30 divisions; if no integer comes back, the window keeps its present
  // number.
  if (auto divisions = TypedInteger(value, 4, 30)) ActiveWindow(ctx).SetDivisions(*divisions);
}
// Steps by two divisions: from 10, rate 1 gives 12 and rate -2 gives 6. No limit is applied here;
// the bounds are in DivisionsSet.
void DivisionsIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { value += 2.0 * rate; }

double ScaleDivGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().CurrentFormat().ScaleDiv; }
void ScaleDivSet(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Scales().SetScaleDiv(value); }

double RefPositionGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().CurrentFormat().ReferencePosition; }
void RefPositionSet(const KeyContext& ctx, TKivEditButton&, double value) {
  // The upper bound follows the window's present number of divisions. With 10 divisions the bounds
  // are 0 and 10, which takes in both edges of the grid.
  if (auto division = TypedInteger(value, 0, ActiveWindow(ctx).Divisions())) ctx.ActiveTrace().SetRefPosition(*division);
}
void RefPositionIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }

double RefValueGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().CurrentFormat().ReferenceValue; }
void RefValueSet(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Scales().SetRefValue(value); }

// The offset is read from the trace's settings, while scale, reference position and reference
// value come from the current format and change with it.
double PhaseOffsetGet(const KeyContext& ctx, TKivEditButton&) { return ctx.ActiveTrace().Settings().PhaseOffset; }
void PhaseOffsetSet(const KeyContext& ctx, TKivEditButton&, double value) { ctx.ActiveTrace().Response().SetPhaseOffset(value); }

// ---- traces, hold, memories

void btNumTraces1Click(const KeyContext& ctx, TKivSpeedButton& key) { ctx.ActiveChannel().SetTraceCount(key.Tag()); }
// The display mode is the key's place on the page, whereas the trace count above is taken from the
// tag.
void btTraceDataClick(const KeyContext& ctx, TKivSpeedButton& key) { ctx.ActiveTrace().SetTraceDisplay(key.Ordinal()); }

void btHoldType1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ActiveTrace().Response().SetHoldType(key.Ordinal());
  ReturnToParentPage(key);
}
void btHoldRestartClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().RestartHold(); }

// The first memory of a trace that shows data only shows it beside the data.
void Memorize(TTrace& trace) {
  // Has to be worked out before Memorize runs, because storing a memory changes the count and the
  // test for an empty trace would then fail.
  const bool first = trace.Memories().MemoryCount() == 0 && trace.Settings().TraceDisplay == kDisplayData;
  trace.Memories().Memorize();
  // A trace that already had a memory, or showed something other than data only, keeps the display
  // the user chose.
  if (first) trace.SetTraceDisplay(kDisplayDataAndMemory);
}

// The order matters: stacking is switched off before the data are stored, and the memory is there
// before the math that uses it is set. Math number 0 is what btDataDivMemClick passes for the
// first key of its page. The display then goes back to data only.
void Normalize(TTrace& trace) {
  trace.Memories().SetStackMemory(false);
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(0);
  trace.SetTraceDisplay(kDisplayData);
}

// Takes a plain function, so Memorize and Normalize serve both the single-trace and the all-traces
// keys. Memorize makes its display decision for each trace separately.
void ForEachTrace(const KeyContext& ctx, void (*operation)(TTrace&)) {
  TChannel& channel = ctx.ActiveChannel();
  for (int i = 0; i < channel.TraceCount(); ++i) operation(AsTrace(channel.Trace(i)));
}

void btMemorizeClick(const KeyContext& ctx, TKivSpeedButton&) { Memorize(ctx.ActiveTrace()); }
void btMemorizeAllClick(const KeyContext& ctx, TKivSpeedButton&) { ForEachTrace(ctx, Memorize); }
void btNormalizeClick(const KeyContext& ctx, TKivSpeedButton&) { Normalize(ctx.ActiveTrace()); }
void btNormalizeAllClick(const KeyContext& ctx, TKivSpeedButton&) { ForEachTrace(ctx, Normalize); }

void btStackMemoryClick(const KeyContext& ctx, TKivSpeedButton&) {
  TTrace& trace = ctx.ActiveTrace();
  trace.Memories().SetStackMemory(!trace.Settings().StackMemory);
}

void btActiveMemory1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The key's place is the memory index; the erase keys below count in the same way.
  ctx.ActiveTrace().Memories().SetActiveMemory(key.Ordinal());
  ReturnToParentPage(key);
}

void btEraseMemory1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  TTrace& trace = ctx.ActiveTrace();
  trace.Memories().EraseMemory(key.Ordinal());
  // Counted after the erase: the page stays open while memories remain, so several can be erased
  // in a row, and closes with the last one.
  if (trace.Memories().MemoryCount() == 0) ReturnToParentPage(key);
}

void btEraseMemoryAllClick(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ActiveTrace().Memories().EraseMemoryAll();
  ReturnToParentPage(key);
}

// Erases the same memories as the key above but does no navigation, for a key that is not on the
// erase page.
void btEraseMemoryLinkClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.ActiveTrace().Memories().EraseMemoryAll(); }

void btDataDivMemClick(const KeyContext& ctx, TKivSpeedButton& key) { ctx.ActiveTrace().Memories().SetDataMath(key.Ordinal()); }

// ---- title and lock

void btShowTitleClick(const KeyContext& ctx, TKivSpeedButton&) {
  TView& window = ActiveWindow(ctx);
  window.SetShowTitle(!window.GetShowTitle());
}

void btEditTitleLabelClick(const KeyContext& ctx, TKivSpeedButton&) {
  TView& window = ActiveWindow(ctx);
  // Tests first, since the title must be visible for editing and a plain toggle would hide one
  // already shown.
  if (!window.GetShowTitle()) window.SetShowTitle(true);
  // The editor hook may be unset; the title is then shown and nothing more happens.
  if (ctx.Main().OpenTitleEditor) ctx.Main().OpenTitleEditor(window);
}

void btEditTitleOSKClick(const KeyContext&, TKivSpeedButton&) { ToggleOnScreenKeyboard(kKeyboardAtBottom); }
// Runs as the title page hides, so the keyboard does not stay on screen after the page it typed
// for has gone.
void bbEditTitleLabelHide(const KeyContext&, TKivButtonBar&) { CloseOnScreenKeyboard(); }

void btMeasLockCancelClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Locks().CancelMeasurementLock(); }

}  // namespace
}  // namespace measurement_keys

// Connects the actions to the handlers above, which cannot be reached from outside in any other
// way. Handlers that read the key's place or tag serve a whole group of keys through one action.
void RegisterMeasurementKeys(KeyActionTable& table) {
  using namespace measurement_keys;
  table.BeginFeature(KeyFeature::measurement);
  using A = KeyAction;
  table.SetClick(A::btChanLayout1Click, btChanLayout1Click);
  table.SetClick(A::btTraceLayout1Click, btTraceLayout1Click);
  table.SetClick(A::btS11Click, btS11Click);
  // The receiver keys have one action each because their handlers fix the wave, receiver and
  // source and ignore the key pressed.
  table.SetClick(A::btAbsA1Click, btAbsA1Click);
  table.SetClick(A::btAbsB1Click, btAbsB1Click);
  table.SetClick(A::btAbsR11Click, btAbsR11Click);
  table.SetClick(A::btAbsR21Click, btAbsR21Click);
  table.SetClick(A::btAbsA2Click, btAbsA2Click);
  table.SetClick(A::btAbsB2Click, btAbsB2Click);
  table.SetClick(A::btAbsR12Click, btAbsR12Click);
  table.SetClick(A::btAbsR22Click, btAbsR22Click);
  table.SetClick(A::btMeasureVoltClick, btMeasureVoltClick);
  table.SetClick(A::btSelectVoltInput1Click, btSelectVoltInput1Click);
  table.SetClick(A::btVoltSweepPort1Click, btVoltSweepPort1Click);
  table.SetClick(A::btVoltRange1Click, btVoltRange1Click);
  table.SetClick(A::btPowerSensor1Click, btPowerSensor1Click);
  table.SetClick(A::btPowerSensorZeroingClick, btPowerSensorZeroingClick);
  table.SetClick(A::btLogMagClick, btLogMagClick);
  table.SetValue(A::Divisions, DivisionsGet, DivisionsSet, DivisionsIncrement);
  // Scale, reference value and phase offset step by the stepping feature's rules.
  table.SetValue(A::ScaleDiv, ScaleDivGet, ScaleDivSet, nullptr);
  // Reference position has its own increment, unlike its neighbours, because it moves by whole
  // divisions.
  table.SetValue(A::RefPosition, RefPositionGet, RefPositionSet, RefPositionIncrement);
  table.SetValue(A::RefValue, RefValueGet, RefValueSet, nullptr);
  table.SetValue(A::PhaseOffset, PhaseOffsetGet, PhaseOffsetSet, nullptr);
  table.SetClick(A::btNumTraces1Click, btNumTraces1Click);
  table.SetClick(A::btTraceDataClick, btTraceDataClick);
  table.SetClick(A::btHoldType1Click, btHoldType1Click);
  table.SetClick(A::btHoldRestartClick, btHoldRestartClick);
  table.SetClick(A::btMemorizeClick, btMemorizeClick);
  table.SetClick(A::btMemorizeAllClick, btMemorizeAllClick);
  table.SetClick(A::btNormalizeClick, btNormalizeClick);
  table.SetClick(A::btNormalizeAllClick, btNormalizeAllClick);
  table.SetClick(A::btStackMemoryClick, btStackMemoryClick);
  table.SetClick(A::btActiveMemory1Click, btActiveMemory1Click);
  table.SetClick(A::btEraseMemory1Click, btEraseMemory1Click);
  table.SetClick(A::btEraseMemoryAllClick, btEraseMemoryAllClick);
  table.SetClick(A::btEraseMemoryLinkClick, btEraseMemoryLinkClick);
  table.SetClick(A::btDataDivMemClick, btDataDivMemClick);
  table.SetClick(A::btShowTitleClick, btShowTitleClick);
  table.SetClick(A::btEditTitleLabelClick, btEditTitleLabelClick);
  table.SetClick(A::btEditTitleOSKClick, btEditTitleOSKClick);
  // A page event and not a click: its handler receives the page instead of a key.
  table.SetPageEvent(A::bbEditTitleLabelHide, bbEditTitleLabelHide);
  table.SetClick(A::btMeasLockCancelClick, btMeasLockCancelClick);
}

}  // namespace orbel
