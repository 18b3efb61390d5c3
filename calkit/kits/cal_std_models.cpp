// The standard's response models at the system impedance of its port.
#include "calkit/kits/cal_std.h"

#include "calkit/data/class_data.h"
#include "foundation/errors.h"
#include "model/scan_range.h"

#include <algorithm>
#include <tuple>

namespace orbel {

namespace {

// The standard's offset line. OffsetZ0 read from a file is not clamped; the model takes it
// within the setter's range so that an impedance of 0 gives no NaN.
TOffsetLine LineOf(const TCalStd& s) {
  return {s.StdMedia, s.Fmin, s.HWRatio, s.OffsetLoss, std::clamp(s.OffsetZ0, kOffsetZ0Min, kOffsetZ0Max), s.OffsetDelay};
}

TOffsetLine NoLine(double zr) { return {kMediaCoaxial, 0, 0.5, 0, zr, 0}; }

}  // namespace

// A standard of another kind is ideal: zero coefficients and no offset line.
TOnePortModel TCalStd::OnePortModel(int port, TOnePortModel::Kind kind) const {
  const double zr = GetSystemZ0(port);
  CheckCalPort(port);
  const std::int32_t type = kind == TOnePortModel::Kind::Open    ? kStdOpen
                            : kind == TOnePortModel::Kind::Short ? kStdShort
                                                                 : kStdLoad;
  TOnePortModel m;
  m.kind = kind;
  m.zr = zr;
  if (StdType != type) {
    m.line = NoLine(zr);
    m.load = LoadTermination(zr, zr);
    return m;
  }
  m.line = LineOf(*this);
  if (kind == TOnePortModel::Kind::Open) std::tie(m.c0, m.c1, m.c2, m.c3) = std::tuple{C0, C1, C2, C3};
  if (kind == TOnePortModel::Kind::Short) std::tie(m.c0, m.c1, m.c2, m.c3) = std::tuple{L0, L1, L2, L3};
  m.load = LoadTermination(ArbImpedance, zr);
  return m;
}

Complex TCalStd::OpenGamma(int port, double frequency) const {
  return OnePortModelGamma(OnePortModel(port, TOnePortModel::Kind::Open), frequency);
}

Complex TCalStd::ShortGamma(int port, double frequency) const {
  return OnePortModelGamma(OnePortModel(port, TOnePortModel::Kind::Short), frequency);
}

Complex TCalStd::LoadGamma(int port, double frequency) const {
  return OnePortModelGamma(OnePortModel(port, TOnePortModel::Kind::Load), frequency);
}

TThruLineModel TCalStd::ThruModel(int port1, int port2) const {
  CheckCalPair(port1, port2);
  const double zr = GetSystemZ0(port2);
  if (GetSystemZ0(port1) != zr)
    throw ExecutionError("Different Z0 of ports " + std::to_string(port1 + 1) + " and " + std::to_string(port2 + 1));
  return {LineOf(*this), zr};
}

TLineSParams TCalStd::ThruSParameters(int port1, int port2, double frequency) const {
  const TThruLineModel m = ThruModel(port1, port2);
  return ThruLineSParams(m.line, m.zr, frequency);
}

}  // namespace orbel
