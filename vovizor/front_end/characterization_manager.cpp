/*
 * Carries a whole characterization through memory as an image: the decoded header and the raw
 * bytes of its blocks. The size of a block follows from the header's point count, so reading
 * starts with the header, and writing derives the same size from the image. Each direction reports
 * one progress step for the header and one for each block, and the progress maxima rest on that
 * count.
 */
#include "vovizor/front_end/characterization_manager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "vovizor/front_end/user_characterization.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"

namespace orbel {
namespace {

std::uint32_t ImageBlockBytes(const CharacterizationHeader& h) {
  // The 4 bytes are the CRC that travels with each block's data.
  return static_cast<std::uint32_t>(CharacterizationBlockSize(static_cast<std::size_t>(h.points)) + 4);
}

void StepImage(const ModuleRecords& at) {
  if (at.progress) at.progress();
}

}  // namespace

const std::array<const char*, ManageCharacterizationForm::kItems>& ManageCharacterizationForm::Items() {
  static constexpr std::array<const char*, kItems> kNames{"Factory", "User1", "User2", "User3"};
  return kNames;
}

std::optional<double> ParseNewTemperature(const std::string& text) {
  const char* begin = text.c_str();
  while (*begin == ' ') ++begin;
  if (*begin == '\0') return std::nullopt;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(begin, &end);
  while (*end == ' ') ++end;
  // Text left after the number refuses the whole entry: " 25 " gives 25, "25 C" gives nothing. A
  // value out of double's range, an infinity or a NaN is refused too.
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
  return value;
}

int ManageProgressMaximum(ManagePage page, int type) {
  const int blocks = CharacterizationBlockCount(type);
  switch (page) {
    // An exchange reads two images and writes two, each in blocks + 1 steps: with 7 blocks that is
    // 4 * 8 = 32. A copy reads one and writes one, 16 steps.
    case ManagePage::Exchange: return blocks * 4 + 4;
    case ManagePage::Copy: return blocks * 2 + 2;
    case ManagePage::Delete: return 1;
    case ManagePage::CorrectTemperature: return 2;
  }
  return 0;
}

bool ReadCharacterizationImage(const ModuleRecords& at, int n, CharacterizationImage& image) {
  const int type = at.modules.GetModuleType(at.slot);
  // From here a failure leaves the image partly filled, so its contents count only when the result
  // is true.
  if (!LoadCharacterizationHeader(at, n, image.header)) return false;
  StepImage(at);
  const std::uint32_t size = ImageBlockBytes(image.header);
  const int blocks = CharacterizationBlockCount(type);
  image.blocks.assign(static_cast<std::size_t>(blocks) * size, 0);
  std::uint32_t address = CharacterizationAddress(type, n) + static_cast<std::uint32_t>(kHeaderRecordSize);
  for (int k = 0; k < blocks; ++k) {
    if (!at.modules.ReadMemory(at.slot, address, image.blocks.data() + static_cast<std::size_t>(k) * size, size))
      return false;
    StepImage(at);
  }
  return true;
}

bool CharacterizationImageFits(int type, int n, const CharacterizationImage& image) {
  std::uint32_t area = 0;
  if (CharacterizationArea(type, n, area) == 0) return false;
  return CheckedHeaderPoints(image.header, type, n) != 0 && kHeaderRecordSize + image.blocks.size() <= area;
}

bool WriteCharacterizationImage(const ModuleRecords& at, int n, const CharacterizationImage& image) {
  const int type = at.modules.GetModuleType(at.slot);
  // The fit is tested before the header is cleared; in the other order an image too large for the
  // area would cost the destination its old characterization.
  if (!CharacterizationImageFits(type, n, image) || !ClearCharacterizationHeaderRecord(at, n)) return false;
  const std::uint32_t size = ImageBlockBytes(image.header);
  std::uint32_t address = CharacterizationAddress(type, n) + static_cast<std::uint32_t>(kHeaderRecordSize);
  for (std::size_t offset = 0; offset < image.blocks.size(); offset += size) {
    if (!at.modules.WriteMemory(at.slot, address, image.blocks.data() + offset, size)) return false;
    StepImage(at);
  }
  if (!WriteCharacterizationHeader(at, n, image.header)) return false;
  StepImage(at);
  return true;
}

}  // namespace orbel
