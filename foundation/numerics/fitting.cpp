/*
 * Interpolates between complex or real samples, fits lines, parabolas and circles, and smooths
 * lists. Apart from ComplexInterval, whose Take prepares what At and Walk read later, nothing here
 * keeps state between calls. The line and circle fits throw through CheckedSize when y is too
 * short, while FitParabola answers unsuitable sizes with zeros. Both circle fits move the points
 * to their mean, solve there and add the mean back at the end.
 */
#include "foundation/numerics/fitting.h"

#include "foundation/numerics/numeric.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace orbel {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::size_t CheckedSize(const std::vector<double>& x, const std::vector<double>& y) {
  if (y.size() < x.size()) throw std::invalid_argument("fit: fewer y than x values");
  return x.size();
}

}  // namespace

Complex InterpolateComplex(Complex z0, Complex z1, double t) { return ComplexInterval(z0, z1).At(t); }

void ComplexInterval::Take(Complex z0, Complex z1, bool known, double a0, double m0) {
  linear_ = IsZero(z0) || IsZero(z1);
  z0_ = z0;
  z1_ = z1;
  // Next passes this flag on as known. After a linear interval it is false, since a1_ and m1_ are
  // not set below, and the next interval then works out its own start.
  farPolar_ = !linear_;
  if (linear_) {
    dz_ = z1 - z0;
    return;
  }
  a0_ = known ? a0 : Arg(z0);
  a1_ = Arg(z1);
  // Wrapping makes the turn take the shorter way: from 3.0 to -3.0 the plain difference is -6.0,
  // the wrapped one about 0.283.
  d_ = WrapPhase(a1_ - a0_);
  m0_ = known ? m0 : Abs(z0);
  m1_ = Abs(z1);
  dm_ = m1_ - m0_;
}

double InterpolateUniform(const std::vector<double>& values, double xStart, double xStop,
                          double x) {
  const std::size_t n = values.size();
  if (n == 0) return 0.0;
  if (n == 1) return values[0];
  if (x <= xStart) return values[0];
  if (x >= xStop) return values[n - 1];
  const double step = (xStop - xStart) / static_cast<double>(n - 1);
  const double u = x - xStart;
  const double q = u / step;
  // A NaN x fails both end tests above and arrives here; it must leave before the conversion to an
  // index.
  if (std::isnan(q)) return kNaN;
  // Rounding can put x just below xStop into the last interval's far end: hold it there.
  const std::size_t i = std::min(TruncSaturated<std::size_t>(q), n - 2);
  return values[i] + (u - step * static_cast<double>(i)) * (values[i + 1] - values[i]) / step;
}

LineFit LinearRegression(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t count = CheckedSize(x, y);
  double sxy = 0, sx = 0, sy = 0, sxx = 0;
  for (std::size_t i = 0; i < count; ++i) {
    sxy += x[i] * y[i];
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
  }
  const double n = static_cast<double>(count);
  LineFit fit;
  // For x 0, 1, 2 and y 1, 3, 5 the slope is (13 - 9) / (5 - 3) = 2 and the intercept 3 - 2 = 1.
  fit.slope = (sxy - sx * sy / n) / (sxx - sx * sx / n);
  fit.intercept = sy / n - fit.slope * sx / n;
  return fit;
}

