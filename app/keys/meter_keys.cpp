// The keys that hand settings to the program's global objects: the LO power write, the power
// meter's kind and connection test, the in-line modules (ICM) and the automatic calibration
// module (ACM) with the return links of the pages their keys share, the trace export options,
// the active channel and trace, the security level and the remote servers. Each converts its
// input and calls one operation; the module hooks and the option setters show the results.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
#include "foundation/message_boxes.h"
#include "link/power_meter.h"
#include "model/channel.h"
#include "model/channel_accessors.h"

namespace orbel {
// Named, so that a unity build joining other key files keeps these helpers apart.
namespace meter_keys {
namespace {

// The power meter kinds chosen on their settings pages.
constexpr int kMeterKindNrvs = 1;
constexpr int kMeterKindNi568x = 6;
constexpr std::uint16_t kDefaultSocketPort = 5025;
constexpr std::uint16_t kDefaultHislipPort = 4880;

// ---- LO power and the power meter

void btWriteLOPowerFromFileClick(TMain& main, TKivSpeedButton&) { main.WriteLoPowerFromFileKey(); }

void btSensorU848xClick(TMain& main, TKivSpeedButton& key) {
  if (TPowerMeter* meter = main.PowerMeter()) meter->SetPowerMeterType(key.Tag());
}

void MeterKindAndBack(TMain& main, TKivSpeedButton& key, int kind) {
  if (TPowerMeter* meter = main.PowerMeter()) meter->SetPowerMeterType(kind);
  ReturnToParentPage(key);
}
void btPowerMeterNRVSSelectClick(TMain& main, TKivSpeedButton& key) { MeterKindAndBack(main, key, kMeterKindNrvs); }
void btPowerMeterNI568xSelectClick(TMain& main, TKivSpeedButton& key) {
  MeterKindAndBack(main, key, kMeterKindNi568x);
}

// The resource name goes as typed: the sensor library takes UTF-8 here.
void btPowerMeterNI568xResourceSetText(TMain& main, TKivTextButton&, const std::string& text) {
  if (TPowerMeter* meter = main.PowerMeter()) meter->SetNiResourceName(text);
}

void btSensorInfoClick(TMain& main, TKivSpeedButton&) { main.CheckPowerSensorConnection(); }

// ---- the in-line calibration modules

TIcmConfig* Icm(TMain& main) { return main.IcmConfig(); }

void bbIcmConfigEditShow(TMain& main, TKivButtonBar&) { main.Cellar().Show(CellarEditor::IcmConfigEdit, true); }
// The bottom panel stays while the marker table shows in it.
void bbIcmConfigEditHide(TMain& main, TKivButtonBar&) { main.Cellar().Show(CellarEditor::IcmConfigEdit, false); }
// The editor's grid takes the focus once the editor frame exists; the panel holds no other.
void bbIcmConfigEditEnter(TMain&, TKivButtonBar&) {}

void btExecuteIcmAutoConfigClick(TMain& main, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(main)) icm->ExecuteAutoConfig();
}
void btIcmAutoConfigClick(TMain& main, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(main)) icm->SetAutoConfig(!icm->AutoConfig());
}
void btIcmSameCharClick(TMain& main, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(main)) icm->SetSameCharacterization(!icm->SameCharacterization());
}
void btRecorrectionScopeClick(TMain& main, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(main))
    icm->SetRecorrectionScope(icm->RecorrectionScope() == kRecorrectAllChannels ? kRecorrectActiveChannel
                                                                                 : kRecorrectAllChannels);
}
void btRecorrectClick(TMain& main, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(main)) icm->Recorrect();
}
void bt1PortIcmCal1Click(TMain& main, TKivSpeedButton& key) {
  if (TIcmConfig* icm = Icm(main)) icm->RunReferenceCalibration(1, {key.Ordinal()});
}
void bt2PortIcmCalClick(TMain& main, TKivSpeedButton&) {
  if (TIcmConfig* icm = Icm(main)) icm->RunReferenceCalibration(2, {1, 0});
}

// ---- the automatic calibration module and the shared pages' return links

void btSmcAcmClick(TMain& main, TKivSpeedButton&) {
  if (TECal* ecal = main.ECal()) ecal->RunScalarMixerCal(GetActiveChannel());
}
void btAcmVmcClick(TMain& main, TKivSpeedButton&) { main.RunVmcCharacterizationWithModule(); }
void btVMCSaveClick(TMain& main, TKivSpeedButton&) {
  try {
    main.SaveVmcCharacterization();
  } catch (const EAbort& e) {
    ShowMessageBoxT(e.what(), "VMC", MB_OK | MB_ICONWARNING);
  }
}
void btAdapRemoveAcmClick(TMain& main, TKivSpeedButton&) {
  TChannel& channel = GetActiveChannel();
  if (TECal* ecal = main.ECal()) ecal->RunAdapterRemoval(channel, GetTCalData(channel).Setup().F1Port);
}

// A page that several pages open returns to the one whose key opened it; the key's link then
// opens it.
void ReturnHereClick(TMain&, TKivSpeedButton& key) {
  if (TKivButtonBar* shared = key.Link())
    if (TKivButtonBar* here = key.ParentBar()) shared->TopButton().SetLink(here);
}

// ---- the trace export

