/*
 * Reads a module's memory image from a file, block by block, and feeds it to the code that builds
 * calibration standards. ReadCheckedFileBlock does all the file access; ReadHeader must succeed
 * before ReadBlock can, because it sets the type from which block addresses are computed. The
 * header, serial and type are kept in the image object between calls.
 */
#include "vovizor/remote/remote_image.h"

#include "foundation/files/crc32.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/records/module_standards.h"

namespace orbel {

bool ReadCheckedFileBlock(std::istream& file, std::uint64_t& position, void* buffer, std::uint32_t n) {
  std::vector<char> bytes(static_cast<std::size_t>(n) + 4);
  // An earlier read past the end leaves error flags set, and with them the seek would fail.
  file.clear();
  file.seekg(static_cast<std::streamoff>(position));
  if (!file || !file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return false;
  // Moved on before the CRC is compared, so a mismatch advances the position too, while a short
  // read does not.
  position += bytes.size();
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= std::uint32_t{static_cast<std::uint8_t>(bytes[n + i])} << (8 * i);
  if (CalcCrc32(0, bytes.data(), n) != stored) return false;
  // The caller's buffer, which must hold n bytes, is written only once the CRC has matched.
  std::copy(bytes.begin(), bytes.begin() + n, static_cast<char*>(buffer));
  return true;
}

RemoteModuleImage::RemoteModuleImage(const std::string& path) : file_(path, std::ios::binary) {}

bool RemoteModuleImage::ReadHeader(int type) {
  if (!file_) return false;
  std::uint8_t identity[kIdentitySize];
  std::uint64_t position = 0;
  if (!ReadCheckedFileBlock(file_, position, identity, kIdentitySize)) return false;
  position = CharacterizationAddress(type, 0);
  if (position == 0) return false;
  HeaderBytes bytes{};
  if (!ReadCheckedFileBlock(file_, position, bytes.data(), kHeaderSize)) return false;
  CharacterizationHeader header = DecodeCharacterizationHeader(bytes);
  if (CheckedHeaderPoints(header, type, 0) == 0) return false;
  // Members change only after every check has passed, so a failed call leaves the former header,
  // type and serial in place.
  type_ = type;
  header_ = std::move(header);
  serial_.assign(reinterpret_cast<const char*>(identity + kIdentitySerialOffset), 8);
  return true;
}

int RemoteModuleImage::ReadBlock(int block, const std::vector<double>& frequencies, std::vector<Complex>& values) {
  const std::size_t points = frequencies.size();
  // The block's address and size both follow from the number of frequencies, so the list must be
  // the one derived from this header.
  std::uint64_t position = type_ < 0 ? 0 : CharacterizationBlockAddress(type_, 0, points, block);
  if (position == 0) return kReadFailed;
  std::vector<std::uint8_t> bytes(CharacterizationBlockSize(points));
  if (!ReadCheckedFileBlock(file_, position, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return kReadFailed;
  DecodeCharacterizationBlock(bytes.data(), bytes.size(), values);
  return kReadUncompensated;
}

int BuildRemoteOnePortStandards(RemoteModuleImage& image, int type, TCalKit& kit, int analyzerPort, int portMask,
                                const std::vector<double>& frequencies) {
  return BuildOnePortStandards(
      type, [&](int block, std::vector<Complex>& values) { return image.ReadBlock(block, frequencies, values); }, kit,
      analyzerPort, portMask, frequencies);
}

}  // namespace orbel
