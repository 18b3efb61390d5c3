#pragma once
// The kit's CHInCh board manager: the kit's access to a board's registers around its FPGA
// function, through two register windows on BAR 0 (A: the FPGA register window, 0x80000 for
// 0x20000 bytes; B: the board register window, the whole of BAR 0), the kit's bring-up steps
// (STC3 start, its own initialisation, the STC3 configuration bus and IO port 2), and the
// download hooks a board may add to. A board's manager derives from it.
#include "platform/rio/pci_device.h"
#include "platform/rio/register_accessor.h"

#include <array>
#include <cstdint>
#include <optional>

namespace orbel::rio {

inline constexpr std::int32_t kStatusHardwareFault = -63150;
inline constexpr std::uint32_t kFpgaWindowOffset = 0x80000;
inline constexpr std::uint32_t kFpgaWindowLength = 0x20000;

// The offsets of the FPGA VI's standard registers in the FPGA register window.
class tRegisterLayout {
public:
  virtual ~tRegisterLayout() = default;
  virtual std::uint32_t first() const = 0;
  virtual std::uint32_t resetRegister() const = 0;
  virtual std::uint32_t third() const = 0;
  virtual std::uint32_t controlRegister() const = 0;
  virtual std::uint32_t signatureRegister() const = 0;
  virtual std::uint32_t interruptEnableRegister() const = 0;
};

// The configuration-bus command word of a command and five address bytes.
std::uint32_t ConfigurationBusCommandWord(std::uint8_t command, const std::array<std::uint8_t, 5>& address);

class tChinchBoardManager {
public:
  // Maps both windows of the device's BAR 0.
  tChinchBoardManager(tPCIDevice& device, tStatus& status);
  virtual ~tChinchBoardManager();
  tChinchBoardManager(const tChinchBoardManager&) = delete;
  tChinchBoardManager& operator=(const tChinchBoardManager&) = delete;

  virtual void initialise(tStatus& status) { initialiseBase(status); }
  // When the FPGA holds a design, the pre-download hook.
  void preDownloadCheck(tStatus& status);
  // Bit ((0x510 >> 8) & 7) of register 0x468 of window B; false once status holds a failure.
  bool fpgaProgrammed(tStatus& status);
  tMappedRegisterAccessor* fpgaRegisterWindow(tStatus& status);
  tMappedRegisterAccessor* boardRegisterWindow(tStatus& status);
  void releaseWindow(tMappedRegisterAccessor*) {}
  void selectWindow(std::uint32_t value, std::uint32_t selector, tStatus& status);

  // The download hooks.
  virtual void signatureReads(tStatus& status) {}
  virtual void postDownloadHook(tStatus& status) {}
  // When the FPGA holds a design, the signature reads; then IO port 2 is disabled.
  virtual void preDownloadHook(tStatus& status);

  tPCIDevice& device() { return device_; }

protected:
  // Waits for the STC3's self configuration; a hardware fault when it does not finish.
  void stc3Start(tStatus& status);
  // Register 0xA4 |= 0x8000C000, the DMA initialisation, and the post-download hook when the
  // FPGA holds a design.
  void initialiseBase(tStatus& status);
  // Data to 0x68C, then the command word to 0x688.
  void configurationBusWrite(std::uint8_t command, const std::array<std::uint8_t, 5>& address, std::uint32_t data,
                             tStatus& status);
  void enableIoPort2(std::uint32_t argument, tStatus& status);
  void disableIoPort2(tStatus& status);

  std::optional<tMappedRegisterAccessor> windowA_;
  std::optional<tMappedRegisterAccessor> windowB_;

private:
  tPCIDevice& device_;
};

}  // namespace orbel::rio
