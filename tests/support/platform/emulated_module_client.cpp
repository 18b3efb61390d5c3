/*
 * Drives an emulated FPGA module through the same library interface as a real one, plus extra
 * symbols that steer the emulator. Control requests travel as a two-element header and packed data
 * over one FIFO and are answered over another; commands and result records have FIFOs of their
 * own. A session must be opened and started before any transfer, and bootToRunning does the full
 * sequence. The steering functions are looked up on each call, because reloadLibrary can replace
 * the library under them.
 */
#include "support/platform/emulated_module_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace orbel::test {

using namespace platform::fpga;

std::string EmulatorLibraryPath(bool partial) {
  return std::string(ORBEL_BINARY_DIR) + (partial ? "/lib/liborbel_nifpga_emu_partial.so" : "/lib/liborbel_nifpga_emu.so");
}

// Each search starts where the previous match ended, so other lines may lie between and a line
// listed twice must occur twice. Only the line end is anchored: "open" also matches the tail of
// "reopen".
bool LogHasInOrder(const std::string& log, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const auto& l : lines) {
    at = log.find(l + "\n", at);
    if (at == std::string::npos) return false;
    at += l.size();
  }
  return true;
}

std::string FpgaResourcePath(const std::string& file) { return std::string(ORBEL_SOURCE_DIR) + "/resources/fpga/" + file; }

EmulatedModuleClient::EmulatedModuleClient(std::string resource) : resource_(std::move(resource)) { reloadLibrary(); }

// lib_ is replaced only after a successful load; a failed one throws and leaves the old library in
// place.
void EmulatedModuleClient::reloadLibrary() {
  auto loaded = NiFpgaLibrary::Load(EmulatorLibraryPath());
  if (!loaded.library) throw std::runtime_error("emulator library: " + loaded.error);
  lib_ = std::move(loaded.library);
}

bool EmulatedModuleClient::command(const std::string& line) {
  auto fn = reinterpret_cast<OrbelFpgaEmuCommandFn>(lib_->FindSymbol(kEmuCommandName));
  return fn && fn(resource_.c_str(), line.c_str()) == 0;
}

bool EmulatedModuleClient::setClock(OrbelFpgaEmuClockFn clock, void* context) {
  auto fn = reinterpret_cast<OrbelFpgaEmuSetClockFn>(lib_->FindSymbol(kEmuSetClockName));
  if (!fn) return false;
  fn(clock, context);
  return true;
}

void EmulatedModuleClient::clockMoved() {
  if (auto fn = reinterpret_cast<OrbelFpgaEmuClockMovedFn>(lib_->FindSymbol(kEmuClockMovedName))) fn();
}

// Answers -1 when the library has no such function.
double EmulatedModuleClient::heldStamp() {
  auto fn = reinterpret_cast<OrbelFpgaEmuHeldStampFn>(lib_->FindSymbol(kEmuHeldStampName));
  return fn ? fn() : -1;
}

EmuActivity EmulatedModuleClient::activity() {
  auto fn = reinterpret_cast<OrbelFpgaEmuActivityFn>(lib_->FindSymbol(kEmuActivityName));
  // A library without the function counts as settled.
  return fn ? static_cast<EmuActivity>(fn(resource_.c_str())) : kEmuSettled;
}

std::string EmulatedModuleClient::callLog() {
  auto fn = reinterpret_cast<OrbelFpgaEmuCallLogFn>(lib_->FindSymbol(kEmuCallLogName));
  // Sized by a first call without a buffer, plus one byte for the terminator that pop_back drops
  // again.
  std::string text(fn(resource_.c_str(), nullptr, 0) + 1, '\0');
  fn(resource_.c_str(), text.data(), text.size());
  text.pop_back();
  return text;
}

Status EmulatedModuleClient::open(const std::string& bitfile, const char* signature, std::uint32_t attribute) {
  return api().open(FpgaResourcePath(bitfile + ".lvbitx").c_str(), signature, resource_.c_str(), attribute, &session_);
}

