// The standard's response models at the system impedance of its port.
#include "calkit/cal_std.h"

#include "foundation/abort.h"
#include "model/scan_range.h"

#include <algorithm>

namespace orbel {

namespace {

[[noreturn]] void InvalidPort() { throw EAbort("Invalid port index", 221); }

void CheckPort(int port) {
  if (port < 0 || port > 1) InvalidPort();
}

double Polynomial(double a0, double a1, double a2, double a3, double f) { return a0 + f * (a1 + f * (a2 + f * a3)); }

// The standard's offset line. OffsetZ0 read from a file is not clamped; the model takes it
// within the setter's range so that an impedance of 0 gives no NaN.
TOffsetLine LineOf(const TCalStd& s) {
  return {s.StdMedia, s.Fmin, s.HWRatio, s.OffsetLoss, std::clamp(s.OffsetZ0, kOffsetZ0Min, kOffsetZ0Max), s.OffsetDelay};
}

// A standard of another kind is ideal: no offset line.
TOffsetLine NoLine(double zr) { return {kMediaCoax, 0, 0.5, 0, zr, 0}; }

}  // namespace

Complex TCalStd::OpenGamma(int port, double frequency) const {
  CheckPort(port);
  const double zr = GetSystemZ0(port);
  if (StdType != kStdOpen) return OffsetLineGamma(NoLine(zr), zr, OpenTermination(0, zr, frequency), frequency);
  const double c = Polynomial(C0, C1, C2, C3, frequency);
  return OffsetLineGamma(LineOf(*this), zr, OpenTermination(c, zr, frequency), frequency);
}

Complex TCalStd::ShortGamma(int port, double frequency) const {
  CheckPort(port);
  const double zr = GetSystemZ0(port);
  if (StdType != kStdShort) return OffsetLineGamma(NoLine(zr), zr, ShortTermination(0, zr, frequency), frequency);
  const double l = Polynomial(L0, L1, L2, L3, frequency);
  return OffsetLineGamma(LineOf(*this), zr, ShortTermination(l, zr, frequency), frequency);
}

Complex TCalStd::LoadGamma(int port, double frequency) const {
  CheckPort(port);
  const double zr = GetSystemZ0(port);
  if (StdType != kStdLoad) return OffsetLineGamma(NoLine(zr), zr, LoadTermination(zr, zr), frequency);
  return OffsetLineGamma(LineOf(*this), zr, LoadTermination(ArbImpedance, zr), frequency);
}

TLineSParams TCalStd::ThruSParameters(int port1, int port2, double frequency) const {
  CheckPort(port1);
  CheckPort(port2);
  if (port1 == port2) InvalidPort();
  const double zr = GetSystemZ0(port2);
  if (GetSystemZ0(port1) != zr)
    throw EAbort("Different Z0 of ports " + std::to_string(port1 + 1) + " and " + std::to_string(port2 + 1), 200);
  return ThruLineSParams(LineOf(*this), zr, frequency);
}

}  // namespace orbel
