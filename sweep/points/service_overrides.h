#pragma once
// The service object's manual overrides of a sweep's programme: the source power by hand (the
// attenuator and DAC pairs, each fixed, ramped or alternating over the points), the settling
// delay, the extender LO switched by hand and the LO output's level DAC by hand. The engine reads them once per programme build;
// all off by default, which leaves the calibrated words.
#include <cstddef>

namespace orbel {

struct TServicePowerOverride {
  bool On = false;
  int Atten = 0, Atten2 = 0;  // attenuator step codes
  bool AttenRamp = false, AttenMeander = false;
  int Dac = 0, Dac2 = 0;  // source power DAC codes
  bool DacRamp = false, DacMeander = false;
};

// The LO output's level DAC by hand (families 9, 14, 15, 17): the code, ramped over the points
// towards code + amplitude (clamped to 0..65535) or alternating with it.
struct TServiceLoDacOverride {
  bool On = false;
  int Value = 0;  // 0..65535
  int RampAmplitude = 0;
  bool Ramp = false, Meander = false;
};

struct TServiceOverrides {
  TServicePowerOverride Power;
  bool DelayOn = false;
  double Delay = 0;  // s, replaces the computed settling delay of every point
  // The extender LO is switched by hand: no programme carries the LO switch records.
  bool VxtLoControl = false;
  TServiceLoDacOverride LoDac;
};

// The DAC code of point i of n: the first code, ramped linearly to the second (product first,
// truncating; one point gives the first), or the second on the odd tenths with the meander.
int OverrideDacCode(const TServicePowerOverride& o, std::size_t i, std::size_t n);
// The attenuator code of point i of n: i (d + e) / n + the first with d = second - first and
// e = +1 (-1 when d < 1) while ramping, or the second on the odd tenths with the meander.
int OverrideAttenCode(const TServicePowerOverride& o, std::size_t i, std::size_t n);
// The LO level DAC code of point i of n, by the attenuator pair's rule from the code to the
// clamped end, within 0..65535.
int OverrideLoDacCode(const TServiceLoDacOverride& o, std::size_t i, std::size_t n);

}  // namespace orbel
