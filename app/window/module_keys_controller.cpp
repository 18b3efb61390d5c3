// The change hooks of the settings, service, device and pulse modules: each rewrites at once
// the keys, menu items and status cells that show its module's settings, on whatever page
// they stand. The start-up installs each and runs it once; the shut-down removes them all.
// Beside them the calibration-module procedures' panel and the configuration page's hide event.
#include <cstdio>
#include <string>
#include <utility>

#include "app/window/module_keys_controller.h"

#include "app/editors/cable_table_edit.h"
#include "app/keys/key_context.h"
#include "app/main_window.h"
#include "app/keys/plugins.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/ecal_front_end.h"
#include "calkit/icm_config.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/text/number_text.h"
#include "foundation/text/str_mult.h"
#include "foundation/waits/waits.h"
#include "instrument/service_access.h"
#include "link/device.h"
#include "link/power_meter/power_meter.h"
#include "model/cable_table.h"
#include "model/channel/channel.h"
#include "model/channel/channel_store.h"
#include "model/scan_range.h"
#include "sweep/options/pulse_meas.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

// Hardware family whose analyzers lack the TRL, frequency calibration and trigger input keys.
constexpr int kBasicFamily = 1;
// The family whose VCO calibration has no number key.
constexpr int kFamilyWithoutVcoNumber = 23;
// Extender kinds 1 to 3 (the first family) and custom drive the power themselves; the second
// family (4) keeps the power keys.
constexpr int kCustomExtender = 5;
// The highest switch state a module may offer.
constexpr int kMaxECalState = 25;
// The pulse mode shown when no pulse hardware is present.
constexpr int kPulseNotAvailable = 2;
// The key of the extender page that needs a found extender block.
constexpr int kExtenderBlockKey = 4;

std::string Translated(const char* text) { return TranslateText(text); }

std::string Decimal(int value) { return std::to_string(value); }

// A value with its SI prefix, then the unit symbol.
std::string WithPrefix(double value, int unitKind) { return Str_Mult(value) + UnitSymbol(unitKind); }

std::string HzText(double hz) { return Str_Mult(hz) + "Hz"; }

std::string SecondsText(double seconds) { return Str_Mult(seconds) + "s"; }

void SetTitleSubCaption(const TMainWindowKeys& k, std::string_view page, const std::string& text) {
  if (TKivButtonBar* bar = k.Page(page)) bar->TopButton().SetSubCaption(text);
}

}  // namespace

// ---- the automatic calibration module and the in-line modules