ParabolaFit FitParabola(std::span<const double> x, std::span<const double> y) {
  ParabolaFit f;
  if (x.size() != y.size() || x.size() < 3) return f;
  if (x.size() == 3) {
    const double x0 = x[0], x1 = x[1], x2 = x[2], y0 = y[0], y1 = y[1], y2 = y[2];
    // Differences from the first point remove c, and cross-multiplying removes b. Points (0,1),
    // (1,2), (2,5) give a = 2 / 2 = 1, b = 0, c = 1.
    f.a = ((y2 - y0) * (x1 - x0) - (y1 - y0) * (x2 - x0)) /
          ((x2 * x2 - x0 * x0) * (x1 - x0) - (x1 * x1 - x0 * x0) * (x2 - x0));
    f.b = ((y1 - y0) - (x1 * x1 - x0 * x0) * f.a) / (x1 - x0);
    f.c = y0 - (x0 * (f.a * x0) + x0 * f.b);
    return f;
  }
  double sx = 0, sxx = 0, sxxx = 0, sxxxx = 0, sy = 0, sxy = 0, sxxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const double xi = x[i], x2 = xi * xi;
    sx += xi;
    sxx += x2;
    sxxx += x2 * xi;
    sxxxx += x2 * x2;
    sy += y[i];
    sxy += xi * y[i];
    sxxy += x2 * y[i];
  }
  const double n = static_cast<double>(x.size());
  // c, d, e and g are cofactors of the symmetric 3x3 normal matrix; because of the symmetry c, d
  // and g each serve two of the coefficients below.
  const double c = sxx * sx - sxxx * n;
  const double d = sxxx * sx - sxx * sxx;
  const double e = sxxxx * sxx - sxxx * sxxx;
  const double g = sxxx * sxx - sxxxx * sx;
  const double det = n * e + sx * g + sxx * d;
  f.a = (sxxy * (sxx * n - sx * sx) + sxy * c + sy * d) / det;
  f.b = (sxxy * c + sxy * (sxxxx * n - sxx * sxx) + sy * g) / det;
  f.c = (sxxy * d + sxy * g + sy * e) / det;
  return f;
}

namespace {

struct Centred {
  double meanX = 0, meanY = 0;
};

Centred Means(const std::vector<double>& x, const std::vector<double>& y, std::size_t count) {
  Centred m;
  for (std::size_t i = 0; i < count; ++i) {
    m.meanX += x[i];
    m.meanY += y[i];
  }
  m.meanX /= static_cast<double>(count);
  m.meanY /= static_cast<double>(count);
  return m;
}

}  // namespace

std::optional<Circle> FitCircleTaubin(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t count = CheckedSize(x, y);
  const Centred c = Means(x, y, count);
  double mxy = 0, mxx = 0, myy = 0, mxz = 0, myz = 0, mzz = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double xi = x[i] - c.meanX, yi = y[i] - c.meanY, zi = xi * xi + yi * yi;
    mxy += xi * yi;
    mxx += xi * xi;
    myy += yi * yi;
    mxz += xi * zi;
    myz += yi * zi;
    mzz += zi * zi;
  }
  const double n = static_cast<double>(count);
  mxy /= n;
  mxx /= n;
  myy /= n;
  mxz /= n;
  myz /= n;
  mzz /= n;
  // mzz is the mean fourth power of the distance from the mean. IsSameDouble accepts up to 1e-18
  // as zero, so points all within about 3e-5 of their mean also get radius 0.
  if (IsSameDouble(0.0, mzz)) return Circle{c.meanX, c.meanY, 0.0};

  const double mz = mxx + myy;
  const double cov = mxx * myy - mxy * mxy;
  const double a3 = 4.0 * mz;
  const double a2 = -3.0 * mz * mz - mzz;
  const double a1 = mz * mzz + 4.0 * cov * mz - mxz * mxz - myz * myz - mz * mz * mz;
  const double a0 = myy * mxz * mxz + mxx * myz * myz - mzz * cov - 2.0 * mxy * mxz * myz +
                    cov * mz * mz;
  const double a22 = 2.0 * a2, a33 = 3.0 * a3;

  // Newton's method starts at 0 on the cubic a3 s^3 + a2 s^2 + a1 s + a0. The large first ynew
  // lets the first step pass the divergence test.
  double s = 0.0, ynew = 1e20;
  for (int k = 0;; ++k) {
    const double yold = ynew;
    ynew = a0 + s * (a1 + s * (a2 + s * a3));
    if (std::fabs(ynew) > std::fabs(yold)) return std::nullopt;  // diverging
    const double dy = a1 + s * (a22 + s * a33);
    const double sOld = s;
    s = sOld - ynew / dy;
    if (std::fabs((s - sOld) / s) < 1e-12) break;
    // NaN moments, such as an empty list gives, fail all the comparisons in this loop, so this
    // limit is what ends it for them.
    if (k >= 20) return std::nullopt;
    if (s < 0.0) return std::nullopt;
  }
  const double det = s * s - s * mz + cov;
  if (det == 0.0) return std::nullopt;
  const double xc = ((myy - s) * mxz - myz * mxy) / det * 0.5;
  const double yc = (myz * (mxx - s) - mxz * mxy) / det * 0.5;
  // Measured from the mean, the mean squared distance of the points to (xc, yc) is mz + xc^2 +
  // yc^2, which gives the radius.
  return Circle{c.meanX + xc, c.meanY + yc, std::sqrt(mz + xc * xc + yc * yc)};
}

