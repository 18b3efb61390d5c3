/*
 * Moves bytes between the program and three memory spaces of the instrument (main, paged and
 * selected) through control transfers that don't cross a page boundary. The public methods first
 * refuse a closed channel or a range outside the space, then use ReadPieces or WritePieces, which
 * share one loop and differ in request code and address packing. The checked methods put a CRC-32
 * behind the data and move the caller's address so that blocks can be chained; their writes
 * succeed only if the data reads back equal. The block and raw methods carry plain bytes without a
 * CRC.
 */
#include "sweep/factory/instrument_memory.h"

#include "foundation/files/crc32.h"
#include "platform/fpga/analyzer_module.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orbel {

namespace {

constexpr std::uint8_t kReadMain = 3;
constexpr std::uint8_t kWriteMain = 5;
constexpr std::uint8_t kUnlockWrite = 11;
constexpr std::uint8_t kReadPaged = 13;
constexpr std::uint8_t kWritePaged = 14;
constexpr std::uint8_t kReadSelected = 18;
constexpr std::uint8_t kWriteSelected = 19;
// Held in 64 bits, because the size of a full 32-bit space doesn't fit in 32.
constexpr std::uint64_t kMainSpace = std::uint64_t{1} << 32;
constexpr std::size_t kCrcSize = 4;
// Longest single transfer of the block operations (their length is 16-bit).
constexpr std::size_t kMaxBlock = 0xFFFF;

bool Fits(std::uint64_t address, std::uint64_t length, std::uint64_t space) {
  // Comparing with the space that is left avoids adding address and length, a sum that could wrap
  // for a huge length.
  return address <= space && length <= space - address;
}

std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
  return CalcCrc32(0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

std::uint32_t LittleEndian32(const std::uint8_t* p) {
  // The top byte is made unsigned before the shift; as a plain int, a value of 0x80 or more would
  // be shifted into the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

// The data followed by its CRC-32, little-endian.
std::vector<std::uint8_t> WithCrc(std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> block(data.begin(), data.end());
  const std::uint32_t crc = Crc(data);
  for (int i = 0; i < 4; ++i) block.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
  return block;
}

}  // namespace

// A piece ends at the next page boundary or with the data, whichever comes first. With a page of
// 64, address 100 and 200 bytes left, the boundary is 128 and the piece is 28 bytes; from 128 on,
// whole pages follow. An address on a boundary gets a full page, so the length is zero only when
// nothing is left. The 64-bit sum keeps the last page below 4 GiB from wrapping.
std::uint32_t MemoryPieceLength(std::uint32_t address, std::uint32_t left, std::uint32_t page) {
  const std::uint64_t boundary = (std::uint64_t{address} + page) / page * page;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(boundary - address, left));
}

namespace {

// The request value and index of a piece at address a.
std::pair<std::uint16_t, std::uint16_t> PieceAddress(bool paged, bool selected, std::uint16_t selector,
                                                     std::uint32_t a) {
  const auto value = static_cast<std::uint16_t>(a);
  // A paged address has just 16 bits, which leaves the whole index for the selector.
  if (paged) return {value, selector};
  // The index shares its bytes between the selector and address bits 16 to 23: selector 1 with
  // address 0x23456 gives value 0x3456 and index 0x0102.
  if (selected) return {value, static_cast<std::uint16_t>(selector << 8 | ((a >> 16) & 0xFF))};
  return {value, static_cast<std::uint16_t>(a >> 16)};
}

// Calls piece(value, index, offset, length) for every piece of `total` bytes from address
// until it returns false; gives the bytes of the pieces that returned true.
template <class F>
std::uint32_t ForEachPiece(std::uint32_t address, std::uint32_t total, std::uint32_t page, bool paged,
                           bool selected, std::uint16_t selector, F piece) {
  std::uint32_t done = 0;
  while (done < total) {
    const std::uint32_t a = address + done;
    const std::uint32_t n = MemoryPieceLength(a, total - done, page);
    const auto [value, index] = PieceAddress(paged, selected, selector, a);
    // A refused piece isn't counted, so the result is the length of the unbroken run from the
    // start, and a caller sees a failure as a result below the total.
    if (!piece(value, index, done, n)) break;
    done += n;
  }
  return done;
}

}  // namespace

std::uint32_t TInstrumentMemory::ReadPieces(TFamily family, std::uint16_t selector, std::uint32_t address,
                                            std::span<std::uint8_t> buffer, bool checkFinalizing) {
  const bool paged = family == TFamily::Paged, selected = family == TFamily::Selected;
  const std::uint8_t request = paged ? kReadPaged : selected ? kReadSelected : kReadMain;
  return ForEachPiece(address, static_cast<std::uint32_t>(buffer.size()), paged ? kSmallPage : kPage, paged,
                      selected, selector, [&](std::uint16_t value, std::uint16_t index, std::uint32_t at, std::uint32_t n) {
                        // A short transfer counts as a failure of the whole piece and ends the
                        // read.
                        if (channel_.ControlIn(request, value, index, buffer.subspan(at, n)) != static_cast<int>(n))
                          return false;
                        // ReadDeviceMemory makes this call itself after each page, so
                        // ReadMemoryBlock, which it reads through, passes false.
                        if (checkFinalizing) channel_.CheckFinalizing();
                        return true;
                      });
}

void TInstrumentMemory::WritePieces(TFamily family, std::uint16_t selector, std::uint32_t address,
                                    std::span<const std::uint8_t> buffer) {
  const bool paged = family == TFamily::Paged, selected = family == TFamily::Selected;
  const std::uint8_t request = paged ? kWritePaged : selected ? kWriteSelected : kWriteMain;
  ForEachPiece(address, static_cast<std::uint32_t>(buffer.size()), paged ? kSmallPage : kPage, paged, selected,
               selector, [&](std::uint16_t value, std::uint16_t index, std::uint32_t at, std::uint32_t n) {
                 // The instrument takes a write of its main memory only right after the unlock.
                 if (family == TFamily::Main)
                   channel_.ControlOut(kUnlockWrite, platform::fpga::kUnlockWriteValue,
                                       platform::fpga::kUnlockWriteIndex, {});
                 channel_.ControlOut(request, value, index, buffer.subspan(at, n));
                 // The loop goes on whatever was sent; the checked writes learn of a failure from
                 // their read-back.
                 return true;
               });
}

int TInstrumentMemory::ReadMemoryBlock(std::uint32_t address, std::span<std::uint8_t> buffer) {
  // A refused read gives 0, the same as one where nothing arrived, so callers compare the result
  // with the length they asked for.
  if (!channel_.Available() || buffer.size() > kMaxBlock || !Fits(address, buffer.size(), kMainSpace)) return 0;
  return static_cast<int>(ReadPieces(TFamily::Main, 0, address, buffer, false));
}

void TInstrumentMemory::WriteMemoryBlock(std::uint32_t address, std::span<const std::uint8_t> buffer) {
  if (!channel_.Available() || buffer.size() > kMaxBlock || !Fits(address, buffer.size(), kMainSpace)) return;
  WritePieces(TFamily::Main, 0, address, buffer);
}

// Reads page-sized parts through ReadMemoryBlock, so the buffer may be longer than the limit of
// one block. When a part fails, the address stays at the start of that part.
bool TInstrumentMemory::ReadDeviceMemory(std::uint32_t& address, std::span<std::uint8_t> buffer) {
  if (buffer.empty() || !channel_.Available() || !Fits(address, buffer.size() + kCrcSize, kMainSpace)) return false;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const std::size_t piece = std::min<std::size_t>(buffer.size() - done, kPage);
    if (ReadMemoryBlock(address, buffer.subspan(done, piece)) != static_cast<int>(piece)) return false;
    address += static_cast<std::uint32_t>(piece);
    done += piece;
    channel_.CheckFinalizing();
  }
  std::uint8_t stored[kCrcSize];
  const bool crcRead = ReadMemoryBlock(address, stored) == static_cast<int>(kCrcSize);
  // Moves on even if the CRC didn't arrive or doesn't match, so the caller can go on to the next
  // block.
  address += kCrcSize;
  return crcRead && LittleEndian32(stored) == Crc(buffer);
}

