/*
 * Tests reading of embedded resources as lines, as raw bytes and as copies on disk. Most tests
 * pass a small table of their own, so the expected text stands beside them; the last two use the
 * generated table and compare it with the source files. Reads share one position in the
 * TResourceFile object, which Reset sets back to the start and SaveToFile ignores.
 */
#include "foundation/files/resource_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace orbel {
namespace resource_file_test {

namespace fs = std::filesystem;
using resources::ResourceEntry;

// A table of our own, sorted by lower-case name like the generated one.
constexpr unsigned char kLines[] = "alpha\r\nbeta\n\n\rgamma\r\rdelta";
constexpr unsigned char kLeadingBreak[] = "\nafter";
constexpr unsigned char kLatin1[] = "caf\xe9";
constexpr unsigned char kMarked[] = "\xEF\xBB\xBF[A]\r\nk=\xE2\x84\xA6\r\n";
// Each entry holds a first and a past-the-end pointer; the "- 1" leaves out the zero that ends the
// literal. "Empty" has two equal pointers, so it exists but has no bytes. A new row must keep the
// order of the lower-case names.
const ResourceEntry kTable[] = {
    {"Empty", "empty", kLines, kLines},
    {"Latin1", "latin1", kLatin1, kLatin1 + sizeof kLatin1 - 1},
    {"Leading", "leading", kLeadingBreak, kLeadingBreak + sizeof kLeadingBreak - 1},
    {"Lines", "lines", kLines, kLines + sizeof kLines - 1},
    {"Marked", "marked", kMarked, kMarked + sizeof kMarked - 1},
};

// A result of 0 ends the loop. Blank lines inside the text are skipped and do not stop it, but a
// break at the very start would, as LeadingBreakGivesAnEmptyFirstLine shows.
std::vector<std::string> AllLines(TResourceFile& f) {
  std::vector<std::string> lines;
  std::string text;
  while (f.ReadLine(text) != 0) lines.push_back(text);
  return lines;
}

TEST(ResourceFile, LinesEndWithAnyBreakAndBlankLinesAreSkipped) {
  TResourceFile f("LINES", kTable);
  ASSERT_TRUE(f.Exists());
  const std::vector<std::string> expected = {"alpha", "beta", "gamma", "delta"};
  EXPECT_EQ(AllLines(f), expected);
  // At the end the caller's text is left alone, so 0 with unchanged text means that nothing was
  // read.
  std::string text = "kept";
  EXPECT_EQ(f.ReadLine(text), 0u);
  EXPECT_EQ(text, "kept");

  f.Reset();
  EXPECT_EQ(AllLines(f), expected);
}

TEST(ResourceFile, LeadingBreakGivesAnEmptyFirstLine) {
  TResourceFile f("leading", kTable);
  std::string text = "x";
  // The result is 0 as at the end, but here the text is replaced by an empty one.
  EXPECT_EQ(f.ReadLine(text), 0u);
  EXPECT_EQ(text, "");
}

TEST(ResourceFile, TextThatIsNotUtf8ReadsAsWindows1252) {
  TResourceFile f("latin1", kTable);
  std::string text;
  // The byte 0xE9 alone is not valid UTF-8. The result counts the 4 characters read, although the
  // converted text takes 5 bytes.
  EXPECT_EQ(f.ReadLine(text), 4u);
  EXPECT_EQ(text, "caf\xc3\xa9");
}

TEST(ResourceFile, ReadLinesDropsTheByteOrderMark) {
  TResourceFile marked("marked", kTable);
  EXPECT_EQ(marked.ReadLines(), (std::vector<std::string>{"[A]", "k=\xE2\x84\xA6"}));
  // The first call read to the end, so a second one without Reset finds nothing.
  EXPECT_TRUE(marked.ReadLines().empty());
  TResourceFile lines("lines", kTable);
  EXPECT_EQ(lines.ReadLines(), (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
}

TEST(ResourceFile, ReadStopsAtTheEndAndResetRewinds) {
  TResourceFile f("Lines", kTable);
  char buf[64];
  EXPECT_EQ(f.Read(buf, 5), 5u);
  EXPECT_EQ(std::string(buf, 5), "alpha");
  // The resource has 26 bytes, so a request for 64 after the first 5 returns the 21 that are left.
  EXPECT_EQ(f.Read(buf, sizeof buf), f.Size() - 5);
  EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
  f.Reset();
  EXPECT_EQ(f.Remaining(), f.Size());
  EXPECT_EQ(f.Read(buf, 1), 1u);
  EXPECT_EQ(buf[0], 'a');
}

// The two cases differ only in Exists. A failed save also removes the target, so an old copy
// cannot be mistaken for the resource.
TEST(ResourceFile, MissingAndEmptyResourcesReadNothingAndDeleteTheirTarget) {
  test::TempDir dir;
  for (const char* name : {"NoSuchResource", "Empty"}) {
    SCOPED_TRACE(name);
    TResourceFile f(name, kTable);
    EXPECT_EQ(f.Exists(), std::string(name) == "Empty");
    EXPECT_EQ(f.Size(), 0u);
    // Null for "Empty" as well, although its table entry holds real pointers.
    EXPECT_EQ(f.Data(), nullptr);
    std::string text = "kept";
    char buf[4];
    EXPECT_EQ(f.ReadLine(text), 0u);
    EXPECT_EQ(f.Read(buf, sizeof buf), 0u);
    auto target = test::writeFile(dir / "stale.bin", "old copy");
    EXPECT_FALSE(f.SaveToFile(target.string()));
    EXPECT_FALSE(fs::exists(target));
  }
}

TEST(ResourceFile, SaveToFileWritesTheWholeResourceWhateverThePosition) {
  test::TempDir dir;
  TResourceFile f("lines", kTable);
  char buf[3];
  f.Read(buf, sizeof buf);
  auto target = test::writeFile(dir / "copy.txt", "an older and longer file than the resource itself");
  ASSERT_TRUE(f.SaveToFile(target.string()));
  EXPECT_EQ(test::readFile(target), std::string(reinterpret_cast<const char*>(kLines), sizeof kLines - 1));
  // One entry in the folder means that the save left no temporary file beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

  EXPECT_FALSE(f.SaveToFile((dir / "no-such-folder" / "copy.txt").string()));
}

// The generated table: sorted for the lookup, and every data file under resources/ reads back
// byte for byte under its name, in any letter case.
TEST(ResourceFile, EveryResourceFileIsEmbeddedUnderItsName) {
  auto table = resources::ResourceTable();
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end(), [](const ResourceEntry& a, const ResourceEntry& b) {
    return std::string_view(a.lowerName) < std::string_view(b.lowerName);
  }));

  fs::path root = fs::path(ORBEL_SOURCE_DIR) / "resources";
  int files = 0;
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    if (!item.is_regular_file()) continue;
    std::string fileName = item.path().filename().string();
    if (fileName == "CMakeLists.txt" || fileName.rfind("README", 0) == 0 || item.path().extension() == ".py" ||
        fileName == "resource_table.h" || fileName == "pellow_resource_table.h" || fileName.front() == '.')
      continue;
    // The power-off tool's own table (tests/powertools checks it).
    if (item.path().parent_path().filename() == "pellow") continue;
    // The resource name ends at the first dot, and the lookup below uses it in upper case to show
    // that letter case does not matter.
    std::string name = fileName.substr(0, fileName.find('.'));
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    SCOPED_TRACE(item.path().string());
    TResourceFile f(upper);
    ASSERT_TRUE(f.Exists());
    std::string bytes = test::readFile(item.path());
    // Must stop the test on a mismatch: std::equal below reads bytes.size() bytes from Data()
    // without checking its length.
    ASSERT_EQ(f.Size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(f.Data())));
    ++files;
  }
  // Beside the files, the fonts that the build found on the system (resources/CMakeLists.txt):
  // each a TrueType or OpenType file.
  int fonts = 0;
  for (const char* font : {"Tahoma", "Lucon", "PTSansNarrow"}) {
    TResourceFile f(font);
    if (!f.Exists()) continue;
    SCOPED_TRACE(font);
    ASSERT_GE(f.Size(), 4u);
    const std::string magic(reinterpret_cast<const char*>(f.Data()), 4);
    // The first tag begins with a zero byte, so its length has to be given; a plain literal would
    // compare as empty.
    EXPECT_TRUE(magic == std::string("\0\1\0\0", 4) || magic == "OTTO" || magic == "true");
    ++fonts;
  }
  // And the automation type library's description, which lives beside its generator.
  const TResourceFile typeLibrary("TYPELIB");
  ASSERT_TRUE(typeLibrary.Exists());
  EXPECT_EQ(typeLibrary.Size(), test::readFile(fs::path(ORBEL_SOURCE_DIR) / "automation" / "TYPELIB.txt").size());
  // The 1 is TYPELIB. An entry in the table that matches no file, font or TYPELIB makes the counts
  // differ.
  EXPECT_EQ(static_cast<std::size_t>(files + fonts + 1), table.size());
}

TEST(ResourceFile, EmbeddedResourceReadsLinesAndCopiesToAFile) {
  TResourceFile f("resource_selftest");
  ASSERT_TRUE(f.Exists());
  // The last line holds a zero byte, which the reader keeps as text; the length of 9 carries it
  // into the expected string.
  const std::vector<std::string> expected = {"first line", "second", "third", "caf\xc3\xa9",
                                             std::string("\0\x01\xc3\xbf last", 9)};
  EXPECT_EQ(AllLines(f), expected);

  test::TempDir dir;
  auto target = dir / "selftest.bin";
  // AllLines has moved the position to the end, yet the whole resource is written.
  ASSERT_TRUE(f.SaveToFile(target.string()));
  EXPECT_EQ(test::readFile(target), test::readFile(fs::path(ORBEL_SOURCE_DIR) / "resources/test/Resource_SelfTest.bin"));
}

}  // namespace resource_file_test
}  // namespace orbel
