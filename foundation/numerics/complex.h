#pragma once
// The program's complex value and its arithmetic. Two doubles, real part first, so lists of
// values can be copied bytewise and written to files and records as they are.
//
// Every quotient is formed by Smith's method: a divisor that is zero in both parts or has a
// NaN part gives NaN in both parts, and that NaN travels on to whatever depends on it. The
// library's complex types are not used for arithmetic, because their division and product
// give infinities where this program wants NaN.
#include <cmath>
#include <limits>
#include <numbers>

namespace orbel {

struct Complex {
  double re = 0.0;
  double im = 0.0;

  friend constexpr bool operator==(const Complex&, const Complex&) = default;
};

inline constexpr double kComplexNaNPart = std::numeric_limits<double>::quiet_NaN();
inline constexpr Complex kComplexNaN{kComplexNaNPart, kComplexNaNPart};

constexpr Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
constexpr Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
constexpr Complex operator-(Complex a) { return {-a.re, -a.im}; }
constexpr Complex operator*(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
constexpr Complex operator*(Complex a, double k) { return {a.re * k, a.im * k}; }
constexpr Complex operator*(double k, Complex a) { return {k * a.re, k * a.im}; }

// Smith's method: the larger part a of the divisor scales the other, b, by r = b / a, and
// w = a + r * b. A zero or NaN w gives NaN in both parts (a divisor that is zero or has a NaN
// part comes to that as well). Written with selects instead of one branch per case, and
// always inlined: the compiler keeps it out of line otherwise, and the per-point paths divide
// several times a point.
[[gnu::always_inline]] constexpr inline Complex ComplexDiv(Complex p, Complex q) {
  const double c = q.re;
  const double d = q.im;
  const bool byC = std::fabs(d) < std::fabs(c);
  const double a = byC ? c : d;
  const double b = byC ? d : c;
  const double r = b / a;
  const double w = a + r * b;
  if (!(std::fabs(w) > 0.0)) return kComplexNaN;  // zero or NaN
  const double u = byC ? p.re : p.im;
  const double v = byC ? p.im : p.re;
  return {(u + v * r) / w, (byC ? v - u * r : u * r - v) / w};
}

// Always inlined with it, or the compiler keeps these out of line in its place.
[[gnu::always_inline]] constexpr inline Complex operator/(Complex p, Complex q) { return ComplexDiv(p, q); }
[[gnu::always_inline]] constexpr inline Complex operator/(Complex p, double k) { return ComplexDiv(p, Complex{k, 0.0}); }
[[gnu::always_inline]] constexpr inline Complex operator/(double k, Complex q) { return ComplexDiv(Complex{k, 0.0}, q); }

constexpr Complex& operator+=(Complex& a, Complex b) { return a = a + b; }
constexpr Complex& operator-=(Complex& a, Complex b) { return a = a - b; }
constexpr Complex& operator*=(Complex& a, Complex b) { return a = a * b; }
constexpr Complex& operator*=(Complex& a, double k) { return a = a * k; }
constexpr Complex& operator/=(Complex& a, Complex b) { return a = a / b; }

constexpr Complex Conj(Complex z) { return {z.re, -z.im}; }
// Both parts exactly zero (either sign).
constexpr bool IsZero(Complex z) { return z.re == 0.0 && z.im == 0.0; }
constexpr bool HasNaN(Complex z) { return z.re != z.re || z.im != z.im; }
// Squared magnitude.
constexpr double Norm(Complex z) { return z.re * z.re + z.im * z.im; }

// Magnitude, formed directly without scaling.
inline double Abs(Complex z) { return std::sqrt(z.re * z.re + z.im * z.im); }
inline bool IsFinite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

// Phase in (-pi, pi]; a value that is exactly zero (including -0 parts) has phase 0.
inline double Arg(Complex z) { return IsZero(z) ? 0.0 : std::atan2(z.im, z.re); }

// A phase (or phase difference) brought into [-pi, pi] by whole turns, in one step whatever
// its size; non-finite values are returned as they are.
inline double WrapPhase(double phase) {
  return std::isfinite(phase) ? std::remainder(phase, 2.0 * std::numbers::pi) : phase;
}

// magnitude * (cos phase + j sin phase)
inline Complex Polar(double magnitude, double phase) {
  return {magnitude * std::cos(phase), magnitude * std::sin(phase)};
}

// Principal square root: the real part is never negative, the negative real axis gives
// +j*sqrt|z|. The arguments are scaled by an even power of two so that neither huge nor
// tiny values overflow or lose their digits.
inline Complex Sqrt(Complex z) {
  if (IsZero(z)) return {0.0, 0.0};
  double re = z.re;
  double im = z.im;
  int halfExp = 0;
  const double m = std::fmax(std::fabs(re), std::fabs(im));
  if (std::isfinite(m)) {
    const int e = std::ilogb(m) & ~1;
    re = std::ldexp(re, -e);
    im = std::ldexp(im, -e);
    halfExp = e / 2;
  }
  const double rho = std::sqrt((std::sqrt(re * re + im * im) + std::fabs(re)) / 2.0);
  const double other = im / (2.0 * rho);
  Complex root;
  if (re >= 0.0)
    root = {rho, other};
  else if (im < 0.0)
    root = {-other, -rho};
  else
    root = {other, rho};
  return {std::ldexp(root.re, halfExp), std::ldexp(root.im, halfExp)};
}

}  // namespace orbel
