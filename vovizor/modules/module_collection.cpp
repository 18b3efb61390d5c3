#include "vovizor/modules/module_collection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <thread>

#include "foundation/alerts/message_boxes.h"
#include "foundation/alerts/misc_setup.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/crc32.h"
#include "foundation/waits/waits.h"
#include "link/transports/usb_io.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/little_endian.h"

namespace orbel {
namespace {

constexpr std::uint8_t kRequestTemperature = 1;
constexpr std::uint8_t kRequestRead = 2;
constexpr std::uint8_t kRequestWrite = 3;
constexpr std::uint8_t kRequestSwitch = 5;
constexpr std::uint8_t kRequestBusy = 6;
constexpr std::uint8_t kRequestReset = 7;
constexpr std::uint8_t kIn = 1;
constexpr std::uint8_t kOut = 0;
constexpr const char* kNoSerial = "00000000";

// The length of the next piece: up to the next 4096-byte boundary of the address.
std::uint32_t PieceAt(std::uint32_t address, std::uint32_t left) {
  const std::uint32_t boundary = TECalModuleCollection::kPieceBoundary;
  return std::min(left, boundary - address % boundary);
}

bool IsSerialByte(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

void FailureBox(const char* text, const char* caption) {
  if (HasMiscSetup()) MiscSetup().BeepWarning();
  ShowMessageBoxT(text, caption, MB_OK | MB_ICONERROR);
}

// Shows the copy's progress for as long as it runs.
class ProgressShown {
public:
  ProgressShown(ECalFormPresenter* forms, ECalBackupProgress& progress) : forms_(forms), progress_(progress) {
    if (forms_) forms_->ShowBackupProgress(progress_);
  }
  ~ProgressShown() {
    if (forms_) forms_->HideBackupProgress();
  }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;
  void Step(int position) {
    progress_.position = position;
    if (forms_) forms_->ShowBackupProgress(progress_);
  }

private:
  ECalFormPresenter* forms_;
  ECalBackupProgress& progress_;
};

struct BlockFailed {};

}  // namespace

TECalModuleCollection::TECalModuleCollection(ModuleCollectionOptions options) : options_(std::move(options)) {}

TECalModuleCollection::~TECalModuleCollection() {
  for (int slot = 0; slot < kSlotCount; ++slot)
    if (slots_[static_cast<std::size_t>(slot)].present) CloseModule(slot);
}

const TECalModuleCollection::Slot* TECalModuleCollection::PresentSlot(int slot) const {
  if (!Valid(slot)) return nullptr;
  const Slot& s = slots_[static_cast<std::size_t>(slot)];
  return s.present ? &s : nullptr;
}

TECalModuleCollection::Slot* TECalModuleCollection::PresentSlot(int slot) {
  return const_cast<Slot*>(static_cast<const TECalModuleCollection*>(this)->PresentSlot(slot));
}

void TECalModuleCollection::RefreshModules() {
  bool changed = false;
  std::vector<int> plugged;
  if (options_.deviceNumbers) plugged = options_.deviceNumbers();
  for (int slot = 0; slot < kSlotCount; ++slot) {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    if (s.present) {
      if (!IsModuleResponding(slot)) {
        CloseModule(slot);
        changed = true;
      }
      continue;
    }
    if (options_.deviceNumbers && std::find(plugged.begin(), plugged.end(), slot) == plugged.end()) continue;
    if (!OpenModule(slot)) continue;
    s.present = true;
    if (!ReadIdentity(slot)) {
      WaitWithMessages(kIdentityRetryMs);
      // The wait ran events: a refresh among them may have settled this slot already.
      if (!s.present || s.identified) continue;
      ReadIdentity(slot);
    }
    if (ResetModule(slot)) {
      s.switchState = -1;
      changed = true;
    } else {
      CloseModule(slot);
    }
  }
  if (!changed) return;
  if (OnModulesChanged) OnModulesChanged();
  if (OnModulesChanged2) OnModulesChanged2();
}

bool TECalModuleCollection::OpenModule(int slot) {
  if (!Valid(slot) || !options_.io) return false;
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  int handle = kClosedHandle;
  if (!options_.io->Open(handle, std::to_string(slot), true) || handle == kClosedHandle) {
    s.handle = kClosedHandle;
    return false;
  }
  s.handle = handle;
  if (IsModuleResponding(slot)) return true;
  options_.io->Close(handle);
  s.handle = kClosedHandle;
  return false;
}

bool TECalModuleCollection::IsModuleResponding(int slot) {
  if (!Valid(slot) || !options_.io) return false;
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.handle == kClosedHandle || !options_.io->IsDeviceReady(s.handle)) return false;
  std::uint16_t vendor = 0, product = 0, release = 0;
  if (!options_.io->GetIds(s.handle, vendor, product, release)) return false;
  s.release = release;
  return vendor == kVendorId && std::find(std::begin(kProductIds), std::end(kProductIds), product) != std::end(kProductIds);
}

void TECalModuleCollection::CloseModule(int slot) {
  if (!Valid(slot)) return;
  Slot& s = slots_[static_cast<std::size_t>(slot)];
  if (s.handle != kClosedHandle && options_.io) options_.io->Close(s.handle);
  s.handle = kClosedHandle;
  s.present = false;
}

bool TECalModuleCollection::ReadIdentity(int slot) {
  Slot* s = PresentSlot(slot);
  if (!s) return false;
  s->serial = kNoSerial;
  s->type = -1;
  s->identified = false;
  std::uint8_t record[kIdentitySize];
  std::uint32_t address = 0;
  if (!ReadCheckedBlock(slot, address, record, kIdentitySize)) return false;
  const std::uint8_t* serial = record + kIdentitySerialOffset;
  if (std::all_of(serial, serial + kSerialLength, IsSerialByte))
    s->serial.assign(reinterpret_cast<const char*>(serial), kSerialLength);
  s->type = record[kIdentityDeviceOffset] | record[kIdentityDeviceOffset + 1] << 8;
  s->identified = true;
  return true;
}

bool TECalModuleCollection::ResetModule(int slot) {
  Slot* s = PresentSlot(slot);
  int transferred = 0;
  return s && Vendor(*s, kRequestReset, 0, kOut, nullptr, 0, transferred);
}

bool TECalModuleCollection::IsPresent(int slot) const { return PresentSlot(slot) != nullptr; }

bool TECalModuleCollection::IsIdentified(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s && s->identified;
}

int TECalModuleCollection::GetModuleType(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s ? s->type : -1;
}

std::string TECalModuleCollection::GetSerialNumber(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s ? s->serial : kNoSerial;
}

std::uint16_t TECalModuleCollection::GetDeviceRelease(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s ? s->release : 0;
}

bool TECalModuleCollection::IsCalibrationModule(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s && !IsInLineModuleType(s->type);
}

bool TECalModuleCollection::IsInLineModule(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s && IsInLineModuleType(s->type);
}

int TECalModuleCollection::GetSwitchState(int slot) const {
  const Slot* s = PresentSlot(slot);
  return s ? s->switchState : -1;
}

void TECalModuleCollection::ForgetSwitchState(int slot) {
  if (Valid(slot)) slots_[static_cast<std::size_t>(slot)].switchState = -1;
}

int TECalModuleCollection::SetSwitchState(int slot, int code) {
  Slot* s = PresentSlot(slot);
  if (!s || !IsSwitchStateValid(s->type, code)) return -1;
  if (code == s->switchState) return 0;
  if (!SendSwitchState(slot, code)) {
    s->switchState = -1;
    return -1;
  }
  s->switchState = code;
  return 1;
}

bool TECalModuleCollection::SendSwitchState(int slot, int code) {
  Slot* s = PresentSlot(slot);
  if (!s) return false;
  const SwitchWords words = SwitchStateWords(code);
  int transferred = 0;
  return options_.io->ControlTransfer(s->handle, kRequestSwitch, words.first, words.second, kOut, nullptr, 0,
                                      &transferred);
}

bool TECalModuleCollection::ReadTemperature(int slot, double& degrees) {
  Slot* s = PresentSlot(slot);
  if (!s) return false;
  std::uint8_t data[2] = {};
  int transferred = 0;
  if (!Vendor(*s, kRequestTemperature, 0, kIn, data, 2, transferred) || transferred != 2) return false;
  degrees = static_cast<std::int8_t>(data[1]) + data[0] / 256.0;
  return true;
}

bool TECalModuleCollection::Vendor(Slot& s, std::uint8_t request, std::uint32_t address, std::uint8_t direction,
                                   void* data, std::uint16_t length, int& transferred) {
  transferred = 0;
  return options_.io->ControlTransfer(s.handle, request, static_cast<std::uint16_t>(address >> 16),
                                      static_cast<std::uint16_t>(address & 0xFFFF), direction, data, length,
                                      &transferred);
}

bool TECalModuleCollection::ReadMemory(int slot, std::uint32_t& address, void* buffer, std::uint32_t length) {
  Slot* s = PresentSlot(slot);
  if (!s) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (length > 0) {
    const std::uint32_t piece = PieceAt(address, length);
    int transferred = 0;
    const bool done = Vendor(*s, kRequestRead, address, kIn, out, static_cast<std::uint16_t>(piece), transferred);
    if (!done || transferred != static_cast<int>(piece)) return false;
    address += piece;
    out += piece;
    length -= piece;
  }
  return true;
}

bool TECalModuleCollection::WriteMemory(int slot, std::uint32_t& address, const void* buffer, std::uint32_t length) {
  Slot* s = PresentSlot(slot);
  if (!s || !s->identified) return false;
  return WriteMemoryOfAny(*s, address, buffer, length);
}

bool TECalModuleCollection::WriteMemoryOfAny(Slot& s, std::uint32_t& address, const void* buffer,
                                             std::uint32_t length) {
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  while (length > 0) {
    const std::uint32_t piece = PieceAt(address, length);
    int transferred = 0;
    // The transport's buffer is not const, though an out-request only reads it.
    if (!Vendor(s, kRequestWrite, address, kOut, const_cast<std::uint8_t*>(in), static_cast<std::uint16_t>(piece),
                transferred))
      return false;
    if (!WaitWhileBusy(s)) return false;
    address += piece;
    in += piece;
    length -= piece;
  }
  return true;
}

bool TECalModuleCollection::WaitWhileBusy(Slot& s) {
  std::int64_t start = 0;
  TimerStart(start);
  for (;;) {
    Sleep(kBusyPollMs);
    std::uint8_t word[2] = {1, 0};
    int transferred = 0;
    if (!Vendor(s, kRequestBusy, 0, kIn, word, 2, transferred) || transferred != 2) return false;
    if ((word[0] | word[1] << 8) == 0) return true;
    // Only a busy answer counts against the limit: a module that finished just then succeeded.
    if (TimerElapsedSec(start) > kBusyLimitSeconds) return false;
  }
}

void TECalModuleCollection::Sleep(int ms) {
  if (options_.sleep) options_.sleep(ms);
  else std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TECalModuleCollection::ReadCheckedBlock(int slot, std::uint32_t& address, void* buffer, std::uint32_t length) {
  std::uint8_t crc[4] = {};
  if (!ReadMemory(slot, address, buffer, length) || !ReadMemory(slot, address, crc, 4)) return false;
  return CalcCrc32(0, buffer, length) == LittleEndianAt<std::uint32_t>(crc);
}

bool TECalModuleCollection::WriteCheckedBlock(int slot, std::uint32_t& address, const void* buffer,
                                              std::uint32_t length) {
  if (!IsIdentified(slot)) return false;
  return WriteCheckedBlockOfAny(slot, address, buffer, length);
}

bool TECalModuleCollection::WriteCheckedBlockOfAny(int slot, std::uint32_t& address, const void* buffer,
                                                   std::uint32_t length) {
  Slot* s = PresentSlot(slot);
  if (!s || length > UINT32_MAX - 4) return false;
  std::vector<std::uint8_t> work;
  try {
    work.resize(static_cast<std::size_t>(length) + 4);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (length > 0) std::memcpy(work.data(), buffer, length);
  PutLittleEndian(work.data() + length, CalcCrc32(0, buffer, length));
  std::uint32_t start = address;
  if (!WriteMemoryOfAny(*s, address, work.data(), length + 4)) return false;
  if (!ReadCheckedBlock(slot, start, work.data(), length)) return false;
  return length == 0 || std::memcmp(work.data(), buffer, length) == 0;
}

void TECalModuleCollection::EditSerialNumber(int slot) {
  Slot* s = PresentSlot(slot);
  if (!s) return;
  const int before = s->type;
  const int shown = ReadIdentity(slot) ? before : -1;
  ECalSerialEditor editor(s->serial, shown);
  if (!options_.forms) {
    std::clog << "form not available: TECalSerial\n";
    return;
  }
  if (!options_.forms->RunSerialEditor(editor)) return;
  // The editor's wait ran events: the module may have gone meanwhile.
  if (!PresentSlot(slot)) return;
  const auto record = AssignedIdentity(editor.Serial(), editor.DeviceId());
  if (!record) {
    ShowMessageBoxT("   The serial number takes letters and digits only   ", ECalSerialEditor::kCaption,
                    MB_OK | MB_ICONERROR);
  } else {
    std::uint32_t address = 0;
    if (!WriteCheckedBlockOfAny(slot, address, record->data(), kIdentitySize))
      FailureBox("   Serial and DeviceID Write Error   ", "VoviZor Module Write Error");
  }
  ReadIdentity(slot);
}

bool TECalModuleCollection::BackupToFile(int slot, const std::string& fileName) {
  const Slot* s = PresentSlot(slot);
  if (!s || !s->identified) return false;
  const int type = s->type;
  const int blocks = BackupBlockCount(type);
  if (blocks == 0) return false;
  ECalBackupProgress progress{.operation = "Copy VoviZor Module to File", .fileName = fileName, .maximum = blocks};
  bool failed = false;
  std::error_code error;
  {
    ProgressShown shown(options_.forms, progress);
    std::vector<std::uint8_t> block(kBackupBlockSize);
    try {
      error = WriteFileAtomic(fileName, [&](const ByteSink& sink) {
        for (int i = 0; i < blocks; ++i) {
          shown.Step(i + 1);
          CheckFinalizing();
          std::uint32_t address = BackupBlockAddress(type, i);
          if (!ReadMemory(slot, address, block.data(), kBackupBlockSize)) throw BlockFailed{};
          sink(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
        }
      });
    } catch (const BlockFailed&) {
      failed = true;
    }
  }
  if (failed) FailureBox("   VoviZor Module Read Error   ", "VoviZor Module Backup");
  return !failed && !error;
}

bool TECalModuleCollection::RestoreFromFile(int slot, const std::string& fileName) {
  const Slot* s = PresentSlot(slot);
  if (!s || !s->identified) return false;
  const int type = s->type;
  const int blocks = BackupBlockCount(type);
  if (blocks == 0) return false;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  // An image of another size or type would overwrite this module's factory data.
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  std::uint8_t identity[kIdentitySize + 4] = {};
  file.seekg(0);
  const bool fits = size == static_cast<std::streamoff>(blocks) * kBackupBlockSize &&
                    file.read(reinterpret_cast<char*>(identity), sizeof identity) &&
                    CalcCrc32(0, identity, kIdentitySize) == LittleEndianAt<std::uint32_t>(identity + kIdentitySize) &&
                    (identity[kIdentityDeviceOffset] | identity[kIdentityDeviceOffset + 1] << 8) == type;
  if (!fits) {
    FailureBox("   The file is no image of this VoviZor Module   ", "VoviZor Module Recovery");
    return false;
  }
  file.seekg(0);
  ECalBackupProgress progress{.operation = "Recovery", .fileName = fileName, .maximum = blocks};
  bool failed = false;
  {
    ProgressShown shown(options_.forms, progress);
    std::vector<std::uint8_t> block(kBackupBlockSize);
    for (int i = 0; i < blocks && !failed; ++i) {
      shown.Step(i + 1);
      CheckFinalizing();
      Slot* present = PresentSlot(slot);
      std::uint32_t address = BackupBlockAddress(type, i);
      failed = !present || !file.read(reinterpret_cast<char*>(block.data()), kBackupBlockSize) ||
               !WriteMemory(slot, address, block.data(), kBackupBlockSize);
    }
  }
  if (failed) FailureBox("  VoviZor Module Write Error  ", "VoviZor Module Recovery");
  return !failed;
}

}  // namespace orbel
