// The firmware resources the link sends to an analyzer: the PXI module's DSP image, the USB
// controller's Intel HEX firmware and the block DSP image, each read and uploaded to a
// transport that checks every transfer stays within what it was handed.
#include <string_view>

#include "fuzz_support.h"
#include "link/transports/firmware_upload.h"

namespace firmware_resources_fuzzer {

using namespace orbel;

class CheckingTransport final : public TAbstractUsbIO {
public:
  bool Open(int& handle, const std::string&, bool) override { return handle = 0, true; }
  void Close(int) override {}
  bool IsDeviceReady(int) override { return true; }
  TBulkWriteResult BulkWrite(int, const void*, std::size_t) override { return TBulkWriteResult::Error; }
  bool BulkRead(int, void*, std::size_t, std::size_t& received) override { return received = 0, false; }
  bool ControlTransfer(int, std::uint8_t, std::uint16_t, std::uint16_t index, std::uint8_t, void* buffer,
                       std::uint16_t length, int*) override {
    fuzz::Check(length == 0 || buffer, "a data stage has its buffer");
    const auto* b = static_cast<const volatile std::uint8_t*>(buffer);
    if (length) (void)b[length - 1];  // the sanitizer sees a read beyond the piece
    fuzz::Check(length <= 4 * kDspBlockMaxWords, "a piece fits the block buffer");
    (void)index;
    return true;
  }
  bool AbortPipe(int, int) override { return true; }
  bool GetIds(int, std::uint16_t&, std::uint16_t&, std::uint16_t&) override { return false; }
  bool WriteRam(int, const void* buffer, std::size_t length, std::uint16_t) override {
    const auto* b = static_cast<const volatile std::uint8_t*>(buffer);
    if (length) (void)b[length - 1];
    fuzz::Check(length <= 255, "a record holds at most 255 bytes");
    return true;
  }
};

ORBEL_FUZZ_TARGET(firmware_resources, data, size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckingTransport t;
  if (const auto image = DecodeDspImage("DSPFirmwareU7312_LP", text)) UploadDspImageBytes(t, 0, *image);
  if (const auto records = DecodeIntelHex(text))
    for (const auto& r : *records) fuzz::Check(r.Bytes.size() <= 255, "a record's count is one byte");
  UploadEzFirmwareText(t, 0, text);
  if (const auto blocks = DecodeBlockDspImage(text))
    for (const auto& b : *blocks)
      fuzz::Check(b.Bytes.size() % 4 == 0 && b.Bytes.size() <= 4 * kDspBlockMaxWords, "a block is whole words");
  UploadBlockDspImageText(t, 0, text);
}

}  // namespace firmware_resources_fuzzer
