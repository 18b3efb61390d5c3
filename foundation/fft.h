#pragma once
// Unnormalised discrete Fourier transforms on lists of complex doubles, in place:
//   X[k] = sum_j x[j] * exp(s * 2*pi*i * j*k / N),  s = -1 forward, +1 inverse.
// Neither direction scales: a forward transform followed by an inverse one returns N times
// the input, and callers scale. Twiddle and chirp tables are cached between calls of the same
// length (transforms of one length repeat on every sweep). `Fft` and `FftAnyLength` share one
// cache of each kind by all threads under a lock; an owner that runs transforms of its own
// lengths (a trace) keeps its own plans, so others' lengths never make it rebuild.
#include "foundation/complex.h"

#include <memory>
#include <vector>

namespace orbel {

// Transform of the first 2^log2 elements (log2 from 0 to 31; 0 leaves the one element as it
// is). Throws std::invalid_argument when log2 is outside that range or data is shorter.
void Fft(std::vector<Complex>& data, int log2, bool inverse);

// Transform of the first n elements for any n >= 1 (chirp-z / Bluestein on power-of-two
// transforms of at least 2n). n below 1 does nothing. Throws std::invalid_argument when data
// holds fewer than n elements or n is beyond 2^30.
void FftAnyLength(std::vector<Complex>& data, int n, bool inverse);

// A power-of-two transform with its own twiddles and work buffer, kept for the last length it
// ran; results are those of `Fft` to the last bit. One owner, no lock: not for sharing
// between threads.
class FftPlan {
 public:
  FftPlan();
  ~FftPlan();
  FftPlan(FftPlan&&) noexcept;
  FftPlan& operator=(FftPlan&&) noexcept;

  // The contract of `Fft`.
  void Run(std::vector<Complex>& data, int log2, bool inverse);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The any-length transform with its own chirp tables, kernels and buffers, kept for the last
// length it ran; results are those of `FftAnyLength` to the last bit. One owner, no lock.
class AnyLengthFftPlan {
 public:
  AnyLengthFftPlan();
  ~AnyLengthFftPlan();
  AnyLengthFftPlan(AnyLengthFftPlan&&) noexcept;
  AnyLengthFftPlan& operator=(AnyLengthFftPlan&&) noexcept;

  // The contract of `FftAnyLength`.
  void Run(std::vector<Complex>& data, int n, bool inverse);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace orbel
