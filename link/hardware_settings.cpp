#include "link/hardware_settings.h"

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/settings_table.h"

#include <filesystem>

namespace orbel {
namespace {

const char* const S = kHardwareSection;

std::optional<THardwareSettings> ReadSetupFile(const TExtenderRules& rules) {
  const std::string path = GetSetupFilePath(false);
  if (!std::filesystem::exists(path)) return std::nullopt;
  TFastIni ini(path);
  return ReadHardwareSection(ini, rules);
}

}  // namespace

namespace {

// The keys of section "Hardware" in the order they are written. The extender drives default
// to the rules' drive of the stored kind (a kind outside 0..5 counts as none); the other
// defaults are the value's initialisers.
SettingsTable<THardwareSettings> HardwareTable(const TExtenderRules& rules) {
  using H = THardwareSettings;
  auto drive = [&rules](double TExtenderDrive::*part) {
    return std::function<double(const H&)>([&rules, part](const H& v) {
      const int kind = v.FreqExtType >= 0 && v.FreqExtType <= 5 ? v.FreqExtType : 0;
      return rules.DefaultDrive(kind).*part;
    });
  };
  return SettingsTable<H>()
      .Add("FreqExtType", &H::FreqExtType)
      .Add("VXT3267Version", &H::VXT3267Version)
      .Add("AnalyzerModel", &H::AnalyzerModel)
      .Add("AnalyzerSerial", &H::AnalyzerSerial)
      .Add("DemoMode", &H::DemoMode)
      .AddWithValueDefault("FreqExtLOPower", &H::FreqExtLOPower, drive(&TExtenderDrive::LOPower))
      .AddWithValueDefault("FreqExtLOSlope", &H::FreqExtLOSlope, drive(&TExtenderDrive::LOSlope))
      .AddWithValueDefault("FreqExtRFPower", &H::FreqExtRFPower, drive(&TExtenderDrive::RFPower))
      .AddWithValueDefault("FreqExtRFSlope", &H::FreqExtRFSlope, drive(&TExtenderDrive::RFSlope))
      .Add("CustomFreqExtStart", &H::CustomFreqExtStart)
      .Add("CustomFreqExtStop", &H::CustomFreqExtStop)
      .Add("CustomFreqExtLO_N", &H::CustomFreqExtLO_N)
      .Add("CustomFreqExtRF_N", &H::CustomFreqExtRF_N);
}

}  // namespace

THardwareSettings ReadHardwareSection(const TFastIni& ini, const TExtenderRules& rules) {
  return HardwareTable(rules).Load(ini, S);
}

void WriteHardwareSection(TFastIni& ini, const THardwareSettings& s, const TExtenderRules& rules) {
  ini.EraseEverySection(S);
  HardwareTable(rules).Save(ini, S, s);
}

void CreateDeviceFromSetup(TDevice& device, const TDeviceOverrides& overrides) {
  device.Create(ReadSetupFile(device.ExtenderRules()), overrides);
}

void SaveDeviceSettings(const TDevice& device) {
  const auto toSave = device.SettingsToSave(ReadSetupFile(device.ExtenderRules()));
  if (!toSave) return;
  TFastIni ini(GetSetupFilePath(true));
  WriteHardwareSection(ini, *toSave, device.ExtenderRules());
  ini.Save();
}

}  // namespace orbel
