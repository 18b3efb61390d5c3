#pragma once
// The synthetic bitfiles of the module's FPGA designs: small XML texts whose <Design> names the
// design ("boot" or "main"), <Revision> the hardware revision of a main design and
// <SignatureRegister> the 32-digit signature that an open must present.
#include <optional>
#include <string>

namespace orbel::platform::fpga::emu {

struct BitfileInfo {
  std::string design;     // "boot" or "main"
  int revision = 0;       // main designs: 1 or 2
  std::string signature;  // upper-case hexadecimal
};

// Reads and checks the file; nullopt when it is missing or not one of our bitfiles.
std::optional<BitfileInfo> ReadBitfile(const std::string& path);
std::optional<BitfileInfo> ParseBitfile(const std::string& text);

}  // namespace orbel::platform::fpga::emu
