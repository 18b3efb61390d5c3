// Each layout's pack and reader, both driven by its one table, agree with each other and keep
// to the table's bits: a packed word reads back into fields that pack to the same word, no
// pack sets a bit outside the table's rows, every one of those bits is set by some fields,
// and every bit a reading row takes shows in the fields read.
#include "sweep/synth/synth_word.h"

#include <gtest/gtest.h>

#include <random>

namespace orbel {
namespace synth_word_layout_test {

// The bits the rows take; with packOnly the second places that no reader looks at too.
template <class L, std::size_t N>
TSynthWord RowBits(const std::array<TWordField<L>, N>& layout, bool packOnly) {
  TSynthWord bits{};
  for (const TWordField<L>& row : layout) {
    if (row.PackOnly && !packOnly) continue;
    for (int b = row.Bit; b < row.Bit + row.Width; ++b)
      bits[row.Byte + b / 8] |= static_cast<std::uint8_t>(1u << (b % 8));
  }
  return bits;
}

template <class L, std::size_t N, class Pack, class Read>
void ExpectRoundTrip(const char* name, const std::array<TWordField<L>, N>& layout, Pack pack, Read read) {
  SCOPED_TRACE(name);
  const TSynthWord held = RowBits(layout, true);
  const TSynthWord readBits = RowBits(layout, false);
  std::mt19937 random(59);
  TSynthWord reached{};
  for (int k = 0; k < 128; ++k) {
    TSynthWord any;
    for (std::uint8_t& b : any) b = static_cast<std::uint8_t>(random());
    const TSynthWord packed = pack(read(any));
    ASSERT_EQ(pack(read(packed)), packed) << k;
    const auto fields = read(packed);
    for (int i = 0; i < 16; ++i) {
      ASSERT_EQ(packed[i] & ~held[i], 0) << "byte " << i;
      reached[i] |= packed[i];
      for (int b = 0; b < 8; ++b) {
        if ((readBits[i] >> b & 1) == 0) continue;
        TSynthWord flipped = packed;
        flipped[i] ^= static_cast<std::uint8_t>(1u << b);
        ASSERT_NE(read(flipped), fields) << "byte " << i << " bit " << b;
      }
    }
  }
  EXPECT_EQ(reached, held);
}

TEST(SynthWordLayout, EachLayoutReadsBackWhatItPacksWithinItsOwnBits) {
  ExpectRoundTrip("U7312", kSynthLayoutU7312, PackSynthWordU7312, ReadSynthWordU7312);
  ExpectRoundTrip("7312", kSynthLayout7312, PackSynthWord7312, ReadSynthWord7312);
  ExpectRoundTrip("7426", kSynthLayout7426, PackSynthWord7426, ReadSynthWord7426);
  ExpectRoundTrip("8156", kSynthLayout8156, PackSynthWord8156, ReadSynthWord8156);
  ExpectRoundTrip("X7312", kSynthLayoutX7312, PackSynthWordX7312, ReadSynthWordX7312);
  ExpectRoundTrip("7614", kSynthLayout7614, PackSynthWord7614, ReadSynthWord7614);
  ExpectRoundTrip("2683", kSynthLayout2683, PackSynthWord2683, ReadSynthWord2683);
  ExpectRoundTrip("2694", kSynthLayout2694, PackSynthWord2694, ReadSynthWord2694);
  ExpectRoundTrip("7397", kSynthLayout7397, PackSynthWord7397, ReadSynthWord7397);
  ExpectRoundTrip("7368", kSynthLayout7368, PackSynthWord7368, ReadSynthWord7368);
  for (int family : {0, 1, 2, 7}) {
    const auto pack = [family](const TSynthFields617& f) { return PackSynthWord617(family, f); };
    const auto read = [family](const TSynthWord& w) { return ReadSynthWord617(family, w); };
    if (family == 2 || family == 7)
      ExpectRoundTrip("617 with the harmonic", kSynthLayoutHarmonic617, pack, read);
    else
      ExpectRoundTrip("617", kSynthLayout617, pack, read);
  }
}

// The single-field readers of the PXI word give what its whole reader gives.
TEST(SynthWordLayout, PxiFieldReadersAgreeWithTheWholeReader) {
  std::mt19937 random(21);
  for (int k = 0; k < 64; ++k) {
    TSynthWord w;
    for (std::uint8_t& b : w) b = static_cast<std::uint8_t>(random());
    const TSynthFieldsU7312 f = ReadSynthWordU7312(w);
    EXPECT_EQ(U7312Frac(w), f.Frac);
    EXPECT_EQ(U7312Int(w), f.Int);
    EXPECT_EQ(U7312Band(w), f.Band);
    EXPECT_EQ(U7312RefEntry(w), f.RefEntry);
    EXPECT_EQ(U7312IfCode(w), f.IfCode);
    EXPECT_EQ(U7312DividerEntry(w), f.DividerEntry);
    EXPECT_EQ(U7312LowFrequency(w), f.LowFrequency);
    EXPECT_EQ(U7312Core(w), f.Core);
    EXPECT_EQ(U7312CapCode(w), f.CapCode);
  }
}

}  // namespace synth_word_layout_test
}  // namespace orbel
