#pragma once
// A registered remote module's memory image ("<serial>.acm", file position = module address):
// checked blocks read with their CRC-32 behind them, the identity record, the factory
// characterization's header and its data blocks. Nothing is read beyond the file or outside the
// registered type's factory area, whatever the file holds.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "vovizor/records/characterization_header.h"

namespace orbel {

class TCalKit;

// n bytes at position and the CRC-32 behind them; false when the file ends first or the CRC
// differs. The position moves past the CRC.
bool ReadCheckedFileBlock(std::istream& file, std::uint64_t& position, void* buffer, std::uint32_t n);

class RemoteModuleImage {
public:
  // Opens the file for reading (Open() tells whether it did).
  explicit RemoteModuleImage(const std::string& path);
  bool Open() const { return static_cast<bool>(file_); }
  // The identity record and the factory header of the type: false for a missing file, a block
  // that does not read, a type without a factory area or a plan that does not fit it.
  bool ReadHeader(int type);
  const CharacterizationHeader& Header() const { return header_; }
  // The 8 serial characters of the identity record.
  const std::string& Serial() const { return serial_; }
  // Data block b of the factory characterization at the header's frequencies (never
  // compensated): kReadUncompensated, or kReadFailed (values unchanged).
  int ReadBlock(int block, const std::vector<double>& frequencies, std::vector<Complex>& values);

private:
  std::ifstream file_;
  int type_ = -1;
  CharacterizationHeader header_;
  std::string serial_;
};

// The one-port standards of the module port mask from the image into the kit at the analyzer
// port, as a connected module's ("Short B", ...): 1 (uncompensated) or 2 (failed).
int BuildRemoteOnePortStandards(RemoteModuleImage& image, int type, TCalKit& kit, int analyzerPort, int portMask,
                                const std::vector<double>& frequencies);

}  // namespace orbel
