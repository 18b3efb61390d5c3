// A calibration module's records read from memory the input fills: byte 0 chooses the module
// type (bit 7: the input's own identity record is kept, else a sound one of that type is
// written over it), bytes 1..2 the length of the part placed at address 0 (identity,
// characterization header and blocks); the rest goes to the thermal record at the type's
// capacity. Every reader stays inside its area and answers its own results.
#include <cmath>
#include <vector>

#include "foundation/files/crc32.h"
#include "fuzz_support.h"
#include "module_memory_io.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/characterization_records.h"
#include "vovizor/records/little_endian.h"

namespace calmodule_records_fuzzer {

void ReadBlocks(const orbel::ModuleRecords& at, int type, int n, const std::vector<double>& f) {
  using namespace orbel;
  const int blocks[] = {0, OnePortBlock(type, 2, kKindOpen2), ThruBlock(type, 16), CheckBlock(type), 59, 100000};
  std::vector<Complex> values;
  for (int k : blocks) {
    const int result = ReadCharacterizationBlock(at, n, k, true, 35, 25, values, f);
    fuzz::Check(result >= kReadCompensated && result <= kReadFailed, "a block read answers 0, 1 or 2");
    if (result == kReadFailed) continue;
    fuzz::Check(values.size() == f.size(), "a block holds one value per frequency");
    for (const Complex& v : values) fuzz::Check(std::isfinite(v.re) && std::isfinite(v.im), "values are finite");
  }
}

}  // namespace calmodule_records_fuzzer

ORBEL_FUZZ_TARGET(calmodule_records, data, size) {
  using namespace orbel;
  if (size < 3) return;
  const int type = data[0] % kModuleTypeCount;
  const bool ownIdentity = data[0] & 0x80;
  std::size_t first = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  std::vector<std::uint8_t> memory(ModuleImageSize(type), 0);
  std::copy_n(data + 3, std::min(first, memory.size()), memory.begin());
  const std::size_t capacity = ModuleCapacity(type), rest = size - 3 - first;
  std::copy_n(data + 3 + first, std::min(rest, memory.size() - capacity), memory.begin() + capacity);
  if (!ownIdentity) {
    const auto identity = AssignedIdentity("FZ000001", type);
    std::copy(identity->begin(), identity->end(), memory.begin());
    PutLittleEndian(memory.data() + kIdentitySize, CalcCrc32(0, identity->data(), kIdentitySize));
  }
  fuzz::MemoryModule module(std::move(memory));
  TECalModuleCollection& modules = *module.modules;
  fuzz::Check(modules.IsPresent(0), "the module is found");
  if (!ownIdentity) fuzz::Check(modules.GetModuleType(0) == type, "a sound identity gives its type");
  const ModuleRecords at{modules, 0, nullptr, nullptr};
  for (int n = 0; n <= 3; ++n) {
    CharacterizationHeader header;
    if (!LoadCharacterizationHeader(at, n, header)) continue;
    std::vector<double> f;
    CharacterizationFrequencies(header, f);
    fuzz::Check(f.size() == static_cast<std::size_t>(header.points), "a readable plan has its N frequencies");
    calmodule_records_fuzzer::ReadBlocks(at, modules.GetModuleType(0), n, f);
  }
}
