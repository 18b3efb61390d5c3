#pragma once
// The chirp-z kernel of the time-domain transform: an inverse Fourier sum of N frequency values
// evaluated at M equally spaced times, by Bluestein's algorithm on transforms of the padded
// length ConvolutionLength(N + M - 1) (a power of two or a 2-3-5 smooth length).
// Phases are given in turns of the frequency step (df x t), so every exponential is formed
// from an exact product reduced to one turn instead of a recurrence that drifts with N.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/fft.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbel {

// The fraction of a turn in x * c, in [-0.5, 0.5], with x an integer below 2^64: the product is
// formed without rounding away the integer turns' bits.
double TurnFraction(std::uint64_t x, double c);

// exp(+j 2 pi turns).
Complex TurnPhasor(double turns);

// Computes X_l = sum over n of x_n exp(+j 2 pi (n + h0)(start + l step)), l = 0..M-1, where
// start = df x t0 and step = df x dt are in turns. Keeps its plan, buffers and the chirp
// factors of the last call, so a repeated transform of the same geometry costs two FFTs and
// O(N) products and allocates nothing.
class ChirpZ {
 public:
  // Fills every element of output (its length M is kept); input gives the N values.
  void Transform(const std::vector<Complex>& input, std::vector<Complex>& output, double start,
                 double step, double h0);

 private:
  void PrepareKernel(std::size_t n, std::size_t m, double step);
  void PreparePre(std::size_t n, double start, double step);
  void PreparePost(std::size_t m, double start, double step, double h0);

  SmoothFftPlan Plan;
  std::size_t Length = 0;
  std::vector<Complex> Buffer;  // the data path's transform buffer
  std::vector<Complex> Kernel;  // transformed chirp kernel
  std::vector<Complex> Pre;     // exp(+j 2 pi (n start + n^2 step / 2))
  std::vector<Complex> Post;    // exp(+j 2 pi (h0 (start + l step) + l^2 step / 2)) / L
  struct {
    std::size_t n = 0, m = 0;
    double step = 0;
    bool valid = false;
  } KernelKey;
  struct {
    std::size_t n = 0;
    double start = 0, step = 0;
    bool valid = false;
  } PreKey;
  struct {
    std::size_t m = 0;
    double start = 0, step = 0, h0 = 0;
    bool valid = false;
  } PostKey;
};

}  // namespace orbel
