#pragma once
// Unnormalised discrete Fourier transforms on lists of complex doubles, in place:
//   X[k] = sum_j x[j] * exp(s * 2*pi*i * j*k / N),  s = -1 forward, +1 inverse.
// Neither direction scales: a forward transform followed by an inverse one returns N times
// the input, and callers scale. Twiddle and chirp tables are cached between calls of the same
// length (transforms of one length repeat on every sweep). `Fft` and `FftAnyLength` share one
// cache of each kind by all threads under a lock; an owner that runs transforms of its own
// lengths (a trace) keeps its own plans, so others' lengths never make it rebuild.
#include "foundation/numerics/complex.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace orbel {

// Transform of the first 2^log2 elements (log2 from 0 to 31; 0 leaves the one element as it
// is). Throws std::invalid_argument when log2 is outside that range or data is shorter.
void Fft(std::vector<Complex>& data, int log2, bool inverse);

// Transform of the first n elements for any n >= 1 (chirp-z / Bluestein on transforms of
// ConvolutionLength(2n - 1)). n below 1 does nothing. Throws std::invalid_argument when data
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

// The smallest length 2^a 3^b 5^c of at least n (1 for n below 2).
std::size_t NextSmoothLength(std::size_t n);

// Up to this length a convolution always runs on a power of two.
inline constexpr std::size_t kSmallConvolution = 4096;
// The transform length a circular convolution of at least n points is padded to: the next
// power of two up to kSmallConvolution, beyond it the next smooth length where that is at
// least a tenth shorter.
std::size_t ConvolutionLength(std::size_t n);

// Transforms of lengths 2^a 3^b 5^c (mixed radix 4, 2, 3, 5) with their own twiddles and work
// buffer, kept for the last length run; powers of two give the bits of `Fft`. One owner, no
// lock. Throws std::invalid_argument for another length or data shorter than n.
class SmoothFftPlan {
 public:
  SmoothFftPlan();
  ~SmoothFftPlan();
  SmoothFftPlan(SmoothFftPlan&&) noexcept;
  SmoothFftPlan& operator=(SmoothFftPlan&&) noexcept;

  void Run(std::vector<Complex>& data, std::size_t n, bool inverse);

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
