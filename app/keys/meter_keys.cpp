// The keys that hand settings to the program's global objects: the LO power write, the power
// meter's kind and connection test, the in-line modules (ICM) and the automatic calibration
// module (ACM) with the return links of the pages their keys share, the trace export options,
// the active channel and trace, the security level and the remote servers. Each converts its
// input and calls one operation; the module hooks and the option setters show the results.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/editors/cellar_controller.h"
#include "app/editors/main_window_editors.h"
#include "app/keys/key_actions.h"
#include "app/keys/page_navigation.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/main_window_links.h"
#include "app/window/main_window_layout.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/ecal_front_end.h"
#include "calkit/icm_config.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "display/channel_window.h"
#include "foundation/abort.h"
#include "foundation/alerts/message_boxes.h"
#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace meter_keys {
namespace {

// The power meter kinds chosen on their settings pages.
constexpr int kMeterKindNrvs = 1;
// SetPowerMeterType gets this number unchanged, so it has to agree with the numbering the meter
// object uses. The U848x keys don't need a constant here because they carry their number in the
// key's tag.
constexpr int kMeterKindNi568x = 6;
// 5025 is the customary port for SCPI over a plain TCP socket. It serves twice:
// btSocketDefaultClick sets it, and SocketPortGet shows it when the window has no server object.
constexpr std::uint16_t kDefaultSocketPort = 5025;
// 4880 is the registered HiSLIP port, used in the same two ways by btHislipDefaultClick and
// HislipPortGet.
constexpr std::uint16_t kDefaultHislipPort = 4880;

// ---- LO power and the power meter

void btWriteLOPowerFromFileClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().MeterKeys().WriteLoPowerFromFileKey(); }

// The kind comes from the key's tag, so one handler can serve several keys with different tags. It
// stays on the page, unlike the two selections below that go through MeterKindAndBack.
void btSensorU848xClick(const KeyContext& ctx, TKivSpeedButton& key) {
  if (TPowerMeter* meter = ctx.Main().Modules().powerMeter) meter->SetPowerMeterType(key.Tag());
}

// Shared by the kinds that have a settings page of their own. The return to the parent page
// doesn't depend on the meter: without a meter object the kind is not set, but the page still
// closes.
void MeterKindAndBack(const KeyContext& ctx, TKivSpeedButton& key, int kind) {
  if (TPowerMeter* meter = ctx.Main().Modules().powerMeter) meter->SetPowerMeterType(kind);
  ReturnToParentPage(key);
}
void btPowerMeterNRVSSelectClick(const KeyContext& ctx, TKivSpeedButton& key) { MeterKindAndBack(ctx, key, kMeterKindNrvs); }
void btPowerMeterNI568xSelectClick(const KeyContext& ctx, TKivSpeedButton& key) {
  MeterKindAndBack(ctx, key, kMeterKindNi568x);
}

// The resource name goes as typed: the sensor library takes UTF-8 here.
void btPowerMeterNI568xResourceSetText(const KeyContext& ctx, TKivTextButton&, const std::string& text) {
  // Without a meter object the typed text is dropped silently, as with the other meter keys here;
  // nothing keeps it for later.
  if (TPowerMeter* meter = ctx.Main().Modules().powerMeter) meter->SetNiResourceName(text);
}

void btSensorInfoClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().MeterKeys().CheckPowerSensorConnection(); }

// ---- the in-line calibration modules

TIcmConfig* Icm(const KeyContext& ctx) { return ctx.Main().Modules().icmConfig; }

// The page shows the configuration grid in the bottom panel with the focus on it; leaving it
// hides the grid (the panel stays while the marker table shows).
TIcmConfigEdit* IcmEditor(const KeyContext& ctx) { return ctx.Main().Controllers().Cellar().Editors().IcmConfigEdit1.get(); }

// The editor is shown before it gets the focus, since a hidden grid can't usefully take it. The
// pointer is tested after Show because IcmConfigEdit1 is an owning pointer that may be empty; in
// that case the focus stays where it was.
void bbIcmConfigEditShow(const KeyContext& ctx, TKivButtonBar&) {
  ctx.Main().Controllers().Cellar().Show(CellarEditor::IcmConfigEdit, true);
  if (TIcmConfigEdit* editor = IcmEditor(ctx)) editor->Grid().SetFocus();
}

