#include "foundation/localisation/lang.h"

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/localisation/locale_multiplier.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/text/text_format.h"
#include "foundation/localisation/translate_hook.h"
#include "support/foundation/clean_data_root.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace orbel {
namespace {

namespace fs = std::filesystem;

// Answers every box with No and remembers what it was asked.
class NoPresenter : public MessageBoxPresenter {
public:
  int Show(const std::string& text, const std::string& caption, int flags) override {
    asked.push_back(caption + "|" + text);
    lastFlags = flags;
    return IDNO;
  }
  std::vector<std::string> asked;
  int lastFlags = 0;
};

class LangTest : public test::CleanDataRootTest {
protected:
  void SetUp() override {
    CleanDataRootTest::SetUp();
    SetMessageBoxPresenter(&presenter_);
  }
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    CleanDataRootTest::TearDown();
  }
  NoPresenter presenter_;

  static void UseLanguage(const std::string& code) {
    test::writeFile(GetSetupFilePath(true), "[Language]\r\nCode=" + code + "\r\n");
  }
  static void WriteLanguageFile(const std::string& fileName, const std::string& text) {
    test::writeFile(GetDataFolder(DataFolder::Lang, true) + fileName, text);
  }
};

constexpr const char* kGerman =
    "\xEF\xBB\xBF[Language]\r\nName=Deutsch\r\n\r\n"
    "[Captions]\r\nFrequency=Frequenz\r\nStart=Anfang\r\nBlank =nie\r\n\r\n"
    "[Base Units]\r\nOhm=Ohm\r\nSecond=Sek\r\n\r\n"
    "[Unit Multipliers]\r\n1E+03=K\r\n1E-06=u\r\n1E+00=\r\n\r\n"
    "[Log Mag]\r\nTraceUnits=dB\r\n";

TEST_F(LangTest, EnglishNeedsNoFile) {
  TLang lang;
  EXPECT_EQ(lang.Code(), "en");
  EXPECT_EQ(lang.Translate("Frequency"), "Frequency");
  struct Unit {
    int kind;
    const char* symbol;
  };
  for (auto [kind, symbol] : {Unit{0, "Hz"}, Unit{3, "s"}, Unit{6, "\u03A9"}, Unit{7, "\u00B0"}, Unit{9, "\u00B0C"},
                              Unit{12, "U"}, Unit{20, "in"}, Unit{21, ""}, Unit{-1, ""}})
    EXPECT_EQ(lang.GetUnitName(kind), symbol) << kind;
  struct Prefix {
    int exponent;
    const char* text;
  };
  for (auto [exponent, text] : {Prefix{-18, "a"}, Prefix{-6, "\u00B5"}, Prefix{0, ""}, Prefix{3, "k"},
                                Prefix{18, "E"}, Prefix{2, "E+2"}, Prefix{-4, "E-4"}, Prefix{-21, "E-21"},
                                Prefix{21, "E+21"}, Prefix{1, "E+1"}})
    EXPECT_EQ(lang.GetMultiplierName(exponent), text) << exponent;
  EXPECT_EQ(lang.Languages(), std::vector<std::string>{"en"});
  EXPECT_EQ(lang.GetLanguageName(0), "English");
  EXPECT_EQ(lang.GetLanguageName(1), "");
}

TEST_F(LangTest, LanguageFileTranslatesCaptionsUnitsAndPrefixes) {
  UseLanguage("de");
  WriteLanguageFile("Lang_DE.TXT", kGerman);  // file names match in any case
  TLang lang;
  EXPECT_EQ(lang.Code(), "de");
  EXPECT_EQ(lang.Translate("Frequency"), "Frequenz");
  EXPECT_EQ(lang.Translate("frequency"), "frequency");  // captions match case-sensitively
  EXPECT_EQ(lang.Translate("Stop"), "Stop");           // no translation: stays English
  EXPECT_EQ(lang.Translate("Blank "), "Blank ");       // can't be a key
  EXPECT_EQ(lang.GetUnitName(6), "Ohm");
  EXPECT_EQ(lang.GetUnitName(3), "Sek");
  EXPECT_EQ(lang.GetUnitName(0), "Hz");
  EXPECT_EQ(lang.GetMultiplierName(3), "K");
  EXPECT_EQ(lang.GetMultiplierName(-6), "u");
  EXPECT_EQ(lang.GetMultiplierName(6), "M");
  EXPECT_EQ(lang.GetMultiplierName(0), "");
  EXPECT_EQ(lang.ReadLangString("Log Mag", "TraceUnits", "x"), "dB");
  EXPECT_EQ(lang.ReadLangString("Log Mag", "ScaleUnits", "x"), "x");
}

