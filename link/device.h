#pragma once
// The device data module: which analyzer the program works with. It holds the current model
// type with a copy of its model row, the capability flags derived from it, the hardware
// settings of "Setup.dat" section "Hardware" and the texts that name the instrument.
#include "link/device_host.h"
#include "link/extender_rules.h"
#include "link/model_table.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace orbel {

// Command-line overrides read when the module is created.
struct TDeviceOverrides {
  std::optional<bool> DemoMode;
  std::optional<int> AnalyzerSerial;
};

// The values of section "Hardware" as stored; what the settings store reads and writes
// (link/hardware_settings.h). Each initialiser is the key's default, except the extender
// drives', which are the rules' drives of the stored kind.
struct THardwareSettings {
  int AnalyzerModel = 0;
  int FreqExtType = 0;
  int VXT3267Version = 0;
  double FreqExtLOPower = 0;
  double FreqExtRFPower = 0;
  double FreqExtLOSlope = 0;
  double FreqExtRFSlope = 0;
  double CustomFreqExtStart = 50e9;
  double CustomFreqExtStop = 75e9;
  int CustomFreqExtLO_N = 6;
  int CustomFreqExtRF_N = 6;
  int AnalyzerSerial = 0;
  bool DemoMode = false;
};

// The stored settings are the base value THardwareSettings; ApplyStoredSettings takes a
// loaded value over with its checks.
class TDevice : public THardwareSettings {
public:
  TDevice();
  ~TDevice();
  TDevice(const TDevice&) = delete;
  TDevice& operator=(const TDevice&) = delete;

  // The program's one device module; tests and the program install theirs.
  static TDevice& Instance();
  static void Install(TDevice* device);
  static bool Installed();

  void SetHost(std::shared_ptr<TDeviceHost> host);
  TDeviceHost& Host() const { return *host_; }
  void SetExtenderRules(std::shared_ptr<TExtenderRules> rules);
  const TExtenderRules& ExtenderRules() const { return *rules_; }

  // Start-up: takes the loaded section "Hardware" (nullopt without "Setup.dat"), applies the
  // command-line overrides and loads the model row.
  void Create(const std::optional<THardwareSettings>& stored, const TDeviceOverrides& overrides);
  // Accepts the stored values the way the loader does (out-of-range values keep defaults).
  void ApplyStoredSettings(const THardwareSettings& stored);
  // The settings to write at shut-down, or nullopt when the stored ones are unchanged.
  // While an override is active the stored value of that key is written back.
  std::optional<THardwareSettings> SettingsToSave(const std::optional<THardwareSettings>& stored) const;
  THardwareSettings CurrentSettings() const;

  void LoadModelRow();
  void SetModelType(int type) { ModelType = type; }
  void SetAnalyzerModel(int value);
  void SetAnalyzerSerial(int) {}
  // Changes the simulation mode: disconnects, stores, clears the override and relaunches.
  // The caller saves section "Hardware" through the save callback before the relaunch.
  void SetDemoMode(bool on, const std::function<void()>& saveSettings = {});

  // Getters by model type.
  static constexpr int ModelCount() { return kModelCount; }
  static TUsbIds GetBootIds(int type) { return ModelRow(type).BootIds; }
  static TUsbIds GetRunIds(int type) { return ModelRow(type).RunIds; }
  static std::string GetEzFirmwareName(int type) { return std::string(ModelRow(type).EzFirmwareName); }
  static std::string GetDspFirmwareName(int type) { return std::string(ModelRow(type).DspFirmwareName); }
  static int GetRowFamily(int type) { return ModelRow(type).HardwareFamily; }
  static int GetMemorySize(int type) { return ModelRow(type).MemorySize; }
  static int GetPortCount(int type) { return ModelRow(type).PortCount; }
  bool IsModelAllowed(int type) const {
    return AnalyzerModel == 0 || AnalyzerModel == GetRowFamily(type);
  }

