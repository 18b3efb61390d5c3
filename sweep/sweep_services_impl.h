#pragma once
// The engine's side of what the raw scan range asks of it (model/plan/sweep_services.h): the
// synthesizer search over the PXI synthesizer model, the factory tables of TPowerModule and
// the device's receiver capabilities.
#include <memory>

#include "model/plan/sweep_services.h"

namespace orbel {

class TDevice;
class TPowerModule;
class TPowerModule2;
class TScanner;
class TSynthModel;

class TEngineSweepServices final : public ISweepServices {
public:
  // The model's slot, tables and device must outlive the services; the slot's model may be
  // replaced (a new family at connection) and the services follow. While the extender whose
  // heads carry tables is in use, the receiver factors and system terms come from `heads`.
  TEngineSweepServices(const std::unique_ptr<TSynthModel>& synth, const TPowerModule& power,
                       const TPowerModule2& heads, const TDevice& device);
  // Uninstalls the services when they are the installed ones.
  ~TEngineSweepServices() override;
  TEngineSweepServices(const TEngineSweepServices&) = delete;
  TEngineSweepServices& operator=(const TEngineSweepServices&) = delete;

  // Makes these the services SweepServices() answers with.
  void Install();

  double FrequencyTolerance() const override;
  void SetOffsetMode(bool on) override;
  void SetSearchWindow(double above, double below) override;
  bool CalcSourceWords(TPointSynthWord& words, double f) override;
  bool NextSourceWords(TPointSynthWord& words, double f) override;
  bool CalcLoWords(TPointSynthWord& words, double f, double sourceFrequency) override;
  double SourceFrequency(const TPointSynthWord& words) const override;

  TPointPowerWord GetPowerWord(int port, double power, double f) const override;
  double GetRcvMagFactor(int port, double f) const override;
  Complex GetRcvFactorA(int port, double f) const override;
  Complex GetRcvFactorB(int port, double f) const override;
  Complex GetRcvFactorC(int port, double f) const override;
  TSysCorrTerms GetSysCorrTerms(int port, double f) const override;
  Complex GetIfSwitchFactor(bool gainFlag, int position, int port, int receiver) const override;
  double GetVoltGain(int range, int input) const override;
  double GetVoltOffset(int range, int input) const override;

  bool HasVariableRcvGain() const override;
  bool HasIfSwitchingCal() const override;
  int ExtenderType() const override;
  TSourceDrive ExtenderSourceDrive(double f) const override;

private:
  const std::unique_ptr<TSynthModel>& synth_;
  const TPowerModule& power_;
  const TPowerModule2& heads_;
  const TDevice& device_;
};

// Services over the engine's own synthesizer model, factory tables and device, installed;
// they uninstall when the caller drops them (before the engine goes).
std::unique_ptr<TEngineSweepServices> InstallScannerSweepServices(TScanner& scanner);

}  // namespace orbel
