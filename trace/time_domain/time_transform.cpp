/*
 * Turns frequency points into a response at equally spaced times. ApplyTransform converts the time
 * window to seconds, obtains a DC value, windows the data and runs the chirp-z kernel, then scales
 * the result for the chosen type. The step type needs StepOffset first: it analyses one whole
 * alias-free period to find the level before the step, and it may correct the DC value that the
 * final ramp uses. The workspace vectors are scratch shared between these stages, so their order
 * matters.
 */
#include "trace/time_domain/time_transform.h"

#include "foundation/numerics/fitting.h"
#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace orbel {
namespace {

// A user beta equal to this one lets ApplyTransform reuse the data already windowed for the step
// analysis.
constexpr double kStepBeta = 6.0;
constexpr double kStepThresholdLow = 0.0003;
constexpr double kStepThresholdHigh = 0.003;

// k reduced into 0..n-1, also for negative k.
std::ptrdiff_t WrapIndex(std::ptrdiff_t k, std::ptrdiff_t n) {
  // The remainder takes the sign of k: for n = 10, -2 stays -2 and is then moved to 8.
  const std::ptrdiff_t r = k % n;
  return r < 0 ? r + n : r;
}

// x rounded to the nearest integer, halves away from zero, within 0..limit (NaN gives 0).
std::ptrdiff_t RoundedCount(double x, std::ptrdiff_t limit) {
  // Written as a negated comparison so that NaN, which fails every ordered comparison, also ends
  // here.
  if (!(x > 0.0)) return 0;
  const double r = std::round(x);
  return r >= static_cast<double>(limit) ? limit : static_cast<std::ptrdiff_t>(r);
}

// input[n] x w[N+1+n], divided by n + 1 for the step: the positive harmonics of the low-pass
// window of 2N + 1 points.
void WindowLowPass(const std::vector<Complex>& input, const TKaiserWindow& window, bool step,
                   std::vector<Complex>& out) {
  const std::size_t n = input.size();
  out.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Index n is the window's middle, the place of DC, so harmonic i + 1 takes the coefficient n +
    // 1 + i. Dividing by the harmonic number integrates the response over time, which turns an
    // impulse into a step.
    const double w = window.GetCoefficient(n + 1 + i);
    out[i] = input[i] * (step ? w / static_cast<double>(i + 1) : w);
  }
}

