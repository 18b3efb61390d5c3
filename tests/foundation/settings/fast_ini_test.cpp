#include "foundation/settings/fast_ini.h"

#include "foundation/abort.h"
#include "foundation/settings/security_level.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace orbel {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// The whole file in one read (the stream-iterator reader is slow for large files under ASan).
std::string ReadLarge(const std::filesystem::path& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

constexpr const char* kBom = "\xEF\xBB\xBF";
constexpr const char* kAbsent = "<default>";

std::string Utf16(const std::u16string& text, bool bigEndian, bool bom = true) {
  std::string out;
  std::u16string all = bom ? u"\uFEFF" + text : text;
  for (char16_t u : all) {
    const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

// One table for the reading and saving rules of the store. A case loads `file` (no file when
// empty), applies `change` and then saves and loads again (when there is a change), and checks
// one key and, when `saved` is set, the exact bytes of the saved file ("" for a deleted file).
struct IniCase {
  const char* rule;
  std::string file;
  std::function<void(TFastIni&)> change;
  const char* section;
  const char* key;
  std::string value;  // kAbsent: the key doesn't exist and reads as the default
  std::optional<std::string> saved = std::nullopt;
};

std::function<void(TFastIni&)> Write(const char* section, const char* key, std::string value) {
  return [=](TFastIni& ini) { ini.WriteString(section, key, value); };
}
const auto kJustSave = [](TFastIni&) {};

TEST(FastIni, ReadingAndSavingRules) {
  const IniCase cases[] = {
      {"plain key", "[S]\nK=v\n", {}, "S", "K", "v"},
      {"key and value trimmed", "[S]\n \t K  =  v w \t\n", {}, "S", "K", "v w"},
      {"keys are case-sensitive", "[S]\nk=v\n", {}, "S", "K", kAbsent},
      {"sections are case-sensitive", "[s]\nK=v\n", {}, "S", "K", kAbsent},
      {"last section of a name wins", "[S]\nK=1\n[T]\nK=3\n[S]\nK=2\n", {}, "S", "K", "2"},
      {"only the last section is searched", "[S]\nK=1\n[S]\nJ=2\n", {}, "S", "K", kAbsent},
      {"last line of a key wins", "[S]\nK=1\nK=2\nJ=3\n", {}, "S", "K", "2"},
      {"quoted value keeps semicolons and blanks", "[S]\nK=\" a;b \"\n", {}, "S", "K", " a;b "},
      {"text after the closing quote dropped", "[S]\nK=\"a\" ; remark\n", {}, "S", "K", "a"},
      {"unclosed quoted value runs to the end", "[S]\nK=\"a;b\n", {}, "S", "K", "a;b"},
      {"empty quoted value exists", "[S]\nK=\"\"\n", {}, "S", "K", ""},
      {"quoted key keeps its blanks", "[S]\n\" K \" = v\n", {}, "S", " K ", "v"},
      {"quoted key with a quoted value", "[S]\n\"K\"=\"v;w\"\n", {}, "S", "K", "v;w"},
      {"quoted key without = is a raw line", "[S]\n\"K\" x\n", {}, "S", "K", kAbsent},
      {"semicolon cuts an unquoted value", "[S]\nK=v  ; remark\n", {}, "S", "K", "v"},
      {"empty unquoted value drops the key", "[S]\nK=\n", {}, "S", "K", kAbsent},
      {"only a remark drops the key", "[S]\nK= ; remark\n", {}, "S", "K", kAbsent},
      {"comment line skipped", "[S]\n;K=v\n", {}, "S", "K", kAbsent},
      {"lines before the first section skipped", "K=v\n[S]\n", {}, "S", "K", kAbsent},
      {"commented header is no section", ";[S]\nK=v\n", {}, "S", "K", kAbsent},
      {"header trimmed inside its brackets", "[  S  ]\nK=v\n", {}, "S", "K", "v"},
      {"header without closing bracket is a line", "[S]\n[T\nK=v\n", {}, "S", "K", "v"},
      {"value after the first =", "[S]\nK=a=b\n", {}, "S", "K", "a=b"},
      {"empty key", "[S]\n=v\n", {}, "S", "", "v"},
      {"CR, LF and CR LF end lines", "[S]\rJ=1\r\nK=v\nL=2", {}, "S", "K", "v"},
      {"UTF-8 with byte-order mark", std::string(kBom) + "[S]\r\nK=\xC3\xBC\r\n", {}, "S", "K", "\xC3\xBC"},
      {"UTF-8 without byte-order mark", "[S]\nK=\xE2\x82\xAC\n", {}, "S", "K", "\xE2\x82\xAC"},
      {"Windows-1252 when not UTF-8", "[S]\nK=\xFC\x80\n", {}, "S", "K", "\xC3\xBC\xE2\x82\xAC"},
      {"UTF-16 little-endian", Utf16(u"[S]\r\nK=\u00FC\U0001F600\r\n", false), {}, "S", "K", "\xC3\xBC\xF0\x9F\x98\x80"},
      {"UTF-16 big-endian", Utf16(u"[S]\r\nK=\u00FC\r\n", true), {}, "S", "K", "\xC3\xBC"},
      // Written values that the plain rules would change are saved in quotes.
      {"written semicolon kept", "", Write("S", "K", "a;b"), "S", "K", "a;b", std::string(kBom) + "[S]\r\nK=\"a;b\"\r\n\r\n"},
      {"written blanks kept", "", Write("S", "K", "  a b  "), "S", "K", "  a b  "},
      {"written empty value kept", "", Write("S", "K", ""), "S", "K", "", std::string(kBom) + "[S]\r\nK=\"\"\r\n\r\n"},
      {"written key with blanks kept", "", Write("S", " K ", "v"), "S", " K ", "v"},
      {"written key with a leading semicolon kept", "", Write("S", ";K", "v"), "S", ";K", "v"},
      {"written = in a value survives", "", Write("S", "K", "a=b"), "S", "K", "a=b"},
      // A text that holds a quote can't be quoted: a save and a reload give it back changed.
      {"written leading quote unquotes", "", Write("S", "K", "\"a\" b"), "S", "K", "a"},
      {"float beyond 15 digits is rounded", "", [](TFastIni& ini) { ini.WriteFloat("S", "K", 0.1 + 0.2); }, "S", "K",
       "0.3"},
      {"17-digit float keeps 15", "", [](TFastIni& ini) { ini.WriteFloat("S", "K", 1.2345678901234567e9); }, "S",
       "K", "1234567890.12346"},
      // Saving.
      {"saved with byte-order mark and CR LF", "", Write("S", "K", "v"), "S", "K", "v",
       std::string(kBom) + "[S]\r\nK=v\r\n\r\n"},
      {"saving keeps order and duplicates", "[S]\nK=1\n[T]\nraw line\n[S]\nK=2\n", kJustSave, "S", "K", "2",
       std::string(kBom) + "[S]\r\nK=1\r\n\r\n[T]\r\nraw line\r\n\r\n[S]\r\nK=2\r\n\r\n"},
      {"section without keys stays", "[E]\n[S]\nK=v\n", kJustSave, "S", "K", "v",
       std::string(kBom) + "[E]\r\n\r\n[S]\r\nK=v\r\n\r\n"},
      {"erasing the later section shows the earlier", "[S]\nK=1\n[S]\nK=2\n",
       [](TFastIni& ini) { ini.EraseSection("S"); }, "S", "K", "1"},
      {"erasing a key removes its last line", "",
       [](TFastIni& ini) {
         ini.WriteString("S", "K", "1");
         ini.WriteString("S", "K", "2");
         ini.EraseKey("S", "K");
       },
       "S", "K", "1"},
      {"erasing the last key removes the section", "[S]\nK=v\n[T]\nJ=1\n",
       [](TFastIni& ini) { ini.EraseKey("S", "K"); }, "S", "K", kAbsent,
       std::string(kBom) + "[T]\r\nJ=1\r\n\r\n"},
      {"lone quote adds no empty line", "[S]\n\"\nK=v\n\"\"\n", kJustSave, "S", "K", "v",
       std::string(kBom) + "[S]\r\nK=v\r\n\r\n"},
      {"store without sections deletes its file", "[S]\nK=v\n", [](TFastIni& ini) { ini.EraseKey("S", "K"); },
       "S", "K", kAbsent, ""},
      {"erasing every section of a name", "[S]\nK=1\n[T]\nJ=1\n[S]\nL=2\n",
       [](TFastIni& ini) {
         ini.EraseEverySection("S");
         ini.WriteString("S", "L", "3");
       },
       "S", "K", kAbsent, std::string(kBom) + "[T]\r\nJ=1\r\n\r\n[S]\r\nL=3\r\n\r\n"},
  };
  TempDir dir;
  int index = 0;
  for (const IniCase& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::filesystem::path path = dir / ("case" + std::to_string(index++) + ".ini");
    if (!c.file.empty()) writeFile(path, c.file);
    TFastIni ini(path);
    if (c.change) {
      c.change(ini);
      ini.Save();
      ini.Load();
    }
    EXPECT_EQ(ini.ReadString(c.section, c.key, kAbsent), c.value);
    EXPECT_EQ(ini.ValueExists(c.section, c.key), c.value != kAbsent);
    if (c.saved) {
      EXPECT_EQ(std::filesystem::exists(path), !c.saved->empty());
      EXPECT_EQ(readFile(path), *c.saved);
    }
  }
}

// An owner that replaces its section (erases every section of its name, writes its keys, saves)
// leaves every other section as it was read: its keys, lines and order, whatever their bytes.
// Each case gives the file and the saved bytes, which load back and save to the same bytes.
TEST(FastIni, AnOwnersSaveKeepsEveryOtherSectionAsItWasRead) {
  const std::string own = "[Own]\r\nK=1\r\n\r\n";
  const struct {
    const char* rule;
    std::string file;
    std::string saved;  // after the byte-order mark, before the owner's section
  } cases[] = {
      {"names and values that are no UTF-8, with a byte-order mark: replacement characters",
       std::string(kBom) + "[A\xFE\xFF" "b]\r\nP\xA4=\xA4\r\n[Own]\r\nK=0\r\n",
       "[A\xEF\xBF\xBD\xEF\xBF\xBD" "b]\r\nP\xEF\xBF\xBD=\xEF\xBF\xBD\r\n\r\n"},
      {"names and values that are no UTF-8, without a mark: Windows-1252",
       "[A\xFE\xFF]\r\nP\xA4=\xA4\r\n[Own]\r\nK=0\r\n", "[A\xC3\xBE\xC3\xBF]\r\nP\xC2\xA4=\xC2\xA4\r\n\r\n"},
      {"duplicated sections, the owner's among them", "[A]\nK=1\n[Own]\nX=1\n[A]\nK=2\n[Own]\nY=2\n[B]\nraw\n",
       "[A]\r\nK=1\r\n\r\n[A]\r\nK=2\r\n\r\n[B]\r\nraw\r\n\r\n"},
      {"empty, blank and semicolon values and quoted keys keep their quotes",
       "[A]\r\nE=\"\"\r\nV=\" a;b \"\r\n\" k \"=v\r\n\";k\"=v\r\n\"[k\"=v]\r\n\"k\"=\"\"\r\n",
       "[A]\r\nE=\"\"\r\nV=\" a;b \"\r\n\" k \"=v\r\n\";k\"=v\r\n\"[k\"=v]\r\nk=\"\"\r\n\r\n"},
      {"a key line like a section header whose key and value hold quotes: an empty remark",
       "[A]\r\n[\",=x\"] ;\r\n", "[A]\r\n[\",=x\"] ;\r\n\r\n"},
      {"a last line without an end", "[A]\nK=v\n[Own]\nK=0\n[B]\nJ=w", "[A]\r\nK=v\r\n\r\n[B]\r\nJ=w\r\n\r\n"},
      {"the kit library's file that lost a key",
       std::string(kBom) + "[Au\xFE\xFFt\xF9\xF9\xF9oCal]\r\nPort1=1\r\n\r\n[CadKits]\r\nWelectedKitIndex=\"\r\n"
                           "AutoSelectZ0=0\r\nSy\xA4[1]=75\r\n\r\n",
       "[Au\xEF\xBF\xBD\xEF\xBF\xBDt\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDoCal]\r\nPort1=1\r\n\r\n[CadKits]\r\n"
       "WelectedKitIndex=\"\"\r\nAutoSelectZ0=0\r\nSy\xEF\xBF\xBD[1]=75\r\n\r\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::filesystem::path path = writeFile(dir / "owned.ini", c.file);
    {
      TFastIni owner(path);
      owner.EraseEverySection("Own");
      owner.WriteString("Own", "K", "1");
      owner.Save();
    }
    const std::string saved = readFile(path);
    EXPECT_EQ(saved, std::string(kBom) + c.saved + own);
    TFastIni again(path);
    again.EraseEverySection("Own");
    again.WriteString("Own", "K", "1");
    again.Save();
    EXPECT_EQ(readFile(path), saved);
  }
}

// A megabyte of random bytes (a seeded draw, lines of every kind among them) around valid
// sections: the owner's save keeps the valid sections as they were, and what it wrote loads
// back to itself, so no line of the random part changed either between the two saves.
TEST(FastIni, AnOwnersSaveOfRandomBytesAroundSectionsLoadsBackToItself) {
  std::minstd_rand random(60);
  std::string noise(std::size_t{1} << 20, '\0');
  const char frequent[] = "[]=;\" \r\n\t";
  for (char& c : noise)
    c = random() % 4 == 0 ? frequent[random() % (sizeof frequent - 1)] : static_cast<char>(random() % 256);
  const std::string file = "[A]\r\nK=1\r\nL=\" v \"\r\n" + noise + "\r\n[Own]\r\nK=0\r\n" + noise.substr(0, 4096) +
                           "\r\n[B]\r\nJ=2\r\n";
  TempDir dir;
  const std::filesystem::path path = writeFile(dir / "noise.ini", file);
  const auto ownerSave = [&] {
    TFastIni owner(path);
    owner.EraseEverySection("Own");
    owner.WriteString("Own", "K", "1");
    owner.Save();
  };
  ownerSave();
  const std::string saved = ReadLarge(path);
  const TFastIni loaded(path);
  EXPECT_EQ(loaded.ReadString("B", "J", kAbsent), "2");
  EXPECT_EQ(loaded.ReadString("Own", "K", kAbsent), "1");
  ownerSave();
  EXPECT_TRUE(ReadLarge(path) == saved) << "the second save differs from the first";
}

// A quoted key without "=" loses its quotes, and the save writes the line without them: the
// load reads the unquoted line as the next load would (a remark, an empty value, a section,
// blanks), so the first save of a loaded store already loads back to the same store.
TEST(FastIni, UnquotedLinesLoadAsTheirSaveReads) {
  const struct {
    const char* rule;
    std::string file;
    std::string saved;  // after [S]'s header, before K=v
  } cases[] = {
      {"quote runs around a remark", "\"\"\"\";\"\"x", ""},
      {"unclosed quote before a remark", "\";x", ""},
      {"unclosed quote before an empty value", "\"Port0=", ""},
      {"quoted key before a remark", "\"\" ;x", ""},
      {"quoted key with text after it", "\"K\" x", "Kx\r\n"},
      {"blanks inside the quotes", "\" J \" x", "J x\r\n"},
      {"quoted key of a key and value", "\"J=1\"", "J=1\r\n"},
      {"quoted bracketed line is a section", "\"[T]\"", "\r\n[T]\r\n"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::filesystem::path path = writeFile(dir / "quoted.ini", "[S]\n" + c.file + "\nK=v\n");
    TFastIni first(path);
    first.Save();
    const std::string saved = readFile(path);
    EXPECT_EQ(saved, std::string(kBom) + "[S]\r\n" + c.saved + "K=v\r\n\r\n");
    TFastIni second(path);
    second.Save();
    EXPECT_EQ(readFile(path), saved);
  }
}

TEST(FastIni, TypedReadsAndWrites) {
  const struct {
    const char* text;
    std::int32_t integer;  // default 99
    bool boolean;          // default true
    double real;           // default 0.5
  } cases[] = {
      {"1", 1, true, 1.0},          {"7", 7, true, 7.0},       {"-1", -1, true, -1.0},
      {"0", 0, false, 0.0},         {"true", 99, true, 0.5},   {"+12", 12, true, 12.0},
      {"2147483648", 99, true, 2147483648.0},                  {"1,5", 99, true, 1.5},
      {"2.5 GHz", 99, true, 2.5},   {"-3E-3", 99, true, -0.003},
  };
  TFastIni ini;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ini.WriteString("S", "K", c.text);
    EXPECT_EQ(ini.ReadInteger("S", "K", 99), c.integer);
    EXPECT_EQ(ini.ReadBool("S", "K", true), c.boolean);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "K", 0.5), c.real);
  }
  EXPECT_FALSE(ini.ReadBool("S", "missing", false));
  EXPECT_EQ(ini.ReadFloat("S", "missing", 0.25), 0.25);

  ini.WriteInteger("T", "I", -2147483647 - 1);
  ini.WriteBool("T", "B", true);
  ini.WriteFloat("T", "F", 1e-12);
  ini.WriteFloat("T", "G", -2.5e21);
  std::vector<std::string> lines;
  ini.ReadSectionValues("T", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"I=-2147483648", "B=1", "F=1E-12", "G=-2.5E+21"}));
}

