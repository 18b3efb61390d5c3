#pragma once
// The synthesizer model of family 27 (analyzers up to 9 GHz) and of family 28, which reads
// the same layout: the down-mixer scheme with eight output dividers, a doubler path from
// 5.5 GHz, a tripled second-LO path below 300 MHz and hand-set output power.
#include "sweep/synth/synt_down_mixer.h"

namespace orbel {

// Service settings; delays in milliseconds.
struct TSyntX7312Settings {
  double CommonDelay = 0.001;     // "Delay, ms"
  double ARMDelay = 0.02;         // "Tagc < 10 MHz, ms"
  double REFTuneDelay = 0;        // "REF tuning, ms"
  double DivswDelay = 0;          // "Div, ms"
  double Mul2swDelay = 0;         // "x 2 (5.5 GHz), ms"
  double PortSwitchDelay = 0.2;   // "Port Switching, ms"
  double VCOBSDelay = 0.03;       // "VCO back scan >1GHz, ms"
  double DmxDelay = 0.05;         // "Down Mixer, ms"
  std::int32_t RfLmxPwr = 31;     // "RF", used while "LMX Pwr Auto" is off
  std::int32_t LoLmxPwr = 31;     // "LO"
};

class TSyntX7312 final : public TDownMixerModelWith<TSyntX7312Settings> {
public:
  explicit TSyntX7312(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();

  bool LmxPwrAuto = true;  // "LMX Pwr Auto"; the defaults leave it as it is

  std::uint32_t ARMDelayTicks() const { return Ticks(Settings.ARMDelay); }

  TSynthWord CalcWords(const TDownMixerChannel& channel, double fw, double fa) const override;
  double SourceFrequency(const TSynthWord& word) const override;
  double VcoFrequency(const TSynthWord& word) const override;

  bool IsLo2Spur(double f) const { return IsLo2SpurOffB(f, hardware_.IfFrequency); }
};

}  // namespace orbel
