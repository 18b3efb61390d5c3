#pragma once
// What the module reads from the synthesizer and source power words of a point command: the
// fields of the PXI synthesizer word, the frequency they tune, the IF its LO word selects, and
// the attenuator step and DAC code of the power words. Decoded here on the module's own terms,
// apart from the host's encoder, so that a fault in either shows as a wrong signal.
#include <cstdint>

namespace orbel::platform::fpga::emu {

struct SynthWordFields {
  std::uint32_t frac = 0;
  std::uint8_t integer = 0;
  int band = 0;        // 0: output doubled, 5: output divided by 64
  int reference = 0;   // reference entry 0..5
  int ifCode = 0;      // 0..3 (LO words)
  int divider = 0;     // output divider entry 0..15
  bool lowFrequency = false;
  std::uint8_t core = 0, capacitor = 0;
};

// The 10 bytes of a word as the point command carries them.
SynthWordFields UnpackSynthWord(const std::uint8_t* bytes);
// Output frequency in Hz; 0 for a reference entry outside 0..5.
double SynthWordFrequency(const SynthWordFields& w);
// IF in Hz of an LO word's IF code (0 the module's own 6.04 MHz).
double IfOfCode(int ifCode);
// The attenuator step of a type-12 attenuator word, and the DAC code of a DAC word (its
// complement).
int AttenuatorStepOfWord(std::uint16_t word);
int DacCodeOfWord(std::uint16_t word);

}  // namespace orbel::platform::fpga::emu
