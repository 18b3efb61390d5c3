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

// The end-to-end calibrations' error boxes (directivity, source match, tracking per row): they
// differ per port and move over the sweep; the module's "errors port1|port2 file=" lines.
inline std::vector<TableRow> ErrorBoxRows(int port) {
  if (port == 0)
    return {{0.5e9, {{0.05, 0.01}, {0.08, -0.02}, {0.95, 0.05}}}, {3.5e9, {{0.02, -0.04}, {0.12, 0.03}, {0.7, -0.3}}}};
  return {{1e9, {{-0.03, 0.02}, {0.05, 0.05}, {0.9, -0.1}}}, {3e9, {{0.01, 0.03}, {0.1, -0.06}, {0.8, 0.2}}}};
}
// The command lines that connect both boxes, their tables written into folder.
inline std::vector<std::string> ErrorBoxCommands(const std::filesystem::path& folder) {
  return {"errors port1 file=" + WriteTableFile(folder / "box1.txt", ErrorBoxRows(0)).string(),
          "errors port2 file=" + WriteTableFile(folder / "box2.txt", ErrorBoxRows(1)).string()};
}

}  // namespace orbel::test
