#pragma once
// The raw two-port S-parameters of a port pair with the switch terms taken out, and the
// switch terms themselves, from one point's stored waves (b = TestWave, a = RefWave,
// [receiver port][source port]). Nothing is stored. A zero or NaN divisor gives NaN, which
// travels into every result that uses it.
#include "foundation/numerics/complex.h"
#include "model/raw/raw_scan_range.h"

namespace orbel {

// S_XY: the response at port X to the source at port Y.
struct RawSParameters {
  Complex AA, BA, AB, BB;
};

struct SwitchTerms {
  Complex Forward;  // a[J][I] / b[J][I]: at port J while port I drives
  Complex Reverse;  // a[I][J] / b[I][J]: at port I while port J drives
};

// Ports 0 or 1 (else "Invalid port index", 221); A drives the first measurement.
RawSParameters GetRawSParameters(const TRawScanPoint& point, int portB, int portA);
SwitchTerms GetSwitchTerms(const TRawScanPoint& point, int portI, int portJ);

}  // namespace orbel
