#pragma once
// What the PXI analyzer module's FPGA design offers the host: FIFO and control numbers, the
// control request header, the bitfiles' signatures and the module memory's landmarks. Shared by
// the PXI transport and the emulated module so that both speak the same interface.
#include <array>
#include <cstdint>

namespace orbel::platform::fpga {

// DMA FIFOs (u32 elements).
inline constexpr std::uint32_t kCommandFifo = 0;   // host to module: 32-byte command records
inline constexpr std::uint32_t kDataFifo = 1;      // module to host: 48-byte data records
inline constexpr std::uint32_t kControlOutFifo = 2;  // host to module: request header and out data
inline constexpr std::uint32_t kControlInFifo = 3;   // module to host: in data and acknowledgements

// Host-side depths of the FIFOs in elements (FIFO 0 can be configured; this is its default).
inline constexpr std::uint32_t kCommandFifoDepth = 8192;
inline constexpr std::uint32_t kDataFifoDepth = 16380;      // 1365 records of 12 elements
inline constexpr std::uint32_t kControlOutFifoDepth = 16400;  // a header and 65535 bytes
inline constexpr std::uint32_t kControlInFifoDepth = 16400;

// Registers.
inline constexpr std::uint32_t kPowerEnableControl = 6;      // bool
inline constexpr std::uint32_t kInputTriggerControl = 38;    // u32: PXI trigger line
inline constexpr std::uint32_t kOutputTriggerControl = 42;   // u32: PXI trigger line

// Control request header: two u32 elements on FIFO 2, little-endian bytes
// direction (0 out, non-zero in), request, value (u16), index (u16), length (u16).
struct ControlHeader {
  std::uint8_t direction = 0;
  std::uint8_t request = 0;
  std::uint16_t value = 0;
  std::uint16_t index = 0;
  std::uint16_t length = 0;
};

constexpr std::array<std::uint32_t, 2> PackControlHeader(const ControlHeader& h) {
  return {std::uint32_t(h.direction) | std::uint32_t(h.request) << 8 | std::uint32_t(h.value) << 16,
          std::uint32_t(h.index) | std::uint32_t(h.length) << 16};
}

constexpr ControlHeader UnpackControlHeader(std::uint32_t e0, std::uint32_t e1) {
  return {std::uint8_t(e0 & 0xFF), std::uint8_t(e0 >> 8 & 0xFF), std::uint16_t(e0 >> 16),
          std::uint16_t(e1 & 0xFFFF), std::uint16_t(e1 >> 16)};
}

// Requests the module understands on the control channel.
inline constexpr std::uint8_t kRequestReadMemory = 3;
inline constexpr std::uint8_t kRequestWriteMemory = 5;
inline constexpr std::uint8_t kRequestResync = 6;
inline constexpr std::uint8_t kRequestDspImage = 8;
inline constexpr std::uint8_t kRequestUnlockWrite = 11;
inline constexpr std::uint8_t kRequestFpgaImage = 16;  // + image number

// Value and index of request 11, which unlocks the next memory write (request 5).
inline constexpr std::uint16_t kUnlockWriteValue = 0x5A17;
inline constexpr std::uint16_t kUnlockWriteIndex = 0xC3E8;

// Bitfiles: resource names and the signatures recorded in them.
inline constexpr const char* kBootBitfile = "mmPxiVnaBootFirmware";
inline constexpr const char* kMainBitfile = "voRazEvaVuveduvu";
inline constexpr const char* kMainBitfileRev2 = "voRazEvaVuveduvu2";
inline constexpr const char* kBootBitfileSignature = "5A3C61E09B7D4F2E8C1A0D9F37B6E254";
inline constexpr const char* kMainBitfileSignature = "C04E9B1F72A8D3655E0B9C47A1F2D836";
inline constexpr const char* kMainBitfileRev2Signature = "8E71D2A4C93B05F6A7D4E18B2C60F95D";

// Firmware resources.
inline constexpr const char* kDspBootImage = "DSPBootFirmwareU7312_LP";
inline constexpr const char* kDspImage = "DSPFirmwareU7312_LP";
inline constexpr const char* kDspImageRev2 = "DSPFirmwareU73122_LP";
inline constexpr const char* kFpgaImage = "U7312FPGA";
inline constexpr const char* kFpgaImageRev2 = "U73122FPGA";

// Module memory.
inline constexpr std::uint32_t kModuleMemorySize = 1015808;
inline constexpr std::uint32_t kInfoBlockAddress = kModuleMemorySize - 64;   // 64 bytes
inline constexpr std::uint32_t kSerialNumberAddress = kModuleMemorySize - 56;  // 8 digits
inline constexpr std::uint32_t kInfoBlockRevisionByte = 17;  // low 4 bits: hardware revision

}  // namespace orbel::platform::fpga
