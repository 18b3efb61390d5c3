/*
 * Loads one language's INI texts into memory and serves captions, unit symbols and SI prefixes
 * from them, with the built-in English values as defaults. The constructor reads the language code
 * first, because LoadLanguage picks the file by it, and then hooks the object into the translator
 * and the prefix sources; the destructor unhooks it. Lang() and UnitSymbol reach the object
 * through a separate pointer that InstallLang sets. Choosing another language only writes the
 * setup file, and the loaded texts stay as they are until the next start.
 */
#include "foundation/localisation/lang.h"

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/locale_multiplier.h"
#include "foundation/localisation/resource_font.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/resource_file.h"
#include "foundation/instance/restart.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/text_format.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace orbel {
namespace {

constexpr const char* kLanguageSection = "Language";
constexpr const char* kCaptionsSection = "Captions";
constexpr const char* kBaseUnitsSection = "Base Units";
constexpr const char* kMultipliersSection = "Unit Multipliers";

struct UnitDefault {
  const char* key;
  const char* symbol;
};
// The order is the unit kind number that GetUnitName and UnitSymbol index by: kind 2 is dBm, kind
// 6 the ohm sign. The key finds the entry in the language file; the symbol stands in when there is
// none.
constexpr std::array<UnitDefault, kUnitKindCount> kUnits = {{
    {"Hz", "Hz"},         {"dB", "dB"},       {"dBm", "dBm"},     {"Second", "s"},  {"Henry", "H"},
    {"Farad", "F"},       {"Ohm", "\u03A9"},  {"Degree", "\u00B0"}, {"Watt", "W"},  {"Celsius", "\u00B0C"},
    {"Hours", "h"},       {"Siemens", "S"},   {"Undef", "U"},     {"dBc", "dBc"},   {"dB/m", "dB/m"},
    {"Meters", "m"},      {"Feet", "ft"},     {"Volt", "V"},      {"dBV", "dBV"},   {"dB/ft", "dB/ft"},
    {"Inches", "in"},
}};

// Index i holds the prefix of 10^(3 * (i - 6)).
constexpr std::array<UnitDefault, 13> kMultipliers = {{
    {"1E-18", "a"}, {"1E-15", "f"}, {"1E-12", "p"}, {"1E-09", "n"}, {"1E-06", "\u00B5"},
    {"1E-03", "m"}, {"1E+00", ""},  {"1E+03", "k"}, {"1E+06", "M"}, {"1E+09", "G"},
    {"1E+12", "T"}, {"1E+15", "P"}, {"1E+18", "E"},
}};

constexpr std::array<const char*, 2> kResourceFonts = {"Tahoma", "Lucon"};

// The language files of System/Lang: each regular file named "lang_" + two characters + ".txt",
// in any letter case.
std::vector<fs::path> LanguageFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error code passed, a folder that can't be opened gives an empty list and no exception.
  fs::directory_iterator it(GetDataFolder(DataFolder::Lang, false), ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    // 5 + 2 + 4 = 11 characters; testing the length first keeps substr(7) from throwing on shorter
    // names.
    if (name.size() == 11 && SameTextAscii(name.substr(0, 5), "lang_") &&
        SameTextAscii(name.substr(7), ".txt") && it->is_regular_file(ec))
      files.push_back(it->path());
  }
  // Directory order is arbitrary; the language keys follow the codes alphabetically.
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return LessTextAscii(a.filename().string(), b.filename().string());
  });
  return files;
}

// One value of a file that may be unreadable; such a file counts as missing.
std::string ReadFileValue(const std::string& path, const char* section, const char* key, const std::string& defaultValue) {
  try {
    return TFastIni(path).ReadString(section, key, defaultValue);
  } catch (const EAbort&) {
    return defaultValue;
  }
}

// A plain pointer that owns nothing, null until InstallLang sets it.
TLang*& InstalledLang() {
  static TLang* lang = nullptr;
  return lang;
}

}  // namespace

std::string FindLanguageFile(const std::string& code) {
  std::string wanted = "lang_" + code + ".txt";
  for (const auto& file : LanguageFiles())
    if (SameTextAscii(file.filename().string(), wanted)) return file.string();
  return {};
}

