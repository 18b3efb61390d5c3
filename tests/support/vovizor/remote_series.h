#pragma once
// Synthetic reflection series of a remote module's announcement, as the decoder reads them:
// a lead at the second level, 64 bit periods (a 1 is a short first phase, a 0 a long one), a
// closing first phase, then the first standard's level. Tests and the frame benchmark build
// their series with it.
#include <cstdint>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel::test {

struct RemoteSignalShape {
  Complex first{0.5, 0.1};    // the level each period starts with
  Complex second{-0.3, 0.05};  // the level it ends with
  int period = 20;
  int shortPhase = 6;          // a 1's first phase; a 0's is period - shortPhase
  int lead = 30;
  int closing = 10;
  // The first standard's level after the frame: on the first level's side or the second's.
  bool standardAtFirst = false;
  int standardPoints = 60;
  // One period (bit index) stretched by this many points, -1 for none.
  int stretchedBit = -1;
  int stretch = 0;
};

inline void AppendRemoteFrame(std::vector<Complex>& out, std::uint64_t word, const RemoteSignalShape& s) {
  out.insert(out.end(), s.lead, s.second);
  for (int n = 0; n < 64; ++n) {
    const bool one = (word >> n) & 1;
    const int high = one ? s.shortPhase : s.period - s.shortPhase;
    const int extra = n == s.stretchedBit ? s.stretch : 0;
    out.insert(out.end(), high + extra / 2, s.first);
    out.insert(out.end(), s.period - high + extra - extra / 2, s.second);
  }
  out.insert(out.end(), s.closing, s.first);
  out.insert(out.end(), s.standardPoints, s.standardAtFirst ? s.first : s.second);
}

inline std::vector<Complex> RemoteFrameSeries(std::uint64_t word, const RemoteSignalShape& s = {}) {
  std::vector<Complex> out;
  AppendRemoteFrame(out, word, s);
  return out;
}

}  // namespace orbel::test
