#pragma once
// The "Manage Characterization" form's logic and the record work behind it: exchanging,
// copying, deleting and re-dating characterizations of the selected module. A characterization
// moves as its header and the raw bytes of the type's data blocks (their CRCs with them); it is
// written header zeroed first, blocks, header last, so a failure leaves the destination
// missing, never mixed, and nothing is written unless the source fits the destination's area.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vovizor/records/characterization_header.h"
#include "vovizor/records/characterization_records.h"

namespace orbel {

enum class ManagePage { Exchange, Copy, Delete, CorrectTemperature };

// The form's pages and choices (0 "Factory", 1..3 "User1".."User3"; -1 the empty item of the
// second boxes), and its progress while it works.
struct ManageCharacterizationForm {
  static constexpr const char* kCaption = "Manage Characterization";
  static constexpr int kItems = 4;
  static const std::array<const char*, kItems>& Items();

  ManagePage page = ManagePage::Exchange;
  int exchangeFirst = 0, exchangeSecond = 3;
  int copyFrom = 0, copyTo = 1;
  int deleted = 3;
  int corrected = 0;
  std::string temperature = "25";  // "New Temperature:"
  int progressMaximum = 0, progressPosition = 0;
};

// The "New Temperature:" text as degrees Celsius: a finite decimal number and nothing else.
std::optional<double> ParseNewTemperature(const std::string& text);

// Characterization n as it lies in memory: its header and the bytes of the type's blocks.
struct CharacterizationImage {
  CharacterizationHeader header;
  std::vector<std::uint8_t> blocks;
};

// The progress maximum of a page on a type.
int ManageProgressMaximum(ManagePage page, int type);
// False when the header does not read or a block's bytes do not.
bool ReadCharacterizationImage(const ModuleRecords& at, int n, CharacterizationImage& image);
// Whether the image's plan and blocks lie inside characterization n's area.
bool CharacterizationImageFits(int type, int n, const CharacterizationImage& image);
// The header zeroed, the blocks, the header last.
bool WriteCharacterizationImage(const ModuleRecords& at, int n, const CharacterizationImage& image);

}  // namespace orbel