bool TInstrumentMemory::WriteDeviceMemory(std::uint32_t& address, std::span<const std::uint8_t> buffer) {
  if (buffer.empty() || !channel_.Available() || !Fits(address, buffer.size() + kCrcSize, kMainSpace)) return false;
  std::vector<std::uint8_t> work = WithCrc(buffer);
  for (std::size_t done = 0; done < work.size();) {
    const std::size_t piece = std::min<std::size_t>(work.size() - done, kPage);
    // The address itself isn't moved while writing, because the read-back below has to start at
    // the same place; that read then moves it past the CRC.
    WriteMemoryBlock(address + static_cast<std::uint32_t>(done), std::span(work).subspan(done, piece));
    done += piece;
  }
  const bool ok = ReadDeviceMemory(address, std::span(work).first(buffer.size()));
  // The read-back has replaced the data in work, so this compares what the memory returned with
  // what was asked to be written.
  return ok && std::equal(buffer.begin(), buffer.end(), work.begin());
}

// Joins the blocks, each with its own CRC, into one image that is written and read back in a
// single pass: blocks of 8 and 68 bytes become 12 + 72 = 84. They can later be read one by one
// with ReadDeviceMemory. An empty block refuses the whole call before anything is written.
bool TInstrumentMemory::WriteDeviceMemoryBlocks(std::uint32_t& address,
                                                std::span<const std::span<const std::uint8_t>> blocks) {
  std::vector<std::uint8_t> work;
  for (const auto block : blocks) {
    if (block.empty()) return false;
    const std::vector<std::uint8_t> one = WithCrc(block);
    work.insert(work.end(), one.begin(), one.end());
  }
  if (work.empty() || !channel_.Available() || !Fits(address, work.size(), kMainSpace)) return false;
  WritePieces(TFamily::Main, 0, address, work);
  std::vector<std::uint8_t> back(work.size());
  const bool read = ReadPieces(TFamily::Main, 0, address, back, true) == back.size();
  // From here the address lies behind the last CRC whether or not the comparison succeeds; the
  // refusals above leave it unmoved.
  address += static_cast<std::uint32_t>(work.size());
  return read && back == work;
}

