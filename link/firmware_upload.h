#pragma once
// The two firmware uploads of the PXI module over the control channel of any transport: the DSP
// image (text, one "0x" byte per line, or binary for the images that are stored as such) in
// pieces of at most 1024 bytes with request 8, and an FPGA image in pieces of 4096 bytes with
// request 16 + image number.
#include "link/usb_io.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

class TLinkEnvironment;

inline constexpr std::size_t kDspPiece = 1024;
inline constexpr std::size_t kFpgaPiece = 4096;

// The bytes of a DSP image resource: a binary image as it is, a text image one byte per line
// written "0x" and two hexadecimal digits. nullopt for a line that is not of that form.
std::optional<std::vector<std::uint8_t>> DecodeDspImage(std::string_view resourceName,
                                                        std::string_view resource);

// Sends one piece of a DSP image: its offset in the image, its bytes and their count.
using TDspPieceSender = std::function<bool(std::uint16_t offset, const std::uint8_t* bytes, std::uint16_t length)>;
// The piece rule of the DSP image: pieces of at most kDspPiece bytes in order, the offset in
// 16 bits; false for an empty image or at the first piece not sent.
bool SendDspImagePieces(const std::vector<std::uint8_t>& image, const TDspPieceSender& send);

bool UploadDspImageBytes(TAbstractUsbIO& transport, int handle, const std::vector<std::uint8_t>& image);
bool UploadFpgaImageBytes(TAbstractUsbIO& transport, int handle, int imageNumber, std::string_view image);

bool UploadDspImage(TAbstractUsbIO& transport, int handle, TLinkEnvironment& env,
                    std::string_view resourceName);
bool UploadFpgaImage(TAbstractUsbIO& transport, int handle, int imageNumber, TLinkEnvironment& env,
                     std::string_view resourceName);

// The loaders of the USB analyzer families (USB controller firmware, block DSP image). The
// stand-in has nothing to load and reports success.
class TUsbFirmwareLoaders {
public:
  virtual ~TUsbFirmwareLoaders() = default;
  virtual bool UploadBlockDspImage(TAbstractUsbIO&, int, const std::string&) { return true; }
  virtual bool UploadEzFirmware(TAbstractUsbIO&, int, const std::string&) { return true; }
};

}  // namespace orbel
