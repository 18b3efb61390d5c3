#pragma once
// The EEPROM tool ("EEPROM"): the model entry and serial number stored in the analyzer's
// identification record, the backup of the whole memory, and the serial numbers of the
// connected frequency extenders. The model write, the memory test, the restore and the
// auxiliary table writes stay disabled. The logic of the form; its widget shows it.
#include <array>
#include <filesystem>
#include <string>

namespace orbel {

class TDevice;
class TScanner;

class TEEPROMFrm {
public:
  static constexpr int kExtenderPorts = 4;
  static constexpr std::uint32_t kExtenderIdAddress = 0xFFFC0;

  // The session's engine and the model; both must outlive the form. Reads the identification.
  TEEPROMFrm(TScanner& engine, const TDevice& device);

  // The model list's entry of the stored identification (-1: none) and the serial shown.
  int ModelEntry() const { return modelEntry_; }
  bool ModelListEnabled() const { return modelListEnabled_; }
  const std::string& SerialNumber() const { return serial_; }
  // "Write", "Start", "Load..." and the "Aux EEPROM" buttons never act.
  static constexpr bool IdentificationWriteEnabled() { return false; }
  static constexpr bool TestEnabled() { return false; }
  static constexpr bool LoadBackupEnabled() { return false; }
  static constexpr bool AuxWritesEnabled() { return false; }

  // The backup's default name: the serial, trimmed and left-padded with "0" to 8 characters.
  std::string BackupFileName() const;
  // The backup into the file (TEEPROM_Backup); false after its error box.
  bool SaveBackup(const std::filesystem::path& file);

  // The extender page: each detected extender's serial read (its edit and "Write" enabled).
  void ReadExtenderSerials();
  const std::string& ExtenderSerial(int port) const { return extenderSerials_.at(static_cast<std::size_t>(port)); }
  bool ExtenderEnabled(int port) const { return extenderEnabled_.at(static_cast<std::size_t>(port)); }
  // Writes the typed serial (trimmed, left-padded to 8, at most 8 used) into that extender's
  // identification block with the sweep held, then reads the serials again. Nothing for a port
  // that is not enabled.
  void WriteExtenderSerial(int port, const std::string& typed);

  // The typed serial as stored: trimmed, at most 8 characters, left-padded with "0".
  static std::string EightCharacterSerial(const std::string& typed);
  // The model list's entry of a model type (the families other than 1), -1 for none.
  static int ModelEntryOfType(int modelType);

private:
  TScanner& engine_;
  const TDevice& device_;
  int modelEntry_ = -1;
  bool modelListEnabled_ = false;
  std::string serial_ = "00000000";
  std::array<std::string, kExtenderPorts> extenderSerials_{"00000000", "00000000", "00000000", "00000000"};
  std::array<bool, kExtenderPorts> extenderEnabled_{};
};

}  // namespace orbel
