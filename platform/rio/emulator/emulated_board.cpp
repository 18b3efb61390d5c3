#include "platform/rio/emulator/emulated_board.h"

#include <cctype>
#include <cstring>

namespace orbel::rio::emu {

namespace {

// Reads exactly `digits` hexadecimal digits at pos; false (pos unchanged) otherwise.
bool hexField(const std::string& s, std::size_t& pos, int digits, std::uint32_t& value) {
  if (pos > s.size() || s.size() - pos < static_cast<std::size_t>(digits)) return false;
  std::uint32_t v = 0;
  for (int i = 0; i < digits; ++i) {
    const int c = std::tolower(static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]));
    if (!std::isxdigit(c)) return false;
    v = v * 16 + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : c - 'a' + 10);
  }
  pos += static_cast<std::size_t>(digits);
  value = v;
  return true;
}

bool literal(const std::string& s, std::size_t& pos, const char* text) {
  const std::size_t n = std::strlen(text);
  if (pos > s.size() || s.size() - pos < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(s[pos + i])) != text[i]) return false;
  pos += n;
  return true;
}

constexpr std::uint32_t kSerialCapability = 0x1100;
constexpr std::uint32_t kGeographicCapability = 0x1110;

}  // namespace

tParsedPciIdentity ParseHardwareId(const std::string& id) {
  tParsedPciIdentity r;
  std::size_t pos = 0;
  std::uint32_t v = 0;
  if (!literal(id, pos, "PCI\\VEN_") || !hexField(id, pos, 4, v)) return r;
  r.vendor = static_cast<std::uint16_t>(v);
  if (!literal(id, pos, "&DEV_") || !hexField(id, pos, 4, v)) return r;
  r.device = static_cast<std::uint16_t>(v);
  if (!literal(id, pos, "&SUBSYS_") || !hexField(id, pos, 4, v)) return r;
  r.subsystem = static_cast<std::uint16_t>(v);
  if (!hexField(id, pos, 4, v)) return r;
  r.subsystemVendor = static_cast<std::uint16_t>(v);
  if (!literal(id, pos, "&REV_") || !hexField(id, pos, 2, v)) return r;
  r.revision = static_cast<std::uint8_t>(v);
  return r;
}

tEmulatedBoard::tEmulatedBoard(tBoardOptions options)
    : options_(std::move(options)), identity_(ParseHardwareId(options_.hardwareId)) {
  layCapabilities();
  registers_[kStc3StatusRegister] = options_.stc3Configures ? 1 : 0;
  // The design's presence: bit ((0x510 >> 8) & 7) of 0x468.
  registers_[0x510] = 0x0500;
  registers_[0x468] = options_.fpgaHasDesign ? 1u << 5 : 0;
  registers_[kModuleRevisionRegister] =
      std::uint32_t{options_.moduleRevision} | std::uint32_t{options_.oldestCompatibleModuleRevision} << 16;
}

void tEmulatedBoard::layCapabilities() {
  std::vector<std::uint32_t> chain;
  if (options_.serialNumber) {
    chain.push_back(kSerialCapability);
    registers_[kSerialCapability + 4] = static_cast<std::uint32_t>(*options_.serialNumber);
    registers_[kSerialCapability + 8] = static_cast<std::uint32_t>(*options_.serialNumber >> 32);
  }
  if (options_.geographicCapability) {
    chain.push_back(kGeographicCapability);
    registers_[kGeographicCapability + 4] = options_.geographicOffset;
    registers_[kGeographicCapability + 8] =
        (options_.geographicWindow & 0xF) | (options_.geographicWidth & 0x7) << 8 | (options_.geographicShift & 0x1F) << 16;
    // The register's bytes in its window, little-endian, with ones around the field.
    const std::uint32_t raw = (options_.geographicAddress & 0x1F) << options_.geographicShift |
                              ~(0x1Fu << options_.geographicShift);
    auto& w = windows_[options_.geographicWindow & 0xF];
    for (std::uint32_t i = 0; i < 4; ++i) w[options_.geographicOffset + i] = static_cast<std::uint8_t>(raw >> (8 * i));
  }
  registers_[kCapabilityListRegister] = chain.empty() ? 0 : chain.front();
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const std::uint32_t id = chain[i] == kSerialCapability ? 4 : 0x4741;
    const std::uint32_t next = i + 1 < chain.size() ? chain[i + 1] : 0;
    registers_[chain[i]] = id | next << 16;
  }
}