// Fetches data and CRC in one run. After a broken read the address has moved by the bytes of the
// complete pieces alone, and those data bytes are still handed out with the result false.
bool TInstrumentMemory::ReadPagedMemory(std::uint16_t selector, std::uint16_t& address, std::span<std::uint8_t> buffer) {
  if (buffer.empty() || !channel_.Available() || !Fits(address, buffer.size() + kCrcSize, kPagedSpace)) return false;
  std::vector<std::uint8_t> work(buffer.size() + kCrcSize);
  const std::uint32_t read = ReadPieces(TFamily::Paged, selector, address, work, true);
  address = static_cast<std::uint16_t>(address + read);
  // The run may have ended inside the CRC, so the copy is limited to the caller's data length.
  std::copy_n(work.begin(), std::min<std::size_t>(read, buffer.size()), buffer.begin());
  // The length is tested first, so that the CRC is judged on a complete block only.
  return read == work.size() && CrcTrails(work);
}

bool TInstrumentMemory::WritePagedMemory(std::uint16_t selector, std::uint16_t& address,
                                         std::span<const std::uint8_t> buffer) {
  if (buffer.empty() || !channel_.Available() || !Fits(address, buffer.size() + kCrcSize, kPagedSpace)) return false;
  std::vector<std::uint8_t> work = WithCrc(buffer);
  WritePieces(TFamily::Paged, selector, address, work);
  // Reads over the data part of work, and by moving the address gives this method the same effect
  // on it as a checked read.
  const bool ok = ReadPagedMemory(selector, address, std::span(work).first(buffer.size()));
  return ok && std::equal(buffer.begin(), buffer.end(), work.begin());
}

bool TInstrumentMemory::ReadSelectedMemory(std::uint8_t selector, std::uint32_t& address,
                                           std::span<std::uint8_t> buffer) {
  if (buffer.empty() || !channel_.Available() || !Fits(address, buffer.size() + kCrcSize, kSelectedSpace))
    return false;
  std::vector<std::uint8_t> work(buffer.size() + kCrcSize);
  const std::uint32_t read = ReadPieces(TFamily::Selected, selector, address, work, true);
  address += read;
  std::copy_n(work.begin(), std::min<std::size_t>(read, buffer.size()), buffer.begin());
  return read == work.size() && CrcTrails(work);
}

bool TInstrumentMemory::WriteSelectedMemory(std::uint8_t selector, std::uint32_t& address,
                                            std::span<const std::uint8_t> buffer) {
  if (buffer.empty() || !channel_.Available() || !Fits(address, buffer.size() + kCrcSize, kSelectedSpace))
    return false;
  std::vector<std::uint8_t> work = WithCrc(buffer);
  WritePieces(TFamily::Selected, selector, address, work);
  // A read-back that delivers nothing must not compare equal.
  work[0] = static_cast<std::uint8_t>(~work[0]);
  const bool ok = ReadSelectedMemory(selector, address, std::span(work).first(buffer.size()));
  return ok && std::equal(buffer.begin(), buffer.end(), work.begin());
}

bool TInstrumentMemory::ReadMemoryRaw(std::uint8_t selector, std::uint32_t address, std::span<std::uint8_t> buffer) {
  if (!channel_.Available() || !Fits(address, buffer.size(), kSelectedSpace)) return false;
  // No CRC is expected and the address isn't moved. An empty buffer on an open channel gives true,
  // since zero bytes were asked for and read.
  return ReadPieces(TFamily::Selected, selector, address, buffer, true) == buffer.size();
}

// Neither reads back nor reports a result, so a caller that needs certainty has to read the range
// again.
void TInstrumentMemory::WriteMemoryRaw(std::uint8_t selector, std::uint32_t address,
                                       std::span<const std::uint8_t> buffer) {
  if (!channel_.Available() || !Fits(address, buffer.size(), kSelectedSpace)) return;
  WritePieces(TFamily::Selected, selector, address, buffer);
}

}  // namespace orbel