// The level of the step response before the step, from one analysis transform over the whole
// alias-free range; may change the sign or (estimating) the value of dc.
double StepOffset(const TransformSettings& s, TransformWorkspace& work, double df, double& dc,
                  std::vector<Complex>& output) {
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(output.size());
  const double period = 1.0 / df;
  const double dtA = period / static_cast<double>(n - 1);
  // Start -0.5 and step 1 / (n - 1) turns cover one period centred on time zero, whatever window
  // the user chose. transformInput must already hold the step-windowed data; output is scratch
  // here and ApplyTransform overwrites it afterwards.
  work.analysisChirp.Transform(work.transformInput, output, -0.5, 1.0 / static_cast<double>(n - 1), 1.0);
  std::vector<double>& integral = work.integral;
  integral.resize(static_cast<std::size_t>(n));
  for (std::ptrdiff_t k = 0; k < n; ++k) integral[k] = output[k].im / std::numbers::pi;
  auto at = [&](std::ptrdiff_t k) { return integral[static_cast<std::size_t>(k)]; };
  // Points 0 and N-1 are the same instant, so the neighbour of 0 before it is N-2.
  auto before = [&](std::ptrdiff_t k) { return k == 0 ? n - 2 : k - 1; };
  // The point after N-1 is 1 for the same reason; 0 would repeat the same instant.
  auto after = [&](std::ptrdiff_t k) { return k == n - 1 ? 1 : k + 1; };
  auto level = [&](std::ptrdiff_t k) {
    // Adds the DC ramp to the integral. The ramp climbs by dc over one period, so a point taken as
    // lying one period earlier needs dc subtracted. dc is read by reference, so later changes to
    // it count here.
    return (-period / 2.0 + static_cast<double>(k) * dtA) * dc * df + at(k);
  };

  // The sign of DC: the one with which the integral's steps least disagree with the ramp.
  const double ramp = dc * df * dtA;
  double sum1 = 0.0, sum2 = 0.0, largest = -1.0;
  std::ptrdiff_t kMax = 0;
  for (std::ptrdiff_t k = 0; k < n; ++k) {
    // Where the step response is flat, the integral's change cancels the ramp. With ramp 0.01 and
    // d = -0.01 sum1 gains 0 and sum2 gains 0.02, so the sign stays; with d = 0.01 it is the
    // reverse and an estimated dc is flipped.
    const double d = at(k) - at(before(k));
    sum1 += std::fabs(ramp + d);
    sum2 += std::fabs(d - ramp);
    if (std::fabs(d) > largest) {
      largest = std::fabs(d);
      kMax = k;
    }
  }
  if (s.dc.extrapolate && sum2 < sum1) dc = -dc;

  // The points are 1 / span apart, so span x 1e-8 points are 10 ns: 10 points at 1 GHz. The cap of
  // n / 4 keeps the guard within a quarter of the period.
  const std::ptrdiff_t guard = std::min(n / 4, RoundedCount(s.span * 1e-8, n));
  std::vector<double>& curvature = work.curvature;
  curvature.assign(static_cast<std::size_t>(n), 0.0);
  if (n >= 4)
    for (std::ptrdiff_t k = 0; k < n; ++k)
      curvature[k] = std::fabs(at(before(k)) - 2.0 * at(k) + at(after(k)));

  // The quietest stretch of F points, then the first sharp bend after it is the edge. With
  // fewer than 5 points there is no stretch and so no edge.
  const std::ptrdiff_t quiet = n / 5;
  bool edge = false;
  std::ptrdiff_t kEdge = 0;
  if (quiet > 0) {
    double sum = 0.0;
    // Starts with the stretch that ends at N-1. The search for a bend would then begin at point 0,
    // hence the initial kQuiet of 0.
    for (std::ptrdiff_t k = n - quiet; k < n; ++k) sum += curvature[k];
    double smallest = sum;
    std::ptrdiff_t kQuiet = 0;
    for (std::ptrdiff_t k = 0; k < n; ++k) {
      sum += curvature[k];
      // The sum covers the quiet points ending at k, wrapping at the start: for n = 10 and quiet =
      // 2, k = 0 adds point 0 and drops point 8.
      sum -= curvature[WrapIndex(k - quiet, n)];
      if (sum < smallest) {
        smallest = sum;
        kQuiet = k;
      }
    }
    const double f = static_cast<double>(quiet);
    // Scales up the stretch's mean curvature, more so for short stretches. With f = 40 and a sum
    // of 0.004, q is 7.25 x 0.0001 = 0.000725 and the threshold below is 0.00145. A q at or above
    // the high threshold means that even the quietest stretch is too uneven to look for an edge.
    const double q = (50.0 / f + 6.0) * smallest / f;
    if (q < kStepThresholdHigh) {
      const double threshold = std::max(kStepThresholdLow, std::min(kStepThresholdHigh, 2.0 * q));
      for (std::ptrdiff_t i = 0; i < n && !edge; ++i) {
        // Searches once around the circle from the quiet stretch, so the first bend found is the
        // one that follows it in time.
        const std::ptrdiff_t k = (kQuiet + i) % n;
        if (curvature[k] > threshold) {
          edge = true;
          kEdge = k;
        }
      }
    }
  }

  if (n < 26) {
    std::ptrdiff_t k0;
    bool wrapped;
    if (edge) {
      k0 = WrapIndex(kEdge - guard, n);
      wrapped = (kEdge <= kMax) != (k0 <= kMax);
    } else {
      // Without an edge, the level is read 0.45 of a period before the largest change. For n = 21
      // and kMax = 5 this is -4.45, truncated to -4 and wrapped to 17, one period early.
      k0 = static_cast<std::ptrdiff_t>(std::trunc(static_cast<double>(kMax) - 0.45 * static_cast<double>(n)));
      wrapped = k0 < 0;
      if (wrapped) k0 += n;
    }
    return level(k0) - (wrapped ? dc : 0.0);
  }

  const std::ptrdiff_t m5 = n / 5;
  std::ptrdiff_t k1;
  bool wrapped;
  if (edge) {
    k1 = WrapIndex(kEdge - guard, n);
    wrapped = k1 > kEdge;
  } else {
    // The averaged stretch k0..k1-1 is centred about half a period before the largest change, as
    // far as possible from it.
    k1 = kMax - n / 2 + m5 / 2;
    wrapped = k1 < 0;
    if (wrapped) k1 += n;
  }
  const std::ptrdiff_t k0 = WrapIndex(k1 - m5, n);
  // The slope can replace the estimated DC when the sweep starts within 10 % of one frequency
  // step, so that the first point is close to harmonic 1.
  if (s.dc.extrapolate && std::fabs(s.startFrequency - df) / df < 0.1) {
    std::vector<double>& x = work.fitX;
    std::vector<double>& y = work.fitY;
    x.resize(static_cast<std::size_t>(m5));
    y.resize(static_cast<std::size_t>(m5));
    for (std::ptrdiff_t i = 0; i < m5; ++i) {
      const std::ptrdiff_t k = k0 + i;
      x[i] = static_cast<double>(i) * dtA;
      // Past the end the index skips point 0, which repeats N-1: for n = 201, k = 201 reads point
      // 1.
      y[i] = at(k >= n ? k - n + 1 : k);
    }
    // Picks the dc whose ramp cancels the integral's slope, which makes the stretch before the
    // step flat.
    dc = std::clamp(-LinearRegression(x, y).slope / df, -1.0, 1.0);
  }
  double sum = 0.0;
  if (k0 < k1) {
    for (std::ptrdiff_t k = k0; k < k1; ++k) sum += level(k) - (wrapped ? dc : 0.0);
  } else {
    // The stretch crosses the start of the period: for n = 201, k1 = 20 and k0 = 181 it takes
    // 0..19 as they are and 181..200 one period earlier, 40 points in all.
    for (std::ptrdiff_t k = 0; k < k1; ++k) sum += level(k);
    for (std::ptrdiff_t k = k0; k < n; ++k) sum += level(k) - dc;
  }
  return sum / static_cast<double>(m5);
}

}  // namespace

