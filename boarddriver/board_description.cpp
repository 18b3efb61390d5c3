/*
 * Answers identity and PCI queries from the board object's description, without keeping a copy
 * here. IsSupportedBoard gates the class, name, product text and capacity answers, while the
 * serial number, location and ranges are given for whatever board is present. The indexed range
 * queries and createAccessor pass through validIndex, which records a bad index in the caller's
 * status.
 */
#include "boarddriver/board_description.h"

#include "boarddriver/korvex_wdm.h"

namespace orbel::korvex {

using namespace rio;

namespace {
constexpr const char* kFile = "tPciDeviceInfo";
}  // namespace

// Both IDs must match: the right device ID with another subsystem ID is still unsupported, and the
// gated answers become null or 0.
bool IsSupportedBoard(const tDevicePci& board) {
  const tPciIdentity& id = board.description().identity;
  return id.pciDeviceID == kBoardDeviceId && id.pciSubsystemID == kBoardSubsystemId;
}

// This is the subsystem ID, not the PCI device ID, and it is returned even for an unsupported
// board.
std::uint16_t tBoardDescription::productId() const { return board_->description().identity.pciSubsystemID; }
std::uint64_t tBoardDescription::serialNumber() const { return board_->serialNumber(); }
const char* tBoardDescription::targetClass() const { return IsSupportedBoard(*board_) ? kTargetClass : nullptr; }
const char* tBoardDescription::modelName() const { return IsSupportedBoard(*board_) ? kBoardModelName : nullptr; }
const char* tBoardDescription::productIdText() const { return IsSupportedBoard(*board_) ? kProductIdText : nullptr; }
void tBoardDescription::boardWord(std::uint32_t value) { board_->setBoardWord(value); }
std::uint32_t tBoardDescription::capacity() const { return IsSupportedBoard(*board_) ? 16 : 0; }
bool tBoardDescription::supported() const { return IsSupportedBoard(*board_); }

std::uint16_t tPciDeviceInfo::vendor() const { return board_->description().identity.pciVendorID; }
std::uint8_t tPciDeviceInfo::busNumber() const { return board_->description().identity.pciBusNumber; }
std::uint8_t tPciDeviceInfo::deviceNumber() const { return board_->description().identity.pciDeviceNumber; }
std::uint8_t tPciDeviceInfo::functionNumber() const { return board_->description().identity.pciFunctionNumber; }
bool tPciDeviceInfo::pciExpress() const { return board_->description().pciExpressMaxLinkWidth != 0; }
std::uint8_t tPciDeviceInfo::interruptLevel() const { return board_->description().interruptLevel; }

std::uint8_t tPciDeviceInfo::memoryRangeCount() const {
  return static_cast<std::uint8_t>(board_->description().memoryRanges.size());
}

// With three ranges, indexes 0 to 2 pass and 3 fails; with no ranges each index fails.
bool tPciDeviceInfo::validIndex(std::uint8_t index, tStatus& status) const {
  if (index < board_->description().memoryRanges.size()) return true;
  RecordFailure(status, kStatusInvalidParameter, kFile, __LINE__);
  return false;
}

std::uint64_t tPciDeviceInfo::memoryRangeAddress(std::uint8_t index, tStatus& status) const {
  return validIndex(index, status) ? board_->description().memoryRanges[index].address : 0;
}

std::uint32_t tPciDeviceInfo::memoryRangeLength(std::uint8_t index, tStatus& status) const {
  return validIndex(index, status) ? board_->description().memoryRanges[index].length : 0;
}

tAllocator::Ptr<tMappedRegisterAccessor> tPciDeviceInfo::createAccessor(std::uint8_t index, tStatus& status) {
  // The status is tested first, so after an earlier failure the index is not looked at and no
  // second failure is recorded.
  if (status.isFatal() || !validIndex(index, status)) return {nullptr, {&allocator_}};
  const tMemoryRange& range = board_->description().memoryRanges[index];
  tStatus own;  // the allocation's own: a failure there is recorded as memory exhausted
  auto accessor = allocator_.make<tMappedRegisterAccessor>(board_->description().hardware, 0, range.length, own);
  if (!accessor) RecordFailure(status, kStatusMemoryFull, kFile, __LINE__);
  else status.merge(own);
  return accessor;
}

}  // namespace orbel::korvex
