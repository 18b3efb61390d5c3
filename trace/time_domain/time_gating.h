#pragma once
// Time gating of one trace's frequency data: a convolution with the gate's kernel spectrum
// through FFTs, divided by the kernel's response to all-ones data so the band edges keep
// their level. Free functions over plain values; the gates, buffer and plans they reuse
// between sweeps live in a `GatingWorkspace` the trace owns.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/fft.h"
#include "trace/time_domain/time_axis.h"
#include "trace/time_domain/time_gates.h"

#include <vector>

namespace orbel {

enum class GatingType { BandPass = 0, Notch = 1 };
enum class GatingShape { Minimum = 0, Normal = 1, Wide = 2, Maximum = 3 };

// The kernel of a gate shape: its half length per point and its Kaiser beta.
struct GateShapeKernel {
  double lengthFactor;
  double beta;
};
GateShapeKernel GetGateShapeKernel(GatingShape shape);

// The kernel half length for n points: n x factor rounded, halves away from zero.
int GateHalfLength(int n, GatingShape shape);

struct GatingSettings {
  double start = 0.0;  // gate in the axis unit, start <= stop
  double stop = 0.0;
  TimeAxis axis;
  GatingType type = GatingType::BandPass;
  GatingShape shape = GatingShape::Normal;
  TransformType transformType = TransformType::BandPass;  // chooses the gate, also untransformed
  DCSource dc;
  double span = 0.0;  // Hz
};

// What gating keeps between sweeps.
struct GatingWorkspace {
  TBandPassGate bandPassGate;
  TLowPassGate lowPassGate;
  std::vector<Complex> buffer;
  std::vector<double> fitX, fitY;  // the DC estimate's scratch
  FftPlan plan;
  AnyLengthFftPlan anyLengthPlan;
};

// The gate's span and centre as fractions of the alias-free range (N - 1) / span, doubled on
// a one-way axis; a notch is the band-pass of the rest of the period.
struct GateFractions {
  double span;
  double center;
};
GateFractions GetGateFractions(const GatingSettings& settings, int n);

// Gates the N input values into output (resized to N). frequencies are the stimulus
// frequencies, for the DC estimate of low-pass data. A half length of 0 (too few points for
// the shape) gates nothing: the input is copied.
void ApplyGating(const GatingSettings& settings, const std::vector<double>& frequencies,
                 GatingWorkspace& work, const std::vector<Complex>& input,
                 std::vector<Complex>& output);

}  // namespace orbel