Circle FitCircleKasa(const std::vector<double>& x, const std::vector<double>& y) {
  const std::size_t count = CheckedSize(x, y);
  const Centred c = Means(x, y, count);
  double su = 0, sv = 0, suu = 0, svv = 0, suv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double u = x[i] - c.meanX, v = y[i] - c.meanY;
    // Deviations from the mean sum to zero only up to rounding; su and sv carry that remainder
    // into the equations.
    su += u;
    sv += v;
    suu += u * u;
    svv += v * v;
    suv += u * v;
    suuu += u * u * u;
    svvv += v * v * v;
    suvv += u * v * v;
    svuu += v * u * u;
  }
  const double n = static_cast<double>(count);
  const double p = suu * su - n * suuu + svv * su - n * suvv;
  const double q = sv * suu - n * svvv + svv * sv - n * svuu;
  const double b1 = 2.0 * (sv * sv - n * svv);
  const double a = 2.0 * (sv * su - n * suv);
  const double b = 2.0 * (su * su - n * suu);
  const double det = b1 * b - a * a;
  if (det == 0.0) return Circle{kNaN, kNaN, kNaN};
  // Cramer's rule on the 2x2 system. The points (1,0), (-1,0), (0,1), (0,-1) give p = q = 0 and
  // det = 256, so the centre is 0 and r = sqrt(4 / 4) = 1.
  const double uc = (p * b1 - q * a) / det;
  const double vc = (q * b - p * a) / det;
  const double r = std::sqrt(uc * uc + vc * vc + (svv + (suu - su * 2.0 * uc) - sv * 2.0 * vc) / n);
  return Circle{c.meanX + uc, c.meanY + vc, r};
}

Complex RobustComplexMean(const std::vector<Complex>& values) {
  const std::size_t n = values.size();
  if (n == 0) return {0.0, 0.0};
  Complex mean{0.0, 0.0};
  for (const Complex& v : values) mean += v;
  mean = {mean.re / static_cast<double>(n), mean.im / static_cast<double>(n)};
  std::size_t nearest = 0;
  double best = Abs(mean - values[0]);
  for (std::size_t k = 1; k < n; ++k) {
    const double dist = Abs(mean - values[k]);
    if (dist < best) {
      best = dist;
      nearest = k;
    }
  }
  // The reference phase comes from an actual value, so the mean of a scattered list can't supply a
  // meaningless one. On equal distances the first value wins.
  const double ref = Arg(values[nearest]);
  double sum = Abs(values[nearest]);
  double offsets = 0.0;
  int count = 1;
  for (std::size_t k = 0; k < n; ++k) {
    if (k == nearest) continue;
    // Averaging wrapped offsets keeps phases on both sides of pi together: 3.1 and -3.1 differ by
    // 0.083 after wrapping and average to about 3.14, not 0.
    const double d = WrapPhase(Arg(values[k]) - ref);
    if (std::fabs(d) < std::numbers::pi / 4) {
      ++count;
      offsets += d;
      sum += Abs(values[k]);
    }
  }
  return Polar(sum / count, ref + offsets / count);
}

double GaussWeight(double w, double d) {
  const double sigma = w / 3.0;
  return MathExp(-d * d / (2.0 * sigma * sigma)) / (sigma * std::sqrt(2.0 * std::numbers::pi));
}

void GaussSmooth(std::vector<double>& values, int w) {
  if (w <= 0) return;  // the weight of distance 0 would be 0/0
  const std::int64_t n = static_cast<std::int64_t>(values.size());
  const std::int64_t width = w;
  // A separate list, because later windows still need the unsmoothed neighbours.
  std::vector<double> result(values.size());
  for (std::int64_t i = 0; i < n; ++i) {
    double s = 0.0, weights = 0.0;
    const std::int64_t last = std::min(n, i + width + 1);
    for (std::int64_t j = std::max<std::int64_t>(i - width, 0); j < last; ++j) {
      const double g = GaussWeight(w, static_cast<double>(i - j));
      s += values[static_cast<std::size_t>(j)] * g;
      weights += g;
    }
    result[static_cast<std::size_t>(i)] = s / weights;
  }
  values = std::move(result);
}

}  // namespace orbel
