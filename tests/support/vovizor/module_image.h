#pragma once
// A calibration module's memory image composed by our own savers: the identity, a
// characterization's header and data blocks, the thermal coefficient record. Tests plug it
// into the emulated module (`plug ... image=<file>`), the seed writer and the benchmark use
// its bytes.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/records/characterization_header.h"

namespace orbel::test {

class ModuleImage {
public:
  ModuleImage(int type, const std::string& serial);

  int type() const { return type_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // Bytes and their CRC-32 at the address.
  void PutChecked(std::uint32_t address, const std::uint8_t* data, std::size_t size);
  // The header, then block k of `blocks` at its place (an empty block is left out).
  void PutCharacterization(int n, const CharacterizationHeader& header, const std::vector<std::vector<Complex>>& blocks);
  // Per data block its magnitude (dB/degree) and phase (degrees/degree) coefficients.
  void PutThermal(const ThermalHeader& header,
                  const std::vector<std::pair<std::vector<double>, std::vector<double>>>& tables);
  bool Save(const std::string& path) const;

private:
  int type_;
  std::vector<std::uint8_t> bytes_;
};

// A linear plan of N points from start to stop, at the temperature given.
CharacterizationHeader LinearHeader(int points, double start, double stop, double temperature);

}  // namespace orbel::test
