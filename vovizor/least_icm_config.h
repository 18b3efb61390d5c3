#pragma once
// The least form of the in-line modules' configuration, until the in-line module issues: its
// three settings in memory, with the scope clamped and one change callback. No in-line module
// is ever present, so the configuration, the re-correction and the reference calibration do
// nothing.
#include "calkit/icm_config.h"

namespace orbel {

class TIcmConfigLeastForm final : public TIcmConfig {
public:
  bool AutoConfig() const override { return autoConfig_; }
  void SetAutoConfig(bool on) override { Store(autoConfig_, on); }
  bool SameCharacterization() const override { return sameCharacterization_; }
  void SetSameCharacterization(bool on) override { Store(sameCharacterization_, on); }
  int RecorrectionScope() const override { return scope_; }
  void SetRecorrectionScope(int scope) override;

  void ExecuteAutoConfig() override {}
  void Recorrect() override {}
  void RunReferenceCalibration(int, const std::vector<int>&) override {}

private:
  void Store(bool& field, bool on);

  bool autoConfig_ = false;
  bool sameCharacterization_ = false;
  int scope_ = kRecorrectActiveChannel;
};

}  // namespace orbel
