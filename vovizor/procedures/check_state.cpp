/*
 * Reads the check state's blocks from a module's memory into a matrix indexed by module port. The
 * header is read first, because it yields the frequencies and the reference temperature that the
 * block reads take. Then each listed analyzer port is translated to its module port, and its
 * reflection and its paths to the other listed ports are read. The first failure ends the work,
 * and what was already stored in the output stays there.
 */
#include "vovizor/procedures/check_state.h"

#include "foundation/errors.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/procedures/vovizor_kit.h"
#include "vovizor/records/characterization_header.h"

namespace orbel {

const ErrorKind* ReadCheckStateData(const ModuleRecords& at, const CheckStateRequest& request, CheckStateData& out) {
  const int type = at.modules.GetModuleType(at.slot);
  const int n = request.characterization;
  CharacterizationHeader header;
  if (const ErrorKind* unusable = ReadUsableHeader(at, n, request.firstFrequency, request.lastFrequency, header))
    return unusable;
  CharacterizationFrequencies(header, out.frequencies);
  if (CheckBlock(type) < 0) return &VovizorModuleReadingError;
  double degrees = 0;
  // A temperature that can't be read turns compensation off and isn't an error.
  const bool thermo = request.thermoCompensation && at.modules.ReadTemperature(at.slot, degrees);
  // Only analyzer ports 0 and 1 have a cable entry; another becomes -1, for which CheckStateBlock
  // finds no block, so the read fails before the matrix is indexed.
  const auto moduleOf = [&](int p) { return p >= 0 && p <= 1 ? request.orientation[static_cast<std::size_t>(p)] : -1; };
  // Element [m][r] is S(r+1, m+1): the block of row r, column m.
  const auto read = [&](int m, int r) {
    const int block = CheckStateBlock(type, r, m);
    return block >= 0 && ReadCharacterizationBlock(at, n, block, thermo, degrees, header.temperature,
                                                   out.matrix[static_cast<std::size_t>(m)][static_cast<std::size_t>(r)],
                                                   out.frequencies) < kReadFailed;
  };
  for (int a : request.ports) {
    const int m = moduleOf(a);
    if (!read(m, m)) return &VovizorModuleReadingError;
    for (int b : request.ports) {
      if (b == a) continue;
      const int r = moduleOf(b);
      if (r == m) return &OrientationSettingsWrong;
      if (!read(m, r)) return &VovizorModuleReadingError;
    }
  }
  return nullptr;
}

}  // namespace orbel
