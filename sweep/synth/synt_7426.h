#pragma once
// The synthesizer model of families 12 and 20, in two hardware revisions (1, and 2 on):
// the down-mixer scheme with a doubler, a halving RF path and a tripling LO path from
// 8.5 GHz.
#include "sweep/synth/synt_down_mixer.h"

#include <string_view>

namespace orbel {

// Service delays in milliseconds; SetDefaults fills them by revision.
struct TSynt7426Settings {
  double CommonDelay = 0.001;     // "Delay, ms"
  double Delay1 = 0.1;            // the first "Tagc" delay
  double Delay2 = 0.02;           // "Tagc < 10 MHz, ms"
  double REFTuneDelay = 0;        // "REF tuning, ms"
  double DivswDelay = 0;          // "Div, ms"
  double Mul2swDelay = 0;         // "x 2 (5.5 GHz), ms"
  double PortSwitchDelay = 0.2;   // "Port Switching, ms"
  double VCOBSDelay = 0;          // "VCO back scan >1GHz, ms"
  double RcvSwitchDelay = 0.02;   // "Rcv x3, ms"
  double DmxLoSelDelay = 0;       // "Dmx LO SEL, ms"
};

class TSynt7426 final : public TDownMixerModelWith<TSynt7426Settings> {
public:
  explicit TSynt7426(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();
  // The label of the first "Tagc" delay, which names the revision's low limit.
  std::string_view Tagc1Label() const;

  std::uint32_t RcvSwitchDelayTicks() const { return Ticks(Settings.RcvSwitchDelay); }
  std::uint32_t DmxLoSelDelayTicks() const { return Ticks(Settings.DmxLoSelDelay); }

  TSynthWord CalcWords(const TDownMixerChannel& channel, double fw, double fa) const override;
  double SourceFrequency(const TSynthWord& word) const override;
  double VcoFrequency(const TSynthWord& word) const override;

  // Whether an LO of f meets a spur of the 1.3 GHz second LO near the IF.
  bool IsLo2Spur(double f) const { return IsLo2SpurOffB(f, hardware_.IfFrequency); }
  // Revision 1: reference 0 (70 MHz), 1 (80 MHz) or 2, whichever keeps its harmonics out of
  // the IF around f.
  std::uint32_t SelectReferenceRev1(double f) const;

private:
  bool FirstRevision() const { return hardware_.HardwareRevision <= 1; }
  double Reference(std::uint32_t index) const;
  TSynthFields7426 ReadWord(const TSynthWord& word) const;
};

}  // namespace orbel
