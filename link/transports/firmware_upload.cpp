/*
 * Decodes firmware resources into bytes, records or blocks and sends them to a device in pieces
 * through TAbstractUsbIO. The formats are a raw or "0xNN" DSP image, a raw FPGA image, Intel HEX
 * text for the processor's RAM, and a block text with addresses. Text formats are decoded
 * completely before their data goes out, so a malformed resource is not loaded in part. An upload
 * stops at the first failed transfer and returns false, leaving the device with what it got so
 * far.
 */
#include "link/transports/firmware_upload.h"

#include "link/link_environment.h"
#include "link/link_records.h"

#include <algorithm>
#include <cctype>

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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of two hexadecimal digits at text[at]; -1 when either is not one.
int HexByte(std::string_view text, std::size_t at) {
  if (at + 2 > text.size()) return -1;
  const int hi = HexDigit(text[at]), lo = HexDigit(text[at + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// Reads a text line by line, each without its line end and surrounding blanks.
class TLineReader {
public:
  explicit TLineReader(std::string_view text) : text_(text) {}
  // Blank lines come back as empty views; no value means the end of the text. A final line end
  // adds no extra empty line.
  std::optional<std::string_view> Next() {
    if (pos_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    return line;
  }
  // The next line as one byte of two hexadecimal digits; -1 for anything else or the end.
  int NextByte() {
    const auto line = Next();
    return line && line->size() == 2 ? HexByte(*line, 0) : -1;
  }

private:
  // A view, so the text must outlive the reader and the lines it returned.
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool SendEmpty(TAbstractUsbIO& transport, int handle, std::uint8_t req) {
  return transport.ControlTransfer(handle, req, 0, 0, 0, nullptr, 0, nullptr);
}

}  // namespace

// The text image holds some forty thousand lines and is decoded at every connect: one pass over
// the characters, without a view or a conversion call per line.
std::optional<std::vector<std::uint8_t>> DecodeDspImage(std::string_view resourceName,
                                                        std::string_view resource) {
  if (IsBinaryDspImage(resourceName)) return std::vector<std::uint8_t>(resource.begin(), resource.end());
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
  };
  std::vector<std::uint8_t> bytes;
  bytes.reserve(resource.size() / 5);  // "0xNN" and a line end
  const char* p = resource.data();
  const char* const end = p + resource.size();
  while (p < end) {
    const char* first = p;
    while (p < end && *p != '\r' && *p != '\n') ++p;
    const char* last = p;
    if (p < end) ++p;
    while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
    while (first < last && (*first == ' ' || *first == '\t')) ++first;
    if (first == last) continue;  // runs of line ends
    // A line is exactly four characters, so 0x1F gives 1 * 16 + 15 = 31. One bad line fails the
    // whole image, since skipping it would shift the bytes after it.
    if (last - first != 4 || first[0] != '0' || (first[1] != 'x' && first[1] != 'X')) return std::nullopt;
    const int high = digit(first[2]), low = digit(first[3]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
  }
  return bytes;
}

// An image of kDspPiece + 10 bytes goes out as kDspPiece bytes at offset 0 and 10 bytes at offset
// kDspPiece. An empty image counts as a failure, so that sending nothing does not pass as an
// upload.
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

// The image number is added to the request code, so the check keeps the sum within one byte.
bool UploadFpgaImageBytes(TAbstractUsbIO& transport, int handle, int imageNumber, std::string_view image) {
  if (image.empty() || imageNumber < 0 || imageNumber > 0xFF - request::FpgaImageBase) return false;
  const auto req = static_cast<std::uint8_t>(request::FpgaImageBase + imageNumber);
  bool ok = false;
  std::size_t off = 0;
  for (bool first = true;; first = false) {
    const std::size_t n = std::min(kFpgaPiece, image.size() - off);
    // Just a piece shorter than kFpgaPiece ends the image. An image of exactly two full pieces
    // therefore takes three transfers, the third empty and flagged as last; an image below one
    // piece is flagged first and last at once.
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

// For ":02001000AABB89" the count is 2, so the length must be 11 + 4 = 15; the address is 0x0010
// and the data AA BB. The checksum makes all bytes add up to a multiple of 256, here 0x200. One
// bad line rejects the whole text.
std::optional<std::vector<THexRecord>> DecodeIntelHex(std::string_view text) {
  std::vector<THexRecord> records;
  TLineReader lines(text);
  while (const auto line = lines.Next()) {
    if (line->empty()) continue;
    // ":" count(2) address(4) type(2) data(2 x count) checksum(2)
    if (line->size() < 11 || (*line)[0] != ':') return std::nullopt;
    const int count = HexByte(*line, 1);
    if (count < 0 || line->size() != 11 + 2 * static_cast<std::size_t>(count)) return std::nullopt;
    unsigned sum = 0;
    std::vector<std::uint8_t> bytes;  // count, address, type, data, checksum
    for (std::size_t at = 1; at < line->size(); at += 2) {
      const int b = HexByte(*line, at);
      if (b < 0) return std::nullopt;
      sum += static_cast<unsigned>(b);
      bytes.push_back(static_cast<std::uint8_t>(b));
    }
    if ((sum & 0xFF) != 0) return std::nullopt;
    THexRecord r;
    r.Address = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
    r.Bytes.assign(bytes.begin() + 4, bytes.end() - 1);
    records.push_back(std::move(r));
  }
  return records;
}

bool UploadEzFirmwareText(TAbstractUsbIO& transport, int handle, std::string_view text) {
  // A device that got no firmware must not be reported as loaded.
  if (text.empty()) return false;
  const auto records = DecodeIntelHex(text);
  std::uint8_t reset = 1;
  // Writing 1 holds the processor in reset while its RAM is replaced, so it cannot run
  // half-written code. A failure from here on leaves it held; just a complete load reaches the
  // write of 0 that starts it.
  if (!transport.WriteRam(handle, &reset, 1, kEzCpuControl) || !records) return false;
  for (const auto& r : *records)
    if (!transport.WriteRam(handle, r.Bytes.data(), r.Bytes.size(), r.Address)) return false;
  reset = 0;
  return transport.WriteRam(handle, &reset, 1, kEzCpuControl);
}

// The text has two header lines, then blocks of one flags byte, one ignored line, four address
// bytes, two bytes of word count and the data, one byte per line. Flag 2 ends the list, flag 4
// marks a block without data lines. A blank line where a byte belongs is an error.
std::optional<std::vector<TDspBlock>> DecodeBlockDspImage(std::string_view text) {
  TLineReader lines(text);
  if (!lines.Next() || !lines.Next()) return std::nullopt;
  auto readNumber = [&](int byteCount) -> std::optional<std::uint32_t> {
    std::uint32_t v = 0;
    for (int i = 0; i < byteCount; ++i) {
      const int b = lines.NextByte();
      if (b < 0) return std::nullopt;
      v |= static_cast<std::uint32_t>(b) << (8 * i);
    }
    return v;
  };
  std::vector<TDspBlock> blocks;
  for (;;) {
    const int flags = lines.NextByte();
    if (flags < 0) return std::nullopt;  // also the end of the text before the end flag
    if (flags & 2) return blocks;
    if (!lines.Next()) return std::nullopt;
    const auto address = readNumber(4);
    const auto words = readNumber(2);
    if (!address || !words || *words > kDspBlockMaxWords) return std::nullopt;
    TDspBlock block;
    block.WordAddress = *address;
    // Filled with zeros, which is what a block with flag 4 keeps: a count of 3 gives 12 zero
    // bytes.
    block.Bytes.assign(4 * static_cast<std::size_t>(*words), 0);
    if (!(flags & 4)) {
      for (auto& b : block.Bytes) {
        const int v = lines.NextByte();
        if (v < 0) return std::nullopt;
        b = static_cast<std::uint8_t>(v);
      }
    }
    // A block with flags 5 is read for its address and count, so that the reader reaches the next
    // block, but is not kept.
    if (flags != 5) blocks.push_back(std::move(block));
  }
}

// Decoding comes before DspBegin, so a malformed text sends no request at all. DspEnd follows just
// when all pieces were accepted.
bool UploadBlockDspImageText(TAbstractUsbIO& transport, int handle, std::string_view text) {
  auto blocks = DecodeBlockDspImage(text);
  if (!blocks || !SendEmpty(transport, handle, request::DspBegin)) return false;
  for (auto& block : *blocks) {
    const std::size_t words = block.Bytes.size() / 4;
    for (std::size_t at = 0; at < words; at += kDspBlockPieceWords) {
      const std::size_t n = std::min(kDspBlockPieceWords, words - at);
      // The value carries the piece's word address in 16 bits, as the loader expects it.
      const auto value = static_cast<std::uint16_t>((block.WordAddress + at) & 0xFFFF);
      // The index counts words while the length counts bytes. With WordAddress 0x100 and
      // kDspBlockPieceWords + 3 words, the second piece goes to 0x100 + kDspBlockPieceWords with
      // index 3 and length 12.
      if (!transport.ControlTransfer(handle, request::DspBlock, value, static_cast<std::uint16_t>(n), 0,
                                     block.Bytes.data() + 4 * at, static_cast<std::uint16_t>(4 * n), nullptr))
        return false;
    }
  }
  return SendEmpty(transport, handle, request::DspEnd);
}

// An empty resource gives false without a request, because the decoder finds no header lines.
bool TUsbFirmwareLoaders::UploadBlockDspImage(TAbstractUsbIO& transport, int handle,
                                              const std::string& resourceName) {
  return UploadBlockDspImageText(transport, handle, env_.Resource(resourceName));
}

bool TUsbFirmwareLoaders::UploadEzFirmware(TAbstractUsbIO& transport, int handle,
                                           const std::string& resourceName) {
  return UploadEzFirmwareText(transport, handle, env_.Resource(resourceName));
}

}  // namespace orbel
