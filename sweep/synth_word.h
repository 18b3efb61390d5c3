#pragma once
// Synthesizer words: the 16-byte register image of one synthesizer (RF or LO) at one point,
// in the layout of each hardware family. A pack operation zero-fills the word and places the
// fields; the readers give every field back. Multi-byte fields are little-endian; a flag
// stores 1 for any non-zero value; a field of several bits is OR-ed in as given (the caller
// keeps it in range) unless a mask is named; log2 fields store the exponent of a power of two.
#include <array>
#include <cstdint>

namespace orbel {

using TSynthWord = std::array<std::uint8_t, 16>;

void ClearSynthWord(TSynthWord& word);

// ---- families 21, 22 (the PXI module) -------------------------------------------------

struct TSynthFieldsU7312 {
  std::uint32_t Frac = 0;
  std::uint32_t Int = 0;          // byte 4
  std::uint32_t Band = 0;         // 0..5
  std::uint32_t RefEntry = 0;     // 0..5
  std::uint32_t IfCode = 0;       // 0..3
  std::uint32_t DividerEntry = 0; // 0..15
  std::uint32_t LowFrequency = 0; // flag
  std::uint32_t Core = 0;
  std::uint32_t CapCode = 0;
  std::uint32_t Spare = 0;        // byte 9
  bool operator==(const TSynthFieldsU7312&) const = default;
};
TSynthWord PackSynthWordU7312(const TSynthFieldsU7312& f);
TSynthFieldsU7312 ReadSynthWordU7312(const TSynthWord& w);

// Single-field readers of the PXI word: the programme builder compares these per point.
inline std::uint32_t U7312Frac(const TSynthWord& w) {
  return w[0] | (w[1] << 8) | (w[2] << 16) | (std::uint32_t(w[3]) << 24);
}
inline std::uint32_t U7312Int(const TSynthWord& w) { return w[4]; }
inline std::uint32_t U7312Band(const TSynthWord& w) { return w[5] & 0x07; }
inline std::uint32_t U7312RefEntry(const TSynthWord& w) { return (w[5] >> 3) & 0x07; }
inline std::uint32_t U7312IfCode(const TSynthWord& w) { return w[5] >> 6; }
inline std::uint32_t U7312DividerEntry(const TSynthWord& w) { return w[6] & 0x0F; }
inline std::uint32_t U7312LowFrequency(const TSynthWord& w) { return (w[6] >> 4) & 1; }
inline std::uint32_t U7312Byte5(const TSynthWord& w) { return w[5]; }
inline std::uint32_t U7312Byte6(const TSynthWord& w) { return w[6]; }
inline std::uint32_t U7312Core(const TSynthWord& w) { return w[7]; }
inline std::uint32_t U7312CapCode(const TSynthWord& w) { return w[8]; }
inline std::uint32_t U7312Byte9(const TSynthWord& w) { return w[9]; }

// ---- family 16 ----------------------------------------------------------------------------

struct TSynthFields7312 {
  std::uint32_t Frac = 0, Int = 0;
  std::uint32_t Power = 0;        // byte 9, 0..31
  std::uint32_t CapCode = 0, Core = 0;
  std::uint32_t IfShift = 0;      // flag, byte 5 bit 7
  std::uint32_t DividerEntry = 0; // byte 6 (read: bits 0-3)
  std::uint32_t Doubler = 0;      // flag, byte 5 bit 4
  std::uint32_t DividerOn = 0;    // flag, byte 5 bit 5
  std::uint32_t Band = 0;         // 0..3
  std::uint32_t RefEntry = 0;     // 0..2
  bool operator==(const TSynthFields7312&) const = default;
};
TSynthWord PackSynthWord7312(const TSynthFields7312& f);
TSynthFields7312 ReadSynthWord7312(const TSynthWord& w);

// ---- families 12, 20 (revision 1: with the doubler bit; revision 2 on and family 26: 8156)

struct TSynthFields7426 {
  std::uint32_t Frac = 0, Int = 0;
  std::uint32_t Band = 0;          // byte 5 bits 0-2
  std::uint32_t RefEntry = 0;      // 7426: bits 3-4; 8156: bits 3-5
  std::uint32_t Doubler = 0;       // 7426 only, byte 5 bit 5
  std::uint32_t DividerOn = 0;     // byte 5 bit 6
  std::uint32_t AltIf = 0;         // byte 5 bit 7
  std::uint32_t DividerEntry = 0;  // byte 6 bits 0-1
  std::uint32_t LoAbove999G = 0;   // byte 6 bit 2
  std::uint32_t LoThirdAbove8G5 = 0;  // byte 6 bit 3, OR-ed with the next
  std::uint32_t RfHalfAbove8G5 = 0;
  std::uint32_t BelowLowLimit = 0; // byte 6 bit 4
  std::uint32_t Below10M = 0;      // byte 6 bit 5
  std::uint32_t SecondLoSelect = 0;  // byte 6 bit 6
  std::uint32_t LowBandPath = 0;   // byte 6 bit 7
  std::uint32_t Core = 0, CapCode = 0, Power = 0;
  bool operator==(const TSynthFields7426&) const = default;
};
// Readers give the multiplier path (byte 6 bit 3) in LoThirdAbove8G5 and leave RfHalfAbove8G5 0.
TSynthWord PackSynthWord7426(const TSynthFields7426& f);
TSynthFields7426 ReadSynthWord7426(const TSynthWord& w);
TSynthWord PackSynthWord8156(const TSynthFields7426& f);  // Doubler ignored
TSynthFields7426 ReadSynthWord8156(const TSynthWord& w);

// ---- family 27 ------------------------------------------------------------------------------

struct TSynthFieldsX7312 {
  std::uint32_t Frac = 0, Int = 0;
  std::uint32_t Band = 0;          // byte 5 bits 0-2
  std::uint32_t RefEntry = 0;      // byte 5 from bit 3 (read: bits 3-5)
  std::uint32_t AltIf = 0;         // byte 5 bit 7
  std::uint32_t DividerEntry = 0;  // byte 6 from bit 0 (read: bits 0-2)
  std::uint32_t Below10M = 0;      // byte 6 bit 5
  std::uint32_t SecondLoSelect = 0;  // byte 6 bit 6
  std::uint32_t LowBandPath = 0;   // byte 6 bit 7
  std::uint32_t Core = 0, CapCode = 0, Power = 0;
  bool operator==(const TSynthFieldsX7312&) const = default;
};
TSynthWord PackSynthWordX7312(const TSynthFieldsX7312& f);
TSynthFieldsX7312 ReadSynthWordX7312(const TSynthWord& w);

// ---- family 23 ------------------------------------------------------------------------------

struct TSynthFields7614 {
  std::uint32_t Frac = 0;
  std::uint32_t VcoDac = 0;        // bytes 4-5 bits 0-8
  std::uint32_t Power = 0;         // S 0..63, stored skipping 32..47
  std::uint32_t CapCode = 0;       // byte 6
  std::uint32_t Int = 0;           // byte 7
  std::uint32_t Core = 0;          // byte 8 bits 0-2
  std::uint32_t FilterBand = 0;    // byte 8 bits 3-5
  std::uint32_t HighBand = 0;      // byte 8 bit 6
  std::uint32_t RefBit = 0;        // byte 8 bit 7
  std::uint32_t DividerIndex = 0;  // byte 9 bits 0-2
  std::uint32_t DownMixer = 0;     // byte 9 bit 3
  std::uint32_t VcoBelow10G = 0;   // byte 9 bits 5 and 6
  std::uint32_t DownMixerChoice = 0;  // byte 9 bit 7
  std::uint32_t Multiplier = 0;    // byte 10 bits 0-1
  std::uint32_t Above = 0;         // byte 10 bit 2
  std::uint32_t If2 = 0;           // byte 10 bit 3
  std::uint32_t ChargePump = 0;    // byte 10 bits 4-7
  std::uint32_t LoDac = 0;         // bytes 11-12
  bool operator==(const TSynthFields7614&) const = default;
};
TSynthWord PackSynthWord7614(const TSynthFields7614& f);
TSynthFields7614 ReadSynthWord7614(const TSynthWord& w);

// ---- families 5, 9, 11, 15 (2683) and 6, 13, 14, 17 (2694) -----------------------------

struct TSynthFields2683 {
  std::uint64_t Tuning = 0;        // low 48 bits, bytes 0-5
  std::uint32_t G = 0;             // byte 6
  std::uint32_t ChargePump = 0;    // byte 7 bits 0-4 and byte 8 bits 0-4
  std::uint32_t Division = 1;      // 1, 2 or 4, log2 in byte 7 bits 5-6
  std::uint32_t LoShift = 0;       // byte 7 bit 7
  std::uint32_t High = 0;          // byte 8 bit 5
  std::uint32_t Doubler = 0;       // byte 8 bit 6
  std::uint32_t Band = 0;          // byte 9 bits 0-1
  std::uint32_t LowBand = 0;       // byte 9 bit 2
  std::uint32_t Above3G818 = 0;    // byte 9 bit 3
  std::uint32_t Below50M = 0;      // byte 9 bit 4
  std::uint32_t Below6M8 = 0;      // byte 9 bit 5
  std::uint32_t Offset = 0;        // byte 9 bit 7
  std::uint32_t Field15 = 0;       // bytes 10-11, 15 bits
  bool operator==(const TSynthFields2683&) const = default;
};
TSynthWord PackSynthWord2683(const TSynthFields2683& f);
TSynthFields2683 ReadSynthWord2683(const TSynthWord& w);

struct TSynthFields2694 {
  std::uint64_t Tuning = 0;        // low 48 bits
  std::uint32_t G = 0;
  std::uint32_t Value5 = 0;        // byte 7 bits 0-4 (passed as 0)
  std::uint32_t Division = 1;      // log2 in byte 7 bits 5-6
  std::uint32_t LoShift = 0;       // byte 7 bit 7
  std::uint32_t ChargePump = 0;    // byte 8 bits 0-4
  std::uint32_t Above8G5 = 0;      // byte 8 bit 5
  std::uint32_t Doubler = 0;       // byte 8 bit 6
  std::uint32_t Above1G = 0;       // byte 8 bit 7
  std::uint32_t Band = 0;          // byte 9 bits 0-1
  std::uint32_t LowBand = 0;       // byte 9 bit 2
  std::uint32_t ServiceSwitch = 0; // byte 9 bit 3
  std::uint32_t Below100M = 0;     // byte 9 bit 4
  std::uint32_t Below10M = 0;      // byte 9 bit 5
  std::uint32_t Above10G2 = 0;     // byte 9 bit 6
  std::uint32_t Offset = 0;        // byte 9 bit 7
  std::uint32_t Code16 = 0;        // bytes 10-11
  bool operator==(const TSynthFields2694&) const = default;
};
TSynthWord PackSynthWord2694(const TSynthFields2694& f);
TSynthFields2694 ReadSynthWord2694(const TSynthWord& w);

// ---- families 8, 10, 18, 19, 24, 25 (and the default) -----------------------------------

struct TSynthFields7397 {
  std::uint32_t Int = 0;           // byte 0
  std::uint32_t Frac = 0;          // bytes 1-3, low 24 bits
  std::uint32_t Frac2 = 0;         // bytes 4-5
  std::uint32_t Modulus2 = 0;      // bytes 6-7
  std::uint32_t LoopCode = 0;      // byte 8, derived from Index and Int when packing
  std::uint32_t Band = 0;          // byte 9 bits 0-1
  std::uint32_t RefEntry = 0;      // byte 9 bits 2-3
  std::uint32_t Fundamental = 0;   // byte 9 bit 4
  std::uint32_t Multiplier = 1;    // 1, 2 or 4, log2 in byte 9 bits 5-6
  std::uint32_t IfShift = 0;       // byte 9 bit 7
  std::uint32_t Index = 0;         // byte 10 bits 0-4
  std::uint32_t BelowSecondLimit = 0;  // byte 10 bit 4, OR-ed with the index
  std::uint32_t Doubler = 0;       // byte 10 bit 5
  std::uint32_t PathSelect = 0;    // byte 10 bit 6
  std::uint32_t LowBandPath = 0;   // byte 10 bit 7
  std::uint32_t Value2 = 0;        // byte 11 bits 0-1
  std::uint32_t HighBand = 0;      // byte 11 bit 2
  std::uint32_t BelowLowLimit = 0; // byte 11 bit 7
  bool operator==(const TSynthFields7397&) const = default;
};
// Packing computes byte 8 as (Index + 1) x 496 / Int rounded half up within 0..255 (255 for
// Int 0); the reader gives the stored byte.
TSynthWord PackSynthWord7397(const TSynthFields7397& f);
TSynthFields7397 ReadSynthWord7397(const TSynthWord& w);

// ---- families 3, 4 --------------------------------------------------------------------------

struct TSynthFields7368 {
  std::uint32_t R = 0;             // bytes 0-1
  std::uint32_t N = 0;             // bytes 2-3
  std::uint32_t Fraction = 0;      // stored as (Fraction - 1) mod 2^25; read back as stored + 1
  std::uint32_t Spare = 0;         // byte 8
  std::uint32_t C = 1;             // 1, 2, 4, 8: log2 in byte 9 bits 0-1
  std::uint32_t D = 1;             // log2 in byte 9 bits 2-3
  std::uint32_t Prescaler8 = 0;    // byte 9 bit 4
  std::uint32_t Band = 0;          // byte 9 bits 5-7
  std::uint32_t IfShift = 0;       // byte 10 bit 0
  std::uint32_t Below282k5 = 0;    // byte 10 bit 2
  std::uint32_t Below10M = 0;      // byte 10 bit 3
  std::uint32_t Offset = 0;        // byte 10 bit 4
  bool operator==(const TSynthFields7368&) const = default;
};
TSynthWord PackSynthWord7368(const TSynthFields7368& f);
TSynthFields7368 ReadSynthWord7368(const TSynthWord& w);

// ---- families 0, 1, 2, 7 --------------------------------------------------------------------

struct TSynthFields617 {
  std::uint32_t Direct = 0;        // D
  std::uint32_t HalfOctave = 0;    // H
  std::uint32_t Mixer = 0;         // Q
  std::uint32_t Filter = 0;        // X
  std::uint32_t Harmonic = 1;      // h, 1..3
  std::uint32_t Band = 0;          // byte 10
  std::uint32_t Offset = 0;        // t
  std::uint32_t BelowThreshold = 0;  // B
  std::uint32_t LowBand = 0;       // L
  std::uint32_t N = 0, M = 0;      // bytes 0-1, 2-3
  std::uint64_t Tuning = 0;        // bytes 4-9
  bool operator==(const TSynthFields617&) const = default;
};
// Byte 11 depends on the family: 2 and 7 carry the harmonic, the mixer and the filter.
TSynthWord PackSynthWord617(int family, const TSynthFields617& f);
// The harmonic number as decoded from byte 11; flags that the family's byte 11 does not hold
// read 0 (L reads back from bit 2 on families 0 and 1 only).
TSynthFields617 ReadSynthWord617(int family, const TSynthWord& w);
std::uint32_t SynthWord617Byte11(const TSynthWord& w);

}  // namespace orbel