tPhysicalDeviceInfo tEmulatedBoard::physicalDevice() {
  tPhysicalDeviceInfo info;
  info.hardwareIds.assign(options_.hardwareId.begin(), options_.hardwareId.end());
  info.busNumber = options_.busNumber;
  info.address = options_.address;
  info.hardware = this;
  return info;
}

std::uint32_t tEmulatedBoard::readWindowLocked(std::uint32_t offset, int width) const {
  const auto& w = windows_[window_ & 0xF];
  const int bytes = width == 1 || width == 2 ? width : 4;
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    auto it = w.find(offset + static_cast<std::uint32_t>(i));
    v |= std::uint32_t{it == w.end() ? std::uint8_t{0xFF} : it->second} << (8 * i);
  }
  return v;
}

std::uint32_t tEmulatedBoard::readBar0(std::uint32_t offset, int width) {
  std::lock_guard lock(mutex_);
  if (offset >= kBar0Length) return 0xFFFFFFFFu;
  ++reads_[offset];
  if (offset >= kWindowAperture && offset < 2 * kWindowAperture) return readWindowLocked(offset - kWindowAperture, width);
  auto it = registers_.find(offset);
  return it == registers_.end() ? 0 : it->second;
}

void tEmulatedBoard::writeBar0(std::uint32_t offset, std::uint32_t value, int) {
  std::lock_guard lock(mutex_);
  if (offset >= kBar0Length) return;
  writes_.push_back({offset, value});
  if (offset == 0x468) return;  // read-only: whether the FPGA holds a design
  if (offset == kWindowSelectRegister) {
    window_ = value & 0xF;  // the aperture shows another window from now on
    return;
  }
  registers_[offset] = value;
}

bool tEmulatedBoard::readEeprom(std::uint32_t offset, void* buffer, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (!buffer || offset > kEepromSize || size > kEepromSize - offset) return false;
  if (eeprom_.empty()) eeprom_.assign(kEepromSize, 0xFF);
  std::memcpy(buffer, eeprom_.data() + offset, size);
  return true;
}

bool tEmulatedBoard::writeEeprom(std::uint32_t offset, const void* buffer, std::size_t size, bool final) {
  std::lock_guard lock(mutex_);
  if (!buffer || offset > kEepromSize || size > kEepromSize - offset) return false;
  if (eeprom_.empty()) eeprom_.assign(kEepromSize, 0xFF);
  std::memcpy(eeprom_.data() + offset, buffer, size);
  if (final) ++finalWrites_;
  return true;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> tEmulatedBoard::writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

int tEmulatedBoard::readsOf(std::uint32_t offset) const {
  std::lock_guard lock(mutex_);
  auto it = reads_.find(offset);
  return it == reads_.end() ? 0 : it->second;
}

std::uint32_t tEmulatedBoard::selectedWindow() const {
  std::lock_guard lock(mutex_);
  return window_;
}

std::vector<std::uint8_t> tEmulatedBoard::eeprom(std::uint32_t offset, std::size_t size) const {
  std::lock_guard lock(mutex_);
  if (offset > kEepromSize || size > kEepromSize - offset) return {};
  if (eeprom_.empty()) return std::vector<std::uint8_t>(size, 0xFF);
  return std::vector<std::uint8_t>(eeprom_.begin() + offset, eeprom_.begin() + offset + static_cast<std::ptrdiff_t>(size));
}

int tEmulatedBoard::finalWrites() const {
  std::lock_guard lock(mutex_);
  return finalWrites_;
}

bool tEmulatedBoard::programFpga(const std::uint8_t* bytes, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (!bytes || size == 0) return false;
  bitstream_.assign(bytes, bytes + size);
  ++downloads_;
  registers_[0x468] = 1u << 5;  // the FPGA holds a design from now on
  return true;
}

std::vector<std::uint8_t> tEmulatedBoard::bitstream() const {
  std::lock_guard lock(mutex_);
  return bitstream_;
}

int tEmulatedBoard::downloads() const {
  std::lock_guard lock(mutex_);
  return downloads_;
}

}  // namespace orbel::rio::emu
