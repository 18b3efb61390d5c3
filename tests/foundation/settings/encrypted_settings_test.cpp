#include "foundation/settings/encrypted_settings.h"

#include "foundation/abort.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/rc5_simple.h"
#include "foundation/settings/security_level.h"
#include "foundation/settings/settings_key.h"
#include "foundation/text/text_encoding.h"
#include "support/foundation/refused_file_writes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace orbel {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// Written by an independent RC5 implementation with the built-in key and the initialisation
// vector 01..08: "[Language]" Code=de, "[MiscSetup]" Beep=10 and Name=Prüfplatz Ω, 130 text
// bytes, so the last block carries 6 bytes of padding.
const std::string kFileWithBuiltInKey(
    "\x53\x54\x35\x01\x9c\x47\x31\x07\x5b\x3b\xca\x3e\xe2\xfa\x73\x14\xcb\x91\x70\xbf\x7c\x5f\xff\x4d\xf1\xad\x4c\x14\xd5\x78\x80\x35"
    "\x03\x7e\xf2\xfa\x2d\x21\x78\x8a\xec\xed\xd3\x0e\x09\xa0\x8e\xe6\x71\x25\x2b\xec\xf0\x95\x0c\xb9\x5b\x31\x37\x4b\xd2\x9f\x7e\xec"
    "\xd1\x57\xb2\x33\xdb\x42\x95\x2f\x9e\x2e\x9c\x55\x8a\xbd\x6b\xcf\xbc\xd5\xd2\xb3\x0f\xc2\x78\x15\x2e\x94\x0d\xbd\x4e\xf2\x02\x69"
    "\x3e\xa9\x6a\xe5\x46\xae\x48\xb8\xa2\xae\x48\xb1\x5c\xec\xd3\xa1\x77\x3c\x1b\xaf\xba\x48\x2e\xac\x76\x82\x1a\x29\x26\xc1\x36\x93"
    "\xa5\x52\x90\xaf\x8b\xc0\x41\x3c\x65\xa1\x94\x71\x13\xb3\xb8\xd2\x82\xc4\x93\x8e\xec\x0a\x25\xcd\x03\x08\x11\x6b\x02\x30\xd2\xc2"
    "\xb7\x49\xa5\xca",
    164);

class EncryptedSettings : public ::testing::Test {
protected:
  void SetUp() override { unsetenv(kSettingsKeyFileVariable); }
  void TearDown() override {
    SetSecurityLevel(Security::None);
    unsetenv(kSettingsKeyFileVariable);
  }
  TempDir dir_;
};

TEST_F(EncryptedSettings, FileWrittenWithTheBuiltInKeyLoads) {
  const std::filesystem::path path = writeFile(dir_ / "Setup.dat", kFileWithBuiltInKey);
  TFastIni ini(path);
  EXPECT_EQ(ini.ReadString("Language", "Code", ""), "de");
  EXPECT_EQ(ini.ReadString("MiscSetup", "Beep", ""), "10");
  EXPECT_EQ(ini.ReadString("MiscSetup", "Name", ""), "Pr\xC3\xBC" "fplatz \xCE\xA9");
  // Cut to whole blocks with a stray byte added: still the same file.
  writeFile(path, kFileWithBuiltInKey + "\x7F");
  EXPECT_EQ(TFastIni(path).ReadString("Language", "Code", ""), "de");
}

TEST_F(EncryptedSettings, SavedAtHighLoadsAtEveryLevelAndSavesPlainBelowHigh) {
  const std::filesystem::path path = dir_ / "Interface.dat";
  SetSecurityLevel(Security::High);
  {
    TFastIni ini(path);
    ini.WriteString("Remote", "Port", "5025");  // "[Remote]\r\nPort=5025\r\n\r\n": 23 characters
    ini.Save();
  }
  const std::string first = readFile(path);
  EXPECT_TRUE(HasEncryptedSettingsSignature(first));
  EXPECT_EQ(first.size(), 4u + 24u + 48u);  // 46 text bytes and 2 of padding

  TFastIni again(path);
  again.Save();
  EXPECT_NE(readFile(path), first);  // fresh random blocks, padding and chaining start

  for (Security level : {Security::None, Security::Low, Security::High}) {
    SetSecurityLevel(level);
    EXPECT_EQ(TFastIni(path).ReadString("Remote", "Port", ""), "5025");
  }
  SetSecurityLevel(Security::Low);
  TFastIni(path).Save();
  EXPECT_EQ(readFile(path), "\xEF\xBB\xBF[Remote]\r\nPort=5025\r\n\r\n");
}