TEST_F(LangTest, CreatedModuleServesTheProgramsHooks) {
  UseLanguage("de");
  WriteLanguageFile("lang_de.txt", kGerman);
  {
    TLang lang;
    EXPECT_EQ(TranslateText("Start"), "Anfang");
    EXPECT_EQ(MultiplierName(3), "K");
    ASSERT_TRUE(GetLocaleMultiplier());
    EXPECT_EQ(GetLocaleMultiplier()(-6), "u");
    EXPECT_EQ(GetLocaleMultiplier()(5), "E+5");
  }
  EXPECT_EQ(TranslateText("Start"), "Start");
  EXPECT_EQ(MultiplierName(3), "k");
  EXPECT_FALSE(GetLocaleMultiplier());
}

TEST_F(LangTest, LanguagesOfferedAreTheTwoLetterFiles) {
  WriteLanguageFile("lang_de.txt", kGerman);
  WriteLanguageFile("LANG_fr.txt", "[Captions]\r\nStart=D\xC3\xA9" "but\r\n");
  WriteLanguageFile("lang_fra.txt", "[Language]\r\nName=Three letters\r\n");
  WriteLanguageFile("lang_x.txt", "");
  WriteLanguageFile("lang_es.ini", "");
  fs::create_directories(GetDataFolder(DataFolder::Lang, false) + "lang_it.txt");
  TLang lang;
  EXPECT_EQ(lang.Languages(), (std::vector<std::string>{"en", "de", "fr"}));
  EXPECT_EQ(lang.GetLanguageName(1), "Deutsch");
  EXPECT_EQ(lang.GetLanguageName(2), "fr");  // no "Name": the code
  EXPECT_EQ(lang.GetLanguageName(3), "");
  EXPECT_EQ(lang.GetLanguageName(-1), "");
  EXPECT_EQ(lang.Translate("Frequency"), "Frequency");  // the language in use is still English
}

TEST_F(LangTest, MissingLanguageFileLeavesEnglish) {
  UseLanguage("nl");
  TLang lang;
  EXPECT_EQ(lang.Code(), "nl");
  EXPECT_EQ(lang.Translate("Frequency"), "Frequency");
  EXPECT_EQ(lang.GetUnitName(6), "\u03A9");
  EXPECT_EQ(lang.GetMultiplierName(-6), "\u00B5");
}

TEST_F(LangTest, SetLanguageStoresTheCodeForTheNextStart) {
  TLang lang;
  TFastIni other(GetSetupFilePath(true));
  other.WriteString("MiscSetup", "BeepWarningEnable", "0");
  other.Save();

  lang.SetLanguage("de");
  EXPECT_EQ(TFastIni(GetSetupFilePath(false)).ReadString("Language", "Code", ""), "de");
  EXPECT_EQ(TFastIni(GetSetupFilePath(false)).ReadString("MiscSetup", "BeepWarningEnable", ""), "0");
  EXPECT_EQ(lang.Code(), "en");  // only after the restart
  EXPECT_EQ(TLang().Code(), "de");

  EXPECT_EQ(presenter_.asked,
            std::vector<std::string>{"Warning|Language will be switched after the program restart.\nRestart now?"});
  EXPECT_EQ(presenter_.lastFlags & 0xF, MB_YESNO);

  lang.SetLanguage("en");  // same as in use: nothing changes, nothing asked
  EXPECT_EQ(presenter_.asked.size(), 1u);
  EXPECT_EQ(TFastIni(GetSetupFilePath(false)).ReadString("Language", "Code", ""), "de");

  UseLanguage("de");
  TLang german;
  german.SetLanguage("en");  // English is stored as no section at all
  TFastIni setup(GetSetupFilePath(false));
  EXPECT_FALSE(setup.SectionExists("Language"));
}

}  // namespace
}  // namespace orbel
