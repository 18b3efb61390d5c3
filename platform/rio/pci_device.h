#pragma once
// The kit's PCI device base: a device core built from the description of a PCI device, with the
// kit's own handling of the request operations. A board derives from it and overrides the
// operations below; the base refuses opens (-52002), has no interfaces or properties, and does
// nothing at start, stop and enumeration.
//
// Plug and Play: start assigns the board's resources and runs startHardware (the board becomes
// ready itself once its start is good); stop and removal run stopHardware once the ready guard
// is empty; removal then releases the remove lock and waits for every other holder; bus
// relations run enumerateChildren. Everything is then passed to the next-lower device.
#include "platform/rio/board_hardware.h"
#include "platform/rio/device_core.h"
#include "platform/rio/interface.h"
#include "platform/rio/remove_lock.h"

#include <cstdint>
#include <vector>

namespace orbel::rio {

class tDeviceObject;

struct tPciIdentity {
  std::uint16_t pciVendorID = 0;
  std::uint16_t pciDeviceID = 0;
  std::uint16_t pciSubsystemVendorID = 0;
  std::uint16_t pciSubsystemID = 0;
  std::uint8_t pciRevision = 0;
  std::uint8_t pciBusNumber = 0;
  std::uint8_t pciDeviceNumber = 0;
  std::uint8_t pciFunctionNumber = 0;
};

struct tPciDeviceDescription {
  std::uint32_t kind = 0;
  tDeviceObject* physicalDevice = nullptr;
  tDeviceObject* functionDevice = nullptr;
  std::uint32_t besideFunctionDevice = 0;
  void* extension = nullptr;
  tRemoveLock* removeLock = nullptr;  // the extension's remove lock
  tPciIdentity identity;
  // The board's resource area, filled by the kit at start.
  tBoardHardware* hardware = nullptr;
  std::uint64_t bar0Address = 0;
  std::uint32_t bar0Length = 0;
  std::vector<tMemoryRange> memoryRanges;
  std::uint8_t interruptLevel = 0;
  std::uint32_t pciExpressMaxLinkWidth = 0;
};

// A published property: kinds 0x33 (unsigned 32-bit number) and 0x55 (8-bit text) are used here.
inline constexpr std::uint32_t kPropertyU32 = 0x33;
inline constexpr std::uint32_t kPropertyText = 0x55;

struct tPropertyRecord {
  const char* name = nullptr;
  std::uint32_t kind = 0;
  std::uint32_t number = 0;
  const char* text = nullptr;
};

class tPCIDevice : public tDeviceCore {
public:
  tPCIDevice(tPlatform& platform, tKit& kit, const tPciDeviceDescription& description, tStatus& status);
  ~tPCIDevice() override;

  NtStatus plugAndPlay(tRequest& request) override;
  NtStatus power(tRequest& request) override;
  NtStatus deviceControl(tRequest& request, std::uint32_t controlCode, void* input, std::uint32_t inputLength,
                         void* output, std::uint32_t outputLength) override;
  NtStatus create(tRequest& request) override;
  NtStatus close(tRequest& request) override;
  NtStatus cleanup(tRequest& request) override;
  NtStatus read(tRequest& request, void* buffer, std::uint32_t length) override;
  NtStatus write(tRequest& request, void* buffer, std::uint32_t length) override;

  // The kit's device initialisation after the device is attached: each interface of the list
  // gets its reference string and is registered (a failed registration records -52008).
  virtual void initializeDevice(tStatus& status);

  // Null-terminated lists.
  virtual tInterface* const* getInterfaces() { return nullptr; }
  virtual tPropertyRecord* const* getProperties() { return nullptr; }
  virtual void* openContext(tRequest& request, void* opener, tStatus& status);
  virtual void closeContext(tRequest& request, void* context) {}
  virtual void startHardware(void* argument, tStatus& status) {}
  virtual void stopHardware(tStatus& status) {}
  virtual void enumerateChildren(tStatus& status) {}

  const tPciDeviceDescription& description() const { return description_; }
  bool started() const { return started_; }

protected:
  tPciDeviceDescription description_;

private:
  void stopIfStarted();
  bool started_ = false;
};

}  // namespace orbel::rio