TEST_F(EncryptedSettings, TextOfWholeBlocksGetsNoPadding) {
  const std::filesystem::path path = dir_ / "Blocks.dat";
  SetSecurityLevel(Security::High);
  TFastIni ini(path);
  ini.WriteString("S", "K", "v");  // "[S]\r\nK=v\r\n\r\n": 12 characters, 24 bytes
  ini.Save();
  EXPECT_EQ(std::filesystem::file_size(path), 4u + 24u + 24u);
}

// A store of many of the writer's passes, with sequences of each length and broken ones at the
// ends of names, keys and values, saves as the frame of its whole text: the text of its plain
// save in UTF-16, decrypted byte for byte, in the size that frame takes.
TEST_F(EncryptedSettings, LargeStoreSavesTheFrameOfItsWholeText) {
  const std::filesystem::path path = dir_ / "Large.dat";
  const char* const ends[] = {"", "\xCE\xA9", "\xE2\x82", "\xF0\x9F\x98\x80", "\xFF"};
  TFastIni ini(path);
  for (int s = 0; s < 40; ++s) {
    const std::string section = "S" + std::to_string(s) + ends[s % 5];
    for (int k = 0; k < 400; ++k)
      ini.WriteString(section, "K" + std::to_string(k) + ends[k % 5], std::string("1.234567890E+09") + ends[(k + s) % 5]);
  }
  ini.Save();
  const std::string plainText = readFile(path).substr(3);  // after the byte-order mark
  SetSecurityLevel(Security::High);
  ini.Save();
  const std::string file = readFile(path);
  ASSERT_TRUE(HasEncryptedSettingsSignature(file));

  const std::string expected = Utf8ToUtf16LeBytes(plainText);
  ASSERT_GT(expected.size(), std::size_t{4} << 17);
  std::string decrypted;
  RC5Simple(SettingsKey()).Decrypt(file.substr(kEncryptedSettingsSignature.size()), decrypted);
  EXPECT_TRUE(decrypted == expected);
  EXPECT_EQ(file.size(), 4 + RC5Simple::kHeaderBytes + (expected.size() + 7) / 8 * 8);
  EXPECT_EQ(TFastIni(path).ReadString("S1\xCE\xA9", "K0", ""), "1.234567890E+09\xCE\xA9");
}

// Every truncation and every bit of damage in the length block fails the length check; other
// damage garbles text, which parses like any text. Nothing crashes or reads past the data.
TEST_F(EncryptedSettings, DamagedOrTruncatedFilesLoadEmpty) {
  const std::filesystem::path path = dir_ / "Setup.dat";
  for (std::size_t size = 0; size < kFileWithBuiltInKey.size() / 8 * 8 - 4; ++size) {
    SCOPED_TRACE(size);
    writeFile(path, kFileWithBuiltInKey.substr(0, size));
    TFastIni ini(path);
    EXPECT_FALSE(ini.SectionExists("Language"));
  }
  for (std::size_t bit = 0; bit < 64; ++bit) {
    std::string damaged = kFileWithBuiltInKey;
    damaged[4 + 16 + bit / 8] ^= static_cast<char>(1 << (bit % 8));
    writeFile(path, damaged);
    EXPECT_FALSE(TFastIni(path).SectionExists("Language")) << bit;
  }
  for (std::size_t at = 4; at < kFileWithBuiltInKey.size(); ++at) {
    std::string damaged = kFileWithBuiltInKey;
    damaged[at] ^= 0x5A;
    writeFile(path, damaged);
    TFastIni ini(path);  // loads something or nothing
  }
}

