#include "service/eeprom_backup.h"

#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/files/atomic_file.h"
#include "foundation/localisation/translate_hook.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

// The scrambler's constants: a full-period linear step stirred by its own high bits.
constexpr std::uint32_t kMultiplier = 1664525u;
constexpr unsigned kShift = 13;
constexpr std::uint32_t kAddend = 1013904223u;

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
  engine.AbortSweep();
  // The sweep runs again however the reads end (a shut-down raises from them).
  struct Resume {
    TScanner& engine;
    ~Resume() { engine.ResumeSweep(); }
  } resume{engine};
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

}  // namespace orbel
