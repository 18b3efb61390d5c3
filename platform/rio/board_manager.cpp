#include "platform/rio/board_manager.h"

namespace orbel::rio {

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace board_manager_cpp {
constexpr const char* kFile = "tChinchBoardManager";
}  // namespace board_manager_cpp

namespace {
constexpr int kStc3Polls = 100;  // the self configuration is done within these reads or never
}  // namespace

std::uint32_t ConfigurationBusCommandWord(std::uint8_t command, const std::array<std::uint8_t, 5>& a) {
  std::uint32_t word = command;
  word = word << 4 | a[0];
  for (int i : {4, 3, 2, 1}) word = word << 3 | a[static_cast<std::size_t>(i)];
  return word << 8 | 1;
}

tChinchBoardManager::tChinchBoardManager(tPCIDevice& device, tStatus& status) : device_(device) {
  tBoardHardware* hardware = device.description().hardware;
  windowA_.emplace(hardware, kFpgaWindowOffset, kFpgaWindowLength, status);
  windowB_.emplace(hardware, 0, device.description().bar0Length, status);
}

tChinchBoardManager::~tChinchBoardManager() {
  windowA_.reset();
  windowB_.reset();
}

void tChinchBoardManager::preDownloadCheck(tStatus& status) {
  if (fpgaProgrammed(status)) preDownloadHook(status);
}

bool tChinchBoardManager::fpgaProgrammed(tStatus& status) {
  if (status.isFatal()) return false;
  const std::uint32_t select = windowB_->read32(0x510, status);
  const std::uint32_t present = windowB_->read32(0x468, status);
  if (status.isFatal()) return false;
  return (present >> (select >> 8 & 7) & 1) != 0;
}

tMappedRegisterAccessor* tChinchBoardManager::fpgaRegisterWindow(tStatus& status) {
  return status.isFatal() ? nullptr : &*windowA_;
}

tMappedRegisterAccessor* tChinchBoardManager::boardRegisterWindow(tStatus& status) {
  return status.isFatal() ? nullptr : &*windowB_;
}

void tChinchBoardManager::selectWindow(std::uint32_t value, std::uint32_t selector, tStatus& status) {
  windowB_->write32(0xC0, (value & ~0x7Fu) | (selector & 0x1F) | 0x80, status);
  windowB_->write32(0xE0, 0, status);
}

void tChinchBoardManager::preDownloadHook(tStatus& status) {
  if (fpgaProgrammed(status)) signatureReads(status);
  disableIoPort2(status);
}

void tChinchBoardManager::stc3Start(tStatus& status) {
  for (int i = 0; i < kStc3Polls && status.isNotFatal(); ++i)
    if (windowB_->read32(kStc3StatusRegister, status) & 1) return;
  status.setCode(kStatusHardwareFault, "Korvex", board_manager_cpp::kFile, __LINE__);
}

void tChinchBoardManager::initialiseBase(tStatus& status) {
  const std::uint32_t a4 = windowB_->read32(0xA4, status);
  windowB_->write32(0xA4, a4 | 0x8000C000u, status);
  if (fpgaProgrammed(status)) postDownloadHook(status);
}

void tChinchBoardManager::configurationBusWrite(std::uint8_t command, const std::array<std::uint8_t, 5>& address,
                                                std::uint32_t data, tStatus& status) {
  windowB_->write32(0x68C, data, status);
  windowB_->write32(0x688, ConfigurationBusCommandWord(command, address), status);
}

void tChinchBoardManager::enableIoPort2(std::uint32_t, tStatus& status) { windowB_->write32(kIoPort2Register, 1, status); }

void tChinchBoardManager::disableIoPort2(tStatus& status) { windowB_->write32(kIoPort2Register, 0, status); }

}  // namespace orbel::rio
