/*
 * Turns a module type, characterization number and block index into an address, then moves encoded
 * bytes between that address and the module's checked blocks. Readers take the point count from
 * the frequency list, decode, and can pass the values on for correction with the thermal tables
 * kept at the module's capacity. Writers check block indices and lengths first, then send each
 * data block through one helper that steps the progress and computes the address. An address of 0
 * means no valid place, and the code that computes one stops on it before touching memory.
 */
#include "vovizor/records/characterization_records.h"

#include <cmath>

#include "foundation/waits/waits.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/block_codec.h"
#include "vovizor/records/thermal_compensation.h"

namespace orbel {
namespace {

// The shut-down is asked about first, so the caller's function is not run once it has begun.
bool Cancelled(const ModuleRecords& at) { return IsFinalizing() || (at.cancelled && at.cancelled()); }

void Step(const ModuleRecords& at) {
  if (at.progress) at.progress();
}

// The length of values is the N that sets the stride, so it must equal the header's point count,
// or the block can land where readers do not look for it. An empty list gives address 0 and so
// false.
bool WriteBlockAt(const ModuleRecords& at, int n, int block, const std::vector<Complex>& values) {
  Step(at);
  std::uint32_t address = CharacterizationBlockAddress(at.modules.GetModuleType(at.slot), n, values.size(), block);
  return address != 0 && WriteCharacterizationBlock(at, address, values);
}

// Needs at least one list, since the first one is dereferenced to get the length the others must
// match.
bool SameNonZeroLength(std::initializer_list<const std::vector<Complex>*> lists) {
  const std::size_t n = (*lists.begin())->size();
  if (n == 0) return false;
  for (const auto* list : lists)
    if (list->size() != n) return false;
  return true;
}

}  // namespace

std::uint32_t CharacterizationBlockAddress(int type, int n, std::size_t points, int block) {
  std::uint32_t size = 0;
  const std::uint32_t start = CharacterizationArea(type, n, size);
  if (start == 0 || points == 0 || block < 0) return 0;
  // With N = 201 the stride is 1214, so block 2 begins at start + 302 + 2428 = start + 2730. The
  // sum is kept in 64 bits so that a large N does not wrap at 32 bits before the size test.
  const std::uint64_t stride = 6 * static_cast<std::uint64_t>(points) + 8;
  // Tests the end of the block, not its beginning: block 2 with a stride of 1214 needs an area of
  // at least 302 + 3 * 1214 = 3944 bytes.
  if (kHeaderRecordSize + (static_cast<std::uint64_t>(block) + 1) * stride > size) return 0;
  return start + static_cast<std::uint32_t>(kHeaderRecordSize + static_cast<std::uint64_t>(block) * stride);
}

bool LoadCharacterizationHeader(const ModuleRecords& at, int n, CharacterizationHeader& header) {
  const int type = at.modules.GetModuleType(at.slot);
  std::uint32_t address = CharacterizationAddress(type, n);
  HeaderBytes bytes{};
  if (address != 0 && at.modules.ReadCheckedBlock(at.slot, address, bytes.data(), kHeaderSize)) {
    header = DecodeCharacterizationHeader(bytes);
    if (CheckedHeaderPoints(header, type, n) > 0) return true;
  }
  // Reached also when the bytes decoded but the plan was refused, so the caller is not left with
  // fields from a rejected header.
  header = CharacterizationHeader{};
  return false;
}

bool WriteCharacterizationHeader(const ModuleRecords& at, int n, const CharacterizationHeader& header) {
  const int type = at.modules.GetModuleType(at.slot);
  std::uint32_t address = CharacterizationAddress(type, n);
  // Refuses a header that LoadCharacterizationHeader would reject when reading it back.
  if (address == 0 || CheckedHeaderPoints(header, type, n) == 0) return false;
  const HeaderBytes bytes = EncodeCharacterizationHeader(header);
  return at.modules.WriteCheckedBlock(at.slot, address, bytes.data(), kHeaderSize);
}

int ReadCharacterizationBlock(const ModuleRecords& at, int n, int block, bool compensate, double tNow, double tChar,
                              std::vector<Complex>& values, const std::vector<double>& frequencies) {
  if (Cancelled(at)) return kReadFailed;
  const std::size_t points = frequencies.size();
  std::uint32_t address = CharacterizationBlockAddress(at.modules.GetModuleType(at.slot), n, points, block);
  if (address == 0) return kReadFailed;
  std::vector<std::uint8_t> bytes(CharacterizationBlockSize(points));
  if (!at.modules.ReadCheckedBlock(at.slot, address, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return kReadFailed;
  DecodeCharacterizationBlock(bytes.data(), bytes.size(), values);
  // A temperature of 0 means none was recorded: the whole present temperature is no drift.
  const bool recorded = tChar != 0 && std::isfinite(tChar) && std::isfinite(tNow);
  // A failed compensation leaves the values as decoded, because ApplyThermalCompensation changes
  // them only after both of its tables have been read.
  if (compensate && recorded && ApplyThermalCompensation(at, block, frequencies, tNow, tChar, values))
    return kReadCompensated;
  return kReadUncompensated;
}

bool WriteCharacterizationBlock(const ModuleRecords& at, std::uint32_t& address, const std::vector<Complex>& values) {
  std::vector<std::uint8_t> bytes;
  EncodeCharacterizationBlock(values, bytes);
  return at.modules.WriteCheckedBlock(at.slot, address, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

bool WriteOnePortBlock(const ModuleRecords& at, int n, int portMask, const std::vector<Complex>& values, int kind) {
  const int type = at.modules.GetModuleType(at.slot);
  // Tested before the values, so a caller can offer every kind and pass an empty list for one the
  // type lacks.
  if (!HasStandardKind(type, kind)) return true;
  const int block = OnePortBlock(type, portMask, kind);
  if (values.empty() || block < 0) return false;
  return WriteBlockAt(at, n, block, values);
}

bool WriteThruBlocks(const ModuleRecords& at, int n, int pairMask, const std::vector<Complex>& sii,
                     const std::vector<Complex>& sji, const std::vector<Complex>& sij, const std::vector<Complex>& sjj) {
  const int block = ThruBlock(at.modules.GetModuleType(at.slot), pairMask);
  if (block < 0 || !SameNonZeroLength({&sii, &sji, &sij, &sjj})) return false;
  const std::vector<Complex>* lists[] = {&sii, &sji, &sij, &sjj};
  // The four blocks are consecutive and in this order, which BuildThruStandard relies on when it
  // reads them back. A failure midway leaves the earlier blocks written.
  for (int i = 0; i < 4; ++i)
    if (!WriteBlockAt(at, n, block + i, *lists[i])) return false;
  return true;
}

bool WriteCheckBlocks(const ModuleRecords& at, int n, int i, int j, const std::vector<Complex>& sii,
                      const std::vector<Complex>& sji, const std::vector<Complex>& sij, const std::vector<Complex>& sjj,
                      bool diagonal) {
  const int type = at.modules.GetModuleType(at.slot);
  if (CheckStateBlock(type, i, j) < 0) return false;
  // Without the diagonal, sii and sjj are not looked at and may be empty.
  if (!(diagonal ? SameNonZeroLength({&sii, &sji, &sij, &sjj}) : SameNonZeroLength({&sji, &sij}))) return false;
  if (diagonal && !WriteBlockAt(at, n, CheckStateBlock(type, i, i), sii)) return false;
  // The row comes first in CheckStateBlock, so S_ji goes to (j, i) and S_ij to (i, j).
  if (!WriteBlockAt(at, n, CheckStateBlock(type, j, i), sji) || !WriteBlockAt(at, n, CheckStateBlock(type, i, j), sij))
    return false;
  return !diagonal || WriteBlockAt(at, n, CheckStateBlock(type, j, j), sjj);
}

bool ApplyThermalCompensation(const ModuleRecords& at, int block, const std::vector<double>& frequencies, double tNow,
                              double tChar, std::vector<Complex>& values) {
  const int type = at.modules.GetModuleType(at.slot);
  std::uint32_t area = 0;
  std::uint32_t address = ThermalRecordArea(type, area);
  ThermalHeaderBytes bytes{};
  if (address == 0 || !at.modules.ReadCheckedBlock(at.slot, address, bytes.data(), kThermalHeaderSize)) return false;
  const ThermalHeader header = DecodeThermalHeader(bytes);
  const int points = CheckedThermalPoints(header, type, block);
  if (points == 0 || frequencies.size() != values.size()) return false;
  // With M = 21 points and block 2, the tables begin 80 + 2 * (4 * 21 + 16) = 280 bytes past the
  // capacity.
  address = ModuleCapacity(type) + ThermalTablesOffset(points, block);
  ThermalCoefficients c{.start = header.start, .stop = header.stop};
  // The first read moves the address past the magnitude table and its CRC, to where the phase
  // table begins, so the two reads cannot be swapped.
  if (!ReadScaledTable(at, address, points, c.magnitude) || !ReadScaledTable(at, address, points, c.phase))
    return false;
  CompensateTemperature(values, frequencies, c, tNow - tChar);
  return true;
}

bool ReadScaledTable(const ModuleRecords& at, std::uint32_t& address, int count, std::vector<double>& values) {
  // A negative count would become a huge size in the cast below. Testing the cancel flag here lets
  // a cancel take effect between the two tables.
  if (Cancelled(at) || count < 0) return false;
  std::vector<std::uint8_t> bytes(ScaledTableSize(static_cast<std::size_t>(count)));
  if (!at.modules.ReadCheckedBlock(at.slot, address, bytes.data(), static_cast<std::uint32_t>(bytes.size())))
    return false;
  return DecodeScaledTable(bytes.data(), bytes.size(), values);
}

}  // namespace orbel
