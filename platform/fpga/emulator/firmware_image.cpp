#include "platform/fpga/emulator/firmware_image.h"

#include "platform/fpga/emulator/crc32.h"

#include <cstring>

namespace orbel::platform::fpga::emu {

namespace {

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

}  // namespace

std::optional<std::uint32_t> AnnouncedImageLength(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < kImageHeaderSize || std::memcmp(bytes.data(), "ORBL", 4) != 0) return std::nullopt;
  return le32(bytes.data() + 8);
}

std::optional<ImageInfo> CheckImage(const std::vector<std::uint8_t>& bytes) {
  auto length = AnnouncedImageLength(bytes);
  if (!length || *length != bytes.size()) return std::nullopt;
  if (Crc32(bytes.data() + kImageHeaderSize, bytes.size() - kImageHeaderSize) != le32(bytes.data() + 12))
    return std::nullopt;
  std::uint8_t kind = bytes[4];
  if (kind < 1 || kind > 3) return std::nullopt;
  return ImageInfo{ImageKind(kind), bytes[5]};
}

}  // namespace orbel::platform::fpga::emu
