/*
 * Checks that the WriteIni functions store a value only when it differs from the default passed
 * with it, and return whether they did. One test drives them through a table of lambdas and
 * compares the saved file byte for byte; the other works on a store in memory and shows what
 * happens to lines already there.
 */
#include "foundation/settings/write_ini.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orbel {
namespace {

using test::readFile;
using test::TempDir;

std::vector<std::string> Lines(const TFastIni& ini, const char* section) {
  std::vector<std::string> lines;
  ini.ReadSectionValues(section, lines);
  return lines;
}

// The owners' save: erase the section, write every key against its default, save. Only the
// keys that differ reach the file, and each call says whether it wrote.
TEST(WriteIni, OnlyKeysThatDifferFromTheirDefaultsAreWritten) {
  const struct {
    const char* key;
    std::function<bool(TFastIni&, const char* key)> write;
    bool written;
  } cases[] = {
      {"Same double", [](TFastIni& i, const char* k) { return WriteIniDouble(i, "Sweep", k, 1e9, 1e9 * (1 + 1e-15)); }, false},
      {"Other double", [](TFastIni& i, const char* k) { return WriteIniDouble(i, "Sweep", k, 1e9, 1.5e9); }, true},
      {"Same integer", [](TFastIni& i, const char* k) { return WriteIniInteger(i, "Sweep", k, 201, 201); }, false},
      {"Other integer", [](TFastIni& i, const char* k) { return WriteIniInteger(i, "Sweep", k, 201, -5); }, true},
      {"Same unsigned", [](TFastIni& i, const char* k) { return WriteIniInteger(i, "Sweep", k, 7u, 7u); }, false},
      {"High unsigned", [](TFastIni& i, const char* k) { return WriteIniInteger(i, "Sweep", k, 0u, 4294967295u); }, true},
      {"Same bool", [](TFastIni& i, const char* k) { return WriteIniBool(i, "Sweep", k, true, true); }, false},
      {"Other bool", [](TFastIni& i, const char* k) { return WriteIniBool(i, "Sweep", k, true, false); }, true},
      {"Same text", [](TFastIni& i, const char* k) { return WriteIniString(i, "Sweep", k, "Lin", "Lin"); }, false},
      {"Other case", [](TFastIni& i, const char* k) { return WriteIniString(i, "Sweep", k, "Lin", "lin"); }, true},
      {"Empty text", [](TFastIni& i, const char* k) { return WriteIniString(i, "Sweep", k, "", ""); }, false},
  };
  TempDir dir;
  TFastIni ini(dir / "State.sta");
  ini.WriteString("Sweep", "Same integer", "stale");  // an old save's line, dropped with the section
  // A differing value is appended, not put in place of its old line, so without this erase
  // repeated saves would pile up lines for one key.
  ini.EraseSection("Sweep");
  // Lines land in the order of the table, which the expected file below relies on.
  for (const auto& c : cases) EXPECT_EQ(c.write(ini, c.key), c.written) << c.key;
  ini.Save();
  EXPECT_EQ(readFile(dir / "State.sta"),
            "\xEF\xBB\xBF[Sweep]\r\nOther double=1500000000\r\nOther integer=-5\r\nHigh unsigned=-1\r\n"
            "Other bool=0\r\nOther case=lin\r\n\r\n");

  const TFastIni back(dir / "State.sta");
  // The value passed was about 1e9 + 1e-6, near enough to count as equal, so no line was written
  // and the read returns its own default argument.
  EXPECT_EQ(back.ReadFloat("Sweep", "Same double", 1e9), 1e9);  // the default itself
  // Unsigned values are stored as the signed number with the same 32 bits: 4294967295 becomes -1,
  // and the cast turns it back.
  EXPECT_EQ(static_cast<std::uint32_t>(back.ReadInteger("Sweep", "High unsigned", 0)), 4294967295u);
}

TEST(WriteIni, DefaultErasesAnOldLineAndOtherValuesAppend) {
  TFastIni ini;
  ini.WriteString("Hardware", "AnalyzerSerial", "5");
  EXPECT_FALSE(WriteIniInteger(ini, "Hardware", "AnalyzerSerial", 0u, 0u));
  EXPECT_FALSE(ini.SectionExists("Hardware"));  // its last line went, and the section with it

  ini.WriteString("Hardware", "AnalyzerSerial", "5");
  EXPECT_TRUE(WriteIniInteger(ini, "Hardware", "AnalyzerSerial", 0u, 2147483648u));
  // Both lines remain, and the read below returns the later one; 2147483648 is 2^31, hence the
  // negative number.
  EXPECT_EQ(Lines(ini, "Hardware"), (std::vector<std::string>{"AnalyzerSerial=5", "AnalyzerSerial=-2147483648"}));
  EXPECT_EQ(static_cast<std::uint32_t>(ini.ReadInteger("Hardware", "AnalyzerSerial", 0)), 2147483648u);

  // Writing a default into a section that doesn't exist must not create it.
  EXPECT_FALSE(WriteIniString(ini, "Nowhere", "K", "d", "d"));
  EXPECT_FALSE(ini.SectionExists("Nowhere"));
}

}  // namespace
}  // namespace orbel
