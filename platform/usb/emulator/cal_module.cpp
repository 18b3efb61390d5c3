/*
 * Answers control transfers as a calibration module would, from a byte image of its memory and a
 * few settings. control() passes the request to answer(), which writes the log line, lets an armed
 * fault end the request early, then serves the standard descriptors or hands vendor requests to
 * vendorIn and vendorOut. Faults that spoil a reply come last, once there is data to spoil.
 * Memory, switch state, busy count and request counter last from one request to the next, and the
 * counter decides when a fault begins. There is no locking here, so the caller must keep calls on
 * one module apart.
 */
#include "platform/usb/emulator/cal_module.h"

#include "platform/fpga/emulator/crc32.h"
#include "platform/usb/module_ids.h"

#include <libusb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orbel::platform::usb::emu {
namespace {

constexpr std::uint32_t kPiece = 4096;
constexpr std::uint32_t kIdentitySize = 128;

// The two words of each switch state code.
constexpr std::array<std::array<std::uint16_t, 2>, 26> kSwitchWords = {{
    {9, 9}, {18, 18}, {36, 36}, {64, 0}, {12, 9}, {33, 9}, {128, 0}, {2304, 2304}, {4608, 4608},
    {9, 12}, {9, 33}, {16384, 0}, {49152, 0}, {0, 16384}, {0, 49152}, {0, 64}, {520, 9}, {4097, 9},
    {27, 0}, {28, 0}, {29, 0}, {30, 0}, {25, 0}, {26, 0}, {31, 0}, {32, 0},
}};

constexpr const char* kFaultNames[] = {"short", "flip", "stuck-busy", "refuse", "timeout",
                                       "wrong-ids", "low-release", "overlong", "unplug"};

void PutU16(std::uint8_t* at, std::uint16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}

// Interface 0 with one bulk endpoint each way.
constexpr std::array<std::uint8_t, 32> kConfiguration = {
    9, 2, 32, 0, 1, 1, 0, 0x80, 50,        // configuration
    9, 4, 0, 0, 2, 0xFF, 0, 0, 0,          // interface 0
    7, 5, 0x02, 2, 0x00, 0x02, 0,          // bulk out 0x02, 512 bytes
    7, 5, 0x86, 2, 0x00, 0x02, 0,          // bulk in 0x86
};

}  // namespace

std::uint32_t ImageSizeOfType(int type) {
  switch (type) {
    case 3: case 15: return 0x3F0000;
    case 4: case 5: case 8: case 9: return 0x3C0000;
    case 16: case 17: case 18: return 0x1E0000;
    default: return type >= 0 && type <= 19 ? 0x180000 : 0;
  }
}

bool CalModule::isFaultName(const std::string& name) {
  return std::find(std::begin(kFaultNames), std::end(kFaultNames), name) != std::end(kFaultNames);
}

// A type outside the table has an image size of 0; the memory still gets kIdentitySize bytes,
// because writeIdentity fills that many without asking.
CalModule::CalModule(std::string id, int type, std::string serial, std::uint16_t product, std::uint16_t release)
    : id_(std::move(id)), type_(type), serial_(std::move(serial)), product_(product), release_(release),
      memory_(std::max(ImageSizeOfType(type), kIdentitySize), 0) {
  writeIdentity();
}

