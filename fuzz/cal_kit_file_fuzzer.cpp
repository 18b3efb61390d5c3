// Calibration kit files (".ckd") into a kit that already holds one: a refused file changes
// nothing, and a kit read from a file saves and loads back to itself.
#include <filesystem>

#include "calkit/kits/cal_kit.h"
#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "settings_probe.h"

namespace cal_kit_file_fuzzer {

using namespace orbel;

std::string KitText(const TCalKit& kit) {
  return fuzz::SavedText(fuzz::DataRoot() / "probe" / "kit.ckd", [&](TFastIni& s) { kit.SaveToStore(s); });
}

ORBEL_FUZZ_TARGET(cal_kit_file, data, size) {
  std::filesystem::create_directories(fuzz::DataRoot() / "probe");
  fuzz::WriteInput(GetDataFilePath(DataFolder::CalKit, "input", ".ckd", true), {data, size});

  auto kit = CreateFObject<TCalKit>(nullptr);
  kit->SetLabel("Before");
  kit->SetDescription("The kit the file replaces");
  for (int i = 0; i < 3; ++i) kit->AddStd(i);
  kit->SetOpenStd(0, 0, 1);
  const std::string before = KitText(*kit);
  try {
    kit->LoadFromFile("input");
  } catch (const EAbort&) {
    fuzz::CheckSameText(before, KitText(*kit), "a refused kit file changes nothing");
    return;
  }

  const std::string loaded = KitText(*kit);
  TFastIni store;
  kit->SaveToStore(store);
  auto again = CreateFObject<TCalKit>(nullptr);
  again->LoadFromStore(store);
  fuzz::CheckSameText(loaded, KitText(*again), "a kit read from a file loads back to itself");

  // Every standard's response is computed without fault.
  for (int i = 0; i < kit->StdCount() && i < 8; ++i)
    for (double f : {0.0, 1e9, 2e10}) {
      try {
        kit->CalcOnePortStdGamma(0, i, f);
        kit->CalcTwoPortStdSParams(0, 1, f, i);
      } catch (const EAbort&) {
      }
    }
}

}  // namespace cal_kit_file_fuzzer