void ModuleKeysController::ECalChanged() {
  // Also run from RefreshDeviceReadoutKeys, and possibly with no module connected: the captions
  // are written all the same, while the flags below switch off the keys that need the hardware.
  const TECal* ecal = modules_.ecal;
  if (!ecal) return;
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  // Keys enabled by present alone stay usable while the engine is not ready; those enabled by p
  // need both the connected module and a ready engine.
  const bool present = ecal->IsModulePresent();
  const bool ready = KeyContext(main_).EngineReady();
  const bool p = present && ready;
  const bool standard = ecal->IsStandardModule();
  const int type = ecal->GetModuleType();
  const int characterization = ecal->CharacterizationNum();
  const std::string description = ecal->GetModuleDescription();
  for (const char* page : {"bbECal", "bbECalManual", "bbVmcAcmSetup"}) SetTitleSubCaption(k, page, description);
  for (const char* key : {"btVmcAcmSetupLink", "btSmcAcmSetupLink", "btAdapRemoveAcmSetupLink"})
    k.SetSubCaption(key, description);

  if (const TKivButtonBar* manual = k.Page("bbECalManual")) {
    // The state is matched against the keys' tags, not their positions. In the loop only tags 0 to
    // 25 count as switch states; a key with another tag keeps its enabled state.
    k.CheckPageKeyByTag("bbECalManual", ecal->GetManualState());
    for (int i = 0; i < manual->ButtonCount(); ++i) {
      TKivSpeedButton* key = manual->GetButton(i);
      if (key->Tag() >= 0 && key->Tag() <= kMaxECalState) key->SetEnabled(ecal->IsStateAvailable(key->Tag()));
    }
  }
  k.SetKeysEnabled({"btECalManualSwitch", "btECalSerial", "btECalExch", "btVoviZorSave", "btECalTemperature",
                     "btECalBackup", "btECalRestore", "btECalInfo", "btECalInfo2", "btEraseAllChar"},
                 present);
  k.SetKeysEnabled({"btECal1Port", "btECal1Path", "btECal1Path1", "btECal1Path2", "btSmcAcm", "btECalPort1Select",
                     "btECalPort2Select", "btECALAutoOrientationTest"},
                 p);
  k.SetKeysEnabled({"btECal2Port", "btConfidenceCheck"}, p && standard);
  // The mixer characterization and the adapter removal need a reflection calibration on the
  // port their own procedures calibrate.
  bool mixerCal = false, adapterCal = false;
  // Without a channel view there is no active channel to ask, so both flags stay false and their
  // keys go off. The port to test comes from the channel's own calibration setup.
  if (p && main_.Analyzer().ViewCount() > 0) {
    TChannel& channel = KeyContext(main_).ActiveChannel();
    const TCalData& cal = GetTCalData(channel);
    mixerCal = channel.ScanRange->Corrections().HasPortReflectionCal(cal.Setup().VMCPort);
    adapterCal = channel.ScanRange->Corrections().HasPortReflectionCal(cal.Setup().F1Port);
  }
  k.SetEnabled("btAcmVmc", mixerCal);
  k.SetEnabled("btAdapRemoveAcm", adapterCal);

  // The two link keys repeat the sub-caption of this page's title, which is read back only after
  // the page's key has been checked. If the page does not exist, both link captions become empty.
  k.CheckPageKey("bbECalCharacterization", characterization);
  std::string characterizationText;
  if (const TKivButtonBar* page = k.Page("bbECalCharacterization")) characterizationText = page->TopButton().SubCaption();
  k.SetSubCaption("btECalCharacterization", characterizationText);
  k.SetSubCaption("btECalCharacterization2", characterizationText);
  const bool autoOrientation = ecal->AutoOrientation();
  k.SetSubCaption("btECalAutoOrientaton", OnOffText(autoOrientation));
  const std::string orientation = Translated(autoOrientation ? "AUTO" : "Manual");
  k.SetSubCaption("btECalOrientation", orientation);
  k.SetSubCaption("btECalOrientation2", orientation);
  k.SetSubCaption("btECalPort1Orient", Translated(ecal->GetPortOrientationText(0).c_str()));
  k.SetSubCaption("btECalPort2Orient", Translated(ecal->GetPortOrientationText(1).c_str()));
  k.SetSubCaption("btECalUnknThru", OnOffText(ecal->ForceUnknThru()));
  // Family 0 stands for no device object. It differs from kBasicFamily, so the key then depends
  // only on the module being a standard one.
  const int family = modules_.device ? modules_.device->HardwareFamily : 0;
  k.SetEnabled("btECalUnknThru", family != kBasicFamily && standard);
  const std::string thermo = OnOffText(ecal->ThermoCompensation());
  k.SetSubCaption("btECalTempComp", thermo);
  k.SetSubCaption("btECalTempComp2", thermo);
  // RemotePort counts from 0, so a stored 0 is shown as 1.
  k.SetSubCaption("btRemoteMeasPort", Decimal(ecal->RemotePort() + 1));
  // The remote keys have three different conditions: these two need a connected module of the
  // remote type, btUseCurSweepSettings needs a ready engine as well, and the measuring keys after
  // it need only the engine.
  k.SetKeysEnabled({"btEnableRemoteACM", "btRemoteCycleTime"}, present && type == kRemoteModuleType);
  k.SetEnabled("btUseCurSweepSettings", p && type == kRemoteModuleType);
  k.SetKeysEnabled({"btRemoteMeasPort", "btRemoteMeas", "btRemoteTest", "btRemoteHideAux"}, ready);
  k.SetSubCaption("btRemoteCycleTime", WithPrefix(ecal->GetRemoteCycleTime(), ukSecond));
  k.SetSubCaption("btRemoteHideAux", OnOffText(ecal->RemoteHideAux()));
  // Besides the other conditions, the module must have exactly two ports or orient itself
  // automatically. A four-port module with manual orientation leaves the key off.
  k.SetEnabled("btCharacterizeECal",
               p && characterization != 0 && standard && (ecal->GetModulePortCount() == 2 || autoOrientation));
  // Characterization 0 cannot be erased with this key; for any other a connected module is enough,
  // even while the engine is not ready.
  k.SetEnabled("btECalErase", present && characterization != 0);
}

// Writes the in-line modules' settings to the keys first and runs the configuration editor's
// refresh last, if one is set. Without the icmConfig object neither happens.
void ModuleKeysController::IcmConfigChanged() {
  const TIcmConfig* icm = modules_.icmConfig;
  if (!icm) return;
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  const std::string scope =
      Translated(icm->RecorrectionScope() == kRecorrectAllChannels ? "All Channels" : "Active Channel");
  k.SetSubCaption("btIcmAutoConfig", OnOffText(icm->AutoConfig()));
  k.SetSubCaption("btRecorrectionScope", scope);
  k.SetSubCaption("btIcmConfigLink", Translated(icm->AutoConfig() ? "AUTO" : "MANUAL"));
  SetTitleSubCaption(k, "bbInitialInLineCal", scope);
  SetTitleSubCaption(k, "bb1PortIcmCalSelect", scope);
  k.SetChecked("btIcmSameChar", icm->SameCharacterization());
  RunIfSet(RefreshIcmConfigEditor);
}

// ---- the calibration-module procedures' panel and the configuration page's hide event

void ModuleKeysController::ShowECalProgress(bool shown) {
  main_.Controllers().Status().Bar().SetVisible(StatusCell::ECalProgress, shown);
}
void ModuleKeysController::SetECalProgressWarning(bool warning) {
  main_.Controllers().Status().Bar().SetWarning(StatusCell::ECalProgress, warning);
}
void ModuleKeysController::SetECalProgressText(const std::string& text) {
  main_.Controllers().Status().Bar().SetText(StatusCell::ECalProgress, text);
}

// Takes the page's hide handler off and keeps it until HookIcmConfigEditHide puts it back. The
// early return for a page without a handler matters: a second call in a row would otherwise
// overwrite the kept handler with an empty one.
void ModuleKeysController::UnhookIcmConfigEditHide() {
  TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page("bbIcmConfigEdit");
  if (!page || !page->OnHide) return;
  icmConfigEditHide_ = std::move(page->OnHide);
  // A moved-from handler is not sure to be empty, and the test above takes empty to mean already
  // taken off, so it is cleared explicitly.
  page->OnHide = nullptr;
}