  // Texts.
  std::string GetModelName() const;
  static int GetHardwareRevisionOf(int type) { return HardwareRevisionOf(type); }
  int GetHardwareRevision() const { return HardwareRevisionOf(ModelType); }
  static std::string GetMakerName() { return "ZEL"; }
  static std::string GetSoftwareVersion();
  std::string GetVersionText() const;
  std::string GetIdentification() const;
  std::string GetTitle() const;
  std::string GetCaption() const;

  double LimitSourcePower(double power, double frequency) const;

  // Frequency extender configuration.
  int GetExtRFHarmonic(double frequency) const;
  int GetExtLOHarmonic(double frequency) const;
  void SetFreqExtLOPower(double dBm);
  void SetFreqExtRFPower(double dBm);
  void SetFreqExtLOSlope(double dBPerGHz);
  void SetFreqExtRFSlope(double dBPerGHz);
  // The four extender drive values at the model's defaults for the extender in use, each
  // through its setter.
  void SetFreqExtDefaults();
  void SetFreqExtType(int kind);
  void SetVXT3267Version(int version);
  bool RunCustomExtenderSetup();
  std::string GetFreqExtTypeName() const;
  void SetFreqExtTypeByName(std::string_view text);
  static double GetMinExtLOPower() { return -6; }
  double GetMaxExtLOPower() const;

  // Current model.
  int ModelType = 41;
  std::string EzFirmwareName, DspFirmwareName, TimingId;
  int HardwareFamily = 0;
  double IfFrequency = 0, MinFrequency = 0, MaxFrequency = 0, MinPower = 0, MaxPower = 0,
         DefaultPower = 0, MinIfBandwidth = 0, MaxIfBandwidth = 0, DefaultIfBandwidth = 0;
  int MaxPoints = 0, MemorySize = 0;
  double FrequencyStep = 0, FrequencyTolerance = 0, PowerStep = 0, DelayStep = 0,
         TriggerTimeQuantum = 0, MaxPointDelay = 0;
  std::function<void(TDevice&)> OnChange;
  bool RestartPending = false;

  // Extender settings.
  int CurrentRFHarmonic = 1, CurrentLOHarmonic = 1;
  double ExtLOFreqMin = 0, ExtLOFreqMax = 0, ExtRFFreqMin = 0, ExtRFFreqMax = 0;
  double ExtRFPowerMax = 0, ExtRFPowerMin = 0;

  // Capability flags.
  bool FreqExtCapable = false, HasVariableRcvGain = false, HasSlopeCal = false,
       SecondFamilyGroup = false, HasAdcLinearization = false, HasOverloadDetect = false,
       HasExtTrigOutput = false, HasLoPowerCal = false, HasRfAlcCal = false,
       HasLmxPowerCal = false, AltLoPowerTable = false, ReducedFeatureSet = false,
       HasRcvDirectAccess = false, HasVcoCal = false, IfThresholdGroupA = false,
       IfThresholdGroupB = false, HasCurrentMonitor = false, HasIfSwitchingCal = false,
       HasExtRefRoute = false, RejectImdCapable = false, HasCalKitRestore = false,
       HasPulseMeas = false, NeedsStartupRequest = false;

  // Command-line overrides in force.
  TDeviceOverrides Overrides;

private:
  void DeriveCapabilities();
  void FireChange();
  // Stores a clamped drive value that differs from the stored one, then lets the channels and
  // the sweep follow.
  void SetDriveValue(double& field, double value, double low, double high);
  // Disconnects, saves section "Hardware" and relaunches: a kind takes effect at the next start.
  void RestartForExtender();
  std::string AnalyzerWord() const;

  std::shared_ptr<TDeviceHost> host_;
  std::shared_ptr<TExtenderRules> rules_;
};

// The model type that represents a hardware family for the service override; -1 when none.
int ModelTypeOfFamily(int family);

}  // namespace orbel
