#pragma once
// What the board driver logic calls of the platform (device creation and stacking, device
// properties, request completion and passing down, relation changes), recorded in a call log
// instead of done by a kernel. Tests arm its faults and read the log.
#include "platform/rio/device_object.h"
#include "platform/rio/interface.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orbel::rio {

class tBoardHardware;

enum class tDeviceProperty { HardwareID, BusNumber, Address };

// What the platform knows of a physical device (the bus driver's device object).
struct tPhysicalDeviceInfo {
  std::u16string hardwareIds;  // zero-separated identifiers, as the bus driver reports them
  std::uint32_t busNumber = 0;
  std::uint32_t address = 0;   // device number in bits 16..31, function in 0..15
  tBoardHardware* hardware = nullptr;  // the board behind it: its resources at start
};

class tPlatform {
public:
  tPlatform();
  ~tPlatform();
  tPlatform(const tPlatform&) = delete;
  tPlatform& operator=(const tPlatform&) = delete;

  // A physical device of the bus, owned by the facade.
  tDeviceObject* addPhysicalDevice(const tPhysicalDeviceInfo& info, const std::string& name = "pdo");

  NtStatus createDevice(tDriverObject* driver, std::size_t extensionSize, std::uint32_t type,
                        std::uint32_t characteristics, bool exclusive, tDeviceObject** device);
  // The device stops existing; its storage stays until the facade ends.
  void deleteDevice(tDeviceObject* device);
  // The device that was at the top of target's stack, or null.
  tDeviceObject* attachDeviceToDeviceStack(tDeviceObject* source, tDeviceObject* target);
  void detachDevice(tDeviceObject* lower);
  // Wide-character identifiers with a terminating pair of zeros, or a 32-bit number.
  NtStatus getDeviceProperty(tDeviceObject* physicalDevice, tDeviceProperty property, std::uint32_t bufferLength,
                             void* buffer, std::uint32_t* resultLength);
  void completeRequest(tIrp* irp, char boost);
  NtStatus callDriver(tDeviceObject* lower, tIrp* irp);
  void invalidateDeviceRelations(tDeviceObject* physicalDevice, std::uint32_t type);
  // Registers a device interface of the physical device; its link name, empty on failure.
  std::u16string registerDeviceInterface(tDeviceObject* physicalDevice, const tGuid& interfaceClass,
                                         const std::u16string& referenceString);

  // The memory of the calling processes: a caller's buffer address binds only inside a range the
  // caller made known, so a bad address is refused instead of followed.
  void addCallerMemory(void* begin, std::size_t size);
  void removeCallerMemory(void* begin);
  // The caller's buffer [address, address + size) in this address space, or null.
  void* bindUserBuffer(std::uint64_t address, std::size_t size) const;

  // The hardware the bus assigned to a physical device; null when none.
  tBoardHardware* hardwareOf(const tDeviceObject* physicalDevice) const;

  // The device the last successful createDevice made (it may be deleted by now).
  tDeviceObject* lastCreatedDevice() const { return lastCreated_; }
  bool exists(const tDeviceObject* device) const;
  std::size_t deviceCount() const;
  std::vector<std::string> log() const;
  void clearLog();

  // Faults: the next creation, attachment or read of this property fails.
  bool failCreateDevice = false;
  bool failAttach = false;
  bool failRegisterInterface = false;
  bool failProperty[3] = {false, false, false};
  NtStatus lowerResult = kNtSuccess;  // what a lower driver returns for a request passed down

private:
  void note(const std::string& line);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<tDeviceObject>> devices_;
  std::vector<std::unique_ptr<tDeviceObject>> deleted_;
  std::map<const tDeviceObject*, tPhysicalDeviceInfo> physical_;
  std::map<std::uintptr_t, std::size_t> callerMemory_;
  std::vector<std::string> log_;
  tDriverObject busDriver_;
  tDeviceObject* lastCreated_ = nullptr;
};

}  // namespace orbel::rio
