#pragma once
// The localisation module. The language is chosen once per run from "Setup.dat" (section
// "Language", key "Code", default "en") and its file "lang_<code>.txt" in System/Lang is
// loaded: translations of the English texts, the unit symbols and the SI prefixes. English is
// built in; a text without translation stays English. A language built into the program as the
// resource "Lang_<code>" (INI text in UTF-8 or Windows-1252) is used unless the user put a file
// of that name in place.
//
// Forms translate themselves when created: the GUI walks its widgets' texts through
// Translate(); fonts carried as resources reach the GUI through resource_font.h.
#include "foundation/localisation/unit_kind.h"
#include "foundation/settings/fast_ini.h"

#include <array>
#include <string>
#include <vector>

namespace orbel {

class TLang {
public:
  // Reads the language code, loads the language and installs this module as the program's
  // translator and source of SI prefixes; builds the list of languages offered.
  TLang();
  // Removes what the constructor installed.
  ~TLang();
  TLang(const TLang&) = delete;
  TLang& operator=(const TLang&) = delete;

  const std::string& Code() const { return code_; }
  // "en" first, then the code of every language file found.
  const std::vector<std::string>& Languages() const { return languages_; }

  std::string Translate(const std::string& text) const;
  std::string ReadLangString(const std::string& section, const std::string& key,
                             const std::string& defaultValue) const;
  // The symbol of a unit kind; empty outside 0..20.
  std::string GetUnitName(int kind) const;
  // The SI prefix of 10^exponent for multiples of 3 from -18 to 18, else "E" and the signed
  // exponent ("E+2", "E-21").
  std::string GetMultiplierName(int exponent) const;
  std::string GetLocaleMultiplier(int exponent) const { return GetMultiplierName(exponent); }
  // "English" for 0, the "Name" of a language file (its code when it has none), else empty.
  std::string GetLanguageName(int index) const;

  // Stores the language for the next start and offers to restart at once. The language in use
  // doesn't change before the restart.
  void SetLanguage(const std::string& code);

  // Loads the file of the present language.
  void LoadLanguage();

private:
  std::string code_ = "en";
  std::vector<std::string> languages_;
  TFastIni store_;
  std::array<std::string, kUnitKindCount> units_;
  std::array<std::string, 13> multipliers_;
};

// The path of the language file "lang_<code>.txt" in System/Lang, found without regard to ASCII
// case; empty when there is none.
std::string FindLanguageFile(const std::string& code);

// The program's one localisation module, created first at start-up and installed by the program
// entry, which keeps owning it.
TLang& Lang();
void InstallLang(TLang* lang);
bool HasLang();
// The symbol of a unit kind from the installed language, or the built-in one while none is
// installed (tools, tests); empty outside 0..20.
std::string UnitSymbol(int kind);

}  // namespace orbel