Status EmulatedModuleClient::start() {
  Status s = api().reset(session_);
  s = MergeStatus(s, api().run(session_, 0));
  // Written 0 and then 1, so the control makes a 0 to 1 change whatever it held before. All the
  // calls are made even after an error; MergeStatus carries the status along.
  s = MergeStatus(s, api().writeBool(session_, kPowerEnableControl, 0));
  s = MergeStatus(s, api().writeBool(session_, kPowerEnableControl, 1));
  return s;
}

// Sends the header, then the data if there is some, and waits up to 5 seconds for a single
// acknowledging element. Its value is not looked at, but further elements behind it make the
// request fail. The header's length field has 16 bits, so data must stay below 65536 bytes.
bool EmulatedModuleClient::controlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                      const std::vector<std::uint8_t>& data) {
  auto header = PackControlHeader({0, request, value, index, std::uint16_t(data.size())});
  if (api().writeFifoU32(session_, kControlOutFifo, header.data(), 2, 0, nullptr) != 0) return false;
  // Four bytes to an element, rounded up and padded with zeros: 5 bytes take (5 + 3) / 4 = 2
  // elements, the last three bytes zero.
  std::vector<std::uint32_t> elements((data.size() + 3) / 4, 0);
  if (!data.empty()) std::memcpy(elements.data(), data.data(), data.size());
  if (!elements.empty() &&
      api().writeFifoU32(session_, kControlOutFifo, elements.data(), elements.size(), 1000, nullptr) != 0)
    return false;
  std::uint32_t ack = 0;
  std::size_t remaining = 0;
  return api().readFifoU32(session_, kControlInFifo, &ack, 1, 5000, &remaining) == 0 && remaining == 0;
}

bool EmulatedModuleClient::controlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                     std::vector<std::uint8_t>& data, std::uint16_t length) {
  auto header = PackControlHeader({1, request, value, index, length});
  if (api().writeFifoU32(session_, kControlOutFifo, header.data(), 2, 0, nullptr) != 0) return false;
  std::vector<std::uint32_t> elements((length + 3) / 4);
  std::size_t remaining = 0;
  if (api().readFifoU32(session_, kControlInFifo, elements.data(), elements.size(), 3000, &remaining) != 0) return false;
  // A longer answer than asked for is a failure, but the surplus is drained first so that it is
  // not taken for the start of the next reply.
  if (remaining != 0) {
    std::vector<std::uint32_t> rest(remaining);
    api().readFifoU32(session_, kControlInFifo, rest.data(), rest.size(), 0, nullptr);
    return false;
  }
  data.resize(length);
  // Copies length bytes, not whole elements, so the padding of the last element is dropped. On
  // failure data keeps its old contents.
  std::memcpy(data.data(), elements.data(), length);
  return true;
}

bool EmulatedModuleClient::uploadDsp(const std::string& textFile) {
  std::ifstream in(FpgaResourcePath(textFile));
  std::vector<std::uint8_t> image;
  // One byte per text line, taken from the hex digits at positions 2 and 3: "1F" there gives 31. A
  // line without digits there throws.
  for (std::string line; std::getline(in, line);) image.push_back(std::uint8_t(std::stoul(line.substr(2, 2), nullptr, 16)));
  if (image.empty()) return false;
  for (std::size_t at = 0; at < image.size(); at += 1024) {
    std::size_t n = std::min<std::size_t>(1024, image.size() - at);
    std::vector<std::uint8_t> piece(image.begin() + at, image.begin() + at + n);
    // The value carries the offset and the index the piece's length: 2500 bytes go out as 0/1024,
    // 1024/1024 and 2048/452.
    if (!controlOut(kRequestDspImage, std::uint16_t(at), std::uint16_t(n), piece)) return false;
  }
  return true;
}

