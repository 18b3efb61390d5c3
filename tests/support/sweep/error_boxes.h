#pragma once
// Hand-computed raw S-parameters (switch terms taken out) of standards seen through the
// emulated module's constant error boxes, which the steering command "errors portN D M T" sets
// (directivity e00, source match e11, tracking e10, e01 = 1).
#include <cstdio>
#include <string>

#include "foundation/numerics/complex.h"
#include "model/raw/raw_sparameters.h"

namespace orbel::test {

struct PortBox {
  Complex D, M, T;
};

inline std::string ComplexText(Complex z) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g,%.17g", z.re, z.im);
  return text;
}

// The arguments of "errors portN".
inline std::string BoxCommand(const PortBox& e) {
  return ComplexText(e.D) + " " + ComplexText(e.M) + " " + ComplexText(e.T);
}

// A reflection gamma behind the port's box: D + T gamma / (1 - M gamma).
inline Complex BoxedReflection(const PortBox& e, Complex gamma) {
  return e.D + e.T * gamma / (Complex{1, 0} - e.M * gamma);
}

// A flush thru between the boxes of ports 1 and 2: the wave that enters the thru bounces
// between the two source matches.
inline RawSParameters BoxedThru(const PortBox& a, const PortBox& b) {
  const Complex loop = Complex{1, 0} - a.M * b.M;
  return {a.D + a.T * b.M / loop, a.T / loop, b.T / loop, b.D + b.T * a.M / loop};
}

}  // namespace orbel::test
