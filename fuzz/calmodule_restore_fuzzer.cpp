// A module recovery from a file the input gives: byte 0 chooses the module's type, byte 1 how
// the rest becomes the file (bit 0: padded with zeros to the type's image size, bit 1 then one
// byte shorter, bit 2 one byte longer). A refused file leaves the memory as it was; an accepted
// one is the memory's backup blocks byte for byte.
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "foundation/files/crc32.h"
#include "fuzz_support.h"
#include "module_memory_io.h"
#include "vovizor/modules/module_forms.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/records/little_endian.h"

namespace calmodule_restore_fuzzer {

class SilentBoxes final : public orbel::MessageBoxPresenter {
public:
  SilentBoxes() { orbel::SetMessageBoxPresenter(this); }
  ~SilentBoxes() override { orbel::SetMessageBoxPresenter(nullptr); }
  int Show(const std::string&, const std::string&, int) override { return orbel::IDOK; }
};

}  // namespace calmodule_restore_fuzzer

ORBEL_FUZZ_TARGET(calmodule_restore, data, size) {
  using namespace orbel;
  if (size < 2) return;
  const int type = data[0] % kModuleTypeCount;
  const std::size_t imageSize = static_cast<std::size_t>(BackupBlockCount(type)) * kBackupBlockSize;
  std::vector<std::uint8_t> file(data + 2, data + size);
  if (data[1] & 1) {
    file.resize(imageSize + ((data[1] & 4) ? 1 : 0) - ((data[1] & 2) ? 1 : 0), 0);
  }
  std::vector<std::uint8_t> memory(ModuleImageSize(type), 0x5A);
  const auto identity = AssignedIdentity("FZ000002", type);
  std::copy(identity->begin(), identity->end(), memory.begin());
  PutLittleEndian(memory.data() + kIdentitySize, CalcCrc32(0, identity->data(), kIdentitySize));
  const std::vector<std::uint8_t> before = memory;

  calmodule_restore_fuzzer::SilentBoxes boxes;
  fuzz::MemoryModule module(std::move(memory));
  const auto path = fuzz::WriteInput(fuzz::DataRoot() / "restore.acm", file);
  const bool restored = module.modules->RestoreFromFile(0, path.string());
  if (!restored) {
    fuzz::Check(module.memory == before, "a refused recovery writes nothing");
    return;
  }
  fuzz::Check(file.size() == imageSize, "only a whole image is restored");
  for (int b = 0; b < BackupBlockCount(type); ++b)
    fuzz::Check(std::equal(file.begin() + b * kBackupBlockSize, file.begin() + (b + 1) * kBackupBlockSize,
                           module.memory.begin() + BackupBlockAddress(type, b)),
                "the memory holds the image");
}
