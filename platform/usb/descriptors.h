#pragma once
// Readers of the standard USB descriptors as a device sends them. Every length and count in
// them comes from the device and is checked against the bytes received before it is used.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orbel::platform::usb {

inline constexpr std::uint16_t kDeviceDescriptorSize = 18;
// A configuration descriptor longer than this is refused (a module's is 32 bytes).
inline constexpr std::uint16_t kConfigurationLimit = 1024;

struct DeviceIds {
  std::uint16_t vendor = 0, product = 0, release = 0;
};
// nullopt unless the bytes are one whole device descriptor.
std::optional<DeviceIds> ReadDeviceDescriptor(const std::uint8_t* bytes, std::size_t size);

// The total length a configuration descriptor's first 9 bytes announce; nullopt when they are
// not a configuration descriptor or the length is below 9 or above kConfigurationLimit.
std::optional<std::uint16_t> ConfigurationTotalLength(const std::uint8_t* bytes, std::size_t size);

struct BulkEndpoints {
  std::uint8_t out = 0, in = 0;  // endpoint addresses; 0 where none
};
// The first bulk endpoints of each direction on interface 0 (alternate setting 0). nullopt when
// a descriptor's length runs outside the bytes or is below 2.
std::optional<BulkEndpoints> FindBulkEndpoints(const std::uint8_t* bytes, std::size_t size);

}  // namespace orbel::platform::usb
