/*
 * Reduces a swept range to lists, means and decibel figures, without changing the range. The means
 * and the noise figures share two templates that take the value of a point as a callable, so a
 * noise figure has to pass the same callable as its mean. Port numbers are checked before a point
 * is touched.
 */
#include "vovizor/procedures/module_measurements.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/errors.h"
#include "model/scan_range.h"

namespace orbel {
namespace measurements {

constexpr double kNothingDb = -200;

void CheckPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

// Zero and NaN both fail the comparison and take the floor, so no infinity or NaN reaches the
// maximum in Snr.
double Db20(double magnitude) { return magnitude > 0 ? 20 * std::log10(magnitude) : kNothingDb; }
double Magnitude(Complex c) { return std::hypot(c.re, c.im); }

Complex Ratio(const TScanRange& range, int i, int r, int s) { return MeasuredRatio(*range.ScanPoint(i), r, s); }

template <class Value>
Complex Mean(const TScanRange& range, Value value) {
  const int n = range.Plan().Count();
  if (n <= 0) return kComplexNaN;
  Complex sum;
  for (int i = 0; i < n; ++i) sum = sum + value(i);
  return sum / static_cast<double>(n);
}

// With a mean of 1 and the farthest point 0.01 away, the result is 0 - (-40) = 40 dB. An empty
// range gives -200 - (-200) = 0.
template <class Value>
double Snr(const TScanRange& range, Complex mean, Value value) {
  double worst = -std::numeric_limits<double>::infinity();
  const int n = range.Plan().Count();
  for (int i = 0; i < n; ++i) worst = std::max(worst, Db20(Magnitude(value(i) - mean)));
  if (n <= 0) worst = kNothingDb;
  return Db20(Magnitude(mean)) - worst;
}

}  // namespace measurements
using namespace measurements;

void CopyCorrectedParameter(const TScanRange& range, std::vector<Complex>& out, int r, int c) {
  CheckPort(r);
  CheckPort(c);
  const int n = range.Plan().Count();
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  for (int i = 0; i < n; ++i) out[static_cast<std::size_t>(i)] = range.ScanPoint(i)->Data[r][c];
}

Complex MeanReflection(const TScanRange& range, int port) {
  CheckPort(port);
  return Mean(range, [&](int i) { return Ratio(range, i, port, port); });
}

Complex MeanTransmission(const TScanRange& range, int receiver, int source) {
  CheckPort(receiver);
  CheckPort(source);
  // Magnitudes are averaged so that phase turning over the sweep can't cancel the level: 1 and -1
  // give 1, where the complex mean would be 0.
  return Mean(range, [&](int i) { return Complex{Magnitude(Ratio(range, i, receiver, source)), 0}; });
}

double ReflectionSnr(const TScanRange& range, int port) {
  const Complex mean = MeanReflection(range, port);
  return Snr(range, mean, [&](int i) { return Ratio(range, i, port, port); });
}

double TransmissionSnr(const TScanRange& range, int receiver, int source) {
  const Complex mean = MeanTransmission(range, receiver, source);
  return Snr(range, mean, [&](int i) { return Complex{Magnitude(Ratio(range, i, receiver, source)), 0}; });
}

double ChangeDb(Complex a, Complex b) {
  const double m = Magnitude(a - b);
  return m > 0 ? 20 * std::log10(m) : kNothingDb;
}

}  // namespace orbel
