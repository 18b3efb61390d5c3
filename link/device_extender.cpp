// The device module's frequency extender configuration.
#include "foundation/errors.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "link/freq_extender.h"

#include <algorithm>
#include <cmath>

namespace orbel {

int TDevice::GetExtRFHarmonic(double frequency) const {
  if (!FreqExtCapable || FreqExtType == 0) return 1;
  if (FreqExtType == 4) return frequency < 32e9 ? 4 : 8;
  return CurrentRFHarmonic;
}

int TDevice::GetExtLOHarmonic(double frequency) const {
  if (!FreqExtCapable || FreqExtType == 0) return 1;
  if (FreqExtType == 4) return frequency < 36e9 ? 4 : 8;
  return CurrentLOHarmonic;
}

double TDevice::GetMaxExtLOPower() const {
  if (HardwareFamily == 9 || HardwareFamily == 15) return 3;
  if (HardwareFamily == 14 || HardwareFamily == 17) return 6;
  return 0;
}

void TDevice::SetDriveValue(double& field, double value, double low, double high) {
  const double v = std::isnan(value) ? low : std::clamp(value, low, high);
  if (IsSameDouble(v, field)) return;
  field = v;
  FireChange();
  host_->RecalcAllPowerWords();
  host_->RestartSweep();
}

void TDevice::SetFreqExtLOPower(double dBm) { SetDriveValue(FreqExtLOPower, dBm, GetMinExtLOPower(), GetMaxExtLOPower()); }
void TDevice::SetFreqExtRFPower(double dBm) {
  SetDriveValue(FreqExtRFPower, dBm, std::min(ExtRFPowerMin, ExtRFPowerMax), ExtRFPowerMax);
}
void TDevice::SetFreqExtLOSlope(double v) { SetDriveValue(FreqExtLOSlope, v, -0.3, 0.3); }
void TDevice::SetFreqExtRFSlope(double v) { SetDriveValue(FreqExtRFSlope, v, -0.3, 0.3); }

void TDevice::SetFreqExtDefaults() {
  const TExtenderDrive d = rules_->DefaultDrive(FreqExtType);
  SetFreqExtRFPower(d.RFPower);
  SetFreqExtLOPower(d.LOPower);
  SetFreqExtRFSlope(d.RFSlope);
  SetFreqExtLOSlope(d.LOSlope);
}

void TDevice::RestartForExtender() {
  if (!FreqExtCapable) return;
  host_->DisconnectScanner();
  host_->SaveHardwareSettings();
  RestartPending = true;
  host_->RelaunchProgram();
}

void TDevice::SetFreqExtType(int kind) {
  if (kind < 0 || kind >= kExtenderKindCount) return;
  if (kind == 5) {
    if (!RunCustomExtenderSetup()) return;
  } else {
    if (kind == FreqExtType) return;
    if (!ShareDriveSettings(FreqExtType, kind)) {
      const TExtenderDrive d = rules_->DefaultDrive(kind);
      FreqExtLOPower = d.LOPower;
      FreqExtRFPower = d.RFPower;
      FreqExtLOSlope = d.LOSlope;
      FreqExtRFSlope = d.RFSlope;
    }
    FreqExtType = kind;
  }
  FireChange();
  RestartForExtender();
}

void TDevice::SetVXT3267Version(int version) {
  const int v = std::clamp(version, 0, 2);
  if (v == VXT3267Version) return;
  VXT3267Version = v;
  if (FreqExtType == 4) RestartForExtender();
}

bool TDevice::RunCustomExtenderSetup() {
  TDeviceHost::TCustomExtenderValues values;
  if (ShareDriveSettings(FreqExtType, 5) && (FreqExtType == 0 || FreqExtType == 5)) {
    values.RFPower = FreqExtRFPower;
    values.RFSlope = FreqExtRFSlope;
    values.LOPower = FreqExtLOPower;
    values.LOSlope = FreqExtLOSlope;
  }
  values.Start = CustomFreqExtStart;
  values.Stop = CustomFreqExtStop;
  values.RF_N = CustomFreqExtRF_N;
  values.LO_N = CustomFreqExtLO_N;
  if (!host_->RunCustomExtenderSetup(values)) return false;
  SetFreqExtRFPower(values.RFPower);
  SetFreqExtRFSlope(values.RFSlope);
  SetFreqExtLOPower(values.LOPower);
  SetFreqExtLOSlope(values.LOSlope);
  if (FreqExtType == 5 && IsSameDouble(values.Start, CustomFreqExtStart) && IsSameDouble(values.Stop, CustomFreqExtStop) &&
      values.RF_N == CustomFreqExtRF_N && values.LO_N == CustomFreqExtLO_N)
    return false;
  FreqExtType = 5;
  CustomFreqExtStart = values.Start;
  CustomFreqExtStop = values.Stop;
  CustomFreqExtRF_N = values.RF_N;
  CustomFreqExtLO_N = values.LO_N;
  return true;
}

std::string TDevice::GetFreqExtTypeName() const { return FreqExtCapable ? FreqExtTypeName(FreqExtType) : "NONE"; }

void TDevice::SetFreqExtTypeByName(std::string_view text) {
  const auto kind = FreqExtTypeOfName(text);
  if (!kind) throw ParameterExecutionError();
  SetFreqExtType(*kind);
}

}  // namespace orbel
