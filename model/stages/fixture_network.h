#pragma once
// Fixture networks of the simulator: a 2-port network read from a 2-port Touchstone file
// (port 1 at the analyzer side), and the inert 4-port network slot.
#include <string>
#include <vector>

#include "foundation/numerics/fitting.h"

namespace orbel {

class TFixtParam {
public:
  // Reads the file (the name resolved as every outside name is: FixtureSim folder, ".s2p"
  // added to a bare name); an empty name empties the network. Rows the Touchstone reader skips
  // (noise parameters, damaged rows, repeated frequencies) are skipped here too. A refused name
  // raises "File name error" (257) and opens nothing; a missing or unopenable file raises
  // "Cannot open file ..." (256); a file of another port count, one without rows, with
  // frequencies out of order or values that overflow raises "Cannot read file ..." (no
  // number). Each leaves the network as it was.
  void LoadFromFile(const std::string& name);
  bool IsLoaded() const { return !Frequencies.empty(); }
  void Clear();
  // S11, S21, S12, S22 at f; the end intervals extend (t within -1..2); fewer than two
  // frequencies give zeros.
  void Interpolate(double f, Complex& s11, Complex& s21, Complex& s12, Complex& s22) const;
  // The interval last interpolated in, in polar form, which a loop over many points keeps;
  // along it the phases turn from a base (ComplexInterval::Walk), within 2 ulp of a single
  // lookup's values.
  struct IntervalCache {
    size_t interval = 0;  // 0: none yet
    ComplexInterval s11, s21, s12, s22;
  };
  void Interpolate(double f, Complex& s11, Complex& s21, Complex& s12, Complex& s22, IntervalCache& cache) const;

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

}  // namespace orbel