// Gives the kept handler back. With nothing kept it leaves the page alone, so a call without an
// earlier UnhookIcmConfigEditHide does not wipe a handler still in place.
void ModuleKeysController::HookIcmConfigEditHide() {
  TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page("bbIcmConfigEdit");
  if (!page || !icmConfigEditHide_) return;
  page->OnHide = std::move(icmConfigEditHide_);
  icmConfigEditHide_ = nullptr;
}

// ---- the registers, the setup, the power meter, the servers

void ModuleKeysController::ChannelStoreChanged() {
  // Register i belongs to the button at position i on both pages, so the buttons must follow the
  // register order. A filled register is marked on the save page; on the recall page the key of an
  // empty one is switched off.
  const TChannelStore* store = modules_.channelStore;
  if (!store) return;
  const TKivButtonBar* save = main_.Controllers().SoftKeys().Keys().Page("bbSaveChannel");
  const TKivButtonBar* recall = main_.Controllers().SoftKeys().Keys().Page("bbRecallChannel");
  for (int i = 0; i < kChannelRegisterCount; ++i) {
    const bool full = store->IsFilled(i);
    if (TKivSpeedButton* key = save ? save->GetButton(i) : nullptr) key->SetChecked(full);
    if (TKivSpeedButton* key = recall ? recall->GetButton(i) : nullptr) key->SetEnabled(full);
  }
}

void ModuleKeysController::MiscSetupChanged() {
  if (!HasMiscSetup()) return;
  const TMiscSetup& s = MiscSetup();
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  k.SetSubCaption("btBeepComplete", OnOffText(s.BeepCompleteEnable()));
  k.SetSubCaption("btBeepWarning", OnOffText(s.BeepWarningEnable()));
  // The stored setting counts only on a device with direct receiver access. Otherwise the key and
  // the menu item show it as off, though the setting itself is not changed.
  const bool direct = modules_.device && modules_.device->HasRcvDirectAccess && s.RcvDirectAccess();
  k.SetSubCaption("btRcvDirectAccess", OnOffText(direct));
  k.SetMenuChecked("miRcvDirectAccess", direct);
  k.SetSubCaption("btRemoteUSBEnable", OnOffText(s.RemoteUSBEnable()));
  k.SetSubCaption("btRemoteUSBServerAddress", s.RemoteUSBServerAddres());
  k.SetSubCaption("btRemoteUSBServerPort", Decimal(s.RemoteUSBServerPort()));
  k.SetKeysEnabled({"btRemoteUSBServerAddress", "btRemoteUSBServerPort"}, !s.RemoteUSBEnable());
}

// The captions are written before the closing CheckFinalizing call, which can leave the method by
// an exception at shut-down; anything placed after that call would be skipped then.
void ModuleKeysController::PowerMeterChanged() {
  TPowerMeter* meter = modules_.powerMeter;
  if (!meter) return;
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  // A text is shown as a warning when the last operation failed. An empty text calls the status
  // timeout handler directly instead of waiting for a timer.
  if (!meter->StatusText().empty()) {
    main_.Controllers().Status().ShowPowerSensorStatus(Translated(" Power Meter: ") + meter->StatusText() + " ");
    main_.Controllers().Status().Bar().SetWarning(StatusCell::PowerSensor, !meter->LastOk());
  } else {
    main_.Controllers().Status().PowerMeterStatusTimeoutTimer();
  }
  // The whole type page is locked while a meter is connected, so these keys cannot switch the type
  // under an open connection.
  if (TKivButtonBar* types = k.Page("bbPowerMeterType")) types->SetEnabled(!meter->Connected());
  k.CheckPageKeyByTag("bbPowerMeterType", meter->PowerMeterType());
  k.SetSubCaption("btPowerMeterGpibAddress", Decimal(meter->GpibAddress()));
  k.SetSubCaption("btPowerMeterGpibBoard", Decimal(meter->GpibBoard()));
  k.SetSubCaption("btPowerMeterNI568xResource", meter->NiResourceName());
  const std::string description = meter->GetTypeName();
  for (const char* page : {"bbFactoryPwrCal", "bbScalarMixerPower", "bbPowerSensor", "bbPowerCal", "bbPowerMeterType"})
    SetTitleSubCaption(k, page, description);
  k.SetSubCaption("btPowerMeterSetup", description);
  k.SetSubCaption("btPowerAdapterFile", Translated(meter->AdapterFileName().c_str()));
  k.SetSubCaption("btPowerAdapter", OnOffText(meter->AdapterEnabled()));
  k.SetSubCaption("btPowerAdapterLink", OnOffText(meter->AdapterEnabled()));
  // A status shown during a long meter operation is painted at once; at shut-down this raises
  // the "Finalized" abort.
  if (platform::hasMainLoop()) CheckFinalizing();
}

