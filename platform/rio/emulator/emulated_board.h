#pragma once
// The emulated PXI Express board behind the kit's accessors: the PCI identity parsed from a
// hardware-identifier string, BAR 0 with its registers and their side effects (the capability
// windows), the board capabilities 4 (serial number) and 0x4741 (geographic address), the
// module's 0x600000-byte calibration EEPROM and a sink for FPGA bitstreams. Every BAR 0 write
// is recorded in order.
#include "platform/rio/board_hardware.h"
#include "platform/rio/platform_facade.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbel::rio::emu {

struct tParsedPciIdentity {
  std::uint16_t vendor = 0, device = 0, subsystemVendor = 0, subsystem = 0;
  std::uint8_t revision = 0;
};

// The fields of "PCI\VEN_vvvv&DEV_dddd&SUBSYS_ssssvvvv&REV_rr" that are there, in order, upper or
// lower case; parsing stops at the first field that does not match.
tParsedPciIdentity ParseHardwareId(const std::string& id);

struct tBoardOptions {
  std::string hardwareId = "PCI\\VEN_1093&DEV_C4C4&SUBSYS_7A361093&REV_01";
  std::uint32_t busNumber = 3;
  std::uint32_t address = 0x000C0001;  // device 12, function 1
  std::optional<std::uint64_t> serialNumber = 0x0123456789ABCDEFull;  // capability 4
  // Capability 0x4741: the register holding the geographic address, read through a window.
  bool geographicCapability = true;
  std::uint32_t geographicWindow = 2;      // 0: nothing to read
  std::uint32_t geographicWidth = 2;       // 1: 8 bits, 2: 16 bits, else 32
  std::uint32_t geographicShift = 3;
  std::uint32_t geographicOffset = 0x40;
  std::uint32_t geographicAddress = 11;    // 5 bits
  std::uint16_t moduleRevision = 3, oldestCompatibleModuleRevision = 1;
  bool fpgaHasDesign = false;     // registers 0x510 and 0x468 tell it
  bool stc3Configures = true;     // the STC3's self configuration finishes
  std::uint8_t interruptLevel = 11;
  std::uint32_t pciExpressMaxLinkWidth = 1;
};

class tEmulatedBoard final : public tBoardHardware {
public:
  static constexpr std::uint32_t kBar0Length = 0x100000;
  static constexpr std::size_t kEepromSize = 0x600000;
  static constexpr std::uint64_t kBar0Address = 0xF7000000;

  explicit tEmulatedBoard(tBoardOptions options = {});

  // What the platform reports for the board's physical device.
  tPhysicalDeviceInfo physicalDevice();
  const tParsedPciIdentity& identity() const { return identity_; }

  std::vector<tMemoryRange> memoryRanges() const override {
    return {{kBar0Address, kBar0Length}};  // the board has one memory range
  }
  std::uint8_t interruptLevel() const override { return options_.interruptLevel; }
  std::uint32_t pciExpressMaxLinkWidth() const override { return options_.pciExpressMaxLinkWidth; }
  std::uint64_t bar0Address() const override { return kBar0Address; }
  std::uint32_t bar0Length() const override { return kBar0Length; }
  std::uint32_t readBar0(std::uint32_t offset, int width) override;
  void writeBar0(std::uint32_t offset, std::uint32_t value, int width) override;
  std::size_t eepromSize() const override { return kEepromSize; }
  bool readEeprom(std::uint32_t offset, void* buffer, std::size_t size) override;
  bool writeEeprom(std::uint32_t offset, const void* buffer, std::size_t size, bool final) override;

  // BAR 0 writes in order (offset, value), the window select's included; reads of one offset.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> writes() const;
  int readsOf(std::uint32_t offset) const;
  std::uint32_t selectedWindow() const;
  // The EEPROM's bytes, for checks.
  std::vector<std::uint8_t> eeprom(std::uint32_t offset, std::size_t size) const;
  int finalWrites() const;

  // The bitstream sink: what reached it, and the number of downloads. An empty bitstream is
  // refused.
  bool programFpga(const std::uint8_t* bytes, std::size_t size) override;
  std::vector<std::uint8_t> bitstream() const;
  int downloads() const;

private:
  void layCapabilities();
  std::uint32_t readWindowLocked(std::uint32_t offset, int width) const;

  tBoardOptions options_;
  tParsedPciIdentity identity_;
  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::uint32_t> registers_;
  std::map<std::uint32_t, int> reads_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> writes_;
  std::array<std::map<std::uint32_t, std::uint8_t>, 16> windows_;
  std::uint32_t window_ = 4;
  std::vector<std::uint8_t> eeprom_;
  int finalWrites_ = 0;
  std::vector<std::uint8_t> bitstream_;
  int downloads_ = 0;
};

}  // namespace orbel::rio::emu
