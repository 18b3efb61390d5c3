#pragma once
// Fixture networks of the simulator: a 2-port network read from a 2-port Touchstone file
// (port 1 at the analyzer side), and the inert 4-port network slot.
#include <string>
#include <vector>

#include "foundation/fitting.h"

namespace orbel {

class TFixtParam {
public:
  // Reads the file (FixtureSim folder, ".s2p" added to a bare name); an empty name empties
  // the network. A name that leaves the data root raises "File name error" (257), a missing,
  // damaged or unsorted file raises the file error; both leave the network as it was.
  void LoadFromFile(const std::string& name);
  bool IsLoaded() const { return !Frequencies.empty(); }
  void Clear();
  // S11, S21, S12, S22 at f; the end intervals extend (t within -1..2); fewer than two
  // frequencies give zeros.
  void Interpolate(double f, Complex& s11, Complex& s21, Complex& s12, Complex& s22) const;

  std::vector<double> Frequencies;
  std::vector<Complex> S11, S21, S12, S22;
};

class TS4pParam {
public:
  // No 4-port network is read; the network stays empty.
  void LoadFromFile(const std::string&) {}
  bool IsLoaded() const { return !Frequencies.empty(); }
  std::vector<double> Frequencies;
};

// Reads a 2-port Touchstone file: the option line and data lines of nine numbers. Returns
// false (lists empty) for a missing file, a damaged line, a wrong port count, or frequencies
// that do not strictly increase; error then says why, as the file errors of the settings
// store do ("Cannot open file \"<path>\". <reason>").
bool ReadTouchstone2Port(const std::string& path, std::vector<double>& frequencies, std::vector<Complex>& s11,
                         std::vector<Complex>& s21, std::vector<Complex>& s12, std::vector<Complex>& s22,
                         std::string* error = nullptr);

}  // namespace orbel