void ModuleKeysController::ServerSettingsChanged() {
  const RemoteServerControl* servers = modules_.servers;
  if (!servers) return;
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  const auto switchText = [](const RemoteServerState& s) {
    std::string text = OnOffText(s.enabled);
    // Only a server that is enabled but not active gets the addition in brackets; a disabled one
    // shows its plain switch state.
    if (s.enabled && !s.active) text += " (" + Translated("Not Available") + ")";
    return text;
  };
  const RemoteServerState socket = servers->SocketServer();
  const RemoteServerState hislip = servers->HislipServer();
  k.SetSubCaption("btSocketServer", switchText(socket));
  k.SetSubCaption("btSocketPort", Decimal(socket.port));
  k.SetSubCaption("btHislipServer", switchText(hislip));
  k.SetSubCaption("btHislipPort", Decimal(hislip.port));
  // The lock follows active, not enabled: a server that is enabled but does not run leaves its
  // port keys usable, so another port can be set.
  k.SetKeysEnabled({"btSocketPort", "btSocketDefault"}, !socket.active);
  k.SetKeysEnabled({"btHislipPort", "btHislipDefault"}, !hislip.active);
}

// ---- the sweep engine's settings

TScanner* ModuleKeysController::Engine() const { return KeyContext(main_).Engine(); }

// Runs once from InstallEngineHooks and then on each OnSettingsChanged call. Without an engine the
// keys, menu items and status cells keep their last state.
void ModuleKeysController::ScannerSettingsChanged() {
  const TScanner* scanner = Engine();
  if (!scanner) return;
  const TScanner& s = *scanner;
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  k.CheckPageKey("bbTriggerSource", s.Settings().TriggerSource);
  k.CheckPageKey("bbTriggerEvent", s.Settings().TriggerEvent);
  k.CheckPageKey("bbExtTrigInputPosition", s.Settings().TriggerPosition);
  k.CheckPageKey("bbExtTrigInputPolarity", s.Settings().TriggerPolarity);
  k.SetSubCaption("btExtTrigInputDelay", WithPrefix(s.Settings().TriggerDelay, ukSecond));
  const bool manual = s.Settings().TriggerSource == kTriggerSourceManual;
  k.SetEnabled("btTriggerManual", manual);
  k.SetMenuEnabled("miTriggerManual", manual);
  k.CheckPageKey("bbRefSource", s.Settings().ReferenceSource ? 1 : 0);
  k.CheckPageKey("bbExtRefRoute", s.Settings().ExtRefRoute);
  main_.Controllers().Status().Bar().SetVisible(StatusCell::ExtRef, s.Settings().ReferenceSource);
  k.SetSubCaption("btRFOut", OnOffText(s.Settings().RFOut));
  k.SetMenuChecked("miRFOut", s.Settings().RFOut);
  // This cell reports the off state, so it is visible exactly when the setting is false.
  main_.Controllers().Status().Bar().SetVisible(StatusCell::RFOff, !s.Settings().RFOut);
  // Scope 1 is the active channel and any other value counts as all channels, so exactly one of
  // the two menu items is checked whatever the value.
  k.SetSubCaption("btTriggerScope", Translated(s.Settings().TriggerScope == 1 ? "Active Channel" : "All Channels"));
  k.SetMenuChecked("miTrigAllChannels", s.Settings().TriggerScope != 1);
  k.SetMenuChecked("miTrigActiveChannel", s.Settings().TriggerScope == 1);
  const bool overload = s.PowerTrip().PowerTripAtOverload && modules_.device && modules_.device->HasOverloadDetect;
  k.SetSubCaption("btOverloadDetectEnable", Translated(overload ? "Enable" : "Disable"));
  k.SetMenuChecked("miOverloadDetectEnable", overload);
  k.SetSubCaption("btExtTrigOutputEnable", OnOffText(s.Settings().OutTrigEnable));
  k.SetMenuChecked("miExtTrigOutputEnable", s.Settings().OutTrigEnable);
  k.CheckPageKey("bbExtTrigOutputFunction", s.Settings().OutTrigFunction);
  k.SetSubCaption("btExtTrigOutputPoarity", Translated(s.Settings().OutTrigPolarity == 1 ? "Positive" : "Negative"));
  // The menu items' numbers do not match the setting's value: item 1 is the negative polarity,
  // checked for anything but 1, and item 2 is the positive one, checked for 1.
  k.SetMenuChecked("miExtTrigOutPolarity1", s.Settings().OutTrigPolarity != 1);
  k.SetMenuChecked("miExtTrigOutPolarity2", s.Settings().OutTrigPolarity == 1);
  k.SetSubCaption("btADCLinearization", OnOffText(s.Receiver().ADCLinearityOn()));
  k.SetSubCaption("btDynamicAutoEx", OnOffText(s.Receiver().ExtendedDynamic()));
  k.SetSubCaption("btSensThd1", FormatGeneral(s.Receiver().GainThreshold1(), 15) + " dBm");
  k.SetSubCaption("btSensThd2", FormatGeneral(s.Receiver().GainThreshold2(), 15) + " dBm");
  k.SetSubCaption("btAvgTrigger", OnOffText(s.Settings().AvgTrigger));
  k.SetSubCaption("btCycleTimeMethod", Translated(s.Settings().CycleTimeMethod == 1 ? "Max Hold" : "Averaging"));
  // Two frequencies of each receiver's table, in the tables' order T1, R1, T2, R2.
  static const char* const kLinearizationKeys[TAdcLinearity::kTables][2] = {
      {"btLinearizationT1F1", "btLinearizationT1F2"},
      {"btLinearizationR1F1", "btLinearizationR1F2"},
      {"btLinearizationT2F1", "btLinearizationT2F2"},
      {"btLinearizationR2F1", "btLinearizationR2F2"}};
  // LinLow goes to a table's F1 key and LinHigh to its F2 key: t = 2 writes LinLow[2] to
  // btLinearizationT2F1. If kTables grows, the array needs new rows, since a row without an
  // initializer holds null key names.
  for (int t = 0; t < TAdcLinearity::kTables; ++t) {
    const auto at = static_cast<std::size_t>(t);
    k.SetSubCaption(kLinearizationKeys[t][0], HzText(s.Receiver().Linearity().LinLow[at]));
    k.SetSubCaption(kLinearizationKeys[t][1], HzText(s.Receiver().Linearity().LinHigh[at]));
  }
  k.CheckPageKey("bbVCOManual", s.Receiver().VcoCalMode());
  k.CheckPageKeyByTag("bbExtTrigInpRoute", s.Settings().InTrigRoute);
  k.CheckPageKeyByTag("bbExtTrigOutRoute", s.Settings().OutTrigRoute);
}

