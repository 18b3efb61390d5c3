#pragma once
// The emulated module's table files (connections and error boxes over frequency): rows of a
// frequency and complex values as real and imaginary parts, to full precision.
#include <complex>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace orbel::test {

// One row of a table file: a frequency and complex values.
struct TableRow {
  double frequency;
  std::vector<std::complex<double>> values;
};

inline std::filesystem::path WriteTableFile(const std::filesystem::path& path, const std::vector<TableRow>& rows) {
  std::string text = "! frequency, then real and imaginary parts\n";
  char buf[64];
  for (const TableRow& r : rows) {
    std::snprintf(buf, sizeof buf, "%.17g", r.frequency);
    text += buf;
    for (const auto& v : r.values) {
      std::snprintf(buf, sizeof buf, " %.17g %.17g", v.real(), v.imag());
      text += buf;
    }
    text += "\n";
  }
  return writeFile(path, text);
}

}  // namespace orbel::test
