#pragma once
// The synthesizer model of family 26 (analyzers up to 4 GHz): the down-mixer scheme without
// doubler, halving or tripling paths, the alternative IF above the nominal one.
#include "sweep/synth/synt_down_mixer.h"

namespace orbel {

// Service delays in milliseconds.
struct TSynt8156Settings {
  double CommonDelay = 0;         // "Delay, ms"
  double Delay1 = 0.1;            // "Tagc < 0.3 MHz, ms"
  double Delay2 = 0;              // "Tagc < 10 MHz, ms"
  double REFTuneDelay = 0;        // "REF1-5 tuning, ms"
  double DivswDelay = 0;          // "Div, ms"
  double PortSwitchDelay = 0.2;   // "Port Switching, ms"
  double VCOBSDelay = 0;          // "VCO back scan >1GHz, ms"
  double DmxDelay = 0.05;         // "Down Mixer, ms"
};

class TSynt8156 final : public TDownMixerModelWith<TSynt8156Settings> {
public:
  explicit TSynt8156(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();

  TSynthWord CalcWords(const TDownMixerChannel& channel, double fw, double fa) const override;
  double SourceFrequency(const TSynthWord& word) const override;
  double VcoFrequency(const TSynthWord& word) const override;
  // Whether the LO word carries the alternative IF (stored inverted in the word).
  static bool UsesAltIf(const TSynthWord& word);

  // Whether an LO of f mixed with the 1.3017 GHz second LO puts a product near the IF.
  bool IsLo2Spur(double f) const;
};

}  // namespace orbel
