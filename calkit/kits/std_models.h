#pragma once
// The response models of calibration standards on plain values: the terminations of an open,
// short and load, and the offset line (coaxial or waveguide) in front of them or between two
// ports. Complex doubles referred to the reference impedance Zr of the port.
#include "foundation/numerics/complex.h"

namespace orbel {

// The offset line of a standard: media code, waveguide cut-off frequency fc and height-to-width
// ratio, loss (ohm/s), characteristic impedance Z0 (ohm) and one-way delay (s).
struct TOffsetLine {
  int Media = 0;  // 1 waveguide, anything else coaxial
  double CutOff = 0;
  double HWRatio = 0.5;
  double Loss = 0;
  double Z0 = 50;
  double Delay = 0;
};

// The line's propagation over its length, gamma * l, and its characteristic impedance.
struct TLineConstants {
  Complex GammaL;
  Complex Zc;
};

// Coaxial: undefined at 0 Hz (the loss term divides by w). Waveguide: undefined at or below
// the cut-off frequency. Both follow the floating-point rules there.
TLineConstants OffsetLineConstants(const TOffsetLine& line, double frequency);

// Terminations referred to Zr: the open of capacitance c, the short of inductance l, a
// resistance r.
Complex OpenTermination(double capacitance, double zr, double frequency);
Complex ShortTermination(double inductance, double zr, double frequency);
Complex LoadTermination(double resistance, double zr);

// The input reflection of the line ending in the termination gammaT.
Complex OffsetLineGamma(const TOffsetLine& line, double zr, Complex gammaT, double frequency);

// The line between two ports of reference impedance zr: S21 (= S12) and S11 (= S22).
struct TLineSParams {
  Complex S21, S11;
};
TLineSParams ThruLineSParams(const TOffsetLine& line, double zr, double frequency);
// A thru line standard between two ports of one reference impedance, for ThruLineSParams.
struct TThruLineModel {
  TOffsetLine line;
  double zr = 50;
};

// A one-port standard's model with what does not depend on frequency taken once: an open's
// capacitance or a short's inductance polynomial (c0 + c1 f + c2 f^2 + c3 f^3), a load's
// termination, the offset line and the port's reference impedance. None gives 0.
struct TOnePortModel {
  enum class Kind { None, Open, Short, Load } kind = Kind::None;
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  Complex load;
  TOffsetLine line;
  double zr = 50;
};
// The model's reflection at the frequency (as OffsetLineGamma of its termination).
Complex OnePortModelGamma(const TOnePortModel& model, double frequency);

}  // namespace orbel
