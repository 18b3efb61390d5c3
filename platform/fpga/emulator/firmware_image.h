#pragma once
// The synthetic firmware images that the emulated module accepts (resources/fpga). Each image
// starts with a 16-byte header: "ORBL", kind, hardware revision, two zero bytes, the image's
// total length (u32) and the CRC-32 of the bytes behind the header (u32), little-endian.
#include <cstdint>
#include <optional>
#include <vector>

namespace orbel::platform::fpga::emu {

enum class ImageKind : std::uint8_t { DspBoot = 1, Dsp = 2, Fpga = 3 };

struct ImageInfo {
  ImageKind kind;
  int revision;
};

inline constexpr std::size_t kImageHeaderSize = 16;

// Total length the header announces; nullopt until a header has arrived or when it is none.
std::optional<std::uint32_t> AnnouncedImageLength(const std::vector<std::uint8_t>& bytes);
// The image's kind and revision when bytes hold exactly one whole, intact image.
std::optional<ImageInfo> CheckImage(const std::vector<std::uint8_t>& bytes);

}  // namespace orbel::platform::fpga::emu
