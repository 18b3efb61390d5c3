/*
 * Converts between each family's field struct and its 16-byte word by running the shared PackWord
 * and ReadWord templates over that family's layout table. Two packers do more: 7397 computes its
 * loop code, and 617 folds harmonic, low band and filter into bits for families 2 and 7. A word
 * carries no mark of its layout, so it must be read with the function that matches its packer.
 */
#include "sweep/synth/synth_word.h"

namespace orbel {

void ClearSynthWord(TSynthWord& word) { word.fill(0); }

TSynthWord PackSynthWordU7312(const TSynthFieldsU7312& f) { return PackWord<kSynthLayoutU7312>(f); }
TSynthFieldsU7312 ReadSynthWordU7312(const TSynthWord& w) { return ReadWord<kSynthLayoutU7312>(w); }

TSynthWord PackSynthWord7312(const TSynthFields7312& f) { return PackWord<kSynthLayout7312>(f); }
TSynthFields7312 ReadSynthWord7312(const TSynthWord& w) { return ReadWord<kSynthLayout7312>(w); }

TSynthWord PackSynthWord7426(const TSynthFields7426& f) { return PackWord<kSynthLayout7426>(f); }
TSynthFields7426 ReadSynthWord7426(const TSynthWord& w) { return ReadWord<kSynthLayout7426>(w); }
TSynthWord PackSynthWord8156(const TSynthFields7426& f) { return PackWord<kSynthLayout8156>(f); }
TSynthFields7426 ReadSynthWord8156(const TSynthWord& w) { return ReadWord<kSynthLayout8156>(w); }

TSynthWord PackSynthWordX7312(const TSynthFieldsX7312& f) { return PackWord<kSynthLayoutX7312>(f); }
TSynthFieldsX7312 ReadSynthWordX7312(const TSynthWord& w) { return ReadWord<kSynthLayoutX7312>(w); }

TSynthWord PackSynthWord7614(const TSynthFields7614& f) { return PackWord<kSynthLayout7614>(f); }
TSynthFields7614 ReadSynthWord7614(const TSynthWord& w) { return ReadWord<kSynthLayout7614>(w); }

TSynthWord PackSynthWord2683(const TSynthFields2683& f) { return PackWord<kSynthLayout2683>(f); }
TSynthFields2683 ReadSynthWord2683(const TSynthWord& w) { return ReadWord<kSynthLayout2683>(w); }

TSynthWord PackSynthWord2694(const TSynthFields2694& f) { return PackWord<kSynthLayout2694>(f); }
TSynthFields2694 ReadSynthWord2694(const TSynthWord& w) { return ReadWord<kSynthLayout2694>(w); }

TSynthWord PackSynthWord7397(const TSynthFields7397& f) {
  // Half up in integers: floor((2 (index + 1) 496 + Int) / (2 Int)).
  std::uint64_t code = 255;
  if (f.Int != 0) {
    // Adding Int before dividing by twice Int rounds half up without floating point: Index 1 and
    // Int 64 give 992 / 64 = 15.5, computed as 2048 / 128 = 16. Index is widened before the 1 is
    // added, so the sum cannot wrap.
    code = (2ull * (std::uint64_t(f.Index) + 1) * 496 + f.Int) / (2ull * f.Int);
    if (code > 255) code = 255;
  }
  TSynthFields7397 placed = f;
  // Whatever LoopCode the caller passed is replaced, on a copy.
  placed.LoopCode = static_cast<std::uint32_t>(code);
  return PackWord<kSynthLayout7397>(placed);
}
TSynthFields7397 ReadSynthWord7397(const TSynthWord& w) { return ReadWord<kSynthLayout7397>(w); }

TSynthWord PackSynthWord7368(const TSynthFields7368& f) { return PackWord<kSynthLayout7368>(f); }
TSynthFields7368 ReadSynthWord7368(const TSynthWord& w) { return ReadWord<kSynthLayout7368>(w); }

namespace {
bool HarmonicFamily(int family) { return family == 2 || family == 7; }
}  // namespace

TSynthWord PackSynthWord617(int family, const TSynthFields617& f) {
  if (!HarmonicFamily(family)) return PackWord<kSynthLayout617>(f);
  const std::uint32_t h = f.Harmonic;
  // The first two bits code four cases: harmonic 1 in the low band is 0 0, harmonic 1 outside it 0
  // 1, harmonic 2 is 1 0 and harmonic 3 is 1 1. The filter is dropped on harmonic 1, and the low
  // band is dropped above it.
  const TSynthHarmonicBits617 bits{f, h > 1 ? 1u : 0u, (h == 1 && f.LowBand == 0) || h == 3 ? 1u : 0u,
                                   h > 1 && f.Filter != 0 ? 1u : 0u};
  return PackWord<kSynthLayoutHarmonic617>(bits);
}

TSynthFields617 ReadSynthWord617(int family, const TSynthWord& w) {
  if (!HarmonicFamily(family)) return ReadWord<kSynthLayout617>(w);
  const TSynthHarmonicBits617 bits = ReadWord<kSynthLayoutHarmonic617>(w);
  TSynthFields617 f = bits;
  // HighOrThird has a meaning only together with Multiplied, so the harmonic is settled first and
  // the low band is then derived from it.
  f.Harmonic = bits.Multiplied == 0 ? 1 : (bits.HighOrThird != 0 ? 3 : 2);
  f.LowBand = f.Harmonic == 1 && bits.HighOrThird == 0 ? 1 : 0;
  f.Filter = bits.FilterOn;
  return f;
}

std::uint32_t SynthWord617Byte11(const TSynthWord& w) { return w[11]; }

}  // namespace orbel
