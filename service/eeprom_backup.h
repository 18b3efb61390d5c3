#pragma once
// The EEPROM backup ("EEPROM Backup"): the analyzer's whole memory from address 0, each byte
// scrambled with a state seeded from the analyzer's serial number, so that a backup goes back
// only into the analyzer it came from. The file is the memory's size, no header; scrambling it
// again with the same serial gives the memory back.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace orbel {

class TScanner;

// The scrambler state of a serial number: its characters as a decimal number, modulo 2^32.
std::uint32_t BackupScramblerSeed(std::string_view serial);
// Advances the state before each byte and XORs the byte with the state's low 8 bits.
void ScrambleBackupBytes(std::uint32_t& state, std::span<std::uint8_t> bytes);

class TEEPROM_Backup {
public:
  static constexpr std::uint32_t kPiece = 4096;

  const std::string& Caption() const { return caption_; }
  const std::string& Label1() const { return label_; }
  int ProgressBar1() const { return progress_; }  // percent
  // Called after each piece (the form repaints).
  std::function<void()> OnProgress;

  // Reads memorySize bytes in pieces with the sweep held and saves them scrambled; the file is
  // replaced only when the whole memory was read. A failure shows its error box: false.
  bool Backup(TScanner& engine, const std::filesystem::path& file, std::uint32_t memorySize);
  // Writes a backup of this analyzer back, all but the memory's last 64 bytes (the
  // identification record), in raw pieces with the sweep held, each read back and compared.
  // The whole file is judged before any write: exactly memorySize bytes whose last 64,
  // descrambled with this analyzer's serial, carry that serial; otherwise false with the memory
  // untouched. True when every piece was written and read back alike; a failed piece stops the
  // transfer (the pieces before it stay written). The sweep runs again however it ends.
  bool Restore(TScanner& engine, const std::filesystem::path& file, std::uint32_t memorySize);

private:
  std::string caption_ = "EEPROM Backup";
  std::string label_ = "Back up System Calibration Data";
  int progress_ = 0;
};

}  // namespace orbel