bool EmulatedModuleClient::uploadFpga(const std::string& binFile) {
  std::ifstream in(FpgaResourcePath(binFile), std::ios::binary);
  std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (image.empty()) return false;
  // The value flags the first piece and the index the last, which is the one shorter than 4096. An
  // image of 5000 bytes goes as 4096 (1, 0) and 904 (0, 1); one of exactly 8192 needs a third,
  // empty piece to carry the end flag.
  for (std::size_t at = 0;; at += 4096) {
    std::size_t n = std::min<std::size_t>(4096, image.size() - at);
    std::vector<std::uint8_t> piece(image.begin() + at, image.begin() + at + n);
    if (!controlOut(kRequestFpgaImage, at == 0, n < 4096, piece)) return false;
    if (n < 4096) return true;
  }
}

// Runs in two stages: the boot bitfile with its DSP image, then the main bitfile with the DSP and
// FPGA images. The first session is closed before the second open overwrites session_. A failed
// ASSERT only returns from here, so the caller must check for a fatal failure before going on.
void EmulatedModuleClient::bootToRunning() {
  ASSERT_EQ(open(kBootBitfile, kBootBitfileSignature), 0);
  ASSERT_FALSE(IsError(start()));
  ASSERT_TRUE(uploadDsp(std::string(kDspBootImage) + ".txt"));
  std::vector<std::uint8_t> info;
  // The address is split over the request, low 16 bits in the value and the rest in the index.
  ASSERT_TRUE(controlIn(kRequestReadMemory, kInfoBlockAddress & 0xFFFF, kInfoBlockAddress >> 16, info, 64));
  ASSERT_EQ(api().close(session_, 0), 0);
  ASSERT_EQ(open(kMainBitfile, kMainBitfileSignature), 0);
  ASSERT_FALSE(IsError(start()));
  std::size_t depth = 0;
  ASSERT_EQ(api().configureFifo2(session_, kCommandFifo, 8192, &depth), 0);
  ASSERT_TRUE(uploadDsp(std::string(kDspImage) + ".txt"));
  ASSERT_TRUE(uploadFpga(std::string(kFpgaImage) + ".bin"));
}

// The 32 bytes go as 8 elements in one write, which waits up to a second for room.
bool EmulatedModuleClient::sendCommand(const std::array<std::uint8_t, 32>& cmd) {
  std::array<std::uint32_t, 8> e;
  std::memcpy(e.data(), cmd.data(), 32);
  return api().writeFifoU32(session_, kCommandFifo, e.data(), 8, 1000, nullptr) == 0;
}

// A record is 12 elements, 48 bytes; on a failed read the caller's record is left as it was.
bool EmulatedModuleClient::readRecord(std::array<std::uint8_t, 48>& record, std::uint32_t timeoutMs,
                                      std::size_t* remaining) {
  std::array<std::uint32_t, 12> e;
  if (api().readFifoU32(session_, kDataFifo, e.data(), 12, timeoutMs, remaining) != 0) return false;
  std::memcpy(record.data(), e.data(), 48);
  return true;
}

// The index is spread over three bytes: 0x012345 puts 0x45 at 0, 0x23 at 30 and 0x01 at 31; higher
// bits are lost. The port fills both halves of byte 1, so 2 gives 0x22 and it must fit four bits.
std::array<std::uint8_t, 32> PointCommand(std::uint32_t index, int sourcePort) {
  std::array<std::uint8_t, 32> c{};
  c[0] = std::uint8_t(index);
  c[1] = std::uint8_t(sourcePort | sourcePort << 4);
  c[30] = std::uint8_t(index >> 8);
  c[31] = std::uint8_t(index >> 16);
  return c;
}

// Both words are stored low byte first: code 0xFF01 becomes 01 FF.
std::array<std::uint8_t, 32> ControlCommand(std::uint16_t code, std::uint16_t word2) {
  std::array<std::uint8_t, 32> c{};
  c[0] = std::uint8_t(code);
  c[1] = std::uint8_t(code >> 8);
  c[2] = std::uint8_t(word2);
  c[3] = std::uint8_t(word2 >> 8);
  return c;
}

std::uint16_t Get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

float GetFloat(const std::uint8_t* p) {
  float f;
  // Copied bytewise because p may point anywhere in a record, aligned or not.
  std::memcpy(&f, p, 4);
  return f;
}

}  // namespace orbel::test