// Counterpart of bbIcmConfigEditShow: the same Show call with false. It needs no editor pointer,
// so it also works when the editor was never made.
void bbIcmConfigEditHide(const KeyContext& ctx, TKivButtonBar&) { ctx.Main().Controllers().Cellar().Show(CellarEditor::IcmConfigEdit, false); }

// Entering the page moves the focus but never shows the editor. The Shown test keeps the focus
// away from a grid that the panel isn't displaying at that moment, and the pointer test comes
// first because the grid is reached through it.
void bbIcmConfigEditEnter(const KeyContext& ctx, TKivButtonBar&) {
  TIcmConfigEdit* editor = IcmEditor(ctx);
  if (editor && ctx.Main().Controllers().Cellar().Panel().Shown(CellarEditor::IcmConfigEdit)) editor->Grid().SetFocus();
}

// Runs the automatic configuration once. It neither reads nor changes the AutoConfig switch, which
// belongs to btIcmAutoConfigClick.
void btExecuteIcmAutoConfigClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(ctx)) icm->ExecuteAutoConfig();
}
// A toggle: the new state is the inverse of what the module reports now, so no copy of the switch
// is kept here that could drift from it. btIcmSameCharClick works the same way.
void btIcmAutoConfigClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(ctx)) icm->SetAutoConfig(!icm->AutoConfig());
}
void btIcmSameCharClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(ctx)) icm->SetSameCharacterization(!icm->SameCharacterization());
}
// Alternates between two scopes. The test is against "all channels", so a scope with any other
// value goes to all channels on the next press. The scope is just stored here; btRecorrectClick
// starts the recorrection.
void btRecorrectionScopeClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(ctx))
    icm->SetRecorrectionScope(icm->RecorrectionScope() == kRecorrectAllChannels ? kRecorrectActiveChannel
                                                                                 : kRecorrectAllChannels);
}
void btRecorrectClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(ctx)) icm->Recorrect();
}
// The first argument is the number of ports and the list names them. Ports count from 0, so the
// port is the key's place on its page: the first key calibrates {0}, the second {1}. Reordering
// the keys would change which port each one calibrates.
void bt1PortIcmCal1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  if (TIcmConfig* icm = Icm(ctx)) icm->RunReferenceCalibration(1, {key.Ordinal()});
}
// Two ports in the order {1, 0}, that is port 2 before port 1. The list length has to agree with
// the count in the first argument.
void bt2PortIcmCalClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(ctx)) icm->RunReferenceCalibration(2, {1, 0});
}

// ---- the automatic calibration module and the shared pages' return links

void btSmcAcmClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (TECal* ecal = ctx.FindECal()) ecal->RunScalarMixerCal(ctx.ActiveChannel());
}
void btAcmVmcClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().MeterKeys().RunVmcCharacterizationWithModule(); }
// The save reports that it can't go on by throwing EAbort, and its text is shown here as a
// warning. Other exception types are not caught and pass on to the caller of the handler.
void btVMCSaveClick(const KeyContext& ctx, TKivSpeedButton&) {
  try {
    ctx.Main().Controllers().MeterKeys().SaveVmcCharacterization();
  } catch (const EAbort& e) {
    ShowMessageBoxT(e.what(), "VMC", MB_OK | MB_ICONWARNING);
  }
}
// The channel is taken once and used for both arguments, so the F1 port read from the calibration
// data belongs to the same channel that the removal runs on. Without a calibration module nothing
// happens.
void btAdapRemoveAcmClick(const KeyContext& ctx, TKivSpeedButton&) {
  TChannel& channel = ctx.ActiveChannel();
  if (TECal* ecal = ctx.FindECal()) ecal->RunAdapterRemoval(channel, GetTCalData(channel).Setup().F1Port);
}

// A page that several pages open returns to the one whose key opened it; the key's link then
// opens it.
void ReturnHereClick(const KeyContext&, TKivSpeedButton& key) {
  // The link of the shared page's top button is its way back, and each opening overwrites it.
  // Opened from page A and later from page B, the shared page returns to B. A key without a link,
  // or one that sits on no page, leaves the previous way back in place.
  if (TKivButtonBar* shared = key.Link())
    if (TKivButtonBar* here = key.ParentBar()) shared->TopButton().SetLink(here);
}

