#include "link/device.h"
#include "link/freq_extender.h"

#include "build_info.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/str_mult.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace orbel {
namespace {

TDevice* g_device = nullptr;

bool InList(int v, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

TDevice::TDevice()
    : host_(std::make_shared<TDeviceHost>()), rules_(std::make_shared<TFreqExtenderRules>()) {
  LoadModelRow();
}

TDevice::~TDevice() {
  if (g_device == this) g_device = nullptr;
}

TDevice& TDevice::Instance() {
  if (!g_device) {
    static TDevice fallback;
    return fallback;
  }
  return *g_device;
}
void TDevice::Install(TDevice* device) { g_device = device; }
bool TDevice::Installed() { return g_device != nullptr; }

void TDevice::SetHost(std::shared_ptr<TDeviceHost> host) {
  host_ = host ? std::move(host) : std::make_shared<TDeviceHost>();
}
void TDevice::SetExtenderRules(std::shared_ptr<TExtenderRules> rules) {
  rules_ = rules ? std::move(rules) : std::make_shared<TFreqExtenderRules>();
}

void TDevice::ApplyStoredSettings(const THardwareSettings& s) {
  const THardwareSettings before = *this;
  static_cast<THardwareSettings&>(*this) = s;
  // An analyzer model other than the family's, and codes outside their ranges, keep defaults.
  if (AnalyzerModel != GetRowFamily(41)) AnalyzerModel = 0;
  if (FreqExtType < 0 || FreqExtType > 5) FreqExtType = before.FreqExtType;
  if (VXT3267Version < 0 || VXT3267Version > 2) VXT3267Version = before.VXT3267Version;
}

void TDevice::Create(const std::optional<THardwareSettings>& stored,
                     const TDeviceOverrides& overrides) {
  if (stored) ApplyStoredSettings(*stored);
  Overrides = overrides;
  if (overrides.DemoMode) DemoMode = *overrides.DemoMode;
  if (overrides.AnalyzerSerial) AnalyzerSerial = *overrides.AnalyzerSerial;
  LoadModelRow();
}

THardwareSettings TDevice::CurrentSettings() const { return *this; }

std::optional<THardwareSettings> TDevice::SettingsToSave(
    const std::optional<THardwareSettings>& stored) const {
  THardwareSettings old;
  if (stored) {
    old = *stored;
  } else {
    const TExtenderDrive d = rules_->DefaultDrive(0);
    old.FreqExtLOPower = d.LOPower;
    old.FreqExtRFPower = d.RFPower;
    old.FreqExtLOSlope = d.LOSlope;
    old.FreqExtRFSlope = d.RFSlope;
  }
  THardwareSettings now = CurrentSettings();
  // An override is never stored: the stored value stands in for it.
  if (Overrides.DemoMode) now.DemoMode = old.DemoMode;
  if (Overrides.AnalyzerSerial) now.AnalyzerSerial = old.AnalyzerSerial;
  const bool unchanged =
      ModelType == 41 && now.AnalyzerModel == old.AnalyzerModel &&
      now.AnalyzerSerial == old.AnalyzerSerial && now.DemoMode == old.DemoMode &&
      now.FreqExtType == old.FreqExtType && now.CustomFreqExtLO_N == old.CustomFreqExtLO_N &&
      now.CustomFreqExtRF_N == old.CustomFreqExtRF_N && now.VXT3267Version == old.VXT3267Version &&
      IsSameDouble(now.FreqExtLOPower, old.FreqExtLOPower) &&
      IsSameDouble(now.FreqExtRFPower, old.FreqExtRFPower) &&
      IsSameDouble(now.FreqExtLOSlope, old.FreqExtLOSlope) &&
      IsSameDouble(now.FreqExtRFSlope, old.FreqExtRFSlope) &&
      IsSameDouble(now.CustomFreqExtStart, old.CustomFreqExtStart) &&
      IsSameDouble(now.CustomFreqExtStop, old.CustomFreqExtStop);
  if (unchanged) return std::nullopt;
  return now;
}

void TDevice::LoadModelRow() {
  const TModelRow& r = ModelRow(ModelType);
  EzFirmwareName = std::string(r.EzFirmwareName);
  DspFirmwareName = std::string(r.DspFirmwareName);
  TimingId = std::string(r.TimingId);
  HardwareFamily = r.HardwareFamily;
  IfFrequency = r.IfFrequency;
  MinFrequency = r.MinFrequency;
  MaxFrequency = r.MaxFrequency;
  MinPower = r.MinPower;
  MaxPower = r.MaxPower;
  DefaultPower = r.DefaultPower;
  MinIfBandwidth = r.MinIfBandwidth;
  MaxIfBandwidth = r.MaxIfBandwidth;
  DefaultIfBandwidth = r.DefaultIfBandwidth;
  MaxPoints = r.MaxPoints;
  MemorySize = r.MemorySize;
  FrequencyStep = r.FrequencyStep;
  FrequencyTolerance = r.FrequencyTolerance;
  PowerStep = r.PowerStep;
  DelayStep = r.DelayStep;
  TriggerTimeQuantum = r.TriggerTimeQuantum;
  MaxPointDelay = r.MaxPointDelay;
  CurrentRFHarmonic = CurrentLOHarmonic = 1;
  ExtLOFreqMin = ExtRFFreqMin = 3.9e9;
  ExtLOFreqMax = ExtRFFreqMax = MaxFrequency * 1.04166666667;
  ExtRFPowerMax = MaxPower;
  ExtRFPowerMin = MinPower;
  DeriveCapabilities();
  if (FreqExtCapable) rules_->ApplyKind(*this);
}

void TDevice::DeriveCapabilities() {
  const int f = HardwareFamily;
  const int t = ModelType;
  FreqExtCapable = InList(f, {9, 14, 15, 17});
  HasVariableRcvGain = InList(t, {17, 24, 25, 28, 32, 33}) ||
                       InList(f, {12, 16, 20, 21, 22, 23, 26, 27, 28});
  HasSlopeCal = InList(f, {5, 6, 9, 11, 13, 14, 15, 17});
  SecondFamilyGroup = InList(f, {3, 4, 8, 10, 12, 16}) || (f >= 18 && f <= 28);
  HasAdcLinearization = HasSlopeCal || SecondFamilyGroup;
  HasOverloadDetect = HasSlopeCal || SecondFamilyGroup;
  HasExtTrigOutput = HasSlopeCal || (SecondFamilyGroup && f != 3 && f != 4);
  HasLoPowerCal = InList(f, {6, 9, 13, 14, 15, 17, 23});
  HasRfAlcCal = f == 23;
  HasLmxPowerCal = f == 23;
  AltLoPowerTable = InList(f, {6, 9, 13, 14, 15, 17});
  ReducedFeatureSet = InList(f, {18, 19, 20, 25});
  HasRcvDirectAccess = InList(t, {19, 21, 23, 35});
  HasVcoCal = InList(f, {12, 16, 20, 21, 22, 23, 26, 27, 28});
  IfThresholdGroupA = InList(t, {22, 23, 27, 35, 36, 37});
  IfThresholdGroupB = InList(t, {29, 30, 38, 39, 50, 51});
  HasCurrentMonitor = f == 21 || f == 22;
  HasIfSwitchingCal = f == 21 || f == 22;
  HasExtRefRoute = f == 21 || f == 22;
  RejectImdCapable = FreqExtCapable && FreqExtType == 4 && VXT3267Version >= 2;
  HasCalKitRestore = InList(t, {47, 48, 49});
  HasPulseMeas = t == 54;
  NeedsStartupRequest = t == 54;
}

void TDevice::FireChange() {
  if (OnChange) OnChange(*this);
}

int ModelTypeOfFamily(int family) {
  static constexpr std::array<int, 28> kMap{-1, 4,  12, 9,  10, 17, 18, 14, 30, 25,
                                            29, 24, 54, 27, 37, 32, 42, 36, 38, 39,
                                            40, 44, 45, 56, 50, 51, 55, 57};
  if (family >= 1 && family <= 27) return kMap[static_cast<std::size_t>(family)];
  for (int t = 0; t < kModelCount; ++t)
    if (ModelRow(t).HardwareFamily == family) return t;
  return -1;
}

void TDevice::SetAnalyzerModel(int value) {
  if (value == AnalyzerModel) return;
  AnalyzerModel = value;
  FireChange();
  if (value == 0) {
    if (!host_->ScannerStarted()) host_->ConnectScanner();
    return;
  }
  if (value == HardwareFamily) return;
  const int type = ModelTypeOfFamily(value);
  if (type < 0) return;
  if (type != ModelType) SetModelType(type);
}

void TDevice::SetDemoMode(bool on, const std::function<void()>& saveSettings) {
  if (on == DemoMode) return;
  host_->DisconnectScanner();
  DemoMode = on;
  Overrides.DemoMode.reset();
  if (saveSettings) saveSettings();
  RestartPending = true;
  host_->RelaunchProgram();
}

std::string TDevice::GetModelName() const {
  return ModelDesignator(ModelType, host_->ConnectedSerialNumber());
}

std::string TDevice::GetSoftwareVersion() {
  // The program's version cut before its last ".": a four-part version keeps three parts.
  std::string v = ORBEL_VERSION_TEXT;
  if (std::count(v.begin(), v.end(), '.') >= 3) v.erase(v.rfind('.'));
  return v;
}

std::string TDevice::GetVersionText() const {
  return GetSoftwareVersion() + "/" + std::to_string(GetHardwareRevision());
}

std::string TDevice::GetIdentification() const {
  return GetMakerName() + ", " + GetModelName() + ", " + host_->ConnectedSerialNumber() + ", " +
         GetVersionText();
}

std::string TDevice::AnalyzerWord() const {
  return host_->LanguageCode() == "ru" ? "Анализатор цепей" : "Network Analyzer";
}

std::string TDevice::GetTitle() const {
  return GetMakerName() + " " + GetModelName() + " " + AnalyzerWord();
}

std::string TDevice::GetCaption() const {
  const std::string gap = "     ";
  const std::string unit = host_->Translate("Hz");
  std::string c = GetMakerName() + gap + GetModelName() + (AnalyzerModel != 0 ? "*" : "") + gap +
                  AnalyzerWord() + gap + Str_Mult(MinFrequency) + unit + " - " +
                  Str_Mult(MaxFrequency) + unit + gap + host_->PxiResourceName();
  const std::string serial = host_->ConnectedSerialNumber();
  if (AnalyzerSerial != 0) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "     N%08d*", AnalyzerSerial);
    c += buf;
  } else if (!serial.empty()) {
    c += "     N" + serial;
  }
  if (DemoMode) c += "   " + host_->Translate("(Simulation Mode)");
  return c;
}

double TDevice::LimitSourcePower(double power, double frequency) const {
  double limit = MaxPower;
  if (InList(ModelType, {5, 6, 12, 14, 48, 49}) && frequency > 6e9 && MaxFrequency > 6e9)
    limit = MaxPower - (frequency - 6e9) * 5 / (MaxFrequency - 6e9);
  return std::min(power, limit);
}

}  // namespace orbel