double EstimateDCValue(const std::vector<Complex>& input, const std::vector<double>& frequencies,
                       const DCSource& dc) {
  std::vector<double> x, y;
  return EstimateDCValue(input, frequencies, dc, x, y);
}

double EstimateDCValue(const std::vector<Complex>& input, const std::vector<double>& frequencies,
                       const DCSource& dc, std::vector<double>& x, std::vector<double>& y) {
  if (!dc.extrapolate) return dc.value;
  if (input.empty()) return 0.0;
  const double sign = input[0].re < 0.0 ? -1.0 : 1.0;
  double r = Abs(input[0]);
  // 99 points give 2 and so no fit, 201 give 4 and a line, 324 give 5 and a parabola; from 3364
  // points on it is 15.
  const std::size_t fitted = static_cast<std::size_t>(
      std::min<std::ptrdiff_t>(15, RoundedCount(std::sqrt(static_cast<double>(input.size())) * 0.25, 15)));
  if (fitted <= 2 || frequencies.size() < fitted || input.size() < fitted) return sign * r;
  x.assign(frequencies.begin(), frequencies.begin() + static_cast<std::ptrdiff_t>(fitted));
  y.resize(fitted);
  for (std::size_t i = 0; i < fitted; ++i) y[i] = Abs(input[i]);
  const double e = fitted < 5 ? LinearRegression(x, y).intercept : FitParabola(x, y).c;
  // The extrapolated magnitude may raise the first one but does not lower it.
  r = std::max(r, e);
  return std::clamp(sign * r, -1.0, 1.0);
}

double MeanCableLoss(const std::vector<double>& frequencies, const CableLoss& cable) {
  if (frequencies.empty()) return 0.0;
  double sum = 0.0;
  for (double f : frequencies) sum += cable.coaxLoss * std::pow(f / cable.lossFrequency, 0.6);
  return sum / static_cast<double>(frequencies.size());
}

