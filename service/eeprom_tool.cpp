#include "service/eeprom_tool.h"

#include <array>
#include <cstdint>
#include <vector>

#include "link/device.h"
#include "service/eeprom_backup.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

constexpr std::uint32_t kIdentificationSize = 64;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The sweep held for one memory access.
template <class F>
auto WithSweepHeld(TScanner& engine, F&& access) {
  engine.AbortSweep();
  struct Resume {
    TScanner& engine;
    ~Resume() { engine.ResumeSweep(); }
  } resume{engine};
  return access();
}

}  // namespace

std::string TEEPROMFrm::EightCharacterSerial(const std::string& typed) {
  std::string s = Trimmed(typed).substr(0, 8);
  return std::string(8 - s.size(), '0') + s;
}

int TEEPROMFrm::ModelEntryOfType(int t) {
  if (t >= 5 && t <= 21) return t - 2;
  if (t == 22) return 51;
  if (t == 23) return 52;
  if ((t >= 24 && t <= 46) || (t >= 48 && t <= 54)) return t - 4;
  if (t >= 55 && t <= 58) return t - 2;
  return -1;
}

TEEPROMFrm::TEEPROMFrm(TScanner& engine, const TDevice& device) : engine_(engine), device_(device) {
  const int family = device.HardwareFamily;
  std::vector<std::uint8_t> record(kIdentificationSize);
  const int memorySize = TDevice::GetMemorySize(device.ModelType);
  const bool read = memorySize >= static_cast<int>(kIdentificationSize) && WithSweepHeld(engine_, [&] {
    return engine_.Memory().ReadMemoryBlock(static_cast<std::uint32_t>(memorySize) - kIdentificationSize, record) ==
           static_cast<int>(kIdentificationSize);
  });
  if (family == 1) {
    if (read && (record[3] | record[4] << 8) == 0x3040) {
      switch (record[5] | record[6] << 8) {
        case 0x0000: modelEntry_ = 0; break;
        case 0x0100: modelEntry_ = 1; break;
        case 0x0200: modelEntry_ = 2; break;
        case 0x0400: modelEntry_ = 43; break;
        default: break;
      }
    }
  } else {
    modelEntry_ = ModelEntryOfType(device.ModelType);
  }
  modelListEnabled_ = family == 1 || family == 5 || family == 6 || (family >= 8 && family <= 27);
  if (read) serial_.assign(reinterpret_cast<const char*>(record.data() + 8), 8);
}

std::string TEEPROMFrm::BackupFileName() const { return EightCharacterSerial(serial_); }

bool TEEPROMFrm::SaveBackup(const std::filesystem::path& file) {
  TEEPROM_Backup backup;
  return backup.Backup(engine_, file, static_cast<std::uint32_t>(std::max(TDevice::GetMemorySize(device_.ModelType), 0)));
}

void TEEPROMFrm::ReadExtenderSerials() {
  const std::array<bool, 2>& detected = engine_.Status().ExtenderBlock();
  for (int port = 0; port < kExtenderPorts; ++port) {
    const auto p = static_cast<std::size_t>(port);
    if (p >= detected.size() || !detected[p]) continue;
    std::array<std::uint8_t, 16> block{};
    const bool read = WithSweepHeld(engine_, [&] {
      return engine_.Memory().ReadMemoryRaw(static_cast<std::uint8_t>(port), kExtenderIdAddress, block);
    });
    if (!read) continue;
    extenderSerials_[p].assign(reinterpret_cast<const char*>(block.data() + 8), 8);
    extenderEnabled_[p] = true;
  }
}

void TEEPROMFrm::WriteExtenderSerial(int port, const std::string& typed) {
  if (port < 0 || port >= kExtenderPorts || !extenderEnabled_[static_cast<std::size_t>(port)]) return;
  std::array<std::uint8_t, 16> block{};
  const std::string serial = EightCharacterSerial(typed);
  for (std::size_t i = 0; i < 8; ++i) block[8 + i] = static_cast<std::uint8_t>(serial[i]);
  WithSweepHeld(engine_, [&] {
    engine_.Memory().WriteMemoryRaw(static_cast<std::uint8_t>(port), kExtenderIdAddress, block);
    return true;
  });
  ReadExtenderSerials();
}

}  // namespace orbel
