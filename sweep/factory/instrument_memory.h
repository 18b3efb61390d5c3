#pragma once
// The instrument's memories as the rest of the program reads and writes them: the main memory
// in pieces that never cross a 4 KiB page, a second memory in 256-byte pages with a selector,
// and a raw memory with a selector and 24-bit addresses. The protected forms append a CRC-32
// to every block they write and check it on every read.
#include <cstdint>
#include <span>

namespace orbel {

// The synchronous control requests the memory operations travel on (the link's control
// transfers); Available() is false without a link, and every operation then transfers nothing.
class TControlChannel {
public:
  virtual ~TControlChannel() = default;
  virtual bool Available() const = 0;
  // The number of bytes the instrument delivered (0 when the request failed).
  virtual int ControlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                        std::span<std::uint8_t> data) = 0;
  virtual void ControlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                          std::span<const std::uint8_t> data) = 0;
  // Lets the main loop work between pieces of a long transfer; raises "Finalized" at shut-down.
  virtual void CheckFinalizing() {}
};

class TInstrumentMemory {
public:
  static constexpr std::uint32_t kPage = 4096;
  static constexpr std::uint32_t kSmallPage = 256;
  // Ends (exclusive) of the address spaces of the paged and the selected requests.
  static constexpr std::uint32_t kPagedSpace = 0x10000;
  static constexpr std::uint32_t kSelectedSpace = 0x1000000;

  explicit TInstrumentMemory(TControlChannel& channel) : channel_(channel) {}

  // Main memory (requests 3, 11 and 5).
  int ReadMemoryBlock(std::uint32_t address, std::span<std::uint8_t> buffer);
  void WriteMemoryBlock(std::uint32_t address, std::span<const std::uint8_t> buffer);
  bool ReadDeviceMemory(std::uint32_t& address, std::span<std::uint8_t> buffer);
  bool WriteDeviceMemory(std::uint32_t& address, std::span<const std::uint8_t> buffer);
  // Blocks one behind the other, each with its CRC as WriteDeviceMemory writes it, sent in page
  // pieces as one run and then read back whole and compared byte for byte (CRCs included): the
  // same check as block by block in far fewer requests. The address moves past the last
  // CRC; false for an empty block, a run past the memory or any difference.
  bool WriteDeviceMemoryBlocks(std::uint32_t& address, std::span<const std::span<const std::uint8_t>> blocks);

  // Second memory in 256-byte pages (requests 13 and 14). A block that would run past
  // address 65535 is refused: the 16-bit address would wrap to 0.
  bool ReadPagedMemory(std::uint16_t selector, std::uint16_t& address, std::span<std::uint8_t> buffer);
  bool WritePagedMemory(std::uint16_t selector, std::uint16_t& address, std::span<const std::uint8_t> buffer);

  // Raw memory with a selector and 24-bit addresses (requests 18 and 19). A transfer that
  // would run past 2^24 is refused: it would reach into the next selector.
  bool ReadSelectedMemory(std::uint8_t selector, std::uint32_t& address, std::span<std::uint8_t> buffer);
  bool WriteSelectedMemory(std::uint8_t selector, std::uint32_t& address, std::span<const std::uint8_t> buffer);
  bool ReadMemoryRaw(std::uint8_t selector, std::uint32_t address, std::span<std::uint8_t> buffer);
  void WriteMemoryRaw(std::uint8_t selector, std::uint32_t address, std::span<const std::uint8_t> buffer);

private:
  // The request family's piece transfers: reads stop at the first short piece and return what
  // arrived; the address passed is that of the first byte.
  enum class TFamily { Main, Paged, Selected };
  std::uint32_t ReadPieces(TFamily family, std::uint16_t selector, std::uint32_t address,
                           std::span<std::uint8_t> buffer, bool checkFinalizing);
  void WritePieces(TFamily family, std::uint16_t selector, std::uint32_t address,
                   std::span<const std::uint8_t> buffer);

  TControlChannel& channel_;
};

// The length of the piece from address to the next page boundary, at most `left`.
std::uint32_t MemoryPieceLength(std::uint32_t address, std::uint32_t left, std::uint32_t page);

}  // namespace orbel
