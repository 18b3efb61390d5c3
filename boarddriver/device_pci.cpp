/*
 * Starts and stops the board, publishes its properties and serves open contexts, block transfers
 * and child enumeration. startHardware maps the registers, reads the serial number and geographic
 * address, starts the module controller and, if all went well, makes the device ready and requests
 * enumeration. Request methods work inside the ready guard and leave it only if they entered it.
 * enumerateChildren later creates the single FPGA child, which reports its end through
 * forgetChild.
 */
#include "boarddriver/device_pci.h"

#include "boarddriver/fpga_child.h"
#include "boarddriver/device_extension.h"
#include "boarddriver/korvex_wdm.h"
#include "platform/rio/kit.h"
#include "platform/rio/platform_facade.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <cstdio>

namespace orbel::korvex {

using namespace rio;

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace device_pci_cpp {
constexpr const char* kFile = "tDevicePci";
}  // namespace device_pci_cpp

namespace {

// The board's start configuration of target 1.
constexpr tNetworkRequest kStartNetwork{1, 1, 0, {0, 0x20, 0}, 0, 0, 0};

}  // namespace

std::optional<tNetworkConfiguration> EncodeNetworkConfiguration(const tNetworkRequest& r, tStatus& status) {
  if (status.isFatal()) return std::nullopt;
  // The selector limits are the last indexes of the tables below, so a limit and its table must
  // change together.
  if (r.target > 2 || r.selectorA > 1 || r.selectorB > 3 || r.selectorC > 3 || r.selectorD > 3) {
    RecordFailure(status, kStatusInvalidParameter, device_pci_cpp::kFile, __LINE__);
    return std::nullopt;
  }
  // Each selector is translated by position: selectorB 0 becomes 2 and 3 becomes 1, while
  // selectorC or selectorD 2 becomes 3.
  static constexpr std::uint8_t kA[] = {0, 2}, kB[] = {2, 3, 0, 1}, kCD[] = {0, 1, 3, 2};
  return tNetworkConfiguration{r.first, kA[r.selectorA], r.settings, kB[r.selectorB], kCD[r.selectorC],
                               kCD[r.selectorD]};
}

tDevicePci::tDevicePci(tPlatform& platform, tKit& kit, const tPciDeviceDescription& description, tStatus& status)
    : tPCIDevice(platform, kit, description, status), interface_(*this) {
  interfaceList_ = {&interface_, nullptr};
  // The order must follow the Property enumerators, because startHardware indexes properties_ by
  // them.
  static constexpr std::array<std::pair<const char*, std::uint32_t>, kCount> kNames = {{
      {"pxiGeographicAddress", kPropertyU32},
      {"serialNumber", kPropertyText},
      {"manufacturerName", kPropertyText},
      {"modelName", kPropertyText},
      {"moduleRevision", kPropertyU32},
      {"oldestCompatibleModuleRevision", kPropertyU32},
  }};
  for (std::size_t i = 0; i < kCount; ++i) properties_[i] = {kNames[i].first, kNames[i].second, 0, nullptr};
}

tDevicePci::~tDevicePci() {
  interface_.linkName.clear();
  interface_.linkName.shrink_to_fit();
  registries_[0].clear();
  registries_[1].clear();
  bounce_.clear();
  bounce_.shrink_to_fit();
}

void tDevicePci::appendProperty(Property which) {
  // The list is null-terminated after each append, so it needs one slot more than the six
  // properties.
  propertyList_[propertyCount_++] = &properties_[which];
  propertyList_[propertyCount_] = nullptr;
}

void* tDevicePci::openContext(tRequest&, void* opener, tStatus& status) {
  // No context exists yet, so the guard is entered, and later left, with null.
  const bool entered = enterReadyGuard(nullptr, status);
  void* result = nullptr;
  if (status.isNotFatal()) {
    auto context = kit().allocator().make<tOpenContext>(kit().allocator(), opener, status);
    if (!context) RecordFailure(status, kStatusMemoryFull, device_pci_cpp::kFile, __LINE__);
    if (status.isNotFatal()) {
      // The raw pointer is taken before the move gives ownership to contexts_; it is the handle
      // closeContext looks for.
      result = context.get();
      std::lock_guard lock(contextsMutex_);
      contexts_.push_back(std::move(context));
    }
  }
  if (entered) leaveReadyGuard(nullptr);
  return result;
}

void tDevicePci::closeContext(tRequest&, void* context) {
  if (!context) return;
  std::lock_guard lock(contextsMutex_);
  // The handle is only compared, not dereferenced, so a pointer that is not in the list removes
  // nothing.
  contexts_.erase(std::remove_if(contexts_.begin(), contexts_.end(), [&](const auto& c) { return c.get() == context; }),
                  contexts_.end());
}

// The capability's second word says where the address lies. For example, 0x00030201 means window
// 1, a two-byte read and a shift of 3; a value of 0x58 read there gives slot 11.
std::optional<std::uint32_t> tDevicePci::readGeographicAddress(tCapabilityAccessor& capabilities, tStatus& status) {
  const auto capability = capabilities.find(kGeographicAddressCapability, status);
  if (!capability) return std::nullopt;
  const std::uint32_t offset = capabilities.readCapability(*capability, 4, status);
  const std::uint32_t field = capabilities.readCapability(*capability, 8, status);
  const std::uint32_t window = field & 0xF;
  const std::uint32_t width = field >> 8 & 0x7;
  const std::uint32_t shift = field >> 16 & 0x1F;
  // With window 0 nothing is read, and these set bits yield 31 for shifts up to 27.
  std::uint32_t value = 0xFFFFFFFFu;
  if (window != 0) {
    capabilities.selectWindow(window, status);
    value = capabilities.readWindow(offset, width == 1 ? 1 : width == 2 ? 2 : 4, status);
    capabilities.selectWindow(4, status);
  }
  if (status.isFatal()) return std::nullopt;
  return value >> shift & 0x1F;
}

void tDevicePci::startHardware(void*, tStatus& status) {
  if (status.isFatal()) return;
  // Emptying the list first keeps a repeated start from appending the properties twice.
  propertyCount_ = 0;
  propertyList_[0] = nullptr;

  registerAccessor_ = kit().allocator().make<tMappedRegisterAccessor>(description_.hardware, 0,
                                                                        description_.bar0Length, status);
  if (!registerAccessor_ || status.isFatal()) {
    RecordFailure(status, kStatusMemoryFull, device_pci_cpp::kFile, __LINE__);
    registerAccessor_.reset();
    return;
  }
  for (const auto& [offset, value] : kStartRegisters) registerAccessor_->write32(offset, value, status);

  tCapabilityAccessor capabilities(description_.hardware, status);
  if (const auto serial = capabilities.find(kSerialNumberCapability, status)) {
    const std::uint32_t low = capabilities.readCapability(*serial, 4, status);
    const std::uint32_t high = capabilities.readCapability(*serial, 8, status);
    // High word 1 and low word 2 give 0x100000002, published below as the text 100000002. Without
    // the capability, or after a failure, the earlier value stays and is still published.
    if (status.isNotFatal()) serialNumber_ = std::uint64_t{high} << 32 | low;
  }

  tStatus local = status;  // a failure here never reaches the start's own status
  // Without a usable address the property is left out, so the list then holds five entries instead
  // of six.
  if (const auto address = readGeographicAddress(capabilities, local); address && local.isNotFatal()) {
    properties_[GeographicAddress].number = *address;
    appendProperty(GeographicAddress);
  }

  std::snprintf(serialNumberText_.data(), serialNumberText_.size(), "%llX",
                static_cast<unsigned long long>(serialNumber_));
  properties_[SerialNumber].text = serialNumberText_.data();
  appendProperty(SerialNumber);
  properties_[Manufacturer].text = kManufacturerName;
  appendProperty(Manufacturer);
  const bool ours = description_.identity.pciDeviceID == kBoardDeviceId &&
                    description_.identity.pciSubsystemID == kBoardSubsystemId;
  // For another board the model entry stays in the list, but with null text.
  properties_[Model].text = ours ? kBoardModelName : nullptr;
  appendProperty(Model);

  if (status.isNotFatal()) {
    bar0Mapping_ = description_.hardware;
    if (!bar0Mapping_) RecordFailure(status, kStatusInternalError, device_pci_cpp::kFile, __LINE__);
  }
  moduleController_.initialize(bar0Mapping_, &registries_[0], &registries_[1], status);
  moduleController_.start(status);
  // The encoder returns nothing once status has failed, so the configuration is applied only if
  // the steps before it succeeded.
  if (const auto start = EncodeNetworkConfiguration(kStartNetwork, status))
    moduleController_.applyNetworkConfiguration(kStartNetwork.target, *start, status);

  properties_[ModuleRevision].number = moduleController_.moduleRevision;
  appendProperty(ModuleRevision);
  properties_[OldestRevision].number = moduleController_.oldestCompatibleModuleRevision;
  appendProperty(OldestRevision);

  blockAccessor_ = moduleController_.blockAccessor(tModuleController::kCalEepromName);
  windowSize_ = kBlockWindowSize;

  // Ready only after a good start: a failed one has no accessors for the methods to use.
  if (status.isNotFatal()) {
    becomeReady();
    // The flag must be set before the invalidation, since that leads the system to query the bus
    // relations, and enumerateChildren does nothing without it.
    enumerationPending_ = true;
    platform().invalidateDeviceRelations(description_.physicalDevice, BusRelations);
  }
  capabilities.release();
}

void tDevicePci::stopHardware(tStatus&) {
  tStatus own;
  // The controller is stopped while the mapping and register accessor still exist. Its failures
  // stay in the local status and do not reach the caller.
  moduleController_.stop(own);
  bar0Mapping_ = nullptr;
  registerAccessor_.reset();
  blockAccessor_ = nullptr;
}

void tDevicePci::getBoardWord(tRequest& request, std::uint32_t* result, tStatus& status) {
  if (status.isFatal() || !result) return;
  const bool entered = enterReadyGuard(request.context, status);
  if (status.isNotFatal()) *result = boardWord_;
  if (entered) leaveReadyGuard(request.context);
}

void tDevicePci::readBlock(tRequest& request, std::uint32_t space, std::uint32_t offset, std::uint64_t address,
                           std::uint32_t size, tStatus& status) {
  transferBlock(Direction::Read, request, space, offset, address, size, status);
}

void tDevicePci::writeBlock(tRequest& request, std::uint32_t space, std::uint32_t offset, std::uint64_t address,
                            std::uint32_t size, tStatus& status) {
  transferBlock(Direction::Write, request, space, offset, address, size, status);
}

// Moves data between the caller's buffer and the block device through bounce_, for both
// directions. Argument checks come after the guard, so a device that is not ready reports that
// first.
void tDevicePci::transferBlock(Direction direction, tRequest& request, std::uint32_t space, std::uint32_t offset,
                               std::uint64_t address, std::uint32_t size, tStatus& status) {
  if (status.isFatal()) return;
  const bool entered = enterReadyGuard(request.context, status);
  if (status.isNotFatal()) {
    if (address == 0 || size == 0 || space != kCalEepromSpace ||
        std::uint64_t{offset} + size > std::uint64_t{windowSize_}) {
      RecordFailure(status, kStatusInvalidParameter, device_pci_cpp::kFile, __LINE__);
    } else if (!blockAccessor_) {
      RecordFailure(status, kStatusInternalError, device_pci_cpp::kFile, __LINE__);
    } else {
      // bounce_ is shared by all transfers, so the lock covers resizing, copying and the device
      // access together.
      std::lock_guard lock(blockMutex_);
      try {
        bounce_.resize(size);
      } catch (const std::bad_alloc&) {
        // Turning the exception into a status lets control reach the end of the method, where the
        // guard is left.
        RecordFailure(status, kStatusMemoryFull, device_pci_cpp::kFile, __LINE__);
      }
      void* caller = status.isNotFatal() ? platform().bindUserBuffer(address, size) : nullptr;
      if (status.isNotFatal() && !caller)
        RecordFailure(status, kStatusInvalidParameter, device_pci_cpp::kFile, __LINE__);
      if (direction == Direction::Read) {
        blockAccessor_->read(offset, bounce_.data(), size, status);
        // The caller's buffer is written only after a good device read, so a failed read leaves it
        // as it was.
        if (status.isNotFatal()) std::memcpy(caller, bounce_.data(), size);
      } else {
        if (status.isNotFatal()) std::memcpy(bounce_.data(), caller, size);
        blockAccessor_->write(offset, bounce_.data(), size, true, status);
      }
    }
  }
  if (entered) leaveReadyGuard(request.context);
}

void tDevicePci::configureNetwork(const tNetworkRequest& request, tStatus& status) {
  // A request out of range is recorded by the encoder and does not reach the controller.
  if (const auto configuration = EncodeNetworkConfiguration(request, status))
    moduleController_.applyNetworkConfiguration(request.target, *configuration, status);
}

void tDevicePci::enumerateChildren(tStatus&) {
  if (!enumerationPending_) return;
  // Cleared before the work, so a failed creation is not tried again until another good start sets
  // it.
  enumerationPending_ = false;
  // A child that survived from an earlier start is kept, not created twice.
  if (childObject_) return;
  tStatus local;
  const tPciIdentity& id = description_.identity;
  tChildDeviceRecord record;
  // Bus 3, device 5, function 1 gives 0x030501.
  record.locator = std::uint32_t{id.pciBusNumber} << 16 | std::uint32_t{id.pciDeviceNumber} << 8 | id.pciFunctionNumber;
  record.parent = kit().allocator().make<tFpgaParent>(*this, kit().allocator(), local);
  if (!record.parent) RecordFailure(local, kStatusMemoryFull, device_pci_cpp::kFile, __LINE__);
  childObject_ = CreateFpgaChild(*this, std::move(record), local);
  if (local.isFatal() && childObject_) {
    // The child lives inside its device's extension, so it is destroyed in place and not freed as
    // a separate allocation.
    tDeviceExtension& ext = ExtensionOf(childObject_->device());
    DestroyObjectInPlace(ext);  // the child forgets itself here
    childObject_ = nullptr;
  }
}

void tDevicePci::forgetChild(const tFpgaChildDevice* child) {
  // The comparison keeps a child that is not the current one from clearing the pointer.
  if (childObject_ == child) childObject_ = nullptr;
}

}  // namespace orbel::korvex
