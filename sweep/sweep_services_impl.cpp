#include "sweep/sweep_services_impl.h"

#include <algorithm>

#include "link/device.h"
#include "sweep/factory/power_module.h"
#include "sweep/factory/power_module2.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

namespace {
bool ValidPort(int port) { return port == 0 || port == 1; }
}  // namespace

TEngineSweepServices::TEngineSweepServices(const std::unique_ptr<TSynthModel>& synth, const TPowerModule& power,
                                           const TPowerModule2& heads, const TDevice& device)
    : synth_(synth), power_(power), heads_(heads), device_(device) {}

TEngineSweepServices::~TEngineSweepServices() {
  if (&SweepServices() == this) InstallSweepServices(nullptr);
}

void TEngineSweepServices::Install() { InstallSweepServices(this); }

double TEngineSweepServices::FrequencyTolerance() const {
  return device_.FrequencyTolerance > 0 ? device_.FrequencyTolerance : 1.0;
}

// Each model keeps what it needs of these: the searching models their RF window, the models
// with a fixed reference (or a relax mode) their offset flag.
void TEngineSweepServices::SetOffsetMode(bool on) { synth_->SetOffsetMode(on); }
void TEngineSweepServices::SetSearchWindow(double above, double below) { synth_->SetSearchWindow(above, below); }

bool TEngineSweepServices::CalcSourceWords(TPointSynthWord& words, double f) { return synth_->CalcSourceWords(words, f); }
bool TEngineSweepServices::NextSourceWords(TPointSynthWord& words, double f) { return synth_->NextSourceWords(words, f); }
bool TEngineSweepServices::CalcLoWords(TPointSynthWord& words, double f, double fs) {
  return synth_->CalcLoWords(words, f, fs);
}
double TEngineSweepServices::SourceFrequency(const TPointSynthWord& words) const { return synth_->SourceFrequency(words); }

TPointPowerWord TEngineSweepServices::GetPowerWord(int port, double power, double f) const {
  const auto [step, dac] = power_.GetSourcePowerSetting(port, power, f);
  return {step, dac};
}

double TEngineSweepServices::GetRcvMagFactor(int port, double f) const {
  return ExtenderType() == kHeadTablesExtender ? heads_.GetSourceAmplitudeFactor(port, f)
                                                   : power_.GetSourceAmplitudeFactor(port, f);
}
Complex TEngineSweepServices::GetRcvFactorA(int port, double f) const {
  return ExtenderType() == kHeadTablesExtender ? heads_.GetReceiverFactor(port, f)
                                                   : power_.GetReceiverFactor(port, f);
}
// The test receiver's gain-range factor is receiver gain term B, the reference receiver's A.
Complex TEngineSweepServices::GetRcvFactorB(int port, double f) const { return power_.GetRcvGainTermB(port, f); }
Complex TEngineSweepServices::GetRcvFactorC(int port, double f) const { return power_.GetRcvGainTermA(port, f); }

TSysCorrTerms TEngineSweepServices::GetSysCorrTerms(int port, double f) const {
  const auto t = ExtenderType() == kHeadTablesExtender ? heads_.GetSystemTerms(port, f) : power_.GetSystemTerms(port, f);
  return {t[0], t[1], t[2]};
}

// [gain flag][position 1..3][port][test, reference] is [port][position - 1][2 x flag + receiver].
Complex TEngineSweepServices::GetIfSwitchFactor(bool gainFlag, int position, int port, int receiver) const {
  if (!ValidPort(port) || position < 1 || position > 3 || (receiver != 0 && receiver != 1)) return {1, 0};
  return power_.IfSwitchTerms[gainFlag ? 1 : 0][static_cast<std::size_t>(position - 1)]
                             [static_cast<std::size_t>(2 * port + receiver)];
}

// Range 0 takes the first pair of the voltmeter values, range 1 the second.
double TEngineSweepServices::GetVoltGain(int range, int input) const {
  if (!ValidPort(input)) return 1;
  return range == 0 ? power_.GetVmScaleA(input) : power_.GetVmScaleB(input);
}
double TEngineSweepServices::GetVoltOffset(int range, int input) const {
  if (!ValidPort(input)) return 0;
  return range == 0 ? power_.GetVmOffsetA(input) : power_.GetVmOffsetB(input);
}

bool TEngineSweepServices::HasVariableRcvGain() const { return device_.HasVariableRcvGain; }
bool TEngineSweepServices::HasIfSwitchingCal() const { return device_.HasIfSwitchingCal; }
int TEngineSweepServices::ExtenderType() const { return device_.FreqExtCapable ? device_.FreqExtType : 0; }

// The source runs at f over the harmonic the extender multiplies by, at the RF drive power
// plus its slope over the source frequency above the lowest one. A harmonic below 1 (no band)
// counts as 1.
TSourceDrive TEngineSweepServices::ExtenderSourceDrive(double f) const {
  const int h = std::max(device_.GetExtRFHarmonic(f), 1);
  const int h0 = std::max(device_.GetExtRFHarmonic(device_.MinFrequency), 1);
  const double source = f / h;
  return {device_.FreqExtRFPower + (source - device_.MinFrequency / h0) * device_.FreqExtRFSlope * 1e-9, source};
}

std::unique_ptr<TEngineSweepServices> InstallScannerSweepServices(TScanner& scanner) {
  auto services =
      std::make_unique<TEngineSweepServices>(scanner.model_, scanner.power_, scanner.power2_, scanner.device_);
  services->Install();
  return services;
}

}  // namespace orbel
