#pragma once
// The board's device interface: through it NI's user-mode software reads the board word, reads
// and writes blocks of the module's calibration EEPROM and configures the module's network
// targets. Any other method goes on to the kit's device core.
//
// Every buffer is little-endian; the last input field carries the caller's status code, which
// the method starts from and returns in the output's last field. A wrong input or output size
// records -52005 in the kit's status and writes nothing.
#include "platform/rio/interface.h"

#include <cstdint>

namespace orbel::korvex {

class tDevicePci;

inline constexpr rio::tGuid kBoardInterfaceClass = {0xB7D2055B, 0x938A, 0x4CA5,
                                                    {0x8F, 0xA3, 0xC7, 0x57, 0x8C, 0x85, 0xFE, 0x12}};

inline constexpr std::uint32_t kMethodReadBoardWord = 0x80012004;
inline constexpr std::uint32_t kMethodReadCalEeprom = 0x80012008;
inline constexpr std::uint32_t kMethodWriteCalEeprom = 0x8001200C;
inline constexpr std::uint32_t kMethodConfigureNetwork = 0x80012010;

class tInterface_opera final : public rio::tInterface {
public:
  explicit tInterface_opera(tDevicePci& owner);

  std::uint32_t methodCall(rio::tRequest& request, std::uint32_t method, const void* input, std::uint32_t inputSize,
                           void* output, std::uint32_t outputSize, rio::tStatus& status) override;

private:
  tDevicePci& board_;
};

}  // namespace orbel::korvex
