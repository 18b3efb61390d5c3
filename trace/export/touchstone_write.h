#pragma once
// Writing one two-port data set as a version-1 Touchstone file in dB and degrees, the form
// that the mixer characterisation and the adapter measurement store and read back.
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"

namespace orbel {

// Saves at path (used as it is), atomically, the option line "# Hz S DB R <impedance>" and one
// row per frequency: the frequency, then dB and angle of S11, S21, S12, S22, tab-separated,
// 12 significant digits, every line ended by CR LF; an exact 0 is written as -200 dB at 0
// degrees. Parameter lists whose length differs from the frequencies' raise "Execution error"
// (200) before any file is touched; a file that cannot be written raises "Cannot create file"
// and leaves an existing file whole.
void WriteTouchstone2Port(const std::string& path, double referenceImpedance, const std::vector<double>& frequencies,
                          const std::vector<Complex>& s11, const std::vector<Complex>& s21,
                          const std::vector<Complex>& s12, const std::vector<Complex>& s22);

}  // namespace orbel