// ---- the cable table and its editor

void ModuleKeysController::CableTableChanged() {
  // A channel whose cable index no longer names a row keeps its cable settings.
  for (TChannel* channel : main_.Analyzer().Views())
    if (channel) channel->CableTableChanged();
  // Asked for once, after the channels have all been told of the change, not once for each
  // channel.
  main_.Controllers().ViewClock().RequestRefresh();
}

// Marks the select key when the editor's current row is the cable the active channel already uses.
// Without an editor or a channel there is nothing to compare, and the key keeps its state.
void ModuleKeysController::CableSelectionChanged() {
  const TCableTableEdit* edit = modules_.cableTableEdit;
  if (!edit || main_.Analyzer().ViewCount() <= 0) return;
  main_.Controllers().SoftKeys().Keys().SetChecked("btSelectCable", edit->GetCurrentRow() == KeyContext(main_).ActiveChannel().SelectedCable);
}

// ---- the service object, the device model, the pulse module

void ModuleKeysController::ServiceChanged() {
  const ServiceAccess* service = modules_.service;
  if (!service) return;
  const ServiceAdjustments& s = service->Adjustments();
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  for (const char* key : {"btPwrTunPort", "btPwrTunPort2", "btPortCalSelect"})
    k.SetSubCaption(key, Decimal(s.PowerTuningPort + 1));
  // This port and PowerTuningPort count from 0 and are shown from 1, so a stored 1 reads 2.
  // TermSourcePort and TermReceiverPort further down are shown without the added 1.
  k.SetSubCaption("btPwrTRcvCompPort", Decimal(s.TReceiverPort + 1));
  k.SetSubCaption("btAttControl", OnOffText(s.RfPowerControlState));
  k.SetSubCaption("btAttControl1", OnOffText(s.RfPowerControlState));
  k.SetSubCaption("btStepAtt", Decimal(s.RfPowerAtten) + " dB");
  k.SetSubCaption("btStepAtt2", Decimal(s.RfPowerAtten2) + " dB");
  k.SetSubCaption("btDACCode", Decimal(s.RfPowerDac));
  k.SetSubCaption("btDACCode2", Decimal(s.RfPowerDac2));
  k.SetSubCaption("btStepMeander", OnOffText(s.RfPowerAttenMeander));
  k.SetSubCaption("btStepRamp", OnOffText(s.RfPowerAttenRamp));
  k.SetSubCaption("btDACMeander", OnOffText(s.RfPowerDacMeander));
  k.SetSubCaption("btDACRamp", OnOffText(s.RfPowerDacRamp));
  k.SetSubCaption("btDDSSweep", OnOffText(s.DdsSweep));
  k.SetSubCaption("btDDSmin", HzText(s.DdsMinFreq));
  k.SetSubCaption("btDDSmax", HzText(s.DdsMaxFreq));
  k.SetSubCaption("btTestLevel", FormatGeneral(s.TestPowerLevel, 15) + " dBm");
  k.SetSubCaption("btAdapterDelay", SecondsText(s.AdapterDelay));
  static const char* const kGainKeys[] = {"btT1Sensitivity", "btR1Sensitivity", "btT2Sensitivity", "btR2Sensitivity"};
  // The loop runs over the gain flags while the names stand in a fixed array: kGainKeys needs at
  // least as many entries, in the flags' order, or the index goes past its end.
  for (std::size_t r = 0; r < s.ReceiverGainHigh.size(); ++r)
    k.SetSubCaption(kGainKeys[r], Translated(s.ReceiverGainHigh[r] ? "High" : "Normal"));
  k.SetSubCaption("btSensMeander", OnOffText(s.ReceiverGainMeander));
  k.SetSubCaption("btLODACControl", OnOffText(s.LoDacControl));
  k.SetSubCaption("btLODACRamp", OnOffText(s.LoDacRamp));
  k.SetSubCaption("btLODACMeander", OnOffText(s.LoDacMeander));
  k.SetSubCaption("btLODACValue", Decimal(s.LoDacValue));
  k.SetSubCaption("btLODACRampAmp", Decimal(s.LoDacRampAmplitude));
  k.SetSubCaption("btUltimateDelayValue", SecondsText(s.SynthDelayValue));
  k.SetSubCaption("btUltimateDelayEnable", OnOffText(s.SynthDelayState));
  k.SetSubCaption("btTermS", Decimal(s.TermSourcePort));
  k.SetSubCaption("btTermR", Decimal(s.TermReceiverPort));
  // The page's first key is the control switch, the two after it the ports' LO.
  if (const TKivButtonBar* page = k.Page("bbVxtPortLo"))
    for (std::size_t port = 0; port < s.VxtPortLo.size(); ++port)
      if (TKivSpeedButton* key = page->GetButton(static_cast<int>(port) + 1))
        key->SetSubCaption(OnOffText(s.VxtPortLo[port]));
  k.SetSubCaption("btVXTPortLOEnable", OnOffText(s.VxtLoControl));
}

