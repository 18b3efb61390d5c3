// A language file of any bytes, chosen in "Setup.dat" and loaded by the localisation module:
// its translations, unit symbols, SI prefixes and name. Every text asked for comes back (the
// English one where the file has none), and the language list starts with English.
#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/unit_kind.h"
#include "foundation/settings/fast_ini.h"
#include "fuzz_support.h"

ORBEL_FUZZ_TARGET(language_file, data, size) {
  using namespace orbel;
  std::filesystem::remove_all(GetDataRoot());
  const std::filesystem::path folder = GetDataFolder(DataFolder::Lang, true);
  fuzz::WriteInput(folder / "lang_xx.txt", {data, size});
  {
    TFastIni setup(GetSetupFilePath(true));
    setup.WriteString("Language", "Code", "xx");
    setup.Save();
  }
  TLang lang;
  fuzz::Check(lang.Code() == "xx", "the chosen language is the one in use");
  fuzz::Check(!lang.Languages().empty() && lang.Languages().front() == "en", "English comes first");
  fuzz::Check(lang.GetLanguageName(0) == "English", "English is named");
  for (std::size_t i = 1; i < lang.Languages().size(); ++i) lang.GetLanguageName(static_cast<int>(i));
  for (int kind = -1; kind <= kUnitKindCount; ++kind) {
    const std::string unit = lang.GetUnitName(kind);
    fuzz::Check((kind >= 0 && kind < kUnitKindCount) || unit.empty(), "no symbol outside the unit kinds");
  }
  for (int exponent = -21; exponent <= 21; ++exponent) lang.GetMultiplierName(exponent);
  // The captions the file names, and texts it does not hold.
  const TFastIni file(folder / "lang_xx.txt");
  std::vector<std::string> lines;
  file.ReadSectionValues("Captions", lines);
  for (std::size_t i = 0; i < lines.size() && i < 64; ++i) {
    const std::string key = lines[i].substr(0, lines[i].find('='));
    fuzz::Check(lang.Translate(key) == file.ReadString("Captions", key, key), "a caption translates as the file says");
  }
  fuzz::Check(lang.Translate("No such caption \x01") == "No such caption \x01", "a text without translation stays");
}
