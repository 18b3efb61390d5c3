#pragma once
// Unnormalised discrete Fourier transforms on lists of complex doubles, in place:
//   X[k] = sum_j x[j] * exp(s * 2*pi*i * j*k / N),  s = -1 forward, +1 inverse.
// Neither direction scales: a forward transform followed by an inverse one returns N times
// the input, and callers scale. Twiddle and chirp tables are cached between calls of the same
// length (transforms of one length repeat on every sweep) and shared by all threads under a
// lock.
#include "foundation/complex.h"

#include <vector>

namespace orbel {

// Transform of the first 2^log2 elements (log2 from 0 to 31; 0 leaves the one element as it
// is). Throws std::invalid_argument when log2 is outside that range or data is shorter.
void Fft(std::vector<Complex>& data, int log2, bool inverse);

// Transform of the first n elements for any n >= 1 (chirp-z / Bluestein on power-of-two
// transforms of at least 2n). n below 1 does nothing. Throws std::invalid_argument when data
// holds fewer than n elements or n is beyond 2^30.
void FftAnyLength(std::vector<Complex>& data, int n, bool inverse);

}  // namespace orbel