TEST(FastIni, InMemoryWritesKeepTheirTextUntilSaved) {
  TFastIni ini;
  ini.WriteString("S", "K", "");
  EXPECT_TRUE(ini.ValueExists("S", "K"));
  EXPECT_EQ(ini.ReadString("S", "K", "d"), "");
  ini.WriteString("S", "J", "  a;b  ");
  EXPECT_EQ(ini.ReadString("S", "J", "d"), "  a;b  ");
  ini.WriteString("S", "K", "2");
  EXPECT_EQ(ini.ReadString("S", "K", "d"), "2");
  EXPECT_FALSE(ini.SectionExists("s"));
}

TEST(FastIni, ReadSectionValuesCopiesKeyAndRawLinesInOrder) {
  TFastIni ini;
  ini.WriteString("T", "A", "1");
  ini.AddLine("T", "1 2 3");
  ini.WriteString("T", "B", "x=y");
  std::vector<std::string> lines{"stale"};
  ini.ReadSectionValues("T", lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"A=1", "1 2 3", "B=x=y"}));
  ini.ReadSectionValues("missing", lines);
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ini.SectionLineCount("T"), 3);
  EXPECT_EQ(ini.SectionLineCount("missing"), 0);
}

TEST(FastIni, ParseRebuildsTheStoreFromLines) {
  TFastIni ini;
  ini.WriteString("Old", "K", "1");
  const std::vector<std::string> lines{"[S]", "K = \"v\"", "raw"};
  ini.Parse(lines);
  EXPECT_FALSE(ini.SectionExists("Old"));
  EXPECT_EQ(ini.ReadString("S", "K", ""), "v");
}

