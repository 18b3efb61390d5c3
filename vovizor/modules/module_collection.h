#pragma once
// The connected calibration modules: 16 slots, slot i the module with device number i on the
// transport. A refresh closes the modules that stopped answering and opens, identifies and
// resets the new ones; the two change events fire once after a pass that changed a slot. Every
// operation takes the slot and answers its "absent" result (false, -1, "00000000") without
// touching USB for a slot outside 0..15 or without a module. Nothing raises, except the
// shut-down's "Finalized" during a backup or a recovery, which process events between blocks.
//
// A module whose identity cannot be read (both reads fail) stays present but unidentified:
// type -1, so no type row, no valid switch state and no characterization; its memory is never
// written with another type's layout (writes, backup and recovery refuse it) until the serial
// and device-ID editor, which writes the identity, repairs it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calkit/ecal_front_end.h"

namespace orbel {

class TAbstractUsbIO;
class ECalFormPresenter;

struct ModuleCollectionOptions {
  std::unique_ptr<TAbstractUsbIO> io;
  // The device numbers plugged now; null: every slot is tried on a refresh.
  std::function<std::vector<int>()> deviceNumbers;
  // The busy poll's pause; null: the thread sleeps (tests on the manual clock advance it).
  std::function<void(int ms)> sleep;
  // The serial editor and the progress form; null: the editor answers Close.
  ECalFormPresenter* forms = nullptr;
};

class TECalModuleCollection final : public TECalCollection {
public:
  static constexpr int kSlotCount = 16;
  static constexpr std::uint16_t kVendorId = 0x2226;
  static constexpr std::uint16_t kProductIds[] = {0x000C, 0x0038};
  static constexpr std::uint32_t kPieceBoundary = 4096;
  static constexpr int kBusyPollMs = 10;
  static constexpr double kBusyLimitSeconds = 10.0;
  static constexpr int kIdentityRetryMs = 50;

  explicit TECalModuleCollection(ModuleCollectionOptions options);
  ~TECalModuleCollection() override;
  TECalModuleCollection(const TECalModuleCollection&) = delete;
  TECalModuleCollection& operator=(const TECalModuleCollection&) = delete;

  void RefreshModules() override;
  bool OpenModule(int slot);
  bool IsModuleResponding(int slot);
  void CloseModule(int slot);
  bool ReadIdentity(int slot);
  bool ResetModule(int slot);

  bool IsPresent(int slot) const;
  // Present with an identity that checked.
  bool IsIdentified(int slot) const;
  int GetModuleType(int slot) const;
  std::string GetSerialNumber(int slot) const;
  std::uint16_t GetDeviceRelease(int slot) const;
  bool IsCalibrationModule(int slot) const;
  bool IsInLineModule(int slot) const;
  int GetSwitchState(int slot) const;
  void ForgetSwitchState(int slot);

  // -1 refused or failed, 0 already set (nothing sent), 1 switched. Settling is the caller's.
  int SetSwitchState(int slot, int code);
  bool SendSwitchState(int slot, int code);
  bool ReadTemperature(int slot, double& degrees);

  // Transfers in pieces that never cross a 4096-byte boundary; the address moves past every
  // piece done, also when a later one fails. A write waits for the module's busy word after
  // each piece (10 ms polls; a piece busy for more than 10 s fails).
  bool ReadMemory(int slot, std::uint32_t& address, void* buffer, std::uint32_t length);
  bool WriteMemory(int slot, std::uint32_t& address, const void* buffer, std::uint32_t length);
  // A block followed by the CRC-32 of its bytes; a write is read back and compared.
  bool ReadCheckedBlock(int slot, std::uint32_t& address, void* buffer, std::uint32_t length);
  bool WriteCheckedBlock(int slot, std::uint32_t& address, const void* buffer, std::uint32_t length);

  // Service operations, on the main thread: each shows its own failure box.
  void EditSerialNumber(int slot);
  // True when the whole image was copied. A backup is written to a temporary file renamed
  // over the target once complete; a recovery refuses a file that is not an image of this
  // module's type (size, identity) before it writes anything.
  bool BackupToFile(int slot, const std::string& fileName);
  bool RestoreFromFile(int slot, const std::string& fileName);

  // The forms the program gave (null: none); the front end shows its own through them too.
  ECalFormPresenter* Forms() const { return options_.forms; }

  std::function<void()> OnModulesChanged;
  std::function<void()> OnModulesChanged2;

private:
  struct Slot {
    bool present = false;
    bool identified = false;
    int handle = -1;
    std::uint16_t release = 0;
    int type = 0;
    std::string serial = "00000000";
    int switchState = -1;
  };
  bool Valid(int slot) const { return slot >= 0 && slot < kSlotCount; }
  const Slot* PresentSlot(int slot) const;
  Slot* PresentSlot(int slot);
  bool Vendor(Slot& s, std::uint8_t request, std::uint32_t address, std::uint8_t direction, void* data,
              std::uint16_t length, int& transferred);
  bool WriteMemoryOfAny(Slot& s, std::uint32_t& address, const void* buffer, std::uint32_t length);
  bool WaitWhileBusy(Slot& s);
  bool WriteCheckedBlockOfAny(int slot, std::uint32_t& address, const void* buffer, std::uint32_t length);
  void Sleep(int ms);

  ModuleCollectionOptions options_;
  std::array<Slot, kSlotCount> slots_{};
};

}  // namespace orbel
