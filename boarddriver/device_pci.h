#pragma once
// The board device object: the part of the driver that knows this board (PCI device 0xC4C4,
// subsystem 0x7A36). It sets the board's registers up at start, publishes the module properties
// NI software reads, and gives every open of the function device its own context. The kit's PCI
// device base does the rest.
#include "boarddriver/interface_opera.h"
#include "boarddriver/open_context.h"
#include "platform/rio/allocator.h"
#include "platform/rio/module_controller.h"
#include "platform/rio/pci_device.h"
#include "platform/rio/register_accessor.h"

#include <array>
#include <mutex>
#include <optional>
#include <cstdint>
#include <vector>

namespace orbel::korvex {

inline constexpr std::uint16_t kBoardDeviceId = 0xC4C4;
inline constexpr std::uint16_t kBoardSubsystemId = 0x7A36;
inline constexpr const char* kBoardModelName = "ZEL DEVo-Z7312";
inline constexpr const char* kManufacturerName = "National Instruments";
inline constexpr std::uint16_t kSerialNumberCapability = 4;
inline constexpr std::uint16_t kGeographicAddressCapability = 0x4741;
inline constexpr std::uint32_t kBlockWindowSize = 0x600000;

// The three registers hardware start writes, in order (offset, value).
inline constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 3> kStartRegisters = {
    {{0x444, 0x00000001}, {0xFF00, 0xC0000297}, {0x100, 0x00080092}}};

inline constexpr std::uint32_t kCalEepromSpace = 0xC41;

// A network configuration as the interface method carries it, before the board's encoding.
struct tNetworkRequest {
  std::uint8_t target = 0;
  std::uint8_t first = 0;
  std::uint32_t selectorA = 0;
  std::array<std::uint8_t, 3> settings{};
  std::uint32_t selectorB = 0, selectorC = 0, selectorD = 0;
};

// The controller's record for a request; nothing (and -52005 in status) when a value breaks its
// rule, tested in the order target, A, B, C, D.
std::optional<rio::tNetworkConfiguration> EncodeNetworkConfiguration(const tNetworkRequest& request,
                                                                    rio::tStatus& status);

class tFpgaChildDevice;

class tDevicePci : public rio::tPCIDevice {
public:
  tDevicePci(rio::tPlatform& platform, rio::tKit& kit, const rio::tPciDeviceDescription& description,
             rio::tStatus& status);
  ~tDevicePci() override;

  rio::tInterface* const* getInterfaces() override { return interfaceList_.data(); }
  rio::tPropertyRecord* const* getProperties() override { return propertyList_.data(); }
  std::uint32_t propertyCount() const { return propertyCount_; }
  void* openContext(rio::tRequest& request, void* opener, rio::tStatus& status) override;
  void closeContext(rio::tRequest& request, void* context) override;
  void startHardware(void* argument, rio::tStatus& status) override;
  void stopHardware(rio::tStatus& status) override;
  // Once per start: the FPGA child with its FPGA parent (none for another board).
  void enumerateChildren(rio::tStatus& status) override;
  tFpgaChildDevice* childObject() const { return childObject_; }
  // The child's destructor: the board has no child from then on.
  void forgetChild(const tFpgaChildDevice* child);

  // The interface methods' operations; each runs only while its status holds no failure.
  void getBoardWord(rio::tRequest& request, std::uint32_t* result, rio::tStatus& status);
  void setBoardWord(std::uint32_t value) { boardWord_ = value; }
  // A block of the calibration EEPROM to or from the caller's buffer at address. Transfers of a
  // board take turns: they share its bounce buffer.
  void readBlock(rio::tRequest& request, std::uint32_t space, std::uint32_t offset, std::uint64_t address,
                 std::uint32_t size, rio::tStatus& status);
  void writeBlock(rio::tRequest& request, std::uint32_t space, std::uint32_t offset, std::uint64_t address,
                  std::uint32_t size, rio::tStatus& status);
  void configureNetwork(const tNetworkRequest& request, rio::tStatus& status);

  tInterface_opera& deviceInterface() { return interface_; }
  std::uint64_t serialNumber() const { return serialNumber_; }
  bool enumerationPending() const { return enumerationPending_; }
  bool hasRegisterAccessor() const { return registerAccessor_ != nullptr; }
  rio::tModuleController& moduleController() { return moduleController_; }
  int openContexts() const { return static_cast<int>(contexts_.size()); }

private:
  enum class Direction { Read, Write };
  void transferBlock(Direction direction, rio::tRequest& request, std::uint32_t space, std::uint32_t offset,
                     std::uint64_t address, std::uint32_t size, rio::tStatus& status);

  enum Property { GeographicAddress, SerialNumber, Manufacturer, Model, ModuleRevision, OldestRevision, kCount };
  void appendProperty(Property which);
  // The geographic address, when the capability is there and its read succeeds.
  std::optional<std::uint32_t> readGeographicAddress(rio::tCapabilityAccessor& capabilities, rio::tStatus& status);

  tInterface_opera interface_;
  std::array<rio::tInterface*, 2> interfaceList_{};
  std::uint32_t interfaceCount_ = 1;
  std::array<rio::tPropertyRecord, kCount> properties_{};
  std::array<rio::tPropertyRecord*, kCount + 1> propertyList_{};
  std::uint32_t propertyCount_ = 0;
  std::array<char, 17> serialNumberText_{};
  std::uint64_t serialNumber_ = ~std::uint64_t{0};
  std::uint32_t boardWord_ = 0xFFFFFFFFu;
  rio::tAllocator::Ptr<rio::tMappedRegisterAccessor> registerAccessor_;
  rio::tBoardHardware* bar0Mapping_ = nullptr;
  rio::tModuleController moduleController_;
  rio::tBlockAccessor* blockAccessor_ = nullptr;
  std::uint32_t windowSize_ = 0;
  std::vector<std::uint8_t> bounce_;
  std::mutex blockMutex_;  // one transfer at a time uses the bounce buffer
  rio::tRegistry registries_[2];
  bool enumerationPending_ = false;
  tFpgaChildDevice* childObject_ = nullptr;
  // The contexts this board handed out, owned here until their close.
  std::vector<rio::tAllocator::Ptr<tOpenContext>> contexts_;
  std::mutex contextsMutex_;
};

}  // namespace orbel::korvex
