// The standard's response models at the system impedance of its port.
#include "calkit/kits/cal_std.h"

#include "calkit/data/class_data.h"
#include "foundation/errors.h"
#include "model/scan_range.h"

#include <algorithm>

namespace orbel {

namespace {

double Polynomial(double a0, double a1, double a2, double a3, double f) { return a0 + f * (a1 + f * (a2 + f * a3)); }

// The standard's offset line. OffsetZ0 read from a file is not clamped; the model takes it
// within the setter's range so that an impedance of 0 gives no NaN.
TOffsetLine LineOf(const TCalStd& s) {
  return {s.StdMedia, s.Fmin, s.HWRatio, s.OffsetLoss, std::clamp(s.OffsetZ0, kOffsetZ0Min, kOffsetZ0Max), s.OffsetDelay};
}

TOffsetLine NoLine(double zr) { return {kMediaCoaxial, 0, 0.5, 0, zr, 0}; }

}  // namespace

// A standard of another kind is ideal: zero coefficients and no offset line.
Complex TCalStd::OneGamma(int port, std::int32_t kind, Complex ownTermination, Complex idealTermination,
                          double frequency) const {
  CheckCalPort(port);
  const double zr = GetSystemZ0(port);
  if (StdType != kind) return OffsetLineGamma(NoLine(zr), zr, idealTermination, frequency);
  return OffsetLineGamma(LineOf(*this), zr, ownTermination, frequency);
}

Complex TCalStd::OpenGamma(int port, double frequency) const {
  const double zr = GetSystemZ0(port);
  return OneGamma(port, kStdOpen, OpenTermination(Polynomial(C0, C1, C2, C3, frequency), zr, frequency),
                  OpenTermination(0, zr, frequency), frequency);
}

Complex TCalStd::ShortGamma(int port, double frequency) const {
  const double zr = GetSystemZ0(port);
  return OneGamma(port, kStdShort, ShortTermination(Polynomial(L0, L1, L2, L3, frequency), zr, frequency),
                  ShortTermination(0, zr, frequency), frequency);
}

Complex TCalStd::LoadGamma(int port, double frequency) const {
  const double zr = GetSystemZ0(port);
  return OneGamma(port, kStdLoad, LoadTermination(ArbImpedance, zr), LoadTermination(zr, zr), frequency);
}

TLineSParams TCalStd::ThruSParameters(int port1, int port2, double frequency) const {
  CheckCalPair(port1, port2);
  const double zr = GetSystemZ0(port2);
  if (GetSystemZ0(port1) != zr)
    throw ExecutionError("Different Z0 of ports " + std::to_string(port1 + 1) + " and " + std::to_string(port2 + 1));
  return ThruLineSParams(LineOf(*this), zr, frequency);
}

}  // namespace orbel
