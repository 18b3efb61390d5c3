#pragma once
// The firmware uploads over any transport. The PXI module's: the DSP image (text, one "0x" byte
// per line, or binary for the images that are stored as such) in pieces of at most 1024 bytes
// with request 8, and an FPGA image in pieces of 4096 bytes with request 16 + image number. The
// USB families': the controller's firmware into its RAM, and the block DSP image.
#include "link/transports/usb_io.h"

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

// The USB controller's firmware: Intel HEX records, each a data run at a RAM address.
struct THexRecord {
  std::uint16_t Address = 0;
  std::vector<std::uint8_t> Bytes;
};
// Every record of the text in order (blank lines skipped); nullopt for a line that is not a
// whole record: no ":", a length that does not match its byte count, a digit that is not
// hexadecimal or a checksum that does not sum to 0. The record type is not looked at, so the
// end-of-file record is a run of no bytes at address 0.
std::optional<std::vector<THexRecord>> DecodeIntelHex(std::string_view text);

// The controller's CPU control register: 1 holds its processor in reset, 0 releases it.
inline constexpr std::uint16_t kEzCpuControl = 0xE600;
// Holds the processor in reset, writes every record and releases it. Fails before anything is
// sent for an empty resource; a malformed one, or a write that fails, leaves it in reset.
bool UploadEzFirmwareText(TAbstractUsbIO& transport, int handle, std::string_view text);

// The block DSP image of hardware family 1: text, one byte per line as two hexadecimal digits.
// A block is a run of 32-bit words at a word address.
struct TDspBlock {
  std::uint32_t WordAddress = 0;
  std::vector<std::uint8_t> Bytes;  // 4 per word, in file order
};
inline constexpr std::size_t kDspBlockMaxWords = 2500;  // the loader's block buffer
inline constexpr std::size_t kDspBlockPieceWords = 128;
// The blocks to send, in order: two header lines, then per block a flags line (bit 1 ends the
// image; bit 2 makes the block zero words; flags 5 mark a block that is read but not sent), one
// line skipped, the word address in four lines and the word count in two (least significant
// first), then four lines per word. nullopt when a line is not two hexadecimal digits, the text
// ends before the end flag or a block holds more than kDspBlockMaxWords words.
std::optional<std::vector<TDspBlock>> DecodeBlockDspImage(std::string_view text);
// Request 7, the blocks in pieces of at most 128 words with request 8 (value the piece's word
// address, index its word count), then request 10 when every piece went. A malformed image
// sends nothing.
bool UploadBlockDspImageText(TAbstractUsbIO& transport, int handle, std::string_view text);

// The loaders of the USB analyzer families (USB controller firmware, block DSP image), reading
// their resources through the link's environment. Virtual so tests can stand in for them.
class TUsbFirmwareLoaders {
public:
  explicit TUsbFirmwareLoaders(TLinkEnvironment& env) : env_(env) {}
  virtual ~TUsbFirmwareLoaders() = default;
  virtual bool UploadBlockDspImage(TAbstractUsbIO& transport, int handle, const std::string& resourceName);
  virtual bool UploadEzFirmware(TAbstractUsbIO& transport, int handle, const std::string& resourceName);

private:
  TLinkEnvironment& env_;
};

}  // namespace orbel
