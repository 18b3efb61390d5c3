// The keys of the channel and trace layout, the measured parameter (S-parameters, receivers, DC
// voltage, power sensor), format and scale, trace count, hold, memories and data math, the
// window title and the measurement lock's Cancel. Each converts its key's input and calls one
// model operation; the refresh shows the new state.
#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "display/view_accessors.h"
#include "app/keys/soft_key_pages.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "app/service_access.h"
#include "calkit/cal_hosts.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/on_screen_keyboard.h"
#include "model/channel.h"
#include "model/channel_accessors.h"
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
TView& ActiveWindow(TMain&) { return GetActiveChannelView(); }
TTrace& ActiveTrace() { return GetActiveTraceOfActiveChannel(); }

void Open(TMain& main, PageId page) { main.SoftKeyPages().Page(page).SetTopmost(true); }
bool KeyChecked(TMain& main, KeyId key) { return main.SoftKeyPages().Key(key).Checked(); }

// ---- layout and measured parameter

void btChanLayout1Click(TMain& main, TKivSpeedButton& key) { main.ChangeChannelLayout(key.Ordinal()); }
void btTraceLayout1Click(TMain& main, TKivSpeedButton& key) { ActiveWindow(main).SetTraceLayout(key.Ordinal()); }

void btS11Click(TMain&, TKivSpeedButton& key) {
  const int position = key.Ordinal();
  ActiveTrace().SetMeasParameter(kMeasSParameter, position % 2, position / 2);
  ReturnToParentPage(key);
}

void SetReceiver(int kind, int receiver, int source) { ActiveTrace().SetMeasParameter(kind, receiver, source); }
void btAbsA1Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasTestWave, 0, 0); }
void btAbsB1Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasTestWave, 1, 0); }
void btAbsR11Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasRefWave, 0, 0); }
void btAbsR21Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasRefWave, 1, 0); }
void btAbsA2Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasTestWave, 0, 1); }
void btAbsB2Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasTestWave, 1, 1); }
void btAbsR12Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasRefWave, 0, 1); }
void btAbsR22Click(TMain&, TKivSpeedButton&) { SetReceiver(kMeasRefWave, 1, 1); }

// ---- voltmeter: while the trace measures no voltage the sub-pages only record the choice in
// their check marks, and "Measure" applies all three.

bool MeasuresVoltage(const TTrace& trace) {
  return (trace.Kind() & kMeasVoltmeters) != 0 && !trace.IsBalanced();
}
int VoltInput(int kind) { return kind == kMeasVoltmeter2 ? 1 : 0; }

// The choice shown on the key's own page: it alone checked.
void RecordChoice(TKivSpeedButton& key) {
  TKivButtonBar* page = key.ParentBar();
  if (!page) return;
  for (int i = 0; i < page->ButtonCount(); ++i)
    if (TKivSpeedButton* k = page->GetButton(i)) k->SetChecked(k == &key);
}

void btMeasureVoltClick(TMain& main, TKivSpeedButton&) {
  const bool input2 = KeyChecked(main, KeyId::btSelectVoltInput2);
  TTrace& trace = ActiveTrace();
  trace.SetMeasParameter(input2 ? kMeasVoltmeter2 : kMeasVoltmeter1, trace.Receiver(),
                         KeyChecked(main, KeyId::btVoltSweepPort2) ? 1 : 0);
  GetActiveScanRange().SetVoltRange(input2 ? 1 : 0, KeyChecked(main, KeyId::btVoltRange1) ? 0 : 1);
}

void btSelectVoltInput1Click(TMain& main, TKivSpeedButton& key) {
  TTrace& trace = ActiveTrace();
  if (MeasuresVoltage(trace))
    trace.SetMeasParameter(key.Ordinal() == 0 ? kMeasVoltmeter1 : kMeasVoltmeter2, trace.Receiver(), trace.Source());
  else
    RecordChoice(key);
  Open(main, PageId::bbVoltage);
}

void btVoltSweepPort1Click(TMain& main, TKivSpeedButton& key) {
  TTrace& trace = ActiveTrace();
  if (MeasuresVoltage(trace))
    trace.SetMeasParameter(trace.Kind(), trace.Receiver(), key.Ordinal());
  else
    RecordChoice(key);
  Open(main, PageId::bbVoltage);
}

void btVoltRange1Click(TMain& main, TKivSpeedButton& key) {
  TTrace& trace = ActiveTrace();
  if (MeasuresVoltage(trace))
    GetActiveScanRange().SetVoltRange(VoltInput(trace.Kind()), key.Ordinal());
  else
    RecordChoice(key);
  Open(main, PageId::bbVoltage);
}

// ---- power sensor

// At the port the page's "Select Port" chose; the tag is the sensor's output (the port key
// stands above the output keys, so their positions are not it).
void btPowerSensor1Click(TMain&, TKivSpeedButton& key) {
  InstalledCalService().SetupPowerSensorTrace(InstalledServiceAccess().Adjustments().PowerTuningPort, key.Tag());
}

void btPowerSensorZeroingClick(TMain& main, TKivSpeedButton&) { main.ZeroPowerSensor(); }

// ---- format and scale

void btLogMagClick(TMain& main, TKivSpeedButton& key) {
  ActiveTrace().Scales().SetFormat(key.Tag());
  Open(main, PageId::bbMain);
}

double DivisionsGet(TMain& main, TKivEditButton&) { return ActiveWindow(main).Divisions(); }
void DivisionsSet(TMain& main, TKivEditButton&, double value) {
  if (auto divisions = TypedInteger(value, 4, 30)) ActiveWindow(main).SetDivisions(*divisions);
}
void DivisionsIncrement(TMain&, TKivEditButton&, double& value, int rate) { value += 2.0 * rate; }