// ---- the trace export

void btSourceCSVClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Analyzer().SetCsvSource(1 - ctx.Analyzer().StateKeys().SourceCSV); }
// The key's place on the page is the format number, so the order of the keys must follow the
// numbering SetCsvFormat expects. The choice closes the page, while the toggles below leave it
// open.
void btFormatCSV1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Analyzer().SetCsvFormat(key.Ordinal());
  ReturnToParentPage(key);
}
// This and the next two toggles read the present flag from StateKeys and hand its inverse to the
// analyzer's setter. They don't write the flag themselves, so the setter stays the single way in.
void btHeaderCSVClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Analyzer().SetCsvHeader(!ctx.Analyzer().StateKeys().HeaderCSV); }
void btStimulusCSVClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Analyzer().SetCsvStimulus(!ctx.Analyzer().StateKeys().StimulusCSV); }
void btLocalSepCSVClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Analyzer().SetCsvLocalSeparator(!ctx.Analyzer().StateKeys().LocalSepCSV);
}
void btSaveTraceClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().CsvExport().SaveTraceDataKey(); }

// ---- the active channel and trace

void OpenActiveChanTracePage(const KeyContext& ctx) { ctx.Main().Controllers().SoftKeys().Pages().Page(PageId::bbActiveChanTrace).SetTopmost(true); }

// The view is made active before the page opens, so the page comes up with the new channel already
// in force. The key's place on its page is the view index.
void btActiveChannel1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.Main().Controllers().Arrangement().SetActiveView(key.Ordinal());
  OpenActiveChanTracePage(ctx);
}
// Same order as btActiveChannel1Click: first the trace, then the page. The index applies to the
// channel that is active at the moment of the press.
void btActiveTrace1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  ctx.ActiveChannel().SetActiveTrace(key.Ordinal());
  OpenActiveChanTracePage(ctx);
}
// Steps around the ring of traces. In C++ the remainder of a negative number is negative, so n is
// added and the remainder taken again: with 4 traces, index 0 and step -1, -1 % 4 is -1, plus 4 is
// 3, and 3 % 4 is 3, the last trace. From index 3 with step 1 it gives 0.
void StepActiveTrace(const KeyContext& ctx, int step) {
  TChannel& channel = ctx.ActiveChannel();
  const int n = channel.TraceCount();
  // Also keeps the remainder below from dividing by zero.
  if (n <= 0) return;
  channel.SetActiveTrace(((channel.ActiveTraceIndex + step) % n + n) % n);
}
void btNextTraceClick(const KeyContext& ctx, TKivSpeedButton&) { StepActiveTrace(ctx, 1); }
void btPrevTraceClick(const KeyContext& ctx, TKivSpeedButton&) { StepActiveTrace(ctx, -1); }
// Channel steps go to the arrangement, which finds the next view itself; the wrap in
// StepActiveTrace is for traces only.
void btNextChannelClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Arrangement().StepActiveView(1); }
void btPrevChannelClick(const KeyContext& ctx, TKivSpeedButton&) { ctx.Main().Controllers().Arrangement().StepActiveView(-1); }
// Acts on the window of the active view. The count is tested first because with no views there is
// no window to look up. The refresh is requested after the change so that the next drawing uses
// the new layout.
void btMaximizeTraceClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (ctx.Analyzer().ViewCount() <= 0) return;
  TView& view = ctx.Main().Controllers().ChannelWindows().View(ctx.Analyzer().ActiveView());
  view.SetMaximize(!view.IsMaximized());
  ctx.Main().Controllers().ViewClock().RequestRefresh();
}
// The state is read from the arrangement and written back inverted, followed by a refresh request
// as for a trace. No view count is needed here, since no single window is looked up.
void btMaximizeChannelClick(const KeyContext& ctx, TKivSpeedButton&) {
  ctx.Main().Controllers().Arrangement().SetChannelMaximize(!ctx.Main().Controllers().Arrangement().GetChannelMaximize());
  ctx.Main().Controllers().ViewClock().RequestRefresh();
}

// ---- the security level

