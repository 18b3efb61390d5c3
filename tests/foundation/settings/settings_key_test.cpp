/*
 * Checks which key SettingsKey returns: the one in the file that an environment variable names, or
 * the built-in one when the variable is unset or its file unusable. The fixture notes the built-in
 * key first, then each test points the variable at a file. Variable and security level outlive a
 * single test, so the fixture resets both afterwards.
 */
#include "foundation/settings/settings_key.h"

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/security_level.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace orbel {
namespace {

using test::TempDir;
using test::writeFile;

class SettingsKeyFile : public ::testing::Test {
protected:
  void SetUp() override {
    // Cleared before the next line, since a variable inherited from the environment could put
    // another key into builtIn_.
    unsetenv(kSettingsKeyFileVariable);
    builtIn_ = SettingsKey();
  }
  void TearDown() override {
    SetSecurityLevel(Security::None);
    unsetenv(kSettingsKeyFileVariable);
  }
  void UseKeyFile(const std::string& contents) {
    setenv(kSettingsKeyFileVariable, writeFile(dir_ / "settings.key", contents).c_str(), 1);
  }
  // Saves a small store encrypted with whatever key is in force now.
  std::filesystem::path SaveEncrypted() {
    SetSecurityLevel(Security::High);
    TFastIni ini(dir_ / "Setup.dat");
    ini.WriteString("S", "K", "v");
    ini.Save();
    return ini.FileName();
  }
  TempDir dir_;
  RC5Key builtIn_{};
};

TEST_F(SettingsKeyFile, KeyFileReplacesTheBuiltInKey) {
  // Blanks before the digits, the line end after them and mixed letter case are all accepted; 32
  // digits give 16 bytes.
  UseKeyFile("  00112233445566778899aAbBcCdDeEfF\r\n");
  EXPECT_EQ(SettingsKey(), (RC5Key{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD,
                                   0xEE, 0xFF}));
  const std::filesystem::path path = SaveEncrypted();
  EXPECT_EQ(TFastIni(path).ReadString("S", "K", ""), "v");
  unsetenv(kSettingsKeyFileVariable);
  EXPECT_FALSE(TFastIni(path).SectionExists("S"));  // the built-in key doesn't open it
}

// An unusable key file is reported without its contents, and the built-in key stays in force.
TEST_F(SettingsKeyFile, UnusableKeyFileFallsBackToTheBuiltInKey) {
  const struct {
    const char* name;
    std::string contents;
  } cases[] = {
      {"too short", "00112233445566778899aabbccddeef"},
      {"too long", "00112233445566778899aabbccddeeff00"},
      {"not hexadecimal", "00112233445566778899aabbccddeefg"},
      {"blank inside", "0011223344556677 8899aabbccddeeff"},
      {"empty", ""},
      {"large", std::string(4096, 'a')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UseKeyFile(c.contents);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsKey(), builtIn_);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("settings.key"), std::string::npos);
    // Empty contents are skipped because searching for an empty string returns 0, not npos, which
    // would fail the check. For the others the first eight characters must not appear in the log,
    // so a partial quote is caught too.
    if (!c.contents.empty()) {
      EXPECT_EQ(log.find(c.contents.substr(0, 8)), std::string::npos);
    }
  }
  setenv(kSettingsKeyFileVariable, (dir_ / "missing.key").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(SettingsKey(), builtIn_);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("missing.key"), std::string::npos);
}

}  // namespace
}  // namespace orbel
