/*
 * Builds the two vectors that a gating convolution needs: the transformed kernel, and a reciprocal
 * that levels its response. Each Build method first compares the request with the last one, then
 * validates it, describes its geometry in a KernelLayout and hands over to BuildFilters. The two
 * gates share that recipe and differ in tap count, data rectangle and the kind of transform they
 * pass in.
 */
#include "trace/time_domain/time_gates.h"

#include "foundation/numerics/numeric.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace orbel {
namespace {

// The geometry of one gate's kernel inside its transform buffer.
struct KernelLayout {
  std::size_t length;      // transform length
  std::size_t taps;        // kernel length
  // A half length of 3 gives 5 band-pass taps with offset 2, so m = -2..2, or 7 low-pass taps with
  // offset 3, so m = -3..3.
  std::ptrdiff_t offset;   // tap k sits at m = k - offset
  std::size_t ones;        // ones of the data rectangle
};

double Sinc(double x) { return IsSameDouble(x, 0.0) ? 1.0 : std::sin(x) / x; }

// Fills filter and normalisation by the gate recipe; transform(v, inverse) runs the caller's
// unscaled transform of the whole buffer.
template <class TransformFn>
void BuildFilters(std::vector<Complex>& filter, std::vector<Complex>& normalization,
                  TKaiserWindow& window, const KernelLayout& layout, double span, double center,
                  double beta, TransformFn transform) {
  filter.assign(layout.length, Complex{});
  normalization.assign(layout.length, Complex{});
  window.Calculate(layout.taps, beta);
  for (std::size_t k = 0; k < layout.taps; ++k) {
    const double m = static_cast<double>(static_cast<std::ptrdiff_t>(k) - layout.offset);
    // This first pass leaves out the centre shift: the response to all-ones data is measured for a
    // gate centred on time zero.
    filter[k] = {window.GetCoefficient(k) * Sinc(m * std::numbers::pi * span), 0.0};
  }
  for (std::size_t k = 0; k < layout.ones; ++k) normalization[k] = {1.0, 0.0};
  transform(filter, false);
  transform(normalization, false);
  // The product transformed back is the circular convolution of the ones with the taps. The
  // transforms are unscaled, so it comes out multiplied by length, and the reciprocal below also
  // cancels the same factor from the caller's forward and inverse pair.
  for (std::size_t k = 0; k < layout.length; ++k) normalization[k] *= filter[k];
  transform(normalization, true);
  for (auto& z : normalization) z = Complex{1.0, 0.0} / z;

  for (std::size_t k = 0; k < layout.taps; ++k) {
    const std::ptrdiff_t m = static_cast<std::ptrdiff_t>(k) - layout.offset;
    const double p = window.GetCoefficient(k) * Sinc(static_cast<double>(m) * std::numbers::pi * span);
    // The centre shift in turns, reduced before the angle is formed so long kernels keep it exact.
    const double turns = std::remainder(-center * static_cast<double>(m), 1.0);
    // For centre 0.25 and m = 3, -0.75 turns were reduced to 0.25, an angle of pi / 2.
    const double angle = 2.0 * std::numbers::pi * turns;
    filter[k] = {p * std::cos(angle), p * std::sin(angle)};
  }
  // The buffer still holds the first pass's spectrum, so the part past the taps must be cleared
  // before it is transformed again.
  for (std::size_t k = layout.taps; k < layout.length; ++k) filter[k] = Complex{};
  transform(filter, false);
}

}  // namespace

bool GateParameters::IsSame(const GateParameters& o) const {
  return dataPoints == o.dataPoints && sizeParam == o.sizeParam && halfLength == o.halfLength &&
         IsSameDouble(span, o.span) && IsSameDouble(center, o.center) && IsSameDouble(beta, o.beta);
}

void TBandPassGate::Build(FftPlan& plan, int dataPoints, int b, int halfLength, double span,
                          double center, double beta) {
  const GateParameters wanted{dataPoints, b, halfLength, span, center, beta};
  // An empty Filter counts as up to date only for a half length of 0, where having no gate is the
  // right result.
  if (wanted.IsSame(Params) && (HasGate() || halfLength == 0)) return;
  if (b < 0 || b > 30 || dataPoints < 0 || halfLength < 0)
    throw std::invalid_argument("TBandPassGate: parameters out of range");
  const std::size_t length = std::size_t{1} << b;
  // Half length 0 is handled apart because 2 x 0 - 1 would wrap around in unsigned arithmetic.
  const std::size_t taps = halfLength == 0 ? 0 : 2 * static_cast<std::size_t>(halfLength) - 1;
  if (length < taps || length < static_cast<std::size_t>(dataPoints))
    throw std::invalid_argument("TBandPassGate: transform shorter than kernel or data");
  // Stored after the checks, so a refused request leaves the earlier gate matched with its own
  // parameters.
  Params = wanted;
  if (halfLength == 0) {  // no taps: no gate
    Filter.clear();
    Normalization.clear();
    return;
  }
  const KernelLayout layout{length, taps, halfLength - 1, static_cast<std::size_t>(dataPoints)};
  BuildFilters(Filter, Normalization, Window, layout, span, center, beta,
               [&](std::vector<Complex>& v, bool inverse) { plan.Run(v, b, inverse); });
}

void TLowPassGate::Build(AnyLengthFftPlan& plan, int dataPoints, int n, int halfLength,
                         double span, double center, double beta) {
  const GateParameters wanted{dataPoints, n, halfLength, span, center, beta};
  // A half length of 0 still has one tap here, so an empty Filter means that no gate was built
  // yet.
  if (wanted.IsSame(Params) && HasGate()) return;
  if (n < 1 || dataPoints < 0 || halfLength < 0)
    throw std::invalid_argument("TLowPassGate: parameters out of range");
  const std::size_t length = static_cast<std::size_t>(n);
  const std::size_t taps = 2 * static_cast<std::size_t>(halfLength) + 1;
  const std::size_t ones = 2 * static_cast<std::size_t>(dataPoints) + 1;
  if (length < taps || length < ones)
    throw std::invalid_argument("TLowPassGate: transform shorter than kernel or data");
  Params = wanted;
  const KernelLayout layout{length, taps, halfLength, ones};
  BuildFilters(Filter, Normalization, Window, layout, span, center, beta,
               [&](std::vector<Complex>& v, bool inverse) { plan.Run(v, n, inverse); });
}

}  // namespace orbel
