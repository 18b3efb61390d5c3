/*
 * Builds a synthetic sweep whose error boxes are known, so a solver's result can be compared with
 * the exact terms. The constructor fixes one frequency and one set of boxes per point, and
 * everything else is derived from them by the same index. Devices and standards pass through the
 * boxes to become raw readings, Thru rearranges those into solver input, and the expected terms
 * come straight from the boxes.
 */
#include "calibration_scenario.h"

#include "foundation/abort.h"

#include <cmath>
#include <numbers>

namespace orbel::test {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

// The factor 2 is the round trip through an 18 ps offset, and the negative magnitude is the
// short's reversal. At 10 GHz the offset turns the phase by 0.36 of a circle, about -130 degrees.
Complex OffsetShort(double f) { return Polar(-0.995, -kTwoPi * f * 2 * 18e-12); }
Complex OffsetOpen(double f) { return Polar(0.998, -kTwoPi * f * 2 * 25e-12); }
Complex NearMatch(double f) { return {0.02 + 1e-12 * f * 1e-3, -0.01}; }

CalibrationScenario::CalibrationScenario(std::size_t n, bool withIsolation)
    : points(n), isolation(withIsolation) {
  for (std::size_t k = 0; k < n; ++k) {
    // With 21 points the step is 0.95 GHz, from 1 to 20 GHz. A single point divides by 1 instead
    // of 0 and lands on 1 GHz.
    frequencies.push_back(1e9 + 19e9 * static_cast<double>(k) / static_cast<double>(n > 1 ? n - 1 : 1));
    boxes.push_back(ExampleBoxes(k, n, withIsolation));
  }
}

Complex CalibrationScenario::Gamma(std::size_t k) const {
  const double f = frequencies[k];
  // Loss grows with the square root of frequency, 0.8 at 1 GHz and 1.6 at 4 GHz, while the phase
  // constant grows linearly.
  return {0.8 * std::sqrt(f / 1e9), kTwoPi * f * std::sqrt(kLineEpsilon) / 299792458.0};
}

MeasuredStandard CalibrationScenario::OnePort(bool portB,
                                              const std::function<Complex(double)>& model) const {
  MeasuredStandard s;
  for (std::size_t k = 0; k < points; ++k) {
    s.model.push_back(model(frequencies[k]));
    s.measured.push_back(MeasureReflection(boxes[k], portB, s.model.back()));
  }
  return s;
}

std::vector<RawTwoPort> CalibrationScenario::TwoPort(
    const std::function<TComplexMatrix2x2(std::size_t)>& device) const {
  std::vector<RawTwoPort> raw;
  for (std::size_t k = 0; k < points; ++k) raw.push_back(MeasureTwoPort(boxes[k], device(k)));
  return raw;
}

ThruMeasurement CalibrationScenario::Thru(const std::vector<RawTwoPort>& raw) const {
  ThruMeasurement t;
  for (std::size_t k = 0; k < raw.size(); ++k) {
    t.fromA.match.push_back(raw[k].s11);
    t.fromA.transmission.push_back(raw[k].s21);
    t.fromB.match.push_back(raw[k].s22);
    t.fromB.transmission.push_back(raw[k].s12);
    t.correctedFromA.match.push_back(raw[k].corrected.m00);
    t.correctedFromA.transmission.push_back(raw[k].corrected.m10);
    t.correctedFromB.match.push_back(raw[k].corrected.m11);
    t.correctedFromB.transmission.push_back(raw[k].corrected.m01);
    // Without isolation both vectors stay empty rather than being filled with zeros.
    if (isolation) {
      t.isolationFromA.push_back(boxes[k].isolationFromA);
      t.isolationFromB.push_back(boxes[k].isolationFromB);
    }
  }
  return t;
}

std::vector<TwoPortErrorTerms> CalibrationScenario::Expected() const {
  std::vector<TwoPortErrorTerms> t;
  for (const ErrorBoxes& e : boxes) t.push_back(TwelveTerms(e));
  return t;
}

std::vector<OnePortErrorTerms> CalibrationScenario::ExpectedOnePort(bool portB) const {
  std::vector<OnePortErrorTerms> t;
  for (const ErrorBoxes& e : boxes) t.push_back(portB ? TwelveTerms(e).b : TwelveTerms(e).a);
  return t;
}

int AbortCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const EAbort& e) {
    return e.HelpContext();
  }
  return 0;
}

}  // namespace orbel::test
