#include "link/hardware_settings.h"

#include "foundation/data_folders.h"
#include "foundation/fast_ini.h"
#include "foundation/write_ini.h"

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

THardwareSettings ReadHardwareSection(const TFastIni& ini, const TExtenderRules& rules) {
  THardwareSettings s;
  s.AnalyzerModel = ini.ReadInteger(S, "AnalyzerModel", 0);
  s.FreqExtType = ini.ReadInteger(S, "FreqExtType", 0);
  s.VXT3267Version = ini.ReadInteger(S, "VXT3267Version", 0);
  const int kind = s.FreqExtType >= 0 && s.FreqExtType <= 5 ? s.FreqExtType : 0;
  const TExtenderDrive d = rules.DefaultDrive(kind);
  s.FreqExtLOPower = ini.ReadFloat(S, "FreqExtLOPower", d.LOPower);
  s.FreqExtRFPower = ini.ReadFloat(S, "FreqExtRFPower", d.RFPower);
  s.FreqExtLOSlope = ini.ReadFloat(S, "FreqExtLOSlope", d.LOSlope);
  s.FreqExtRFSlope = ini.ReadFloat(S, "FreqExtRFSlope", d.RFSlope);
  s.CustomFreqExtStart = ini.ReadFloat(S, "CustomFreqExtStart", 50e9);
  s.CustomFreqExtStop = ini.ReadFloat(S, "CustomFreqExtStop", 75e9);
  s.CustomFreqExtLO_N = ini.ReadInteger(S, "CustomFreqExtLO_N", 6);
  s.CustomFreqExtRF_N = ini.ReadInteger(S, "CustomFreqExtRF_N", 6);
  s.AnalyzerSerial = ini.ReadInteger(S, "AnalyzerSerial", 0);
  s.DemoMode = ini.ReadBool(S, "DemoMode", false);
  return s;
}

void WriteHardwareSection(TFastIni& ini, const THardwareSettings& s, const TExtenderRules& rules) {
  ini.EraseSection(S);
  const TExtenderDrive d = rules.DefaultDrive(s.FreqExtType);
  WriteIniInteger(ini, S, "FreqExtType", 0, s.FreqExtType);
  WriteIniInteger(ini, S, "VXT3267Version", 0, s.VXT3267Version);
  WriteIniInteger(ini, S, "AnalyzerModel", 0, s.AnalyzerModel);
  WriteIniInteger(ini, S, "AnalyzerSerial", 0, s.AnalyzerSerial);
  WriteIniBool(ini, S, "DemoMode", false, s.DemoMode);
  WriteIniDouble(ini, S, "FreqExtLOPower", d.LOPower, s.FreqExtLOPower);
  WriteIniDouble(ini, S, "FreqExtLOSlope", d.LOSlope, s.FreqExtLOSlope);
  WriteIniDouble(ini, S, "FreqExtRFPower", d.RFPower, s.FreqExtRFPower);
  WriteIniDouble(ini, S, "FreqExtRFSlope", d.RFSlope, s.FreqExtRFSlope);
  WriteIniDouble(ini, S, "CustomFreqExtStart", 50e9, s.CustomFreqExtStart);
  WriteIniDouble(ini, S, "CustomFreqExtStop", 75e9, s.CustomFreqExtStop);
  WriteIniInteger(ini, S, "CustomFreqExtLO_N", 6, s.CustomFreqExtLO_N);
  WriteIniInteger(ini, S, "CustomFreqExtRF_N", 6, s.CustomFreqExtRF_N);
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
