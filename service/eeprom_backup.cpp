#include "service/eeprom_backup.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <optional>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/files/atomic_file.h"
#include "foundation/localisation/translate_hook.h"
#include "service/sweep_pause.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

// The scrambler's constants: a full-period linear step stirred by its own high bits.
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr unsigned kShift = 13;
constexpr std::uint32_t kAddend = 1013904223u;

// The identification record the memory ends with, and where it keeps the serial.
constexpr std::uint32_t kIdentificationRecord = 64;
constexpr std::uint32_t kRecordSerialAt = 8, kRecordSerialLength = 8;

// The file's bytes when it holds exactly `size`; nothing else is read.
std::optional<std::vector<std::uint8_t>> ReadExactly(const std::filesystem::path& file, std::uint32_t size) {
  std::error_code error;
  const std::uintmax_t length = std::filesystem::file_size(file, error);
  if (error || length != size) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // grew meanwhile
  return bytes;
}

}  // namespace

std::uint32_t BackupScramblerSeed(std::string_view serial) {
  std::uint32_t state = 0;
  for (const char c : serial) state = state * 10u + static_cast<std::uint32_t>(static_cast<unsigned char>(c) - '0');
  return state;
}

void ScrambleBackupBytes(std::uint32_t& state, std::span<std::uint8_t> bytes) {
  // The state stays in a register: a byte store may alias the caller's state, which would
  // otherwise go through memory on every byte of the step's chain.
  std::uint32_t s = state;
  for (std::uint8_t& b : bytes) {
    s = s * kMultiplier + (s >> kShift) + kAddend;
    b = static_cast<std::uint8_t>(b ^ (s & 0xFFu));
  }
  state = s;
}

bool TEEPROM_Backup::Backup(TScanner& engine, const std::filesystem::path& file, std::uint32_t memorySize) {
  label_ = TranslateText("Backing up Factory Calibration Data");
  progress_ = 0;
  std::uint32_t state = BackupScramblerSeed(engine.GetSerialNumber());
  std::vector<std::uint8_t> image(memorySize);
  std::uint32_t done = 0;
  {
    // The sweep runs again however the reads end (a shut-down raises from them).
    const SweepPause held(engine);
    while (done < memorySize) {
      const std::uint32_t length = std::min(kPiece, memorySize - done);
      const std::span<std::uint8_t> piece(image.data() + done, length);
      const int read = engine.Memory().ReadMemoryBlock(done, piece);
      if (read != static_cast<int>(length)) break;
      ScrambleBackupBytes(state, piece);
      done += length;
      progress_ = static_cast<int>(std::uint64_t{done} * 100 / memorySize);
      if (OnProgress) OnProgress();
    }
  }
  if (done < memorySize) {
    ShowErrorBox(BackupReadIncomplete.text);
    return false;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
  if (WriteFileAtomic(file, bytes)) {
    ShowErrorBox(CannotCreateFile.About(file.string()).what());
    return false;
  }
  return true;
}

bool TEEPROM_Backup::Restore(TScanner& engine, const std::filesystem::path& file, std::uint32_t memorySize) {
  label_ = TranslateText("Restoring Factory Calibration Data");
  progress_ = 0;
  if (memorySize <= kIdentificationRecord) return false;
  std::optional<std::vector<std::uint8_t>> image = ReadExactly(file, memorySize);
  if (!image) return false;
  const std::string serial = engine.GetSerialNumber();
  std::uint32_t state = BackupScramblerSeed(serial);
  ScrambleBackupBytes(state, *image);
  const std::uint8_t* stored = image->data() + memorySize - kIdentificationRecord + kRecordSerialAt;
  if (serial.size() != kRecordSerialLength || !std::equal(serial.begin(), serial.end(), stored)) return false;

  const std::uint32_t total = memorySize - kIdentificationRecord;
  std::vector<std::uint8_t> readBack(kPiece);
  const SweepPause held(engine);
  for (std::uint32_t address = 0; address < total;) {
    const std::uint32_t length = std::min(kPiece, total - address);
    const std::span<const std::uint8_t> piece(image->data() + address, length);
    // Raw: a checked write would put its CRC into the next piece.
    engine.Memory().WriteMemoryBlock(address, piece);
    const std::span<std::uint8_t> back(readBack.data(), length);
    if (engine.Memory().ReadMemoryBlock(address, back) != static_cast<int>(length) ||
        !std::equal(piece.begin(), piece.end(), back.begin()))
      return false;
    progress_ = static_cast<int>(std::uint64_t{address} * 100 / total);
    if (OnProgress) OnProgress();
    address += length;
  }
  return true;
}

}  // namespace orbel
