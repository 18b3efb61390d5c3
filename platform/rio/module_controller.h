#pragma once
// The kit's module controller: the module's revisions, its network configuration bus (one
// configuration per target 0..2) and its block accessors, of which the calibration EEPROM is the
// one named "CalEEPROM" in its registry.
#include "platform/rio/board_hardware.h"
#include "platform/rio/status.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace orbel::rio {

// A kit registry of named entries handed to the controller at its initialisation.
using tRegistry = std::map<std::string, std::uint32_t>;

// The record the controller applies to a network target, in its own encoding.
struct tNetworkConfiguration {
  std::uint8_t first = 0;
  std::uint8_t selectorA = 0;
  std::array<std::uint8_t, 3> settings{};
  std::uint8_t selectorB = 0, selectorC = 0, selectorD = 0;
  bool operator==(const tNetworkConfiguration&) const = default;
};

// Reads and writes one block memory of the module.
class tBlockAccessor {
public:
  explicit tBlockAccessor(tBoardHardware*& hardware) : hardware_(hardware) {}
  void read(std::uint32_t offset, void* buffer, std::size_t size, tStatus& status);
  void write(std::uint32_t offset, const void* buffer, std::size_t size, bool final, tStatus& status);

private:
  tBoardHardware*& hardware_;
};

class tModuleController {
public:
  static constexpr const char* kCalEepromName = "CalEEPROM";

  tModuleController() : calEeprom_(hardware_) {}

  // Takes the mapping of BAR 0 and the registries; nothing once the status holds a failure.
  void initialize(tBoardHardware* bar0Mapping, tRegistry* first, tRegistry* second, tStatus& status);
  // Reads the module's revisions.
  void start(tStatus& status);
  void stop(tStatus& status);
  void applyNetworkConfiguration(std::uint32_t target, const tNetworkConfiguration& configuration, tStatus& status);
  // The named block accessor, or null (also before initialisation).
  tBlockAccessor* blockAccessor(const std::string& name);

  // The controller's first two fields.
  std::uint16_t moduleRevision = 0;
  std::uint16_t oldestCompatibleModuleRevision = 0;

private:
  tBoardHardware* hardware_ = nullptr;
  tBlockAccessor calEeprom_;
};

}  // namespace orbel::rio
