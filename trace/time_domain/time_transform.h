#pragma once
// The time-domain transform of one trace's frequency data: band-pass (complex), low-pass
// impulse and low-pass step (real), evaluated at N equally spaced times of the user's window
// by the chirp-z kernel, with the channel's cable loss compensation and the DC estimate of
// low-pass data. Free functions over plain values; the windows, work array and chirp-z
// kernel they reuse between sweeps live in a `TransformWorkspace` the trace owns.
#include "foundation/numerics/complex.h"
#include "trace/time_domain/chirp_z.h"
#include "trace/time_domain/kaiser_window.h"
#include "trace/time_domain/time_axis.h"

#include <vector>

namespace orbel {

// The cable model of the channel.
struct CableLoss {
  double coaxLoss = 0.0;       // dB per meter at lossFrequency
  double lossFrequency = 1.0;  // Hz
};

struct TransformSettings {
  TransformType type = TransformType::BandPass;
  double start = 0.0;  // time window in the axis unit, start <= stop
  double stop = 0.0;
  TimeAxis axis;
  double kaiserBeta = 0.0;  // of the transform window, 0..13
  DCSource dc;
  CableLoss cable;  // applied when axis.cableCorrection is on
  double span = 0.0;            // Hz, stop minus start frequency of the sweep
  double startFrequency = 0.0;  // Hz
};

// What one transform keeps between sweeps, so a steady state allocates nothing.
struct TransformWorkspace {
  TKaiserWindow transformWindow;
  TKaiserWindow stepWindow;  // beta 6, the step analysis
  std::vector<Complex> transformInput;
  ChirpZ chirp;
  ChirpZ analysisChirp;  // the step's whole-period analysis, a geometry of its own
  std::vector<double> integral, curvature, fitX, fitY;  // the step analysis' scratch
};

// The DC value of low-pass data: `dc.value`, or, when estimated, |S_0| (below 100 points) or
// the larger of |S_0| and a line or parabola through the first magnitudes extrapolated to
// 0 Hz, clamped to -1..1; with the sign of Re S_0. frequencies are the stimulus frequencies of
// the input points (at least as many as are fitted). No point estimates 0.
double EstimateDCValue(const std::vector<Complex>& input, const std::vector<double>& frequencies,
                       const DCSource& dc);
// The same with the caller's scratch for the fit, so a steady sweep allocates nothing.
double EstimateDCValue(const std::vector<Complex>& input, const std::vector<double>& frequencies,
                       const DCSource& dc, std::vector<double>& fitX, std::vector<double>& fitY);

// The mean cable loss in dB per meter over the points' frequencies (exponent 0.6).
double MeanCableLoss(const std::vector<double>& frequencies, const CableLoss& cable);

// Multiplies output point l (at time t0 + l dt seconds) by 10^(0.05 x meanLoss x distance).
void ApplyCableLoss(std::vector<Complex>& output, double t0, double dt, double meanLoss,
                    double velocityFactor);

// Transforms the N input values into the N output values (output is resized to N), with the
// frequency step span / (N - 1); frequencies are the N stimulus frequencies (the DC estimate
// and the cable loss read them). Fewer than two points are copied unchanged: no time axis
// exists. input and output are distinct arrays.
void ApplyTransform(const TransformSettings& settings, const std::vector<double>& frequencies,
                    TransformWorkspace& work, const std::vector<Complex>& input,
                    std::vector<Complex>& output);

}  // namespace orbel
