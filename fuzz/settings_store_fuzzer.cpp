// The settings store reading a file of any bytes: plain UTF-8 with or without its mark,
// UTF-16, Windows-1252, or the encrypted form, as settings, state and calibration files
// arrive. Whatever loads must save and load back to the same store.
#include <filesystem>
#include <string_view>

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(settings_store, data, size) {
  using namespace orbel;
  const std::filesystem::path folder = fuzz::DataRoot() / "settings";
  std::filesystem::remove_all(folder);
  const auto path = fuzz::WriteInput(folder / "input.ini", {data, size});
  TFastIni store(path);
  fuzz::ReadNamedValues(store, std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::CheckSaveRoundTrip(store);
}
