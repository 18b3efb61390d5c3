#pragma once
// Where the factory tables start in a memory, the analyzer's and an extension head's alike,
// and the CRC that closes each block.
#include <cstdint>

namespace orbel::factory_table_layout {

inline constexpr std::uint32_t kDirectoryAddress = 0;
inline constexpr std::uint32_t kRfPowerAddress = 64;
inline constexpr std::uint32_t kCrc = 4;  // bytes after each block

}  // namespace orbel::factory_table_layout
