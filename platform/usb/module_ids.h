#pragma once
// The USB identity of the calibration modules: the maker's vendor id and the two products.
#include <cstdint>

namespace orbel::platform::usb {

inline constexpr std::uint16_t kCalModuleVendor = 0x2226;
inline constexpr std::uint16_t kCalModuleProducts[] = {0x000C, 0x0038};

constexpr bool IsCalModuleProduct(std::uint16_t product) {
  for (auto p : kCalModuleProducts)
    if (p == product) return true;
  return false;
}

}  // namespace orbel::platform::usb