// The order of the steps matters: the general rules for a key come first, and the blocks for
// special families, reduced devices and extenders only switch off, so they must stay after the
// rules they narrow.
void ModuleKeysController::DeviceChanged() {
  const TDevice* device = modules_.device;
  if (!device) return;
  const TDevice& d = *device;
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  k.CheckPageKeyByTag("bbAnalyzerModel", d.ModelType);
  // Serial 0 reads Autodetect; others are padded with zeros to eight digits, so 1234 becomes
  // 00001234. The buffer also holds the longest 32-bit value, 11 characters with its sign, and the
  // terminator.
  k.SetSubCaption("btAnalyzerSerialValue", d.AnalyzerSerial == 0 ? Translated("Autodetect") : [&] {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", d.AnalyzerSerial);
    return std::string(text);
  }());
  k.SetSubCaption("btDemoMode", OnOffText(d.DemoMode));
  k.SetMenuChecked("miDemoMode", d.DemoMode);
  main_.Controllers().Status().SetCaption(d.GetTitle());
  SetMainKeyModelName();
  const bool notBasic = d.HardwareFamily != kBasicFamily;
  k.SetKeysEnabled({"bt2PortTRL", "btFreqCal", "btExtTrigInputLink"}, notBasic);
  k.SetMenuItemsEnabled({"miTRL", "miExtTrigInputLink"}, notBasic);
  k.SetEnabled("btVCOCalibrate", d.HasVcoCal);
  k.SetSubCaption("btVCOCalibrate", d.GetModelName());
  if (d.HardwareFamily == kFamilyWithoutVcoNumber) k.SetEnabled("btVCOCalNum", false);
  // Must follow the family rule above: bt2PortTRL is in both lists, and on a device outside the
  // basic family the earlier rule would switch it on again if it ran second.
  if (d.ReducedFeatureSet) {
    k.SetKeysEnabled({"bt2PortTRL", "btFreqOffset", "btMixerConvCal", "btTransform", "btGating"}, false);
    k.SetMenuItemsEnabled({"miTRL", "miMixerConvCal", "miTransform", "miGating"}, false);
  }
  k.SetEnabled("btExtTrigOutputLink", d.HasExtTrigOutput);
  k.SetMenuEnabled("miExtTrigOutputLink", d.HasExtTrigOutput);
  k.SetEnabled("btOverloadDetectEnable", d.HasOverloadDetect);
  k.SetMenuEnabled("miOverloadDetectEnable", d.HasOverloadDetect);
  k.SetKeysEnabled({"btFreqExtender", "btLOPowerSensor", "btRFPowerSensor", "btLOPowerCalibrate"}, d.FreqExtCapable);
  k.SetMenuEnabled("miFreqExtender", d.FreqExtCapable);
  // A type stored in a device that cannot use extenders counts as 0, no extender, for the page's
  // mark and for the tests below.
  const int kind = d.FreqExtCapable ? d.FreqExtType : 0;
  k.CheckPageKey("bbFreqExtender", kind);
  const auto powerText = [](double value, const std::string& unit) { return FormatGeneral(value, 6) + " " + unit; };
  k.SetSubCaption("btFreqExtLOPower", powerText(d.FreqExtLOPower, UnitSymbol(ukDBm)));
  k.SetSubCaption("btFreqExtRFPower", powerText(d.FreqExtRFPower, UnitSymbol(ukDBm)));
  k.SetSubCaption("btFreqExtLOSlope", powerText(d.FreqExtLOSlope, Translated("dB/GHz")));
  k.SetSubCaption("btFreqExtRFSlope", powerText(d.FreqExtRFSlope, Translated("dB/GHz")));
  // Kinds 1, 2, 3 and 5 give true; 0 for no extender and 4 for the second family give false and
  // leave the power keys as they are.
  const bool drivenPower = kind >= 1 && (kind <= 3 || kind == kCustomExtender);
  if (drivenPower) {
    k.SetKeysEnabled({"btPow", "btPowerLink", "btListPower", "btPowerCalLink"}, false);
    k.SetMenuItemsEnabled({"miPow", "miPowerLink", "miPowerCalLink"}, false);
  }
  // Without an extender the power and slope values above are still shown, but their keys and the
  // one for the defaults cannot be used.
  if (kind == 0)
    k.SetKeysEnabled({"btFreqExtLOPower", "btFreqExtRFPower", "btFreqExtLOSlope", "btFreqExtRFSlope",
                       "btFreqExtPowerDefault"},
                   false);
  k.SetKeysEnabled({"btRejectIMD", "btVXTPortLOLink"}, d.RejectImdCapable);
  k.SetEnabled("btRcvDirectAccess", d.HasRcvDirectAccess);
  k.SetMenuEnabled("miRcvDirectAccess", d.HasRcvDirectAccess);
  k.SetEnabled("btLOPowerLink", d.HasLoPowerCal);
  k.SetEnabled("btWriteLOPowerFromFile", d.HasLoPowerCal && !d.AltLoPowerTable);
  k.SetEnabled("btADCLinearization", d.HasAdcLinearization);
  k.SetEnabled("btSensitivity", d.HasVariableRcvGain);
  k.SetEnabled("btIfswLink", d.HasIfSwitchingCal);
  k.SetEnabled("btExtRefRoute", d.HasExtRefRoute);
}