// A file that doesn't decode must not be replaced by the first owner that saves its own section:
// it is kept as "<name>.unreadable", byte for byte.
TEST_F(EncryptedSettings, UndecodableFileIsKeptAsideBeforeItIsReplaced) {
  const std::filesystem::path path = dir_ / "Setup.dat";
  const std::string damaged = kFileWithBuiltInKey.substr(0, 60);
  writeFile(path, damaged);

  TFastIni ini(path);
  EXPECT_FALSE(ini.SectionExists("Language"));
  ini.EraseSection("Language");
  ini.WriteString("Language", "Code", "fr");
  ini.Save();
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), damaged);
  EXPECT_EQ(TFastIni(path).ReadString("Language", "Code", ""), "fr");

  ini.WriteString("Language", "Name", "x");
  ini.Save();  // the second save replaces the new file as usual
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), damaged);
}

TEST_F(EncryptedSettings, UndecodableFileIsKeptAsideAlsoWhenTheStoreEndsEmpty) {
  const std::filesystem::path path = writeFile(dir_ / "Setup.dat", kFileWithBuiltInKey.substr(0, 60));
  TFastIni ini(path);
  ini.EraseSection("MiscSetup");
  ini.Save();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), kFileWithBuiltInKey.substr(0, 60));
}

// Another store that loaded the same file and saved first has replaced it with a readable one;
// that one is not taken for the undecodable file.
TEST_F(EncryptedSettings, OnlyTheFileThatFailedIsKeptAside) {
  const std::filesystem::path path = writeFile(dir_ / "Setup.dat", kFileWithBuiltInKey.substr(0, 60));
  TFastIni first(path);
  TFastIni second(path);
  first.WriteString("A", "K", "1");
  first.Save();
  second.WriteString("B", "K", "2");
  second.Save();
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), kFileWithBuiltInKey.substr(0, 60));
  EXPECT_EQ(TFastIni(path).ReadString("B", "K", ""), "2");
}

// Each undecodable file that turns up under the name gets a copy of its own: an earlier copy
// is never replaced.
TEST_F(EncryptedSettings, EveryUndecodableFileIsKeptUnderTheNextFreeName) {
  const std::filesystem::path path = dir_ / "Setup.dat";
  std::vector<std::string> damaged;
  for (int i = 0; i < 3; ++i) {
    damaged.push_back(kFileWithBuiltInKey.substr(0, 60) + std::string(static_cast<std::size_t>(i), '\x7F'));
    writeFile(path, damaged.back());
    TFastIni ini(path);
    ASSERT_FALSE(ini.SectionExists("Language"));
    ini.WriteString("Language", "Code", "fr");
    ini.Save();
    EXPECT_EQ(TFastIni(path).ReadString("Language", "Code", ""), "fr");
  }
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), damaged[0]);
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable.1"), damaged[1]);
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable.2"), damaged[2]);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Setup.dat.unreadable.3"));
}

// The copy is made before the save, but the file stays under its own name until the new one
// replaces it: a save that fails leaves it there. A store that loaded the same file finds it
// kept already and makes no second copy.
TEST_F(EncryptedSettings, FailedSaveLeavesTheUndecodableFileInPlace) {
  const std::string damaged = kFileWithBuiltInKey.substr(0, 60);
  const std::filesystem::path path = writeFile(dir_ / "Setup.dat", damaged);
  TFastIni first(path);
  TFastIni second(path);
  first.WriteString("A", "K", "1");
  {
    test::RefusedFileWrites refused;
    EXPECT_THROW(first.Save(), EAbort);
  }
  EXPECT_EQ(readFile(path), damaged);
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), damaged);

  second.WriteString("B", "K", "2");
  second.Save();
  EXPECT_EQ(TFastIni(path).ReadString("B", "K", ""), "2");
  EXPECT_EQ(readFile(dir_ / "Setup.dat.unreadable"), damaged);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Setup.dat.unreadable.1"));
}

}  // namespace
}  // namespace orbel
