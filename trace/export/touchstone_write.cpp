/*
 * Checks the four parameter lists, builds the complete file text in memory and hands it over in a
 * single atomic write, so no partly built text reaches the disk.
 */
#include "trace/export/touchstone_write.h"

#include "foundation/files/atomic_file.h"
#include "foundation/errors.h"
#include "foundation/text/number_text.h"
#include "trace/values/display_formats.h"

namespace orbel {

namespace {

// Indexes all four lists by the frequency index without checks; the caller must have compared
// their lengths. No frequencies give the option line alone.
std::string FormatTouchstone2Port(double referenceImpedance, const std::vector<double>& frequencies,
                                  const std::vector<Complex>& s11, const std::vector<Complex>& s21,
                                  const std::vector<Complex>& s12, const std::vector<Complex>& s22) {
  std::string text = "# Hz S DB R " + FormatGeneral(referenceImpedance, 6) + "\r\n";
  text.reserve(text.size() + frequencies.size() * 160);
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    text += FormatExponent(frequencies[i], 12);
    // S21 comes before S12, as version-1 Touchstone orders two-port data; swapping them would
    // exchange forward and reverse transmission for a reader. Pointers avoid copying the lists.
    for (const std::vector<Complex>* s : {&s11, &s21, &s12, &s22}) {
      text += '\t';
      text += FormatExponent(LogMagnitude((*s)[i]), 12);
      text += '\t';
      text += FormatExponent(PhaseDegrees((*s)[i]), 12);
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

void WriteTouchstone2Port(const std::string& path, double referenceImpedance, const std::vector<double>& frequencies,
                          const std::vector<Complex>& s11, const std::vector<Complex>& s21,
                          const std::vector<Complex>& s12, const std::vector<Complex>& s22) {
  const std::size_t n = frequencies.size();
  if (s11.size() != n || s21.size() != n || s12.size() != n || s22.size() != n) throw ExecutionError();
  const std::string text = FormatTouchstone2Port(referenceImpedance, frequencies, s11, s21, s12, s22);
  if (const std::error_code ec = WriteFileAtomic(path, text))
    throw FileNotCreated(path, ec);
}

}  // namespace orbel
