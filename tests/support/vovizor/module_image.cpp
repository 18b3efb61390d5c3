/*
 * Builds the image in a zero-filled byte vector whose size follows from the module type. Both
 * record writers encode with the program's own codecs, compute addresses from the type and point
 * count, and store through PutChecked, so a reader can verify each record separately. Neither
 * reads back earlier contents, and Save dumps the whole vector.
 */
#include "support/vovizor/module_image.h"

#include <cstring>
#include <fstream>

#include "foundation/files/crc32.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"
#include "vovizor/records/little_endian.h"

namespace orbel::test {

ModuleImage::ModuleImage(int type, const std::string& serial) : type_(type), bytes_(ModuleImageSize(type), 0) {
  const auto identity = AssignedIdentity(serial, type);
  // Without an identity for this serial and type, the start of the image stays zero.
  if (identity) PutChecked(0, identity->data(), identity->size());
}

void ModuleImage::PutChecked(std::uint32_t address, const std::uint8_t* data, std::size_t size) {
  // A record that would not fit together with its 4 CRC bytes is dropped whole, without any report
  // to the caller.
  if (address + size + 4 > bytes_.size()) return;
  std::memcpy(bytes_.data() + address, data, size);
  PutLittleEndian(bytes_.data() + address + size, CalcCrc32(0, data, size));
}

void ModuleImage::PutCharacterization(int n, const CharacterizationHeader& header,
                                      const std::vector<std::vector<Complex>>& blocks) {
  const std::uint32_t start = CharacterizationAddress(type_, n);
  const HeaderBytes h = EncodeCharacterizationHeader(header);
  PutChecked(start, h.data(), h.size());
  const std::size_t points = static_cast<std::size_t>(header.points);
  std::vector<std::uint8_t> block;
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    if (blocks[k].empty()) continue;
    EncodeCharacterizationBlock(blocks[k], block);
    // The stride comes from header.points, not from the block's length: with 5 points, block 2
    // starts 2 * 38 = 76 bytes after the header record. A skipped block therefore leaves a zero
    // gap and later ones keep their places.
    PutChecked(static_cast<std::uint32_t>(start + kHeaderRecordSize + k * (6 * points + 8)), block.data(),
               block.size());
  }
}

void ModuleImage::PutThermal(const ThermalHeader& header,
                             const std::vector<std::pair<std::vector<double>, std::vector<double>>>& tables) {
  const std::uint32_t start = ModuleCapacity(type_);
  const ThermalHeaderBytes h = EncodeThermalHeader(header);
  PutChecked(start, h.data(), h.size());
  std::vector<std::uint8_t> table;
  for (std::size_t k = 0; k < tables.size(); ++k) {
    std::uint32_t address = start + ThermalTablesOffset(header.points, static_cast<int>(k));
    EncodeScaledTable(tables[k].first, table);
    PutChecked(address, table.data(), table.size());
    EncodeScaledTable(tables[k].second, table);
    // The size is now that of the second table, so both must encode to equal lengths for this
    // address to fall right behind the first table's CRC.
    PutChecked(static_cast<std::uint32_t>(address + table.size() + 4), table.data(), table.size());
  }
}

bool ModuleImage::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes_.data()), static_cast<std::streamsize>(bytes_.size()));
  // A path that cannot be opened also ends here as false, since writing to a failed stream does
  // nothing.
  return static_cast<bool>(out);
}

CharacterizationHeader LinearHeader(int points, double start, double stop, double temperature) {
  CharacterizationHeader h;
  // With date and time fixed, equal arguments give equal headers.
  h.date = "2026/01/02";
  h.time = "03:04:05";
  h.sweepKind = kSweepLinear;
  h.points = points;
  h.startFrequency = start;
  h.stopFrequency = stop;
  h.temperature = temperature;
  return h;
}

}  // namespace orbel::test
