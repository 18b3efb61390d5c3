// The remote keys: the Remote USB settings, the extender information window, the language
// page, and the remote calibration module measurement over the calibration module front end.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/form_hooks.h"
#include "app/keys/key_actions.h"
#include "app/keys/value_conversion.h"
#include "app/main_window.h"
#include "calkit/ecal_front_end.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "foundation/localisation/lang.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/numerics/numeric.h"

namespace orbel {
namespace remote_keys {

using A = KeyAction;

void Step(const KeyContext&, TKivEditButton&, double& value, int rate) { value += rate; }

// ---- Remote USB: the settings keep their defaults in this system, so these change nothing
// the analyzer uses.
void RemoteUsbEnable(const KeyContext&, TKivSpeedButton&) {
  if (HasMiscSetup()) MiscSetup().SetRemoteUsbEnable(!MiscSetup().RemoteUSBEnable());
}
double GetRemoteUsbPort(const KeyContext&, TKivEditButton&) {
  return HasMiscSetup() ? MiscSetup().RemoteUSBServerPort() : kRemoteUsbDefaultPort;
}
void SetRemoteUsbPort(const KeyContext&, TKivEditButton&, double v) {
  if (!HasMiscSetup() || std::isnan(v)) return;
  if (const auto port = TypedInteger<std::uint16_t>(std::round(v), 0, 65535)) MiscSetup().SetRemoteUsbServerPort(*port);
}
void SetRemoteUsbAddress(const KeyContext&, TKivTextButton&, const std::string& text) {
  if (HasMiscSetup()) MiscSetup().SetRemoteUsbServerAddress(text);
}
void RemoteUsbDefaults(const KeyContext&, TKivSpeedButton&) {
  if (!HasMiscSetup()) return;
  TMiscSetup& setup = MiscSetup();
  setup.SetRemoteUsbEnable(false);
  setup.SetRemoteUsbServerPort(kRemoteUsbDefaultPort);
  setup.SetRemoteUsbServerAddress(kRemoteUsbDefaultAddress);
}

// ---- the frequency extender's information window and the remote module test form, which
// their subsystems install.
void ShowExtenderInfo(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TVXT3267_Temperature", FormShow::Modeless); }
void DetectRemoteModule(const KeyContext& ctx, TKivSpeedButton&) { OpenForm(ctx.Main(), "TRemoteModuleTest", FormShow::Modal); }

// ---- languages: each offered language on the key at its place, by its display name.
void LanguagePageShow(const KeyContext&, TKivButtonBar& page) {
  if (!HasLang()) return;
  const int languages = static_cast<int>(Lang().Languages().size());
  for (int i = 0; i < languages && i < page.ButtonCount(); ++i) {
    TKivSpeedButton* key = page.GetButton(i);
    key->SetCaption(Lang().GetLanguageName(i));
    key->SetEnabled(true);
  }
}
void ChooseLanguage(const KeyContext&, TKivSpeedButton& key) {
  if (!HasLang()) return;
  const auto& languages = Lang().Languages();
  const int i = key.Ordinal();
  if (i >= 0 && i < static_cast<int>(languages.size())) Lang().SetLanguage(languages[static_cast<std::size_t>(i)]);
}

// ---- the remote calibration module: ports shown from 1.
double GetRemotePort(const KeyContext& ctx, TKivEditButton&) { return ctx.ECal().RemotePort() + 1; }
void SetRemotePort(const KeyContext& ctx, TKivEditButton&, double v) {
  if (!std::isnan(v)) ctx.ECal().SetRemotePort(RoundSaturated(v) - 1);
}
void RemoteMeasure(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().RunRemoteMeasurement(); }
void RegisterRemoteModule(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().RegisterRemoteModule(); }
double GetCycleTime(const KeyContext& ctx, TKivEditButton&) { return ctx.ECal().GetRemoteCycleTime(); }
void SetCycleTime(const KeyContext& ctx, TKivEditButton&, double v) {
  if (std::isfinite(v)) ctx.ECal().SetRemoteCycleTime(v);
}
void CycleTimeFromSweep(const KeyContext& ctx, TKivSpeedButton&) { ctx.ECal().SetRemoteCycleTimeFromSweep(); }
void HideAuxChannels(const KeyContext& ctx, TKivSpeedButton&) {
  TECal& ecal = ctx.ECal();
  ecal.SetRemoteHideAux(!ecal.RemoteHideAux());
}

}  // namespace remote_keys

void RegisterRemoteKeys(KeyActionTable& t) {
  using namespace remote_keys;
  t.BeginFeature(KeyFeature::remote);
  t.SetClick(A::btRemoteUSBEnableClick, RemoteUsbEnable);
  t.SetValue(A::RemoteUSBServerPort, GetRemoteUsbPort, SetRemoteUsbPort, Step);
  t.SetText(A::btRemoteUSBServerAddressSetText, SetRemoteUsbAddress);
  t.SetClick(A::btRemoteUSBDefaultClick, RemoteUsbDefaults);
  t.SetClick(A::btShowVXT_TemperatureClick, ShowExtenderInfo);
  t.SetPageEvent(A::bbLangShow, LanguagePageShow);
  t.SetClick(A::btLang1Click, ChooseLanguage);
  t.SetValue(A::RemoteMeasPort, GetRemotePort, SetRemotePort, Step);
  t.SetClick(A::btRemoteMeasClick, RemoteMeasure);
  t.SetClick(A::btEnableRemoteACMClick, RegisterRemoteModule);
  t.SetValue(A::RemoteCycleTime, GetCycleTime, SetCycleTime, Step);
  t.SetClick(A::btUseCurSweepSettingsClick, CycleTimeFromSweep);
  t.SetClick(A::btRemoteTestClick, DetectRemoteModule);
  t.SetClick(A::btRemoteHideAuxClick, HideAuxChannels);
}

}  // namespace orbel