// Rebuilds the first 128 bytes: the serial at 64, cut to 8 characters, the type at 72, and at 124
// a CRC over the 124 bytes before it, low byte first. The CRC must come last, as it covers the
// other fields.
void CalModule::writeIdentity() {
  std::fill(memory_.begin(), memory_.begin() + kIdentitySize, 0);
  std::memcpy(memory_.data() + 64, serial_.data(), std::min<std::size_t>(serial_.size(), 8));
  PutU16(memory_.data() + 72, static_cast<std::uint16_t>(type_));
  const std::uint32_t crc = fpga::emu::Crc32(memory_.data(), 124);
  for (int i = 0; i < 4; ++i) memory_[124 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

// The identity is written again over the image, so a loaded file changes neither serial nor type.
// Memory beyond the end of a shorter image keeps what it held.
bool CalModule::loadImage(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() > memory_.size()) return false;
  std::copy(bytes.begin(), bytes.end(), memory_.begin());
  writeIdentity();
  return true;
}

bool CalModule::cabled() const {
  return inLinePort_ == 0 && std::any_of(cabling_.begin(), cabling_.end(), [](int port) { return port != 0; });
}

std::vector<double> CalModule::inLineReflection(bool plugged) const {
  return InLineReflection(type_, switchState_, hasStandards_ ? &standards_ : nullptr, temperature_, plugged);
}

std::vector<double> CalModule::analyzerNetwork(bool plugged) const {
  return AnalyzerNetwork(type_, switchState_, hasStandards_ ? &standards_ : nullptr, cabling_, temperature_, plugged);
}

std::vector<std::uint8_t> CalModule::deviceDescriptor() const {
  std::vector<std::uint8_t> d = {18, 1, 0x00, 0x02, 0xFF, 0, 0, 64, 0, 0, 0, 0, 0, 0, 1, 2, 3, 1};
  // Asks faultArmed, not takeFault: building a descriptor uses up no count, so this fault and
  // low-release stay in force until setFault clears them.
  const bool wrong = faultArmed("wrong-ids");
  PutU16(&d[8], wrong ? 0x1234 : kCalModuleVendor);
  PutU16(&d[10], wrong ? 0x5678 : product_);
  PutU16(&d[12], faultArmed("low-release") ? 0x0100 : release_);
  return d;
}

// A negative count has no end. Armed after 10 answered requests with after = 2, a fault has from =
// 12: the next two requests pass and the third can fire.
bool CalModule::faultArmed(const char* name) const {
  auto it = faults_.find(name);
  return it != faults_.end() && it->second.count != 0 && requests_ >= it->second.from;
}

bool CalModule::takeFault(const char* name) {
  if (!faultArmed(name)) return false;
  int& count = faults_.find(name)->second.count;
  if (count > 0) --count;
  return true;
}

Answer CalModule::control(const Setup& s, std::uint8_t* data, std::string& logLine) {
  const Answer a = answer(s, data, logLine);
  // Counted after the answer, so that the fault checks within one request see the same number.
  // Counting first would let a fault with after = 1 fire on the very next request.
  ++requests_;
  return a;
}

Answer CalModule::answer(const Setup& s, std::uint8_t* data, std::string& logLine) {
  char line[96];
  std::snprintf(line, sizeof line, "%s control 0x%02x %u 0x%04x 0x%04x %u", id_.c_str(), s.requestType, s.request,
                s.value, s.index, s.length);
  logLine = line;
  // These three end the request before it can touch memory or switches. With several armed, the
  // first in this order fires and the others keep their counts.
  if (takeFault("unplug")) return {LIBUSB_ERROR_NO_DEVICE, true};
  if (takeFault("timeout")) return {LIBUSB_ERROR_TIMEOUT};
  if (takeFault("refuse")) {
    logLine += " stall";
    return {LIBUSB_ERROR_PIPE};
  }
  // Bit 7 of the request type is the direction; bits 5 and 6 tell standard requests (0) from
  // vendor ones (0x40).
  const bool in = (s.requestType & 0x80) != 0;
  int result = LIBUSB_ERROR_PIPE;
  if ((s.requestType & 0x60) == 0 && in && s.request == 6 && s.index == 0) {  // standard GET_DESCRIPTOR
    std::vector<std::uint8_t> d;
    if (s.value == 0x0100) d = deviceDescriptor();
    if (s.value == 0x0200) d.assign(kConfiguration.begin(), kConfiguration.end());
    if (!d.empty()) {
      // Cut to what the host asked for: 9 bytes of the 32-byte configuration are enough for it to
      // learn the total length.
      result = static_cast<int>(std::min<std::size_t>(d.size(), s.length));
      std::memcpy(data, d.data(), static_cast<std::size_t>(result));
    }
  } else if ((s.requestType & 0x60) == 0x40) {
    result = in ? vendorIn(s, data) : vendorOut(s, data);
  }
  // Writes and stalls use up none of these counts. Overlong raises only the reported count, with
  // no extra byte stored, and waits while short fires.
  if (result > 0 && in) {
    if (takeFault("flip")) data[0] ^= 0xFF;
    if (takeFault("short")) --result;
    else if (takeFault("overlong")) ++result;
  }
  const bool vendor = (s.requestType & 0x60) == 0x40;
  const bool switched = vendor && !in && (s.request == 5 || s.request == 7) && result == 0;
  if (vendor && s.request == 5 && result == 0 && !in) logLine += " state " + std::to_string(switchState_);
  logLine += result < 0 ? " stall" : "";
  return {result, false, switched};
}

int CalModule::vendorIn(const Setup& s, std::uint8_t* data) {
  switch (s.request) {
    case 1: {
      if (s.length != 2) return LIBUSB_ERROR_PIPE;
      // Degrees times 256, low byte first: 25.5 becomes 6528, sent as 0x80 0x19.
      const long fixed = std::lround(temperature_ * 256.0);
      data[0] = static_cast<std::uint8_t>(fixed & 0xFF);
      data[1] = static_cast<std::uint8_t>((fixed >> 8) & 0xFF);
      return 2;
    }
    case 2: {
      // The value is the upper half of the address, the index the lower: 1 and 0x0FF0 give
      // 0x10FF0. From there 16 bytes end with the 4096-byte piece; 17 would cross into the next
      // and stall.
      const std::uint32_t address = static_cast<std::uint32_t>(s.value) << 16 | s.index;
      if (s.length == 0 || address / kPiece != (address + s.length - 1) / kPiece ||
          address + s.length > memory_.size())
        return LIBUSB_ERROR_PIPE;
      std::memcpy(data, memory_.data() + address, s.length);
      return s.length;
    }
    case 6: {
      if (s.length != 2) return LIBUSB_ERROR_PIPE;
      // The real count runs down under the fault too: stuck-busy armed for 2 over 3 busy polls
      // gives 3 busy answers, not 5.
      const bool busy = takeFault("stuck-busy") || busyPolls_ > 0;
      if (busyPolls_ > 0) --busyPolls_;
      PutU16(data, busy ? 1 : 0);
      return 2;
    }
    default: return LIBUSB_ERROR_PIPE;
  }
}

int CalModule::vendorOut(const Setup& s, const std::uint8_t* data) {
  switch (s.request) {
    case 3: {
      const std::uint32_t address = static_cast<std::uint32_t>(s.value) << 16 | s.index;
      if (s.length == 0 || address / kPiece != (address + s.length - 1) / kPiece ||
          address + s.length > memory_.size())
        return LIBUSB_ERROR_PIPE;
      // A write over the identity bytes stands as sent; unlike loadImage, this does not restore
      // them.
      std::memcpy(memory_.data() + address, data, s.length);
      return s.length;
    }
    case 5: {
      // The state is the pair's position in the table: 18 and 18 give state 1. An unknown pair
      // stalls and leaves the old state.
      for (std::size_t code = 0; code < kSwitchWords.size(); ++code)
        if (kSwitchWords[code][0] == s.value && kSwitchWords[code][1] == s.index) {
          switchState_ = static_cast<int>(code);
          return 0;
        }
      return LIBUSB_ERROR_PIPE;
    }
    case 7: switchState_ = -1; return s.length == 0 ? 0 : LIBUSB_ERROR_PIPE;
    case 0xA0: return s.length;  // the controller's RAM load: taken, logged by the caller
    default: return LIBUSB_ERROR_PIPE;
  }
}

}  // namespace orbel::platform::usb::emu
