#include "platform/rio/platform_facade.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace orbel::rio {

tPlatform::tPlatform() : busDriver_(*this) {}

tPlatform::~tPlatform() = default;

void tPlatform::note(const std::string& line) {
  std::lock_guard lock(mutex_);
  log_.push_back(line);
}

tDeviceObject* tPlatform::addPhysicalDevice(const tPhysicalDeviceInfo& info, const std::string& name) {
  auto device = std::make_unique<tDeviceObject>(&busDriver_, 0, FILE_DEVICE_UNKNOWN, 0);
  device->name = name;
  device->flags = 0;
  tDeviceObject* raw = device.get();
  std::lock_guard lock(mutex_);
  physical_[raw] = info;
  devices_.push_back(std::move(device));
  return raw;
}

NtStatus tPlatform::createDevice(tDriverObject* driver, std::size_t extensionSize, std::uint32_t type,
                                 std::uint32_t characteristics, bool exclusive, tDeviceObject** device) {
  note("IoCreateDevice " + std::to_string(type) + " " + std::to_string(characteristics) +
       (exclusive ? " exclusive" : ""));
  if (!device) return kNtInvalidParameter;
  *device = nullptr;
  if (failCreateDevice) {
    failCreateDevice = false;
    return kNtInsufficientResources;
  }
  auto created = std::make_unique<tDeviceObject>(driver, extensionSize, type, characteristics);
  *device = created.get();
  std::lock_guard lock(mutex_);
  lastCreated_ = created.get();
  created->name = "device" + std::to_string(devices_.size());
  devices_.push_back(std::move(created));
  return kNtSuccess;
}

void tPlatform::deleteDevice(tDeviceObject* device) {
  note("IoDeleteDevice " + (device ? device->name : std::string("null")));
  std::lock_guard lock(mutex_);
  // As the platform does, the storage outlives the deletion until the last reference goes (here:
  // the facade's end), so an object destroying itself inside its device's extension may finish.
  auto it = std::find_if(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == device; });
  if (it == devices_.end()) return;
  deleted_.push_back(std::move(*it));
  devices_.erase(it);
}

tDeviceObject* tPlatform::attachDeviceToDeviceStack(tDeviceObject* source, tDeviceObject* target) {
  note("IoAttachDeviceToDeviceStack");
  if (failAttach) {
    failAttach = false;
    return nullptr;
  }
  return target;
}

void tPlatform::detachDevice(tDeviceObject* lower) { note("IoDetachDevice " + (lower ? lower->name : "null")); }

NtStatus tPlatform::getDeviceProperty(tDeviceObject* physicalDevice, tDeviceProperty property,
                                      std::uint32_t bufferLength, void* buffer, std::uint32_t* resultLength) {
  const int which = static_cast<int>(property);
  note("IoGetDeviceProperty " + std::to_string(which));
  if (failProperty[which]) {
    failProperty[which] = false;
    return kNtInvalidParameter2;
  }
  tPhysicalDeviceInfo info;
  {
    std::lock_guard lock(mutex_);
    auto it = physical_.find(physicalDevice);
    if (it == physical_.end()) return kNtInvalidParameter;
    info = it->second;
  }
  if (property == tDeviceProperty::HardwareID) {
    std::u16string text = info.hardwareIds;
    text.push_back(u'\0');
    text.push_back(u'\0');
    const auto bytes = static_cast<std::uint32_t>(text.size() * sizeof(char16_t));
    if (resultLength) *resultLength = bytes;
    if (bytes > bufferLength || !buffer) return kNtBufferTooSmall;
    std::memcpy(buffer, text.data(), bytes);
    return kNtSuccess;
  }
  const std::uint32_t value = property == tDeviceProperty::BusNumber ? info.busNumber : info.address;
  if (resultLength) *resultLength = 4;
  if (bufferLength < 4 || !buffer) return kNtBufferTooSmall;
  std::memcpy(buffer, &value, 4);
  return kNtSuccess;
}

void tPlatform::completeRequest(tIrp* irp, char boost) {
  note("IoCompleteRequest");
  ++irp->completions;
  irp->boost = boost;
}

NtStatus tPlatform::callDriver(tDeviceObject* lower, tIrp* irp) {
  note("IofCallDriver " + (lower ? lower->name : std::string("null")));
  irp->passedTo = lower;
  irp->status = lowerResult;
  return lowerResult;
}

void tPlatform::invalidateDeviceRelations(tDeviceObject* physicalDevice, std::uint32_t type) {
  note("IoInvalidateDeviceRelations " + std::to_string(type));
}

tBoardHardware* tPlatform::hardwareOf(const tDeviceObject* physicalDevice) const {
  std::lock_guard lock(mutex_);
  auto it = physical_.find(physicalDevice);
  return it == physical_.end() ? nullptr : it->second.hardware;
}

std::u16string tPlatform::registerDeviceInterface(tDeviceObject*, const tGuid& interfaceClass,
                                                 const std::u16string& referenceString) {
  const std::string guid = GuidText(interfaceClass);
  std::string ref(referenceString.begin(), referenceString.end());
  note("IoRegisterDeviceInterface " + guid + " " + ref);
  if (failRegisterInterface) {
    failRegisterInterface = false;
    return {};
  }
  const std::string link = "\\??\\PCI#VEN_1093&DEV_C4C4#" + guid + "\\" + ref;
  return std::u16string(link.begin(), link.end());
}

void tPlatform::addCallerMemory(void* begin, std::size_t size) {
  std::lock_guard lock(mutex_);
  callerMemory_[reinterpret_cast<std::uintptr_t>(begin)] = size;
}

void tPlatform::removeCallerMemory(void* begin) {
  std::lock_guard lock(mutex_);
  callerMemory_.erase(reinterpret_cast<std::uintptr_t>(begin));
}

void* tPlatform::bindUserBuffer(std::uint64_t address, std::size_t size) const {
  std::lock_guard lock(mutex_);
  if (address == 0 || address > std::numeric_limits<std::uintptr_t>::max()) return nullptr;
  const auto at = static_cast<std::uintptr_t>(address);
  auto it = callerMemory_.upper_bound(at);
  if (it == callerMemory_.begin()) return nullptr;
  --it;
  const std::uintptr_t offset = at - it->first;
  if (offset > it->second || size > it->second - offset) return nullptr;
  return reinterpret_cast<void*>(at);
}

bool tPlatform::exists(const tDeviceObject* device) const {
  std::lock_guard lock(mutex_);
  return std::any_of(devices_.begin(), devices_.end(), [&](const auto& d) { return d.get() == device; });
}

std::size_t tPlatform::deviceCount() const {
  std::lock_guard lock(mutex_);
  return devices_.size();
}

std::vector<std::string> tPlatform::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void tPlatform::clearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

}  // namespace orbel::rio
