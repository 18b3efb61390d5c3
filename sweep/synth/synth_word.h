/*
 * Describes every family's word as a compile-time table of rows, where a row ties a struct member
 * to a first byte, a first bit, a width and, if needed, a coding. Rows that several families use
 * are templates over the field struct and are joined with the family's own rows into one
 * kSynthLayout table. A kPackOnly row writes bits that the reader leaves to another row. An edit
 * to a row therefore changes packing and reading together, and it must stay clear of the bits of
 * the rows it is joined with, except where two fields share a bit on purpose.
 */
#pragma once
// Synthesizer words: the 16-byte register image of one synthesizer (RF or LO) at one point,
// in the layout of each hardware family. Each layout is one table of its fields' bits
// (sweep/synth/synth_word_layout.h), which drives both its pack operation (a zero-filled word with
// the fields placed) and its reader (every field given back).
#include "sweep/synth/synth_word_layout.h"

#include <array>
#include <cstdint>

namespace orbel {

// Zeroes all 16 bytes in place, including those that no row of a layout covers.
void ClearSynthWord(TSynthWord& word);

namespace synth_word_rows {

// FRAC, INT, core, capacitor code and power in bytes 0 to 9: the frame that the family 16,
// 27 and down-mixer words share around their own bytes 5 and 6.
template <class F>
inline constexpr std::array<TWordField<F>, 5> kFrame = {{
    {&F::Frac, 0, 0, 32},
    {&F::Int, 4, 0, 8},
    {&F::Core, 7, 0, 8},
    {&F::CapCode, 8, 0, 8},
    {&F::Power, 9, 0, 8},
}};

// The band, alternative IF and second-LO path bits of the family 27 and down-mixer words.
template <class F>
inline constexpr std::array<TWordField<F>, 5> kDownMixerPath = {{
    {&F::Band, 5, 0, 3},
    {&F::AltIf, 5, 7, 1, TFieldCode::Flag},
    {&F::Below10M, 6, 5, 1, TFieldCode::Flag},
    {&F::SecondLoSelect, 6, 6, 1, TFieldCode::Flag},
    {&F::LowBandPath, 6, 7, 1, TFieldCode::Flag},
}};

// The tuning word, gain, division and band bits that the two DDS layouts share.
template <class F>
inline constexpr std::array<TWordField<F>, 8> kDds = {{
    {&F::Tuning, 0, 0, 48},
    {&F::G, 6, 0, 8},
    {&F::Division, 7, 5, 2, TFieldCode::Log2},
    {&F::LoShift, 7, 7, 1, TFieldCode::Flag},
    {&F::Doubler, 8, 6, 1, TFieldCode::Flag},
    {&F::Band, 9, 0, 2},
    {&F::LowBand, 9, 2, 1, TFieldCode::Flag},
    {&F::Offset, 9, 7, 1, TFieldCode::Flag},
}};

}  // namespace synth_word_rows

// ---- families 21, 22 (the PXI module) -------------------------------------------------

struct TSynthFieldsU7312 {
  std::uint32_t Frac = 0;
  std::uint32_t Int = 0;
  // Three bits would also hold 6 and 7, which lie outside the range.
  std::uint32_t Band = 0;         // 0..5
  std::uint32_t RefEntry = 0;     // 0..5
  std::uint32_t IfCode = 0;       // 0..3
  std::uint32_t DividerEntry = 0; // 0..15
  std::uint32_t LowFrequency = 0; // flag
  std::uint32_t Core = 0;
  std::uint32_t CapCode = 0;
  std::uint32_t Spare = 0;
  // Compares member by member, so fields can be checked against those read back from a word.
  bool operator==(const TSynthFieldsU7312&) const = default;
};

// The PXI word's rows by name: the programme builder reads single fields per point.
namespace u7312_word {
using F = TSynthFieldsU7312;
// The 32 bits starting at byte 0 run through byte 3, which is why Int follows at byte 4.
inline constexpr TWordField<F> Frac{&F::Frac, 0, 0, 32};
inline constexpr TWordField<F> Int{&F::Int, 4, 0, 8};
// Band, RefEntry and IfCode fill byte 5 with 3 + 3 + 2 bits. Band 2, reference entry 4 and IF code
// 1 give 2 + 32 + 64 = 98.
inline constexpr TWordField<F> Band{&F::Band, 5, 0, 3};
inline constexpr TWordField<F> RefEntry{&F::RefEntry, 5, 3, 3};
inline constexpr TWordField<F> IfCode{&F::IfCode, 5, 6, 2};
// Shares byte 6 with the low-frequency flag in bit 4: entry 9 with the flag on gives 9 + 16 = 25.
// Bits 5 to 7 have no row.
inline constexpr TWordField<F> DividerEntry{&F::DividerEntry, 6, 0, 4};
inline constexpr TWordField<F> LowFrequency{&F::LowFrequency, 6, 4, 1, TFieldCode::Flag};
inline constexpr TWordField<F> Core{&F::Core, 7, 0, 8};
inline constexpr TWordField<F> CapCode{&F::CapCode, 8, 0, 8};
inline constexpr TWordField<F> Spare{&F::Spare, 9, 0, 8};
}  // namespace u7312_word
// A row takes part in packing and full reading only when it is listed here. The single-field
// readers below use the row constants directly, so they follow a moved field without further
// edits.
inline constexpr std::array kSynthLayoutU7312 = {
    u7312_word::Frac,         u7312_word::Int,          u7312_word::Band, u7312_word::RefEntry,
    u7312_word::IfCode,       u7312_word::DividerEntry, u7312_word::LowFrequency,
    u7312_word::Core,         u7312_word::CapCode,      u7312_word::Spare,
};
TSynthWord PackSynthWordU7312(const TSynthFieldsU7312& f);
TSynthFieldsU7312 ReadSynthWordU7312(const TSynthWord& w);

// This and the readers after it decode one field with the same row that the packer uses, without
// building the whole field struct. The word must be in the U7312 layout, which nothing here
// checks.
inline std::uint32_t U7312Frac(const TSynthWord& w) { return ReadWordField(u7312_word::Frac, w); }
inline std::uint32_t U7312Int(const TSynthWord& w) { return ReadWordField(u7312_word::Int, w); }
inline std::uint32_t U7312Band(const TSynthWord& w) { return ReadWordField(u7312_word::Band, w); }
inline std::uint32_t U7312RefEntry(const TSynthWord& w) { return ReadWordField(u7312_word::RefEntry, w); }
inline std::uint32_t U7312IfCode(const TSynthWord& w) { return ReadWordField(u7312_word::IfCode, w); }
inline std::uint32_t U7312DividerEntry(const TSynthWord& w) {
  return ReadWordField(u7312_word::DividerEntry, w);
}
inline std::uint32_t U7312LowFrequency(const TSynthWord& w) {
  return ReadWordField(u7312_word::LowFrequency, w);
}
inline std::uint32_t U7312Core(const TSynthWord& w) { return ReadWordField(u7312_word::Core, w); }
inline std::uint32_t U7312CapCode(const TSynthWord& w) { return ReadWordField(u7312_word::CapCode, w); }

// ---- family 16 ----------------------------------------------------------------------------

struct TSynthFields7312 {
  std::uint32_t Frac = 0, Int = 0;
  // The frame gives the power a whole byte, so the limit of 31 comes from the field's range and
  // not from its width.
  std::uint32_t Power = 0;        // 0..31
  std::uint32_t CapCode = 0, Core = 0;
  std::uint32_t IfShift = 0;      // flag
  std::uint32_t DividerEntry = 0;
  std::uint32_t Doubler = 0;      // flag
  std::uint32_t DividerOn = 0;    // flag
  std::uint32_t Band = 0;         // 0..3
  // Stored in two bits, where the code 3 would fit but is out of range.
  std::uint32_t RefEntry = 0;     // 0..2
  bool operator==(const TSynthFields7312&) const = default;
};
namespace synth_word_rows {
using F7312 = TSynthFields7312;
// Fills the bytes 5 and 6 that the frame leaves open. Band 2, reference entry 1 and the divider
// switched on give 2 + 4 + 32 = 38 in byte 5; its bit 6 has no row.
inline constexpr std::array<TWordField<F7312>, 6> k7312 = {{
    {&F7312::Band, 5, 0, 2},
    {&F7312::RefEntry, 5, 2, 2},
    {&F7312::Doubler, 5, 4, 1, TFieldCode::Flag},
    {&F7312::DividerOn, 5, 5, 1, TFieldCode::Flag},
    {&F7312::IfShift, 5, 7, 1, TFieldCode::Flag},
    {&F7312::DividerEntry, 6, 0, 4},
}};
}  // namespace synth_word_rows
// The frame covers bytes 0 to 4 and 7 to 9 and the family's rows only 5 and 6, so the two parts
// cannot collide.
inline constexpr auto kSynthLayout7312 = JoinRows(synth_word_rows::kFrame<TSynthFields7312>, synth_word_rows::k7312);
TSynthWord PackSynthWord7312(const TSynthFields7312& f);
TSynthFields7312 ReadSynthWord7312(const TSynthWord& w);

// ---- families 12, 20 (revision 1: with the doubler bit; revision 2 on and family 26: 8156)

struct TSynthFields7426 {
  // One struct serves both the 7426 and the 8156 layout, which differ only in bits 3 to 5 of byte
  // 5.
  std::uint32_t Frac = 0, Int = 0;
  std::uint32_t Band = 0;
  // Two bits wide in the 7426 layout (0..3) and three in the 8156 layout (0..7).
  std::uint32_t RefEntry = 0;
  std::uint32_t Doubler = 0;       // 7426 only
  std::uint32_t DividerOn = 0;
  std::uint32_t AltIf = 0;
  // Has only two bits here, against four in the family 16 word.
  std::uint32_t DividerEntry = 0;
  std::uint32_t LoAbove999G = 0;
  std::uint32_t LoThirdAbove8G5 = 0;  // the multiplier path, OR-ed with the next
  // Has no bit of its own: a word packed with just this flag set reads back with LoThirdAbove8G5
  // set instead.
  std::uint32_t RfHalfAbove8G5 = 0;
  std::uint32_t BelowLowLimit = 0;
  std::uint32_t Below10M = 0;
  std::uint32_t SecondLoSelect = 0;
  std::uint32_t LowBandPath = 0;
  std::uint32_t Core = 0, CapCode = 0, Power = 0;
  // Fields read back from a word can differ from those packed, through the shared multiplier bit
  // and, in the 8156 layout, through Doubler, which has no row there.
  bool operator==(const TSynthFields7426&) const = default;
};
namespace synth_word_rows {
using F7426 = TSynthFields7426;
// Holds what both layouts have in common. Byte 6 is full: the divider entry in bits 0 and 1, then
// single flags up to bit 7. In byte 5 the bits 3 to 5 stay open for one of the two reference
// tables that follow.
inline constexpr auto kDownMixer = JoinRows(
    JoinRows(kFrame<F7426>, kDownMixerPath<F7426>),
    std::array<TWordField<F7426>, 6>{{
        {&F7426::DividerOn, 5, 6, 1, TFieldCode::Flag},
        {&F7426::DividerEntry, 6, 0, 2},
        {&F7426::LoAbove999G, 6, 2, 1, TFieldCode::Flag},
        {&F7426::LoThirdAbove8G5, 6, 3, 1, TFieldCode::Flag},
        {&F7426::RfHalfAbove8G5, 6, 3, 1, TFieldCode::Flag, kPackOnly},  // reads back in the one above
        {&F7426::BelowLowLimit, 6, 4, 1, TFieldCode::Flag},
    }});
inline constexpr std::array<TWordField<F7426>, 2> kDoublerAndTwoBitReference = {{
    {&F7426::RefEntry, 5, 3, 2},
    {&F7426::Doubler, 5, 5, 1, TFieldCode::Flag},
}};
// Takes the doubler's bit as the top bit of the reference entry, so the two layouts must not be
// mixed: entry 5 sets bits 3 and 5, which the 7426 reader would give back as entry 1 with the
// doubler on.
inline constexpr std::array<TWordField<F7426>, 1> kThreeBitReference = {{{&F7426::RefEntry, 5, 3, 3}}};
}  // namespace synth_word_rows
inline constexpr auto kSynthLayout7426 =
    JoinRows(synth_word_rows::kDownMixer, synth_word_rows::kDoublerAndTwoBitReference);
inline constexpr auto kSynthLayout8156 = JoinRows(synth_word_rows::kDownMixer, synth_word_rows::kThreeBitReference);
TSynthWord PackSynthWord7426(const TSynthFields7426& f);
TSynthFields7426 ReadSynthWord7426(const TSynthWord& w);
TSynthWord PackSynthWord8156(const TSynthFields7426& f);  // Doubler ignored
TSynthFields7426 ReadSynthWord8156(const TSynthWord& w);

// ---- family 27 ------------------------------------------------------------------------------

struct TSynthFieldsX7312 {
  std::uint32_t Frac = 0, Int = 0;
  std::uint32_t Band = 0;
  std::uint32_t RefEntry = 0;
  std::uint32_t AltIf = 0;
  // Three bits wide, so 0..7.
  std::uint32_t DividerEntry = 0;
  std::uint32_t Below10M = 0;
  std::uint32_t SecondLoSelect = 0;
  std::uint32_t LowBandPath = 0;
  std::uint32_t Core = 0, CapCode = 0, Power = 0;
  bool operator==(const TSynthFieldsX7312&) const = default;
};
namespace synth_word_rows {
using FX7312 = TSynthFieldsX7312;
// Together with the frame and the path rows these leave bit 6 of byte 5 and bits 3 and 4 of byte 6
// without a row. The family 27 word has no divider switch and no multiplier bit, unlike the
// down-mixer word.
inline constexpr std::array<TWordField<FX7312>, 2> kX7312 = {{
    {&FX7312::RefEntry, 5, 3, 3},
    {&FX7312::DividerEntry, 6, 0, 3},
}};
}  // namespace synth_word_rows
// The frame and the path rows are joined first, then the family's own; the order of rows does not
// matter here, as no two of them share a bit.
inline constexpr auto kSynthLayoutX7312 = JoinRows(
    JoinRows(synth_word_rows::kFrame<TSynthFieldsX7312>, synth_word_rows::kDownMixerPath<TSynthFieldsX7312>),
    synth_word_rows::kX7312);
TSynthWord PackSynthWordX7312(const TSynthFieldsX7312& f);
TSynthFieldsX7312 ReadSynthWordX7312(const TSynthWord& w);

// ---- family 23 ------------------------------------------------------------------------------

struct TSynthFields7614 {
  std::uint32_t Frac = 0;
  // One bit too wide for byte 4, so the ninth goes into bit 0 of byte 5, below the power: 300 puts
  // 44 in byte 4 and sets that bit.
  std::uint32_t VcoDac = 0;        // 9 bits
  // Values 0..31 are stored as they are and 32..63 as 48..79, which is why the row is seven bits
  // wide although 63 needs six.
  std::uint32_t Power = 0;         // S 0..63, stored skipping 32..47
  std::uint32_t CapCode = 0;
  std::uint32_t Int = 0;
  std::uint32_t Core = 0;
  std::uint32_t FilterBand = 0;
  std::uint32_t HighBand = 0;
  std::uint32_t RefBit = 0;
  std::uint32_t DividerIndex = 0;
  std::uint32_t DownMixer = 0;
  // Packing sets bits 5 and 6 of byte 9 alike; the reader looks at bit 5 only.
  std::uint32_t VcoBelow10G = 0;   // in two bits
  std::uint32_t DownMixerChoice = 0;
  std::uint32_t Multiplier = 0;
  std::uint32_t Above = 0;
  std::uint32_t If2 = 0;
  std::uint32_t ChargePump = 0;
  // All 16 bits are used, across bytes 11 and 12, the highest byte that a row of this word
  // reaches.
  std::uint32_t LoDac = 0;
  bool operator==(const TSynthFields7614&) const = default;
};
namespace synth_word_rows {
using F7614 = TSynthFields7614;
// This word shares nothing with the common frame: Int sits in byte 7, the core has three bits of
// byte 8, and the capacitor code comes before both. Fields that cross a byte border, VcoDac and
// LoDac, are given as one row with their full width.
inline constexpr std::array<TWordField<F7614>, 19> k7614 = {{
    {&F7614::Frac, 0, 0, 32},
    {&F7614::VcoDac, 4, 0, 9, TFieldCode::Masked},
    {&F7614::Power, 5, 1, 7, TFieldCode::Skip32To47},
    {&F7614::CapCode, 6, 0, 8},
    {&F7614::Int, 7, 0, 8},
    {&F7614::Core, 8, 0, 3},
    {&F7614::FilterBand, 8, 3, 3},
    {&F7614::HighBand, 8, 6, 1, TFieldCode::Flag},
    {&F7614::RefBit, 8, 7, 1, TFieldCode::Flag},
    {&F7614::DividerIndex, 9, 0, 3},
    {&F7614::DownMixer, 9, 3, 1, TFieldCode::Flag},
    {&F7614::VcoBelow10G, 9, 5, 1, TFieldCode::Flag},
    {&F7614::VcoBelow10G, 9, 6, 1, TFieldCode::Flag, kPackOnly},
    {&F7614::DownMixerChoice, 9, 7, 1, TFieldCode::Flag},
    {&F7614::Multiplier, 10, 0, 2},
    {&F7614::Above, 10, 2, 1, TFieldCode::Flag},
    {&F7614::If2, 10, 3, 1, TFieldCode::Flag},
    {&F7614::ChargePump, 10, 4, 4},
    {&F7614::LoDac, 11, 0, 16},
}};
}  // namespace synth_word_rows
inline constexpr auto kSynthLayout7614 = synth_word_rows::k7614;
TSynthWord PackSynthWord7614(const TSynthFields7614& f);
TSynthFields7614 ReadSynthWord7614(const TSynthWord& w);

// ---- families 5, 9, 11, 15 (2683) and 6, 13, 14, 17 (2694) -----------------------------

struct TSynthFields2683 {
  // Fills bytes 0 to 5; the upper 16 bits of the variable have no place in the word.
  std::uint64_t Tuning = 0;        // low 48 bits
  std::uint32_t G = 0;
  // Written to the low five bits of both byte 7 and byte 8, and read back from byte 7.
  std::uint32_t ChargePump = 0;    // 5 bits, in two places
  // Stored as its base-2 logarithm, so 1, 2 and 4 become 0, 1 and 2. The default is 1 because 0
  // has no logarithm.
  std::uint32_t Division = 1;      // 1, 2 or 4
  std::uint32_t LoShift = 0;
  std::uint32_t High = 0;
  std::uint32_t Doubler = 0;
  std::uint32_t Band = 0;
  std::uint32_t LowBand = 0;
  std::uint32_t Above3G818 = 0;
  std::uint32_t Below50M = 0;
  std::uint32_t Below6M8 = 0;
  std::uint32_t Offset = 0;
  std::uint32_t Field15 = 0;       // 15 bits
  bool operator==(const TSynthFields2683&) const = default;
};
namespace synth_word_rows {
using F2683 = TSynthFields2683;
// Adds to the shared DDS rows, which already hold bits 5 to 7 of byte 7. Charge pump 9 with
// division 4 and no LO shift gives 9 + 64 = 73 there, and the 9 appears again in byte 8.
inline constexpr std::array<TWordField<F2683>, 7> k2683 = {{
    {&F2683::ChargePump, 7, 0, 5},
    {&F2683::ChargePump, 8, 0, 5, TFieldCode::Plain, kPackOnly},
    {&F2683::High, 8, 5, 1, TFieldCode::Flag},
    {&F2683::Above3G818, 9, 3, 1, TFieldCode::Flag},
    {&F2683::Below50M, 9, 4, 1, TFieldCode::Flag},
    {&F2683::Below6M8, 9, 5, 1, TFieldCode::Flag},
    {&F2683::Field15, 10, 0, 15, TFieldCode::Masked},
}};
}  // namespace synth_word_rows
// Leaves bit 7 of byte 8 and bit 6 of byte 9 without a row; the 2694 layout uses them for Above1G
// and Above10G2.
inline constexpr auto kSynthLayout2683 = JoinRows(synth_word_rows::kDds<TSynthFields2683>, synth_word_rows::k2683);
TSynthWord PackSynthWord2683(const TSynthFields2683& f);
TSynthFields2683 ReadSynthWord2683(const TSynthWord& w);

// Close to the 2683 fields, but the two words are not interchangeable. Here the low bits of byte 7
// hold Value5 and the charge pump is in byte 8 alone, so the 2683 reader would return Value5 as
// the charge pump.
struct TSynthFields2694 {
  std::uint64_t Tuning = 0;        // low 48 bits
  std::uint32_t G = 0;
  std::uint32_t Value5 = 0;        // 5 bits (passed as 0)
  std::uint32_t Division = 1;      // 1, 2 or 4
  std::uint32_t LoShift = 0;
  std::uint32_t ChargePump = 0;    // 5 bits
  std::uint32_t Above8G5 = 0;
  std::uint32_t Doubler = 0;
  std::uint32_t Above1G = 0;
  std::uint32_t Band = 0;
  std::uint32_t LowBand = 0;
  std::uint32_t ServiceSwitch = 0;
  std::uint32_t Below100M = 0;
  std::uint32_t Below10M = 0;
  std::uint32_t Above10G2 = 0;
  std::uint32_t Offset = 0;
  // Takes the whole of bytes 10 and 11, where the 2683 word keeps a 15-bit field.
  std::uint32_t Code16 = 0;
  bool operator==(const TSynthFields2694&) const = default;
};
namespace synth_word_rows {
using F2694 = TSynthFields2694;
// With the shared DDS rows these leave no free bit in bytes 0 to 11, so a further flag would have
// to go into a later byte.
inline constexpr std::array<TWordField<F2694>, 9> k2694 = {{
    {&F2694::Value5, 7, 0, 5},
    {&F2694::ChargePump, 8, 0, 5},
    {&F2694::Above8G5, 8, 5, 1, TFieldCode::Flag},
    {&F2694::Above1G, 8, 7, 1, TFieldCode::Flag},
    {&F2694::ServiceSwitch, 9, 3, 1, TFieldCode::Flag},
    {&F2694::Below100M, 9, 4, 1, TFieldCode::Flag},
    {&F2694::Below10M, 9, 5, 1, TFieldCode::Flag},
    {&F2694::Above10G2, 9, 6, 1, TFieldCode::Flag},
    {&F2694::Code16, 10, 0, 16},
}};
}  // namespace synth_word_rows
inline constexpr auto kSynthLayout2694 = JoinRows(synth_word_rows::kDds<TSynthFields2694>, synth_word_rows::k2694);
TSynthWord PackSynthWord2694(const TSynthFields2694& f);
TSynthFields2694 ReadSynthWord2694(const TSynthWord& w);

// ---- families 8, 10, 18, 19, 24, 25 (and the default) -----------------------------------

struct TSynthFields7397 {
  std::uint32_t Int = 0;
  std::uint32_t Frac = 0;          // low 24 bits
  std::uint32_t Frac2 = 0;
  std::uint32_t Modulus2 = 0;
  // A value set here has no effect on the packed word. After reading it holds the stored byte, so
  // even default fields come back changed: Int 0 packs as loop code 255.
  std::uint32_t LoopCode = 0;      // derived from Index and Int when packing
  std::uint32_t Band = 0;
  std::uint32_t RefEntry = 0;
  std::uint32_t Fundamental = 0;
  // Stored as its base-2 logarithm in two bits, hence the default of 1 and not 0.
  std::uint32_t Multiplier = 1;    // 1, 2 or 4
  std::uint32_t IfShift = 0;
  // Bit 4 of byte 10 is both the top bit of this number and the BelowSecondLimit flag. Index 3
  // with the flag on is stored as 3 + 16 = 19 and reads back as index 19 with the flag set; an
  // index of 16 or more sets the flag by itself.
  std::uint32_t Index = 0;         // 5 bits
  std::uint32_t BelowSecondLimit = 0;  // OR-ed with the index's top bit
  std::uint32_t Doubler = 0;
  std::uint32_t PathSelect = 0;
  std::uint32_t LowBandPath = 0;
  std::uint32_t Value2 = 0;
  std::uint32_t HighBand = 0;
  std::uint32_t BelowLowLimit = 0;
  bool operator==(const TSynthFields7397&) const = default;
};
namespace synth_word_rows {
using F7397 = TSynthFields7397;
// Byte 9 shows how the codings combine: band 1, reference entry 2, Fundamental on and multiplier 4
// give 1 + 8 + 16 + 64 = 89. Both rows on bit 4 of byte 10 are read as well as packed. Bits 3 to 6
// of byte 11 have no row.
inline constexpr std::array<TWordField<F7397>, 18> k7397 = {{
    {&F7397::Int, 0, 0, 8},
    {&F7397::Frac, 1, 0, 24},
    {&F7397::Frac2, 4, 0, 16},
    {&F7397::Modulus2, 6, 0, 16},
    {&F7397::LoopCode, 8, 0, 8},
    {&F7397::Band, 9, 0, 2},
    {&F7397::RefEntry, 9, 2, 2},
    {&F7397::Fundamental, 9, 4, 1, TFieldCode::Flag},
    {&F7397::Multiplier, 9, 5, 2, TFieldCode::Log2},
    {&F7397::IfShift, 9, 7, 1, TFieldCode::Flag},
    {&F7397::Index, 10, 0, 5},
    {&F7397::BelowSecondLimit, 10, 4, 1, TFieldCode::Flag},
    {&F7397::Doubler, 10, 5, 1, TFieldCode::Flag},
    {&F7397::PathSelect, 10, 6, 1, TFieldCode::Flag},
    {&F7397::LowBandPath, 10, 7, 1, TFieldCode::Flag},
    {&F7397::Value2, 11, 0, 2},
    {&F7397::HighBand, 11, 2, 1, TFieldCode::Flag},
    {&F7397::BelowLowLimit, 11, 7, 1, TFieldCode::Flag},
}};
}  // namespace synth_word_rows
inline constexpr auto kSynthLayout7397 = synth_word_rows::k7397;
// Packing computes byte 8 as (Index + 1) x 496 / Int rounded half up within 0..255 (255 for
// Int 0); the reader gives the stored byte.
TSynthWord PackSynthWord7397(const TSynthFields7397& f);
// The loop code is not computed again from Index and Int, since the index read back may carry the
// shared flag bit.
TSynthFields7397 ReadSynthWord7397(const TSynthWord& w);

// ---- families 3, 4 --------------------------------------------------------------------------

struct TSynthFields7368 {
  std::uint32_t R = 0;
  std::uint32_t N = 0;
  // A fraction of 1 is stored as 0, and 0 as 33554431, all 25 bits set. Default fields therefore
  // do not pack to an all-zero word.
  std::uint32_t Fraction = 0;      // stored as (Fraction - 1) mod 2^25
  std::uint32_t Spare = 0;
  // The four allowed values are stored as the logarithms 0 to 3 and use up the two bits, so no
  // other divisor can be expressed; the same holds for D.
  std::uint32_t C = 1;             // 1, 2, 4, 8
  std::uint32_t D = 1;             // 1, 2, 4, 8
  std::uint32_t Prescaler8 = 0;
  std::uint32_t Band = 0;
  std::uint32_t IfShift = 0;
  std::uint32_t Below282k5 = 0;
  std::uint32_t Below10M = 0;
  std::uint32_t Offset = 0;
  bool operator==(const TSynthFields7368&) const = default;
};
namespace synth_word_rows {
using F7368 = TSynthFields7368;
// Fraction runs over bytes 4 to 6 into bit 0 of byte 7. Byte 9 is full: C 4, D 2, the prescaler on
// and band 5 give 2 + 4 + 16 + 160 = 182. Bit 1 of byte 10 has no row.
inline constexpr std::array<TWordField<F7368>, 12> k7368 = {{
    {&F7368::R, 0, 0, 16},
    {&F7368::N, 2, 0, 16},
    {&F7368::Fraction, 4, 0, 25, TFieldCode::LessOne},
    {&F7368::Spare, 8, 0, 8},
    {&F7368::C, 9, 0, 2, TFieldCode::Log2},
    {&F7368::D, 9, 2, 2, TFieldCode::Log2},
    {&F7368::Prescaler8, 9, 4, 1, TFieldCode::Flag},
    {&F7368::Band, 9, 5, 3},
    {&F7368::IfShift, 10, 0, 1, TFieldCode::Flag},
    {&F7368::Below282k5, 10, 2, 1, TFieldCode::Flag},
    {&F7368::Below10M, 10, 3, 1, TFieldCode::Flag},
    {&F7368::Offset, 10, 4, 1, TFieldCode::Flag},
}};
}  // namespace synth_word_rows
inline constexpr auto kSynthLayout7368 = synth_word_rows::k7368;
TSynthWord PackSynthWord7368(const TSynthFields7368& f);
TSynthFields7368 ReadSynthWord7368(const TSynthWord& w);

// ---- families 0, 1, 2, 7 --------------------------------------------------------------------

struct TSynthFields617 {
  std::uint32_t Direct = 0;        // D
  std::uint32_t HalfOctave = 0;    // H
  std::uint32_t Mixer = 0;         // Q
  // Reaches the word on families 2 and 7 only, and there only with a harmonic above 1.
  std::uint32_t Filter = 0;        // X
  // Has no row in the word of families 0 and 1. Families 2 and 7 tell just the values 1 to 3
  // apart; a higher number would read back as 2.
  std::uint32_t Harmonic = 1;      // h, 1..3
  std::uint32_t Band = 0;
  std::uint32_t Offset = 0;        // t
  std::uint32_t BelowThreshold = 0;  // B
  // A cleared byte 11 reads as low band set on all four families: on 0 and 1 because the stored
  // bit is inverted, on 2 and 7 because both harmonic bits are 0.
  std::uint32_t LowBand = 0;       // L
  std::uint32_t N = 0, M = 0;
  std::uint64_t Tuning = 0;        // 48 bits
  bool operator==(const TSynthFields617&) const = default;
};
// The fields with byte 11 as families 2 and 7 store it: the harmonic, the low band and the
// filter as three bits.
struct TSynthHarmonicBits617 : TSynthFields617 {
  // The three added members are worked out by PackSynthWord617 and turned back by
  // ReadSynthWord617, so callers deal with the plain TSynthFields617. Deriving from it lets one
  // table cover both the common fields and these bits.
  std::uint32_t Multiplied = 0;     // the harmonic above 1
  std::uint32_t HighOrThird = 0;    // the first harmonic outside the low band, or the third
  std::uint32_t FilterOn = 0;       // the filter, on a harmonic above 1
};
namespace synth_word_rows {
// Templated so that the plain struct and the one with the harmonic bits can share the rows. In
// byte 11 it leaves bits 2, 5, 6 and 7 open, and the two family groups fill these differently.
template <class F>
inline constexpr std::array<TWordField<F>, 8> k617 = {{
    {&F::N, 0, 0, 16},
    {&F::M, 2, 0, 16},
    {&F::Tuning, 4, 0, 48},
    {&F::Band, 10, 0, 8},
    {&F::Direct, 11, 0, 1, TFieldCode::Flag},
    {&F::HalfOctave, 11, 1, 1, TFieldCode::Flag},
    {&F::BelowThreshold, 11, 3, 1, TFieldCode::Flag},
    {&F::Offset, 11, 4, 1, TFieldCode::Flag},
}};
// Families 0 and 1: bit 2 of byte 11 is set outside the low band.
inline constexpr std::array<TWordField<TSynthFields617>, 1> kLowBand617 = {{
    {&TSynthFields617::LowBand, 11, 2, 1, TFieldCode::NotFlag},
}};
using FH617 = TSynthHarmonicBits617;
// Bit 2 means a harmonic above 1 here, but a point outside the low band on families 0 and 1, so
// the family must be known before byte 11 is read. Harmonic 3 with the filter on and the mixer off
// gives 4 + 32 + 64 = 100 in these bits.
inline constexpr std::array<TWordField<FH617>, 4> kHarmonic617 = {{
    {&FH617::Multiplied, 11, 2, 1},
    {&FH617::HighOrThird, 11, 5, 1},
    {&FH617::FilterOn, 11, 6, 1},
    {&FH617::Mixer, 11, 7, 1, TFieldCode::Flag},
}};
}  // namespace synth_word_rows
// Has no rows for the harmonic, the mixer and the filter, so packing for families 0 and 1 drops
// them.
inline constexpr auto kSynthLayout617 = JoinRows(synth_word_rows::k617<TSynthFields617>, synth_word_rows::kLowBand617);
inline constexpr auto kSynthLayoutHarmonic617 =
    JoinRows(synth_word_rows::k617<TSynthHarmonicBits617>, synth_word_rows::kHarmonic617);
// Families 2 and 7 carry the harmonic, the mixer and the filter in byte 11.
TSynthWord PackSynthWord617(int family, const TSynthFields617& f);
// The harmonic number as decoded from byte 11; flags that the family's byte 11 does not hold
// read 0 (L reads back from bit 2 on families 0 and 1 only).
TSynthFields617 ReadSynthWord617(int family, const TSynthWord& w);
// Gives byte 11 undecoded, for both family groups alike; what its bits 2 and 5 to 7 mean is left
// to the caller.
std::uint32_t SynthWord617Byte11(const TSynthWord& w);

}  // namespace orbel
