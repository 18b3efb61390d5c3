#pragma once
// The point steps of the re-correction, on plain terms. A port's drift against its reference
// is the one-port model that maps the module's known standards to their raw values corrected
// with the reference terms: directivity d, source match s, tracking t (r = its root, chosen by
// the caller over the sweep). The new one-port terms come from the raw values directly; the
// transmission tracking and load match come from the reference tables and both ports' drift.
#include "foundation/numerics/complex.h"
#include "foundation/numerics/one_port.h"

namespace orbel {

struct PortDrift {
  Complex d, t, s;  // t: the drift's tracking, before its root is taken
};

// Short, open and load: raw values and actual reflections.
struct StandardReadings {
  Complex measured[3];
  Complex actual[3];
};

// The drift of the port at one point against its reference terms.
PortDrift PortDriftAt(const StandardReadings& readings, const OnePortErrorTerms& reference);
// The port's new one-port terms at one point.
OnePortErrorTerms PortTermsAt(const StandardReadings& readings);

// The terms of one point of the transmission tables (j, i) and (i, j).
struct TransmissionTerms {
  Complex tracking, match;
};
struct DriftRoot {
  Complex d, r, s;
};
// From the drift of ports i and j (r the roots), the reference source matches of (i, i) and
// (j, j), and the reference tracking and load match of (j, i) and (i, j).
void RecorrectTransmissionAt(const DriftRoot& di, const DriftRoot& dj, Complex esi, Complex esj,
                             const TransmissionTerms& refJi, const TransmissionTerms& refIj, TransmissionTerms& ji,
                             TransmissionTerms& ij);

}  // namespace orbel
