#include "link/firmware_upload.h"

#include "link/link_environment.h"
#include "link/link_records.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace orbel {
namespace {

bool IsBinaryDspImage(std::string_view name) {
  auto same = [&](std::string_view other) {
    return name.size() == other.size() &&
           std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return same("DSPFirmware7614") || same("DSPFirmware76142");
}

}  // namespace

std::optional<std::vector<std::uint8_t>> DecodeDspImage(std::string_view resourceName,
                                                        std::string_view resource) {
  if (IsBinaryDspImage(resourceName)) return std::vector<std::uint8_t>(resource.begin(), resource.end());
  std::vector<std::uint8_t> bytes;
  std::size_t pos = 0;
  while (pos < resource.size()) {
    std::size_t end = resource.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = resource.size();
    std::string_view line = resource.substr(pos, end - pos);
    pos = end + 1;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty()) continue;  // runs of line ends
    if (line.size() != 4 || line[0] != '0' || (line[1] != 'x' && line[1] != 'X')) return std::nullopt;
    unsigned v = 0;
    auto r = std::from_chars(line.data() + 2, line.data() + 4, v, 16);
    if (r.ec != std::errc() || r.ptr != line.data() + 4) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(v));
  }
  return bytes;
}

bool SendDspImagePieces(const std::vector<std::uint8_t>& image, const TDspPieceSender& send) {
  if (image.empty()) return false;
  bool ok = false;
  for (std::size_t off = 0; off < image.size(); off += kDspPiece) {
    const std::size_t n = std::min(kDspPiece, image.size() - off);
    // The offset travels in 16 bits, as the module's loader expects it.
    ok = send(static_cast<std::uint16_t>(off & 0xFFFF), image.data() + off, static_cast<std::uint16_t>(n));
    if (!ok) return false;
  }
  return ok;
}

bool UploadDspImageBytes(TAbstractUsbIO& transport, int handle, const std::vector<std::uint8_t>& image) {
  return SendDspImagePieces(image, [&](std::uint16_t offset, const std::uint8_t* bytes, std::uint16_t length) {
    // The transport's buffer is not const: hand it a copy of the piece.
    std::vector<std::uint8_t> piece(bytes, bytes + length);
    return transport.ControlTransfer(handle, request::DspBlock, offset, length, 0, piece.data(), length, nullptr);
  });
}

bool UploadFpgaImageBytes(TAbstractUsbIO& transport, int handle, int imageNumber, std::string_view image) {
  if (image.empty() || imageNumber < 0 || imageNumber > 0xFF - request::FpgaImageBase) return false;
  const auto req = static_cast<std::uint8_t>(request::FpgaImageBase + imageNumber);
  bool ok = false;
  std::size_t off = 0;
  for (bool first = true;; first = false) {
    const std::size_t n = std::min(kFpgaPiece, image.size() - off);
    const bool last = n < kFpgaPiece;
    std::vector<std::uint8_t> piece(image.begin() + static_cast<std::ptrdiff_t>(off),
                                    image.begin() + static_cast<std::ptrdiff_t>(off + n));
    ok = transport.ControlTransfer(handle, req, first ? 1 : 0, last ? 1 : 0, 0,
                                   piece.empty() ? nullptr : piece.data(),
                                   static_cast<std::uint16_t>(n), nullptr);
    if (!ok || last) return ok;
    off += n;
  }
}

bool UploadDspImage(TAbstractUsbIO& transport, int handle, TLinkEnvironment& env,
                    std::string_view resourceName) {
  const auto image = DecodeDspImage(resourceName, env.Resource(resourceName));
  return image && UploadDspImageBytes(transport, handle, *image);
}

bool UploadFpgaImage(TAbstractUsbIO& transport, int handle, int imageNumber, TLinkEnvironment& env,
                     std::string_view resourceName) {
  return UploadFpgaImageBytes(transport, handle, imageNumber, env.Resource(resourceName));
}

}  // namespace orbel
