/*
 * Solves for a two-port's S-parameters from the waves of both source directions, so a wave leaving
 * the undriven port is not counted as response.
 */
#include "model/raw/raw_sparameters.h"

#include "foundation/errors.h"

namespace orbel {
namespace {

void CheckPort(int port) {
  if (port < 0 || port > 1) throw InvalidPortIndex();
}

}  // namespace

RawSParameters GetRawSParameters(const TRawScanPoint& point, int portB, int portA) {
  CheckPort(portA);
  CheckPort(portB);
  const auto& b = point.TestWave;
  const auto& a = point.RefWave;
  const int A = portA, B = portB;
  const Complex x1 = b[A][A] / a[A][A];
  const Complex x2 = b[B][A] / a[A][A];
  const Complex x3 = b[A][B] / a[B][B];
  const Complex x4 = b[B][B] / a[B][B];
  const Complex x5 = a[B][A] / a[A][A];
  const Complex x6 = a[A][B] / a[B][B];
  // Driving A gives x1 = AA + AB * x5 and driving B gives x3 = AB + AA * x6; eliminating AB leaves
  // AA * d = x1 - x3 * x5.
  const Complex d = Complex{1, 0} - x5 * x6;
  return {(x1 - x3 * x5) / d, (x2 - x4 * x5) / d, (x3 - x1 * x6) / d, (x4 - x2 * x6) / d};
}

SwitchTerms GetSwitchTerms(const TRawScanPoint& point, int portI, int portJ) {
  CheckPort(portI);
  CheckPort(portJ);
  const auto& b = point.TestWave;
  const auto& a = point.RefWave;
  return {a[portJ][portI] / b[portJ][portI], a[portI][portJ] / b[portI][portJ]};
}

}  // namespace orbel