void btSecurityLevel1Click(const KeyContext& ctx, TKivSpeedButton& key) {
  // The level is the key's place on the page. Confirm must agree before the analyzer gets it; if
  // it doesn't, the old level stays. The page closes in both cases.
  const int level = key.Ordinal();
  if (ctx.Main().Controllers().Security().Confirm(level)) ctx.Analyzer().SetSecurityLevel(level);
  ReturnToParentPage(key);
}

// ---- the remote servers

RemoteServerControl* Servers(const KeyContext& ctx) { return ctx.Main().Modules().servers; }

// A typed port rounded; ports outside 1024..65535 (and no number) change nothing.
void SetTypedPort(double value, void (RemoteServerControl::*set)(std::uint16_t), const KeyContext& ctx) {
  // Rounding comes before the range test, so the test sees the number that would be set: 1023.5
  // becomes 1024 and is accepted, 65535.5 becomes 65536 and is dropped. The upper bound also makes
  // the cast to 16 bits exact.
  const double port = std::round(value);
  // Written as a negated "inside" test on purpose: a NaN fails both comparisons and so is turned
  // away, which a test for "below or above" would let through.
  if (!(port >= 1024 && port <= 65535)) return;
  // The setter comes as a member pointer, so both servers share this one check.
  if (RemoteServerControl* servers = Servers(ctx)) (servers->*set)(static_cast<std::uint16_t>(port));
}
// Adds the steps without a limit of its own; SetTypedPort holds the range. A step from 65535 to
// 65536 is dropped there and the port stays.
void PortIncrement(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }

// Inverts the enabled flag the server object reports. The port is left alone, so switching off and
// on again keeps it.
void btSocketServerClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(ctx)) s->SetSocketEnabled(!s->SocketServer().enabled);
}
void btSocketDefaultClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(ctx)) s->SetSocketPort(kDefaultSocketPort);
}
// The edit key needs some number to show, so the default stands in when there is no server object.
// Showing it sets nothing.
double SocketPortGet(const KeyContext& ctx, TKivEditButton&) {
  const RemoteServerControl* s = Servers(ctx);
  return s ? s->SocketServer().port : kDefaultSocketPort;
}
void SocketPortSet(const KeyContext& ctx, TKivEditButton&, double value) {
  SetTypedPort(value, &RemoteServerControl::SetSocketPort, ctx);
}
void btSocketInfoClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (const RemoteServerControl* s = Servers(ctx)) s->ShowSocketInfo();
}

void btHislipServerClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(ctx)) s->SetHislipEnabled(!s->HislipServer().enabled);
}
void btHislipDefaultClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(ctx)) s->SetHislipPort(kDefaultHislipPort);
}
double HislipPortGet(const KeyContext& ctx, TKivEditButton&) {
  const RemoteServerControl* s = Servers(ctx);
  return s ? s->HislipServer().port : kDefaultHislipPort;
}
void HislipPortSet(const KeyContext& ctx, TKivEditButton&, double value) {
  SetTypedPort(value, &RemoteServerControl::SetHislipPort, ctx);
}
void btHislipInfoClick(const KeyContext& ctx, TKivSpeedButton&) {
  if (const RemoteServerControl* s = Servers(ctx)) s->ShowHislipInfo();
}

}  // namespace
}  // namespace meter_keys

