#include "platform/rio/register_accessor.h"

namespace orbel::rio {

namespace {
constexpr int kMaxCapabilities = 64;  // a list that loops ends here
}  // namespace

tMappedRegisterAccessor::tMappedRegisterAccessor(tBoardHardware* hardware, std::uint32_t offset,
                                                 std::uint32_t length, tStatus& status)
    : hardware_(hardware), base_(offset), length_(length) {
  if (status.isFatal()) return;
  if (!hardware_ || offset > hardware_->bar0Length() || length > hardware_->bar0Length() - offset)
    status.setCode(kStatusInvalidParameter, kDriverComponent, "tMappedRegisterAccessor", __LINE__);
}

bool tMappedRegisterAccessor::inside(std::uint32_t offset, tStatus& status) {
  if (status.isFatal()) return false;
  if (!hardware_ || offset > length_ || length_ - offset < 4) {
    status.setCode(kStatusInvalidParameter, kDriverComponent, "tMappedRegisterAccessor", __LINE__);
    return false;
  }
  return true;
}

void tMappedRegisterAccessor::write32(std::uint32_t offset, std::uint32_t value, tStatus& status) {
  if (inside(offset, status)) hardware_->writeBar0(base_ + offset, value, 4);
}

std::uint32_t tMappedRegisterAccessor::read32(std::uint32_t offset, tStatus& status) {
  return inside(offset, status) ? hardware_->readBar0(base_ + offset, 4) : 0xFFFFFFFFu;
}

tCapabilityAccessor::tCapabilityAccessor(tBoardHardware* hardware, tStatus& status) : hardware_(hardware) {
  if (status.isNotFatal() && !hardware_)
    status.setCode(kStatusResourceNotFound, kDriverComponent, "tCapabilityAccessor", __LINE__);
}

std::optional<std::uint32_t> tCapabilityAccessor::find(std::uint16_t identifier, tStatus& status) {
  if (status.isFatal() || !hardware_) return std::nullopt;
  std::uint32_t at = hardware_->readBar0(kCapabilityListRegister, 4);
  for (int i = 0; i < kMaxCapabilities && at != 0 && at != 0xFFFFFFFFu; ++i) {
    const std::uint32_t header = hardware_->readBar0(at, 4);
    if ((header & 0xFFFF) == identifier) return at;
    at = header >> 16;
  }
  status.setCode(kStatusResourceNotFound, kDriverComponent, "tCapabilityAccessor", __LINE__);
  return std::nullopt;
}

std::uint32_t tCapabilityAccessor::readCapability(std::uint32_t capability, std::uint32_t offset, tStatus& status) {
  if (status.isFatal() || !hardware_) return 0xFFFFFFFFu;
  return hardware_->readBar0(capability + offset, 4);
}

void tCapabilityAccessor::selectWindow(std::uint32_t window, tStatus& status) {
  if (status.isNotFatal() && hardware_) hardware_->writeBar0(kWindowSelectRegister, window, 4);
}

std::uint32_t tCapabilityAccessor::readWindow(std::uint32_t offset, int width, tStatus& status) {
  if (status.isFatal() || !hardware_) return 0xFFFFFFFFu;
  if (offset > 0xFFFFFFFFu - kWindowAperture) {
    status.setCode(kStatusInvalidParameter, kDriverComponent, "tCapabilityAccessor", __LINE__);
    return 0xFFFFFFFFu;
  }
  return hardware_->readBar0(kWindowAperture + offset, width);
}

}  // namespace orbel::rio
