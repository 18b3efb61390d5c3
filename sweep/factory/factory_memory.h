#pragma once
// How the factory tables reach the parser: checked block reads of the instrument's memory
// and of its sub-modules. The sweep engine implements it over the link; TMemoryImage reads
// byte images (tests, the emulated module's images).
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbel {

class TFactoryMemory {
public:
  virtual ~TFactoryMemory() = default;
  // Reads buffer.size() bytes at address and the CRC-32 that follows them; true when all
  // arrived and the CRC matches. The address moves past the block and its CRC.
  virtual bool ReadDeviceMemory(std::uint32_t& address, std::span<std::uint8_t> buffer) = 0;
  // The same in the memory of sub-module `module` (0: LO power table, 2: voltmeter values).
  virtual bool ReadModuleMemory(int module, std::uint16_t& address, std::span<std::uint8_t> buffer) = 0;
  // The same in the memory of the extension head on a port (0, 1): the selected memory with
  // the port as selector. An instrument without heads has none.
  virtual bool ReadHeadMemory(int /*port*/, std::uint32_t& /*address*/, std::span<std::uint8_t> /*buffer*/) {
    return false;
  }
  // Reads buffer.size() bytes at address without a CRC; the number of bytes that arrived.
  virtual int ReadMemoryBlock(std::uint32_t address, std::span<std::uint8_t> buffer) = 0;
  // Sends the reference frequency adjustment.
  virtual void SendFreqAdjust(std::uint8_t value) = 0;
};

// Memory images held in memory; a read past an image's end fails.
class TMemoryImage final : public TFactoryMemory {
public:
  explicit TMemoryImage(std::vector<std::uint8_t> device) : device_(std::move(device)) {}
  void SetModule(int module, std::vector<std::uint8_t> bytes);
  void SetHead(int port, std::vector<std::uint8_t> bytes);

  bool ReadDeviceMemory(std::uint32_t& address, std::span<std::uint8_t> buffer) override;
  bool ReadModuleMemory(int module, std::uint16_t& address, std::span<std::uint8_t> buffer) override;
  bool ReadHeadMemory(int port, std::uint32_t& address, std::span<std::uint8_t> buffer) override;
  int ReadMemoryBlock(std::uint32_t address, std::span<std::uint8_t> buffer) override;
  void SendFreqAdjust(std::uint8_t value) override { FreqAdjustSent = value; }

  std::optional<std::uint8_t> FreqAdjustSent;

private:
  std::vector<std::uint8_t> device_;
  std::vector<std::uint8_t> modules_[3];
  std::vector<std::uint8_t> heads_[2];
};

}  // namespace orbel