TEST(FastIni, EraseOfMissingSectionOrKeyDoesNothing) {
  TFastIni ini;
  ini.EraseKey("S", "K");
  ini.EraseSection("S");
  ini.WriteString("S", "K", "v");
  ini.EraseKey("S", "J");
  EXPECT_TRUE(ini.SectionExists("S"));
}

TEST(FastIni, MissingFileGivesAnEmptyStoreAndSavingItCreatesNothing) {
  TempDir dir;
  TFastIni ini(dir / "missing.dat");
  EXPECT_FALSE(ini.SectionExists(""));
  ini.Save();
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.dat"));
}

TEST(FastIni, FileErrorsRaiseAndKeepWhatWasThere) {
  TempDir dir;
  EXPECT_THROW(TFastIni{dir.path()}, EAbort);  // a folder can't be opened as a file

  const std::filesystem::path path = dir / "Setup.dat";
  writeFile(path, "[S]\nK=v\n");
  TFastIni ini(path);
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);  // the file's place is taken by a folder
  ini.WriteString("S", "J", "w");
  EXPECT_THROW(ini.Save(), EAbort);
  EXPECT_THROW(ini.Load(), EAbort);
  EXPECT_EQ(ini.ReadString("S", "J", ""), "w");
  EXPECT_TRUE(std::filesystem::is_directory(path));

  TFastIni nowhere(dir / "no folder" / "Setup.dat");
  nowhere.WriteString("S", "K", "v");
  EXPECT_THROW(nowhere.Save(), EAbort);
  EXPECT_EQ(nowhere.ReadString("S", "K", ""), "v");
}

