// The kit library's own settings, section "CalKits" of "CalKits.dat": the selected slot, the
// automatic impedance switch and each port's system impedance. A load selects a slot that
// exists; the library's save keeps the file's other sections, and from then on what it
// writes loads back to itself.
#include <map>
#include <string>
#include <vector>

#include "calkit/kits/cal_kits_dm.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "link/device.h"
#include "settings_probe.h"

namespace cal_kit_library_fuzzer {

using namespace orbel;

constexpr const char* kSection = "CalKits";

// One library for the run (its 64 slots take a while to fill), set back to its defaults
// before each input.
TCalKitsDM& Library() {
  static TDevice device;
  static const bool installed = (TDevice::Install(&device), true);
  static TCalKitsDM library;
  (void)installed;
  const TFastIni none;
  library.Load(none, kSection);
  return library;
}

std::string Saved(const TCalKitsDM& library, const char* name) {
  return fuzz::SavedText(fuzz::DataRoot() / name, [&library](TFastIni& s) { library.Save(s, kSection); });
}

std::map<std::string, std::vector<std::string>> OtherSections(const std::string& text) {
  std::map<std::string, std::vector<std::string>> sections;
  const TFastIni store(TCalKitsDM::SettingsFilePath(false));
  for (const std::string& name : fuzz::SectionNames(text, 64))
    if (name != kSection) store.ReadSectionValues(name, sections[name]);
  return sections;
}

ORBEL_FUZZ_TARGET(cal_kit_library, data, size) {
  TCalKitsDM& library = Library();
  const std::string path = TCalKitsDM::SettingsFilePath(true);
  fuzz::WriteInput(path, {data, size});
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto others = OtherSections(text);
  library.Load(TFastIni(path), kSection);
  fuzz::Check(library.SelectedKitIndex >= 0 && library.SelectedKitIndex < kKitSlots, "the selected slot exists");
  library.GetSystemZ0(0);
  library.SelectedKit();
  library.SaveAll();
  fuzz::Check(OtherSections(text) == others, "the library's save keeps the file's other sections");

  const std::string first = Saved(library, "first.dat");
  TCalKitsDM& again = Library();
  again.Load(TFastIni(fuzz::DataRoot() / "first.dat"), kSection);
  fuzz::CheckSameText(first, Saved(again, "second.dat"), "the library's settings load back to themselves");
}

}  // namespace cal_kit_library_fuzzer
