/*
 * Turns the sum into a convolution by writing n l as (n^2 + l^2 - (l - n)^2) / 2. Transform
 * multiplies the input by Pre, convolves it with Kernel through the FFT plan and multiplies the
 * result by Post. Each factor table is rebuilt only when its key differs, and Buffer must have its
 * new size before the Prepare calls, which read it.
 */
#include "trace/time_domain/chirp_z.h"

#include <cmath>
#include <numbers>

namespace orbel {
namespace {

// The fraction of a turn in x * c for an x that a double holds exactly (below 2^53): the
// product's rounding error is recovered by a fused multiply-add.
double ExactTurnFraction(double x, double c) {
  const double p = x * c;
  const double e = std::fma(x, c, -p);
  // Whole turns leave p before e is added; added to a large p, e would be rounded away again.
  return std::remainder(std::remainder(p, 1.0) + e, 1.0);
}

}  // namespace

double TurnFraction(std::uint64_t x, double c) {
  // Split so each part is exact as a double: the high part keeps at most 38 significant bits.
  const std::uint64_t low = x & ((std::uint64_t{1} << 26) - 1);
  const std::uint64_t high = x - low;
  if (high == 0) return ExactTurnFraction(static_cast<double>(low), c);
  // Two fractions can add up to a full turn, so the sum is reduced again: 0.4 + 0.3 gives -0.3.
  return std::remainder(ExactTurnFraction(static_cast<double>(high), c) +
                            ExactTurnFraction(static_cast<double>(low), c),
                        1.0);
}

Complex TurnPhasor(double turns) {
  const double angle = 2.0 * std::numbers::pi * std::remainder(turns, 1.0);
  return {std::cos(angle), std::sin(angle)};
}

void ChirpZ::PrepareKernel(std::size_t n, std::size_t m, double step) {
  if (KernelKey.valid && KernelKey.n == n && KernelKey.m == m && KernelKey.step == step) return;
  // Stays invalid until the rebuild is complete, so an exception midway cannot leave a key that
  // matches a half-built kernel.
  KernelKey.valid = false;
  const std::size_t length = Buffer.size();
  Kernel.assign(length, Complex{});
  const double half = step / 2.0;
  for (std::size_t j = 0; j < m; ++j) Kernel[j] = TurnPhasor(-TurnFraction(std::uint64_t{j} * j, half));
  // Negative lags wrap to the end. With n = 3, m = 4 and length 6, lags 0..3 fill 0..3, while -1
  // and -2 land at 5 and 4, so the runs never overlap.
  for (std::size_t j = 1; j < n; ++j)
    Kernel[length - j] = TurnPhasor(-TurnFraction(std::uint64_t{j} * j, half));
  Plan.Run(Kernel, length, false);
  KernelKey = {n, m, step, true};
}

void ChirpZ::PreparePre(std::size_t n, double start, double step) {
  if (PreKey.valid && PreKey.n == n && PreKey.start == start && PreKey.step == step) return;
  Pre.resize(n);
  const double half = step / 2.0;
  for (std::size_t j = 0; j < n; ++j)
    Pre[j] = TurnPhasor(TurnFraction(j, start) + TurnFraction(std::uint64_t{j} * j, half));
  PreKey = {n, start, step, true};
}

void ChirpZ::PreparePost(std::size_t m, double start, double step, double h0) {
  if (PostKey.valid && PostKey.m == m && PostKey.start == start && PostKey.step == step &&
      PostKey.h0 == h0)
    return;
  Post.resize(m);
  const double half = step / 2.0;
  const double h0Start = ExactTurnFraction(h0, start);
  const double h0Step = h0 * step;
  const double scale = 1.0 / static_cast<double>(Buffer.size());
  for (std::size_t l = 0; l < m; ++l) {
    const double turns = h0Start + TurnFraction(l, h0Step) + TurnFraction(std::uint64_t{l} * l, half);
    Post[l] = TurnPhasor(turns) * scale;
  }
  PostKey = {m, start, step, h0, true};
}

void ChirpZ::Transform(const std::vector<Complex>& input, std::vector<Complex>& output,
                       double start, double step, double h0) {
  const std::size_t n = input.size();
  const std::size_t m = output.size();
  if (m == 0) return;
  if (n == 0) {
    for (auto& z : output) z = Complex{};
    return;
  }
  const std::size_t length = ConvolutionLength(n + m - 1);
  // The kernel key does not hold the length, so it is invalidated here. Pre does not depend on the
  // length and stays usable.
  if (length != Length) {
    Length = length;
    KernelKey.valid = false;
    PostKey.valid = false;  // its scale is 1 / L
  }
  Buffer.resize(length);
  PrepareKernel(n, m, step);
  PreparePre(n, start, step);
  PreparePost(m, start, step, h0);

  for (std::size_t j = 0; j < n; ++j) Buffer[j] = input[j] * Pre[j];
  // Buffer still holds the previous call's result; the zero tail also keeps the circular
  // convolution from wrapping into the m outputs.
  for (std::size_t j = n; j < Buffer.size(); ++j) Buffer[j] = Complex{};
  Plan.Run(Buffer, Length, false);
  for (std::size_t j = 0; j < Buffer.size(); ++j) Buffer[j] *= Kernel[j];
  Plan.Run(Buffer, Length, true);
  for (std::size_t l = 0; l < m; ++l) output[l] = Buffer[l] * Post[l];
}

}  // namespace orbel
