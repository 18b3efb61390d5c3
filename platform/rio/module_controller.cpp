#include "platform/rio/module_controller.h"

namespace orbel::rio {

// The source names of this file's status codes, named after the file: other files of the
// folder name their own (they may share a unity unit).
namespace module_controller_cpp {
constexpr const char* kFile = "tModuleController";
}  // namespace module_controller_cpp

void tBlockAccessor::read(std::uint32_t offset, void* buffer, std::size_t size, tStatus& status) {
  if (status.isFatal()) return;
  if (!hardware_ || !hardware_->readEeprom(offset, buffer, size))
    status.setCode(kStatusInvalidParameter, kDriverComponent, "tBlockAccessor", __LINE__);
}

void tBlockAccessor::write(std::uint32_t offset, const void* buffer, std::size_t size, bool final, tStatus& status) {
  if (status.isFatal()) return;
  if (!hardware_ || !hardware_->writeEeprom(offset, buffer, size, final))
    status.setCode(kStatusInvalidParameter, kDriverComponent, "tBlockAccessor", __LINE__);
}

void tModuleController::initialize(tBoardHardware* bar0Mapping, tRegistry* first, tRegistry* second,
                                   tStatus& status) {
  if (status.isFatal()) return;
  if (!bar0Mapping) {
    status.setCode(kStatusInvalidParameter, kDriverComponent, module_controller_cpp::kFile, __LINE__);
    return;
  }
  hardware_ = bar0Mapping;
  if (first) (*first)[kCalEepromName] = 0;
  if (second) (*second)[kCalEepromName] = static_cast<std::uint32_t>(bar0Mapping->eepromSize());
}

void tModuleController::start(tStatus& status) {
  if (status.isFatal() || !hardware_) return;
  const std::uint32_t word = hardware_->readBar0(kModuleRevisionRegister, 4);
  moduleRevision = static_cast<std::uint16_t>(word & 0xFFFF);
  oldestCompatibleModuleRevision = static_cast<std::uint16_t>(word >> 16);
}

void tModuleController::stop(tStatus&) { hardware_ = nullptr; }

void tModuleController::applyNetworkConfiguration(std::uint32_t target, const tNetworkConfiguration& c,
                                                  tStatus& status) {
  if (status.isFatal()) return;
  if (!hardware_ || target > 2) {
    status.setCode(kStatusInvalidParameter, kDriverComponent, module_controller_cpp::kFile, __LINE__);
    return;
  }
  const std::uint32_t at = kNetworkConfigurationBase + 0x10 * target;
  hardware_->writeBar0(at, std::uint32_t{c.first} | std::uint32_t{c.selectorA} << 8 |
                               std::uint32_t{c.settings[0]} << 16 | std::uint32_t{c.settings[1]} << 24, 4);
  hardware_->writeBar0(at + 4, std::uint32_t{c.settings[2]} | std::uint32_t{c.selectorB} << 8 |
                                   std::uint32_t{c.selectorC} << 16 | std::uint32_t{c.selectorD} << 24, 4);
}

tBlockAccessor* tModuleController::blockAccessor(const std::string& name) {
  return hardware_ && name == kCalEepromName ? &calEeprom_ : nullptr;
}

}  // namespace orbel::rio