void ApplyCableLoss(std::vector<Complex>& output, double t0, double dt, double meanLoss,
                    double velocityFactor) {
  for (std::size_t l = 0; l < output.size(); ++l) {
    const double distance = (t0 + static_cast<double>(l) * dt) * kSpeedOfLight * velocityFactor;
    const double g = 0.05 * meanLoss * distance;
    // Limits the exponent to what a double can hold, so the factor stays finite. A mean loss of
    // 0.1 dB per meter over 20 m gives g = 0.1 and a factor of about 1.26.
    const double factor = g < -308.0 ? 0.0 : g >= 308.0 ? 1e308 : std::pow(10.0, g);
    output[l] *= factor;
  }
}

void ApplyTransform(const TransformSettings& s, const std::vector<double>& frequencies,
                    TransformWorkspace& work, const std::vector<Complex>& input,
                    std::vector<Complex>& output) {
  const std::size_t n = input.size();
  output.resize(n);
  if (n < 2) {
    std::copy(input.begin(), input.end(), output.begin());
    return;
  }
  const double path = s.axis.PathFactor();
  const double t1 = AxisUnitToSeconds(s.start, s.axis) * path;
  const double t2 = AxisUnitToSeconds(s.stop, s.axis) * path;
  const double df = s.span / static_cast<double>(n - 1);
  double dc = EstimateDCValue(input, frequencies, s.dc, work.fitX, work.fitY);
  const double dt = (t2 - t1) / static_cast<double>(n - 1);
  const double start = df * t1;  // turns per harmonic at the first time
  const double step = df * dt;

  switch (s.type) {
    case TransformType::BandPass: {
      work.transformWindow.Calculate(n, s.kaiserBeta);
      const double sum = work.transformWindow.GetSum();
      work.transformInput.resize(n);
      for (std::size_t i = 0; i < n; ++i)
        work.transformInput[i] = input[i] * (work.transformWindow.GetCoefficient(i) / sum);
      // Band-pass data start at harmonic startFrequency / df, which need not be whole; low-pass
      // data start at harmonic 1.
      work.chirp.Transform(work.transformInput, output, start, step, s.startFrequency / df);
      break;
    }
    case TransformType::LowPassImpulse: {
      work.transformWindow.Calculate(2 * n + 1, s.kaiserBeta);
      WindowLowPass(input, work.transformWindow, false, work.transformInput);
      work.chirp.Transform(work.transformInput, output, start, step, 1.0);
      const double sum = work.transformWindow.GetSum();
      // Each harmonic also stands for its conjugate at negative frequency, so it counts twice and
      // DC once: (2 re + dc) / sum.
      for (auto& z : output) z = {z.re / (sum * 0.5) + dc / sum, 0.0};
      break;
    }
    case TransformType::LowPassStep: {
      work.stepWindow.Calculate(2 * n + 1, kStepBeta);
      WindowLowPass(input, work.stepWindow, true, work.transformInput);
      // Must run before the final transform: it overwrites output and may change dc, which the
      // ramp below has to share with the offset.
      const double offset = StepOffset(s, work, df, dc, output);
      if (!IsSameDouble(s.kaiserBeta, kStepBeta)) {
        work.transformWindow.Calculate(2 * n + 1, s.kaiserBeta);
        WindowLowPass(input, work.transformWindow, true, work.transformInput);
      }
      work.chirp.Transform(work.transformInput, output, start, step, 1.0);
      for (std::size_t l = 0; l < n; ++l) {
        const double t = t1 + static_cast<double>(l) * dt;
        // The imaginary part over pi is the integral of the harmonics and t x dc x df that of DC;
        // subtracting the offset puts the level before the step at zero.
        output[l] = {t * dc * df + output[l].im / std::numbers::pi - offset, 0.0};
      }
      return;  // the step response is not cable compensated
    }
  }
  if (s.axis.cableCorrection)
    ApplyCableLoss(output, t1, dt, MeanCableLoss(frequencies, s.cable), s.axis.velocityFactor);
}

}  // namespace orbel
