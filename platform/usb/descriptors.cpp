/*
 * Decodes USB descriptor bytes, low byte first, into ids, a length and endpoint addresses, keeping
 * no state. ConfigurationTotalLength needs just the 9-byte header, FindBulkEndpoints the whole
 * block.
 */
#include "platform/usb/descriptors.h"

namespace orbel::platform::usb {
namespace {

std::uint16_t U16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

constexpr std::uint8_t kTypeDevice = 1, kTypeConfiguration = 2, kTypeInterface = 4, kTypeEndpoint = 5;

}  // namespace

std::optional<DeviceIds> ReadDeviceDescriptor(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size != kDeviceDescriptorSize || bytes[0] != kDeviceDescriptorSize || bytes[1] != kTypeDevice)
    return std::nullopt;
  return DeviceIds{U16(bytes + 8), U16(bytes + 10), U16(bytes + 12)};
}

std::optional<std::uint16_t> ConfigurationTotalLength(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes || size < 9 || bytes[0] < 9 || bytes[1] != kTypeConfiguration) return std::nullopt;
  const std::uint16_t total = U16(bytes + 2);
  if (total < 9 || total > kConfigurationLimit) return std::nullopt;
  return total;
}

std::optional<BulkEndpoints> FindBulkEndpoints(const std::uint8_t* bytes, std::size_t size) {
  if (!bytes) return std::nullopt;
  BulkEndpoints found;
  bool onInterface0 = false;
  for (std::size_t at = 0; at < size;) {
    const std::size_t length = bytes[at];
    // A length of 0 would never advance the loop. The subtraction cannot wrap, since at < size
    // here.
    if (length < 2 || length > size - at) return std::nullopt;
    const std::uint8_t type = bytes[at + 1];
    // Endpoints belong to the interface descriptor before them, so another interface or alternate
    // setting turns the flag off again.
    if (type == kTypeInterface && length >= 9) onInterface0 = bytes[at + 2] == 0 && bytes[at + 3] == 0;
    if (type == kTypeEndpoint && length >= 7 && onInterface0 && (bytes[at + 3] & 3) == 2) {
      const std::uint8_t address = bytes[at + 2];
      // Address bit 7 means device to host: 0x86 goes to in, 0x02 to out. A filled slot keeps its
      // first address.
      std::uint8_t& slot = (address & 0x80) ? found.in : found.out;
      if (!slot) slot = address;
    }
    at += length;
  }
  return found;
}

}  // namespace orbel::platform::usb