double ScaleDivGet(TMain&, TKivEditButton&) { return ActiveTrace().CurrentFormat().ScaleDiv; }
void ScaleDivSet(TMain&, TKivEditButton&, double value) { ActiveTrace().Scales().SetScaleDiv(value); }

double RefPositionGet(TMain&, TKivEditButton&) { return ActiveTrace().CurrentFormat().ReferencePosition; }
void RefPositionSet(TMain& main, TKivEditButton&, double value) {
  if (auto division = TypedInteger(value, 0, ActiveWindow(main).Divisions())) ActiveTrace().SetRefPosition(*division);
}
void RefPositionIncrement(TMain&, TKivEditButton&, double& value, int rate) { value += rate; }

double RefValueGet(TMain&, TKivEditButton&) { return ActiveTrace().CurrentFormat().ReferenceValue; }
void RefValueSet(TMain&, TKivEditButton&, double value) { ActiveTrace().Scales().SetRefValue(value); }

double PhaseOffsetGet(TMain&, TKivEditButton&) { return ActiveTrace().Settings().PhaseOffset; }
void PhaseOffsetSet(TMain&, TKivEditButton&, double value) { ActiveTrace().Response().SetPhaseOffset(value); }

// ---- traces, hold, memories

void btNumTraces1Click(TMain&, TKivSpeedButton& key) { GetActiveChannel().SetTraceCount(key.Tag()); }
void btTraceDataClick(TMain&, TKivSpeedButton& key) { ActiveTrace().SetTraceDisplay(key.Ordinal()); }

void btHoldType1Click(TMain&, TKivSpeedButton& key) {
  ActiveTrace().Response().SetHoldType(key.Ordinal());
  ReturnToParentPage(key);
}
void btHoldRestartClick(TMain&, TKivSpeedButton&) { ActiveTrace().RestartHold(); }

// The first memory of a trace that shows data only shows it beside the data.
void Memorize(TTrace& trace) {
  const bool first = trace.Memories().MemoryCount() == 0 && trace.Settings().TraceDisplay == kDisplayData;
  trace.Memories().Memorize();
  if (first) trace.SetTraceDisplay(kDisplayDataAndMemory);
}

void Normalize(TTrace& trace) {
  trace.Memories().SetStackMemory(false);
  trace.Memories().Memorize();
  trace.Memories().SetDataMath(0);
  trace.SetTraceDisplay(kDisplayData);
}

void ForEachTrace(void (*operation)(TTrace&)) {
  TChannel& channel = GetActiveChannel();
  for (int i = 0; i < channel.TraceCount(); ++i) operation(AsTrace(channel.Trace(i)));
}

void btMemorizeClick(TMain&, TKivSpeedButton&) { Memorize(ActiveTrace()); }
void btMemorizeAllClick(TMain&, TKivSpeedButton&) { ForEachTrace(Memorize); }
void btNormalizeClick(TMain&, TKivSpeedButton&) { Normalize(ActiveTrace()); }
void btNormalizeAllClick(TMain&, TKivSpeedButton&) { ForEachTrace(Normalize); }

void btStackMemoryClick(TMain&, TKivSpeedButton&) {
  TTrace& trace = ActiveTrace();
  trace.Memories().SetStackMemory(!trace.Settings().StackMemory);
}

void btActiveMemory1Click(TMain&, TKivSpeedButton& key) {
  ActiveTrace().Memories().SetActiveMemory(key.Ordinal());
  ReturnToParentPage(key);
}

void btEraseMemory1Click(TMain&, TKivSpeedButton& key) {
  TTrace& trace = ActiveTrace();
  trace.Memories().EraseMemory(key.Ordinal());
  if (trace.Memories().MemoryCount() == 0) ReturnToParentPage(key);
}

void btEraseMemoryAllClick(TMain&, TKivSpeedButton& key) {
  ActiveTrace().Memories().EraseMemoryAll();
  ReturnToParentPage(key);
}

void btEraseMemoryLinkClick(TMain&, TKivSpeedButton&) { ActiveTrace().Memories().EraseMemoryAll(); }

void btDataDivMemClick(TMain&, TKivSpeedButton& key) { ActiveTrace().Memories().SetDataMath(key.Ordinal()); }

// ---- title and lock

void btShowTitleClick(TMain& main, TKivSpeedButton&) {
  TView& window = ActiveWindow(main);
  window.SetShowTitle(!window.GetShowTitle());
}

void btEditTitleLabelClick(TMain& main, TKivSpeedButton&) {
  TView& window = ActiveWindow(main);
  if (!window.GetShowTitle()) window.SetShowTitle(true);
  if (main.OpenTitleEditor) main.OpenTitleEditor(window);
}

void btEditTitleOSKClick(TMain&, TKivSpeedButton&) { ToggleOnScreenKeyboard(kKeyboardAtBottom); }
void bbEditTitleLabelHide(TMain&, TKivButtonBar&) { CloseOnScreenKeyboard(); }

void btMeasLockCancelClick(TMain& main, TKivSpeedButton&) { main.CancelMeasurementLock(); }

}  // namespace
}  // namespace measurement_keys

void RegisterMeasurementKeys(KeyActionTable& table) {
  using namespace measurement_keys;
  table.BeginFeature(KeyFeature::measurement);
  using A = KeyAction;
  table.SetClick(A::btChanLayout1Click, btChanLayout1Click);
  table.SetClick(A::btTraceLayout1Click, btTraceLayout1Click);
  table.SetClick(A::btS11Click, btS11Click);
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
  table.SetPageEvent(A::bbEditTitleLabelHide, bbEditTitleLabelHide);
  table.SetClick(A::btMeasLockCancelClick, btMeasLockCancelClick);
}

}  // namespace orbel
