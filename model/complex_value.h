#pragma once
// Temporary stand-in until the foundation's complex value is on main; same names and rules.
#include <cmath>
#include <limits>

namespace orbel {
struct Complex {
  double re = 0.0;
  double im = 0.0;
  friend constexpr bool operator==(const Complex&, const Complex&) = default;
};
Complex ComplexDiv(Complex p, Complex q);
constexpr Complex operator+(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
constexpr Complex operator-(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
constexpr Complex operator-(Complex a) { return {-a.re, -a.im}; }
constexpr Complex operator*(Complex a, Complex b) { return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re}; }
constexpr Complex operator*(Complex a, double k) { return {a.re * k, a.im * k}; }
constexpr Complex operator*(double k, Complex a) { return {k * a.re, k * a.im}; }
inline Complex operator/(Complex p, Complex q) { return ComplexDiv(p, q); }
inline Complex operator/(Complex p, double k) { return ComplexDiv(p, Complex{k, 0.0}); }
inline Complex operator/(double k, Complex q) { return ComplexDiv(Complex{k, 0.0}, q); }
constexpr Complex& operator+=(Complex& a, Complex b) { return a = a + b; }
constexpr Complex& operator-=(Complex& a, Complex b) { return a = a - b; }
constexpr Complex& operator*=(Complex& a, Complex b) { return a = a * b; }
constexpr Complex& operator*=(Complex& a, double k) { return a = a * k; }
constexpr Complex Conj(Complex z) { return {z.re, -z.im}; }
constexpr bool IsZero(Complex z) { return z.re == 0.0 && z.im == 0.0; }
inline double Abs(Complex z) { return std::sqrt(z.re * z.re + z.im * z.im); }
inline double Arg(Complex z) { return IsZero(z) ? 0.0 : std::atan2(z.im, z.re); }
inline Complex Polar(double m, double p) { return {m * std::cos(p), m * std::sin(p)}; }
}  // namespace orbel
namespace orbel {
// Magnitude and phase interpolation, phase the shorter way; t clamped to -1..2.
Complex InterpolateComplex(Complex z0, Complex z1, double t);
}  // namespace orbel