// Ties the handlers above to their action names. The order is free within the function except that
// BeginFeature comes first, ahead of the entries that belong to it. A handler that isn't entered
// here is unreachable, because all of them are local to this source.
void RegisterMeterKeys(KeyActionTable& table) {
  using namespace meter_keys;
  table.BeginFeature(KeyFeature::meter);
  using A = KeyAction;
  table.SetClick(A::btWriteLOPowerFromFileClick, btWriteLOPowerFromFileClick);
  table.SetClick(A::btSensorU848xClick, btSensorU848xClick);
  table.SetClick(A::btPowerMeterNRVSSelectClick, btPowerMeterNRVSSelectClick);
  table.SetClick(A::btPowerMeterNI568xSelectClick, btPowerMeterNI568xSelectClick);
  table.SetText(A::btPowerMeterNI568xResourceSetText, btPowerMeterNI568xResourceSetText);
  table.SetClick(A::btSensorInfoClick, btSensorInfoClick);

  // The three events of the ICM page belong together: Show opens the grid, Hide takes it away, and
  // Enter gives the focus back to a grid that is already open.
  table.SetPageEvent(A::bbIcmConfigEditShow, bbIcmConfigEditShow);
  table.SetPageEvent(A::bbIcmConfigEditHide, bbIcmConfigEditHide);
  table.SetPageEvent(A::bbIcmConfigEditEnter, bbIcmConfigEditEnter);
  table.SetClick(A::btExecuteIcmAutoConfigClick, btExecuteIcmAutoConfigClick);
  table.SetClick(A::btIcmAutoConfigClick, btIcmAutoConfigClick);
  table.SetClick(A::btIcmSameCharClick, btIcmSameCharClick);
  table.SetClick(A::btRecorrectionScopeClick, btRecorrectionScopeClick);
  table.SetClick(A::btRecorrectClick, btRecorrectClick);
  table.SetClick(A::bt1PortIcmCal1Click, bt1PortIcmCal1Click);
  table.SetClick(A::bt2PortIcmCalClick, bt2PortIcmCalClick);

  table.SetClick(A::btSmcAcmClick, btSmcAcmClick);
  table.SetClick(A::btAcmVmcClick, btAcmVmcClick);
  table.SetClick(A::btVMCSaveClick, btVMCSaveClick);
  table.SetClick(A::btAdapRemoveAcmClick, btAdapRemoveAcmClick);
  // One handler is enough for these keys because it takes both pages from the pressed key: the
  // target from its link and the way back from its parent bar. A new key that opens a shared page
  // only needs its action added to this list.
  for (const A action : {A::btECalCharacterizationClick, A::btECalCharacterization2Click, A::btECalOrientationClick,
                         A::btECalOrientation2Click, A::btVmcAcmSetupLinkClick, A::btSmcAcmSetupLinkClick,
                         A::btAdapRemoveAcmSetupLinkClick, A::btF1CancelClick, A::btAdapterCancelClick})
    table.SetClick(action, ReturnHereClick);

  table.SetClick(A::btSourceCSVClick, btSourceCSVClick);
  table.SetClick(A::btFormatCSV1Click, btFormatCSV1Click);
  table.SetClick(A::btHeaderCSVClick, btHeaderCSVClick);
  table.SetClick(A::btStimulusCSVClick, btStimulusCSVClick);
  table.SetClick(A::btLocalSepCSVClick, btLocalSepCSVClick);
  table.SetClick(A::btSaveTraceClick, btSaveTraceClick);

  // One action covers a whole row of keys here, told apart by their place on the page; the same
  // goes for the trace, CSV format and security level keys.
  table.SetClick(A::btActiveChannel1Click, btActiveChannel1Click);
  table.SetClick(A::btActiveTrace1Click, btActiveTrace1Click);
  table.SetClick(A::btNextTraceClick, btNextTraceClick);
  table.SetClick(A::btPrevTraceClick, btPrevTraceClick);
  table.SetClick(A::btNextChannelClick, btNextChannelClick);
  table.SetClick(A::btPrevChannelClick, btPrevChannelClick);
  table.SetClick(A::btMaximizeTraceClick, btMaximizeTraceClick);
  table.SetClick(A::btMaximizeChannelClick, btMaximizeChannelClick);

  table.SetClick(A::btSecurityLevel1Click, btSecurityLevel1Click);

  table.SetClick(A::btSocketServerClick, btSocketServerClick);
  table.SetClick(A::btSocketDefaultClick, btSocketDefaultClick);
  // A value action takes three functions: the getter fills the edit key, the setter takes the
  // entry, and the last one applies steps. Both ports share PortIncrement.
  table.SetValue(A::SocketPort, SocketPortGet, SocketPortSet, PortIncrement);
  table.SetClick(A::btSocketInfoClick, btSocketInfoClick);
  table.SetClick(A::btHislipServerClick, btHislipServerClick);
  table.SetClick(A::btHislipDefaultClick, btHislipDefaultClick);
  table.SetValue(A::HislipPort, HislipPortGet, HislipPortSet, PortIncrement);
  table.SetClick(A::btHislipInfoClick, btHislipInfoClick);
}

}  // namespace orbel
