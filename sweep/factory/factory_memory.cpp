/*
 * Serves checked and unchecked reads out of byte vectors held in memory. Device, module and head
 * reads share one helper that tests the bounds and the trailing CRC-32, and once the port or
 * module index is accepted they move the caller's address past block and CRC even when the check
 * fails. ReadMemoryBlock checks no CRC and shortens a read that runs over the end.
 */
#include "sweep/factory/factory_memory.h"

#include "foundation/files/crc32.h"

#include <algorithm>
#include <cstring>

namespace orbel {

namespace {

bool ReadChecked(const std::vector<std::uint8_t>& image, std::uint64_t address,
                 std::span<std::uint8_t> buffer) {
  const std::uint64_t end = address + buffer.size() + 4;
  // The four CRC bytes count towards the bound, so 8 data bytes at address 0 need an image of at
  // least 12. A refused read leaves the buffer untouched.
  if (buffer.empty() || end > image.size()) return false;
  std::memcpy(buffer.data(), image.data() + address, buffer.size());
  const std::uint8_t* c = image.data() + address + buffer.size();
  const std::uint32_t stored = c[0] | (c[1] << 8) | (c[2] << 16) | (std::uint32_t(c[3]) << 24);
  return CalcCrc32(0, buffer.data(), static_cast<std::uint32_t>(buffer.size())) == stored;
}

}  // namespace

void TMemoryImage::SetModule(int module, std::vector<std::uint8_t> bytes) {
  if (module >= 0 && module < 3) modules_[module] = std::move(bytes);
}

void TMemoryImage::SetHead(int port, std::vector<std::uint8_t> bytes) {
  if (port == 0 || port == 1) heads_[port] = std::move(bytes);
}

bool TMemoryImage::ReadHeadMemory(int port, std::uint32_t& address, std::span<std::uint8_t> buffer) {
  if (port != 0 && port != 1) return false;
  const bool ok = ReadChecked(heads_[port], address, buffer);
  address += static_cast<std::uint32_t>(buffer.size() + 4);
  return ok;
}

bool TMemoryImage::ReadDeviceMemory(std::uint32_t& address, std::span<std::uint8_t> buffer) {
  const bool ok = ReadChecked(device_, address, buffer);
  address += static_cast<std::uint32_t>(buffer.size() + 4);
  return ok;
}

int TMemoryImage::ReadMemoryBlock(std::uint32_t address, std::span<std::uint8_t> buffer) {
  if (address >= device_.size()) return 0;
  // With a 100-byte image, 16 bytes asked for at address 90 give 10; the rest of the buffer keeps
  // its old content.
  const std::size_t n = std::min<std::size_t>(buffer.size(), device_.size() - address);
  std::memcpy(buffer.data(), device_.data() + address, n);
  return static_cast<int>(n);
}

bool TMemoryImage::ReadModuleMemory(int module, std::uint16_t& address, std::span<std::uint8_t> buffer) {
  if (module < 0 || module >= 3) return false;
  const bool ok = ReadChecked(modules_[module], address, buffer);
  address = static_cast<std::uint16_t>(address + buffer.size() + 4);
  return ok;
}

}  // namespace orbel