TLang::TLang() {
  code_ = ReadFileValue(GetSetupFilePath(false), kLanguageSection, "Code", "en");
  LoadLanguage();
  // The three hooks capture this, so the object must stay at its address until the destructor
  // clears them.
  SetTextTranslator([this](const std::string& text) { return Translate(text); });
  SetMultiplierNameHook([this](int exponent) { return GetMultiplierName(exponent); });
  SetLocaleMultiplier([this](int exponent) { return GetLocaleMultiplier(exponent); });
  for (const char* font : kResourceFonts) RegisterResourceFont(font);

  // English needs no file and comes first, which is why GetLanguageName answers index 0 without a
  // lookup.
  languages_.push_back("en");
  for (const auto& file : LanguageFiles()) {
    // The two characters after "lang_": "lang_de.txt" gives "de". Codes compare without case, so a
    // "lang_EN.txt" adds no second English entry.
    std::string code = file.filename().string().substr(5, 2);
    bool known = std::any_of(languages_.begin(), languages_.end(),
                             [&](const std::string& c) { return SameTextAscii(c, code); });
    if (!known) languages_.push_back(code);
  }
}

TLang::~TLang() {
  // Hooks left in place would call into a destroyed object; once cleared, TranslateText returns
  // its text unchanged.
  SetTextTranslator({});
  SetMultiplierNameHook({});
  SetLocaleMultiplier({});
}

void TLang::LoadLanguage() {
  // The user's own file wins over a language built into the program.
  std::string file = FindLanguageFile(code_);
  // While this store is empty, the reads below return their English defaults. It stays so when
  // neither a file nor a resource exists, and also when a file is found but can't be read: the
  // built-in resource isn't tried then.
  TFastIni store;
  if (!file.empty()) {
    try {
      store = TFastIni(file);
    } catch (const EAbort&) {
      // An unreadable language file leaves every text English.
    }
  } else if (TResourceFile builtIn("Lang_" + code_); builtIn.Exists()) {
    store.Parse(builtIn.ReadLines());
  }
  store_ = std::move(store);
  // Symbols and prefixes are copied out of store_ here, so this must follow its replacement;
  // captions are looked up in store_ on each call.
  for (std::size_t i = 0; i < kUnits.size(); ++i)
    units_[i] = store_.ReadString(kBaseUnitsSection, kUnits[i].key, kUnits[i].symbol);
  for (std::size_t i = 0; i < kMultipliers.size(); ++i)
    multipliers_[i] = store_.ReadString(kMultipliersSection, kMultipliers[i].key, kMultipliers[i].symbol);
}

// The text is both key and default, so one without an entry comes back as it is.
std::string TLang::Translate(const std::string& text) const { return store_.ReadString(kCaptionsSection, text, text); }

std::string TLang::ReadLangString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
  return store_.ReadString(section, key, defaultValue);
}

std::string TLang::GetUnitName(int kind) const {
  return (kind >= 0 && kind < kUnitKindCount) ? units_[static_cast<std::size_t>(kind)] : std::string();
}

std::string TLang::GetMultiplierName(int exponent) const {
  // Exponent -6 gives index -6 / 3 + 6 = 4, the micro sign, and 0 gives index 6, the empty prefix;
  // 2 and 21 go to DefaultMultiplierName.
  if (exponent % 3 == 0 && exponent >= -18 && exponent <= 18)
    return multipliers_[static_cast<std::size_t>(exponent / 3 + 6)];
  return DefaultMultiplierName(exponent);
}

std::string TLang::GetLanguageName(int index) const {
  if (index == 0) return "English";
  if (index < 0 || index >= static_cast<int>(languages_.size())) return {};
  const std::string& code = languages_[static_cast<std::size_t>(index)];
  // Looked up on each call, so a file removed since the list was built yields just its code.
  std::string file = FindLanguageFile(code);
  if (file.empty()) return code;
  return ReadFileValue(file, kLanguageSection, "Name", code);
}

void TLang::SetLanguage(const std::string& code) {
  if (code == code_) return;
  TFastIni setup(GetSetupFilePath(true));
  setup.EraseEverySection(kLanguageSection);
  // English is stored as no entry at all: the section stays erased, and the constructor's default
  // "en" applies at the next start.
  if (code != "en") setup.WriteString(kLanguageSection, "Code", code);
  setup.Save();
  // The choice is saved by now, so any answer but Yes merely postpones the switch.
  if (ShowMessageBoxT("Language will be switched after the program restart.\nRestart now?", "Warning",
                      MB_YESNO | MB_ICONWARNING) == IDYES)
    RestartApplication();
}

TLang& Lang() {
  // Code that may run before the installation has to ask HasLang() first, as UnitSymbol does.
  if (InstalledLang() == nullptr) throw std::logic_error("Lang() before the localisation module was installed");
  return *InstalledLang();
}
void InstallLang(TLang* lang) { InstalledLang() = lang; }
bool HasLang() { return InstalledLang() != nullptr; }

std::string UnitSymbol(int kind) {
  if (HasLang()) return Lang().GetUnitName(kind);
  return (kind >= 0 && kind < kUnitKindCount) ? kUnits[static_cast<std::size_t>(kind)].symbol : std::string();
}

}  // namespace orbel