// Whether the device has pulse hardware decides which keys can be used. With it, the trigger
// settings and the mode narrow the choice; without it, the period and width keys follow
// ExtPulseEnable alone.
void ModuleKeysController::PulseMeasChanged() {
  const TPulseMeas* pulse = modules_.pulse;
  if (!pulse) return;
  const TPulseSettings& s = pulse->Values();
  const TMainWindowKeys& k = main_.Controllers().SoftKeys().Keys();
  const bool available = modules_.device && modules_.device->HasPulseMeas;
  // The mode belongs to a channel: the active view's, or channel 0 when the view index is
  // negative. Without pulse hardware the fixed 2 is used, which also fails the tests for modes 0
  // and 1 below.
  const int mode = available ? pulse->GetChannelMode(main_.Analyzer().ActiveView() < 0 ? 0 : main_.Analyzer().ActiveView()) : kPulseNotAvailable;
  const bool internalAsync = !s.ExtPulseEnable;
  k.SetSubCaption("btPulseMeasEn", OnOffText(s.Enabled));
  k.CheckPageKeyByTag("bbPulseMode", mode);
  k.SetSubCaption("btPulseTrigger", Translated(s.ExtTrigger ? "External" : "Internal"));
  k.SetEnabled("btPulseTrigger", available);
  k.SetSubCaption("btPulseReady", OnOffText(s.ReadyForPulse));
  k.SetEnabled("btPulseReady", available && s.ExtTrigger);
  k.SetSubCaption("btExtPulseEnable", Translated(s.ExtPulseEnable ? "External" : "Internal"));
  // The opposite of its neighbours: this choice is open only when the device has no pulse
  // hardware.
  k.SetEnabled("btExtPulseEnable", !available);
  const std::pair<const char*, double> times[] = {
      {"btPulsePeriod", pulse->GetPulsePeriod()}, {"btPulseDelay", s.PulseDelay},
      {"btPulseWidth", pulse->GetPulseWidth()},   {"btPulseAcqDelay", s.AcqDelay},
      {"btPulseAcqTime", s.AcqTime},              {"btPulse1Delay", s.Pulse1Delay},
      {"btPulse1Width", s.Pulse1Width},           {"btPulse2Delay", s.Pulse2Delay},
      {"btPulse2Width", s.Pulse2Width},           {"btProfileWidth", s.ProfileWidth}};
  for (const auto& [key, seconds] : times) k.SetSubCaption(key, WithPrefix(seconds, ukSecond));
  k.CheckPageKeyByTag("bbPulseTrigOut", s.TrigOutFunction);
  k.CheckPageKeyByTag("bbPulseTrigIn", s.TrigInFunction);
  // With pulse hardware the period can be set while the trigger is internal, without it while the
  // pulse itself is internal. With hardware present and ExtTrigger on, the key is off whatever
  // ExtPulseEnable says.
  k.SetEnabled("btPulsePeriod", available ? !s.ExtTrigger : internalAsync);
  k.SetEnabled("btPulseWidth", available || internalAsync);
  k.SetKeysEnabled({"btPulseDelay", "btPulseAcqDelay"}, available);
  // The acquisition width belongs to point-in-pulse (mode 0), as the refresh shows it too.
  k.SetEnabled("btPulseAcqTime", available && mode == 0);
  k.SetEnabled("btProfileWidth", available && mode == 1);
  // The link to the trigger input functions is off while the pulse trigger is external, and the
  // link to the output functions while ReadyForPulse is on.
  k.SetEnabled("btPulseTrigInLink", available && !s.ExtTrigger);
  k.SetEnabled("btPulseTrigOutLink", available && !s.ReadyForPulse);
}

// ---- the device readouts' keys

void ModuleKeysController::SetMainKeyModelName() {
  if (!modules_.device) return;
  if (TKivButtonBar* main = main_.Controllers().SoftKeys().Keys().Page("bbMain")) main->TopButton().SetSubCaption(modules_.device->GetModelName());
}

