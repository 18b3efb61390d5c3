#pragma once
// The two gate filters of time gating, cached for one set of gate parameters: the spectrum of
// the gate's kernel (a Kaiser-windowed sinc shifted to the gate centre) and the per-point
// normalisation that removes the roll-off at the edges of the data. The caller convolves its
// frequency data with the kernel through the same transform plan it passes in here.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/fft.h"
#include "trace/time_domain/kaiser_window.h"

#include <cstddef>
#include <vector>

namespace orbel {

// The parameters a gate was last built for; integers compare exactly, doubles by IsSameDouble.
struct GateParameters {
  int dataPoints = 0;
  int sizeParam = 0;  // size exponent (band-pass gate) or transform length (low-pass gate)
  int halfLength = 0;
  double span = 0.0;    // fraction of the alias-free time range
  double center = 0.0;  // fraction of the alias-free time range
  double beta = 0.0;

  bool IsSame(const GateParameters& other) const;
};

// What both gates hold: the two vectors, the parameters they were built for and the kernel's
// window.
class GateFilters {
 public:
  // True when the last build made a gate (the band-pass gate has none for a half length of 0).
  bool HasGate() const { return !Filter.empty(); }
  Complex GetFilter(std::size_t k) const { return Filter[k]; }
  Complex GetNormalization(std::size_t k) const { return Normalization[k]; }
  const std::vector<Complex>& GetFilters() const { return Filter; }
  const std::vector<Complex>& GetNormalizations() const { return Normalization; }

 protected:
  std::vector<Complex> Filter;
  std::vector<Complex> Normalization;
  GateParameters Params;
  TKaiserWindow Window;
};

// The gate of band-pass data: kernel of 2f - 1 taps, power-of-two transforms of 2^b points.
class TBandPassGate : public GateFilters {
 public:
  // Recomputes Filter and Normalization (2^b elements) unless all six parameters are those of
  // the last build. A half length of 0 is no gate: both vectors are left empty. Throws
  // std::invalid_argument when 2^b is below the kernel length or the data points.
  void Build(FftPlan& plan, int dataPoints, int b, int halfLength, double span, double center,
             double beta);
};

// The gate of low-pass data: kernel of 2f + 1 taps, any-length transforms of n points.
class TLowPassGate : public GateFilters {
 public:
  // Recomputes Filter and Normalization (n elements) unless all six parameters are those of
  // the last build. Throws std::invalid_argument when n is below the kernel length or below
  // 2 x dataPoints + 1.
  void Build(AnyLengthFftPlan& plan, int dataPoints, int n, int halfLength, double span,
             double center, double beta);
};

}  // namespace orbel