void btSourceCSVClick(TMain& main, TKivSpeedButton&) { main.Analyzer().SetCsvSource(1 - main.Analyzer().StateKeys().SourceCSV); }
void btFormatCSV1Click(TMain& main, TKivSpeedButton& key) {
  main.Analyzer().SetCsvFormat(key.Ordinal());
  ReturnToParentPage(key);
}
void btHeaderCSVClick(TMain& main, TKivSpeedButton&) { main.Analyzer().SetCsvHeader(!main.Analyzer().StateKeys().HeaderCSV); }
void btStimulusCSVClick(TMain& main, TKivSpeedButton&) { main.Analyzer().SetCsvStimulus(!main.Analyzer().StateKeys().StimulusCSV); }
void btLocalSepCSVClick(TMain& main, TKivSpeedButton&) {
  main.Analyzer().SetCsvLocalSeparator(!main.Analyzer().StateKeys().LocalSepCSV);
}
void btSaveTraceClick(TMain& main, TKivSpeedButton&) { main.SaveTraceDataKey(); }

// ---- the active channel and trace

void OpenActiveChanTracePage(TMain& main) { main.SoftKeyPages().Page(PageId::bbActiveChanTrace).SetTopmost(true); }

void btActiveChannel1Click(TMain& main, TKivSpeedButton& key) {
  main.SetActiveView(key.Ordinal());
  OpenActiveChanTracePage(main);
}
void btActiveTrace1Click(TMain& main, TKivSpeedButton& key) {
  GetActiveChannel().SetActiveTrace(key.Ordinal());
  OpenActiveChanTracePage(main);
}
void StepActiveTrace(int step) {
  TChannel& channel = GetActiveChannel();
  const int n = channel.TraceCount();
  if (n <= 0) return;
  channel.SetActiveTrace(((channel.ActiveTraceIndex + step) % n + n) % n);
}
void btNextTraceClick(TMain&, TKivSpeedButton&) { StepActiveTrace(1); }
void btPrevTraceClick(TMain&, TKivSpeedButton&) { StepActiveTrace(-1); }
void btNextChannelClick(TMain& main, TKivSpeedButton&) { main.StepActiveView(1); }
void btPrevChannelClick(TMain& main, TKivSpeedButton&) { main.StepActiveView(-1); }
void btMaximizeTraceClick(TMain& main, TKivSpeedButton&) {
  if (main.ViewCount() <= 0) return;
  TView& view = main.View(main.ActiveView());
  view.SetMaximize(!view.IsMaximized());
  main.RequestRefresh();
}
void btMaximizeChannelClick(TMain& main, TKivSpeedButton&) {
  main.SetChannelMaximize(!main.GetChannelMaximize());
  main.RequestRefresh();
}

// ---- the security level

void btSecurityLevel1Click(TMain& main, TKivSpeedButton& key) {
  const int level = key.Ordinal();
  if (main.ConfirmSecurityLevel(level)) main.Analyzer().SetSecurityLevel(level);
  ReturnToParentPage(key);
}

// ---- the remote servers

RemoteServerControl* Servers(TMain& main) { return main.Servers(); }

// A typed port rounded; ports outside 1024..65535 (and no number) change nothing.
void SetTypedPort(double value, void (RemoteServerControl::*set)(std::uint16_t), TMain& main) {
  const double port = std::round(value);
  if (!(port >= 1024 && port <= 65535)) return;
  if (RemoteServerControl* servers = Servers(main)) (servers->*set)(static_cast<std::uint16_t>(port));
}
void PortIncrement(TMain&, TKivEditButton&, double& value, int rate) { value += rate; }

void btSocketServerClick(TMain& main, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(main)) s->SetSocketEnabled(!s->SocketServer().enabled);
}
void btSocketDefaultClick(TMain& main, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(main)) s->SetSocketPort(kDefaultSocketPort);
}
double SocketPortGet(TMain& main, TKivEditButton&) {
  const RemoteServerControl* s = Servers(main);
  return s ? s->SocketServer().port : kDefaultSocketPort;
}
void SocketPortSet(TMain& main, TKivEditButton&, double value) {
  SetTypedPort(value, &RemoteServerControl::SetSocketPort, main);
}
void btSocketInfoClick(TMain& main, TKivSpeedButton&) {
  if (const RemoteServerControl* s = Servers(main)) s->ShowSocketInfo();
}

void btHislipServerClick(TMain& main, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(main)) s->SetHislipEnabled(!s->HislipServer().enabled);
}
void btHislipDefaultClick(TMain& main, TKivSpeedButton&) {
  if (RemoteServerControl* s = Servers(main)) s->SetHislipPort(kDefaultHislipPort);
}
double HislipPortGet(TMain& main, TKivEditButton&) {
  const RemoteServerControl* s = Servers(main);
  return s ? s->HislipServer().port : kDefaultHislipPort;
}
void HislipPortSet(TMain& main, TKivEditButton&, double value) {
  SetTypedPort(value, &RemoteServerControl::SetHislipPort, main);
}
void btHislipInfoClick(TMain& main, TKivSpeedButton&) {
  if (const RemoteServerControl* s = Servers(main)) s->ShowHislipInfo();
}

}  // namespace
}  // namespace meter_keys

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
  table.SetValue(A::SocketPort, SocketPortGet, SocketPortSet, PortIncrement);
  table.SetClick(A::btSocketInfoClick, btSocketInfoClick);
  table.SetClick(A::btHislipServerClick, btHislipServerClick);
  table.SetClick(A::btHislipDefaultClick, btHislipDefaultClick);
  table.SetValue(A::HislipPort, HislipPortGet, HislipPortSet, PortIncrement);
  table.SetClick(A::btHislipInfoClick, btHislipInfoClick);
}

}  // namespace orbel