// Bad files never crash and never take memory beyond their size: each loads as what parses.
TEST(FastIni, BadFilesLoadWithoutHarm) {
  std::mt19937 random(7);
  std::string binary(1 << 16, '\0');
  for (char& c : binary) c = static_cast<char>(random());
  struct Case {
    const char* name;
    std::string bytes;
    std::string value;  // of [S] K
  };
  const Case cases[] = {
      {"random bytes", binary, kAbsent},
      {"random bytes after a good section", "[S]\nK=v\n" + binary, "v"},
      {"zero bytes", std::string(1 << 16, '\0'), kAbsent},
      {"one long line", std::string(3 << 20, '['), kAbsent},
      {"invalid UTF-8 behind a byte-order mark", std::string(kBom) + "[S]\nK=a\xC0\xAF\xED\xA0\x80z\n", "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"Windows-1252 byte beyond the first piece read", "[S]\n" + std::string(3 << 20, 'x') + "\nK=\xFC\n", "\xC3\xBC"},
      {"truncated UTF-8 sequence without a mark", "[S]\nK=a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
      {"UTF-16 with an odd last byte", Utf16(u"[S]\nK=v\n", false) + "X", "v"},
      {"UTF-16 with a lone surrogate", Utf16(u"[S]\nK=\xD800v\n", false), "\xEF\xBF\xBDv"},
      {"byte-order mark only", kBom, kAbsent},
      {"half a UTF-16 mark", "\xFF", kAbsent},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = writeFile(dir / "bad.dat", c.bytes);
    TFastIni ini(path);
    EXPECT_EQ(ini.ReadString("S", "K", kAbsent), c.value);
  }
}

// A file beyond the size bound is not read: it loads empty and is kept aside at the next
// save instead of being replaced. The sparse file takes no room on the disk.
TEST(FastIni, FileBeyondTheSizeBoundLoadsEmptyAndIsKeptAside) {
  TempDir dir;
  const std::filesystem::path path = writeFile(dir / "Huge.dat", "[S]\nK=v\n");
  std::filesystem::resize_file(path, kMaxSettingsFileBytes + 1);
  TFastIni ini(path);
  EXPECT_FALSE(ini.SectionExists("S"));
  ini.WriteString("Mine", "K", "1");
  ini.Save();
  EXPECT_EQ(std::filesystem::file_size(dir / "Huge.dat.unreadable"), kMaxSettingsFileBytes + 1);
  EXPECT_EQ(TFastIni(path).ReadString("Mine", "K", ""), "1");
}

// A four-port calibration in the shape the correction tables write: per port pair a key
// section and a data section of one raw line per point. The full size (200001 points, some
// 400 MB) is measured in bench/ini_bench.cpp; this runs the same path on fewer points.
TEST(FastIni, LoadsAndSavesACalibrationOfRealisticShape) {
  constexpr int kPorts = 4;
  constexpr int kPoints = 4001;
  TempDir dir;
  const std::filesystem::path path = dir / "FourPort.cal";
  {
    TFastIni ini(path);
    for (int r = 1; r <= kPorts; ++r) {
      for (int s = 1; s <= kPorts; ++s) {
        const std::string section = "Channel1\\Cal\\S" + std::to_string(r) + std::to_string(s);
        ini.WriteString(section, "CalPorts[0]", std::to_string(r - 1));
        ini.WriteString(section, "CalPorts[1]", std::to_string(s - 1));
        for (int p = 0; p < kPoints; ++p) {
          ini.AddLine(section + "\\Data", "1.00000000000E+0" + std::to_string(p % 10) +
                                              " +1.234567890E-01 -2.345678901E-02 +9.876543210E-01"
                                              " -1.000000000E-03 +5.555555555E-02 -6.666666666E-04");
        }
      }
    }
    ini.Save();
  }
  const std::string saved = ReadLarge(path);
  TFastIni ini(path);
  std::vector<std::string> lines;
  ini.ReadSectionValues("Channel1\\Cal\\S43\\Data", lines);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kPoints));
  EXPECT_EQ(lines.back().substr(0, 17), "1.00000000000E+00");
  EXPECT_EQ(ini.ReadString("Channel1\\Cal\\S43", "CalPorts[0]", ""), "3");
  ini.Save();
  EXPECT_TRUE(ReadLarge(path) == saved);
}

}  // namespace
}  // namespace orbel
