/*
 * Gates frequency data by convolving them with the gate's kernel through a forward transform, a
 * product and an inverse transform. GetGateFractions and GateHalfLength turn the settings into
 * kernel parameters, and the cached gate in the workspace is rebuilt when these change. Band-pass
 * data are zero-padded, while low-pass data are first extended to negative frequencies and DC and
 * then convolved around the circle.
 */
#include "trace/time_domain/time_gating.h"

#include "trace/time_domain/time_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orbel {

GateShapeKernel GetGateShapeKernel(GatingShape shape) {
  switch (shape) {
    case GatingShape::Minimum: return {1.0, 0.0};
    case GatingShape::Normal: return {1.0, 5.0};
    case GatingShape::Wide: return {0.5, 7.0};
    case GatingShape::Maximum: return {0.22, 7.0};
  }
  return {1.0, 5.0};
}

int GateHalfLength(int n, GatingShape shape) {
  const double h = std::round(static_cast<double>(n) * GetGateShapeKernel(shape).lengthFactor);
  // Few points can round to nothing: 2 points with the Maximum shape give 0.44, so 0.
  if (!(h > 0.0)) return 0;
  return h >= static_cast<double>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(h);
}

GateFractions GetGateFractions(const GatingSettings& s, int n) {
  // The period is one over the frequency step: 201 points over 2 GHz give 100 ns. A gate from 10
  // to 30 ns then has span 0.2 and centre 0.2, or 0.4 and 0.4 on a one-way axis.
  const double period = static_cast<double>(n - 1) / s.span;
  double span = AxisUnitToSeconds(s.stop - s.start, s.axis) / period;
  double center = AxisUnitToSeconds(s.stop + s.start, s.axis) * 0.5 / period;
  span *= s.axis.PathFactor();
  center *= s.axis.PathFactor();
  if (s.type == GatingType::Notch) {
    // A notch of span 0.2 at centre 0.2 becomes a band-pass of span 0.8 at 0.7; a centre beyond 1
    // is harmless, as the kernel's phase repeats with each whole turn.
    span = 1.0 - span;
    center += 0.5;
  }
  return {span, center};
}

void ApplyGating(const GatingSettings& s, const std::vector<double>& frequencies,
                 GatingWorkspace& work, const std::vector<Complex>& input,
                 std::vector<Complex>& output) {
  const std::size_t count = input.size();
  output.resize(count);
  // The cap keeps 2n + 1 and the padded length within int; a larger count no longer equals n and
  // is copied ungated below.
  const int n = static_cast<int>(std::min<std::size_t>(count, 1u << 28));
  const int half = GateHalfLength(n, s.shape);
  if (count < 2 || half == 0 || static_cast<std::size_t>(n) != count) {
    std::copy(input.begin(), input.end(), output.begin());
    return;
  }
  const GateFractions g = GetGateFractions(s, n);
  const double beta = GetGateShapeKernel(s.shape).beta;
  std::vector<Complex>& buffer = work.buffer;

  if (s.transformType == TransformType::BandPass) {
    int b = 1;
    while ((std::int64_t{1} << b) < std::int64_t{n} + half - 1) ++b;
    // This is shorter than the full convolution, but the wrapped tail lands below index half - 1,
    // which is not read. For n = half = 201 the length is 512, the tail wraps onto 0..88 and the
    // output is read from 200..400.
    const std::size_t length = std::size_t{1} << b;
    work.bandPassGate.Build(work.plan, n, b, half, g.span, g.center, beta);
    buffer.resize(length);
    std::copy(input.begin(), input.end(), buffer.begin());
    std::fill(buffer.begin() + n, buffer.end(), Complex{});
    work.plan.Run(buffer, b, false);
    const std::vector<Complex>& filter = work.bandPassGate.GetFilters();
    for (std::size_t k = 0; k < length; ++k) buffer[k] *= filter[k];
    work.plan.Run(buffer, b, true);
    const std::vector<Complex>& norm = work.bandPassGate.GetNormalizations();
    for (std::size_t v = 0; v < count; ++v) {
      const std::size_t t = v + static_cast<std::size_t>(half) - 1;
      output[v] = buffer[t] * norm[t];
    }
    return;
  }

  // Low-pass data are harmonics 1..N of the step: gate their Hermitian extension with DC.
  const double dc = EstimateDCValue(input, frequencies, s.dc, work.fitX, work.fitY);
  const int length = 2 * n + 1;
  work.lowPassGate.Build(work.anyLengthPlan, n, length, half, g.span, g.center, beta);
  buffer.resize(static_cast<std::size_t>(length));
  for (std::size_t i = 0; i < count; ++i) {
    // For three points the buffer becomes conj S3, conj S2, conj S1, DC, S1, S2, S3.
    buffer[i] = Conj(input[count - 1 - i]);
    buffer[count + 1 + i] = input[i];
  }
  buffer[count] = {dc, 0.0};
  work.anyLengthPlan.Run(buffer, length, false);
  const std::vector<Complex>& filter = work.lowPassGate.GetFilters();
  for (int k = 0; k < length; ++k) buffer[k] *= filter[k];
  work.anyLengthPlan.Run(buffer, length, true);
  const std::vector<Complex>& norm = work.lowPassGate.GetNormalizations();
  for (std::size_t i = 0; i < count; ++i) {
    // Harmonic i + 1 sits at count + 1 + i and the kernel's offset delays it by half, so the index
    // may pass the end: with n = half = 4, i = 0 gives 9, which wraps to 0.
    std::size_t t = count + static_cast<std::size_t>(half) + 1 + i;
    if (t >= static_cast<std::size_t>(length)) t -= static_cast<std::size_t>(length);
    output[i] = buffer[t] * norm[t];
  }
}

}  // namespace orbel