// Updates keys that depend on what the hardware reports, not only on settings: loaded power
// tables, voltmeter and extender blocks. ECalChanged runs again because its flags also depend on
// the engine being ready, which is no setting of the module.
void ModuleKeysController::RefreshDeviceReadoutKeys() {
  main_.Controllers().Calibration().SyncCalStandardKeys();
  main_.Controllers().SoftKeys().SyncPortExtension();
  ECalChanged();
  IcmConfigChanged();
  const TScanner* scanner = Engine();
  const bool voltmeterBlock = scanner && scanner->Status().VoltmeterBlock();
  const bool demoVoltage = modules_.device && modules_.device->DemoMode && modules_.device->FreqExtCapable;
  // Demo mode on an extender-capable device opens the voltage page without a voltmeter block;
  // btVoltmeterCal further down still asks for the real block.
  main_.Controllers().SoftKeys().Keys().SetEnabled("btVoltageLink", demoVoltage || voltmeterBlock);
  SetMainKeyModelName();
  const bool secondTable = scanner && scanner->Power().AllSystemCalLoaded();
  const bool sourceTable = scanner && scanner->Power().AllRfPowerLoaded();
  main_.Controllers().SoftKeys().Keys().SetEnabled("btCalibrateSens", secondTable);
  // The key is found by position, counted from 0, so rearranging the extender page means changing
  // kExtenderBlockKey. The first part of the pair tells whether a block was found.
  if (const TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page("bbFreqExtender"))
    if (TKivSpeedButton* key = page->GetButton(kExtenderBlockKey))
      key->SetEnabled(scanner && scanner->FindExtenderBlock().first);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btFactoryF2Cal", sourceTable);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btWritePortF2Cal", sourceTable);
  main_.Controllers().SoftKeys().Keys().SetEnabled("btVoltmeterCal", voltmeterBlock);
}

// ---- installation and removal

void ModuleKeysController::InstallChannelStoreHooks() {
  // The keys are refreshed once before the hook is set for later changes. The refresh methods
  // called here test for their module themselves, so only the hook assignments need a null test.
  ChannelStoreChanged();
  // The handler captures this controller, so RemoveModuleHooks must take it off before the
  // controller goes away while the module lives on.
  if (modules_.channelStore) modules_.channelStore->OnChange = [this](TChannelStore&) { ChannelStoreChanged(); };
  PowerMeterChanged();
  if (modules_.powerMeter) modules_.powerMeter->OnChange = [this](TPowerMeter&) { PowerMeterChanged(); };
}

void ModuleKeysController::InstallSetupHooks() {
  MiscSetupChanged();
  if (HasMiscSetup()) MiscSetup().OnChange = [this](TMiscSetup&) { MiscSetupChanged(); };
  ServerSettingsChanged();
  if (modules_.servers) modules_.servers->OnChange = [this] { ServerSettingsChanged(); };
  ServiceChanged();
  if (modules_.service) modules_.service->OnChange = [this] { ServiceChanged(); };
}

void ModuleKeysController::InstallEngineHooks() {
  ScannerSettingsChanged();
  if (TScanner* scanner = Engine()) {
    scanner->OnSettingsChanged = [this] { ScannerSettingsChanged(); };
    // An empty function, not a null one: when the engine calls it, nothing happens.
    scanner->OnSweepStateChange = [](TSweepState) {};
  }
  if (modules_.cableTable) modules_.cableTable->OnChange = [this](TCableTable&) { CableTableChanged(); };
  // Needs no cable table object: it goes through the channels and asks for a refresh, so it runs
  // whether or not the hook above was set.
  CableTableChanged();
  if (modules_.cableTableEdit) modules_.cableTableEdit->OnClick = [this](TCableTableEdit&) { CableSelectionChanged(); };
  ECalChanged();
  if (modules_.ecal) modules_.ecal->OnChange = [this] { ECalChanged(); };
  IcmConfigChanged();
  if (modules_.icmConfig) modules_.icmConfig->OnChange = [this] { IcmConfigChanged(); };
  main_.Controllers().SoftKeys().PluginsChanged();
  main_.Controllers().SoftKeys().Plugins().OnChange = [this] { main_.Controllers().SoftKeys().PluginsChanged(); };
}

void ModuleKeysController::InstallDeviceHooks() {
  DeviceChanged();
  if (modules_.device) modules_.device->OnChange = [this](TDevice&) { DeviceChanged(); };
  PulseMeasChanged();
  if (modules_.pulse) modules_.pulse->OnChange = [this] { PulseMeasChanged(); };
}

// Clears each hook set by the four install methods, so a hook added there needs its line here too.
// It must run while the modules exist and Engine() still gives the scanner, or the scanner keeps
// handlers that point to this controller.
void ModuleKeysController::RemoveModuleHooks() {
  if (modules_.channelStore) modules_.channelStore->OnChange = nullptr;
  if (modules_.powerMeter) modules_.powerMeter->OnChange = nullptr;
  if (HasMiscSetup()) MiscSetup().OnChange = nullptr;
  if (modules_.servers) modules_.servers->OnChange = nullptr;
  if (modules_.service) modules_.service->OnChange = nullptr;
  if (TScanner* scanner = Engine()) {
    scanner->OnSettingsChanged = nullptr;
    scanner->OnSweepStateChange = nullptr;
  }
  if (modules_.cableTable) modules_.cableTable->OnChange = nullptr;
  if (modules_.cableTableEdit) modules_.cableTableEdit->OnClick = nullptr;
  if (modules_.ecal) modules_.ecal->OnChange = nullptr;
  if (modules_.icmConfig) modules_.icmConfig->OnChange = nullptr;
  main_.Controllers().SoftKeys().Plugins().OnChange = nullptr;
  if (modules_.device) modules_.device->OnChange = nullptr;
  if (modules_.pulse) modules_.pulse->OnChange = nullptr;
}

}  // namespace orbel
