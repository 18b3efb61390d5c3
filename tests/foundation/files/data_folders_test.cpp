/*
 * Tests where data files live: which root applies, which folder each kind gets, how short names
 * are completed and which names from outside are refused. The fixture saves ORBEL_DATA_DIR and
 * clears the module name, so a test starts from the "Common" tree, and expected paths are built
 * from that saved value. Plain names are completed by GetDataFilePath, while
 * ResolveOutsideFilePath also keeps the result below the root and gives nullopt for a refusal.
 * Environment and module name are global to the process, so the tests depend on TearDown to leave
 * them as the next test needs them.
 */
#include "foundation/files/data_folders.h"

#include "build_info.h"
#include "foundation/abort.h"
#include "foundation/instance/pxi_resource_name.h"
#include "support/open_watch.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orbel {
namespace {

namespace fs = std::filesystem;

// Points the application-data folder somewhere for one test and puts everything back after.
class DataFoldersTest : public ::testing::Test {
protected:
  // ORBEL_DATA_DIR must be set before the tests start, since a std::string cannot be assigned from
  // the null that getenv gives for an unset variable.
  void SetUp() override {
    saved_ = std::getenv("ORBEL_DATA_DIR");
    SetPxiResourceName("");
  }
  // GoogleTest calls this after a failed assertion too, so a changed variable or module name does
  // not reach the next test.
  void TearDown() override {
    setenv("ORBEL_DATA_DIR", saved_.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    SetPxiResourceName("");
  }
  // Built from saved_ and not from the environment, so it stays the same after a test changes
  // ORBEL_DATA_DIR. It ends with "/", so callers append a folder name directly.
  std::string Root() const { return saved_ + "/Stellwicktech/PXI Orbel/Common/"; }

  std::string saved_;
};

TEST_F(DataFoldersTest, RootFollowsOrbelDataDirThenXdgDataHome) {
  // The call makes the folder as well as naming it, as the next check shows.
  EXPECT_EQ(GetDataRoot(), Root());
  EXPECT_TRUE(fs::is_directory(Root()));

  test::TempDir xdg;
  setenv("XDG_DATA_HOME", xdg.path().c_str(), 1);
  EXPECT_EQ(GetDataRoot(), Root());  // ORBEL_DATA_DIR still wins
  unsetenv("ORBEL_DATA_DIR");
  EXPECT_EQ(GetDataRoot(), xdg.path().string() + "/Stellwicktech/PXI Orbel/Common/");
  setenv("XDG_DATA_HOME", "relative/path", 1);  // not absolute: ignored, ~/.local/share used
  EXPECT_EQ(GetDataRoot(), std::string(std::getenv("HOME")) + "/.local/share/Stellwicktech/PXI Orbel/Common/");
}

TEST_F(DataFoldersTest, ModuleNameSelectsItsTreeAndFallsBackToCommon) {
  SetPxiResourceName("PXI1Slot3");
  EXPECT_EQ(GetDataRoot(), saved_ + "/Stellwicktech/PXI Orbel/PXI1Slot3/");
  EXPECT_EQ(GetDataFolder(DataFolder::State, false), saved_ + "/Stellwicktech/PXI Orbel/PXI1Slot3/State/");

  // A name that isn't one folder name, or whose folder can't be made, uses "Common".
  test::writeFile(saved_ + "/Stellwicktech/PXI Orbel/Blocked", "a file where the folder should be");
  // ".." and "a/b" are not single folder names; "Blocked" is one, but the file just written under
  // that name keeps its folder from being made.
  for (const char* name : {"..", "a/b", "Blocked"}) {
    SetPxiResourceName(name);
    EXPECT_EQ(GetDataRoot(), Root()) << name;
  }
}

TEST_F(DataFoldersTest, MissingDataFolderIsReported) {
  test::TempDir dir;
  auto blocker = test::writeFile(dir / "file", "x");
  // The root would lie below a regular file, where no folder can be made, so GetDataRoot has to
  // throw.
  setenv("ORBEL_DATA_DIR", (blocker.string() + "/below").c_str(), 1);
  try {
    GetDataRoot();
    FAIL() << "no error";
  } catch (const EAbort& e) {
    EXPECT_STREQ(e.what(), "Cannot find CSIDL_COMMON_APPDATA directory.");
    EXPECT_EQ(e.HelpContext(), 0);
  }
}

TEST_F(DataFoldersTest, EveryKindHasItsFolder) {
  struct Case {
    TDataFolderKind kind;
    const char* folder;
  };
  // Kinds may share a folder, as 2, 3 and 18 do. A number outside 0 to 22 gives "Temp", down to
  // the smallest 32-bit value, so a bad kind still yields a usable path.
  const Case cases[] = {
      {0, "Temp"},          {1, "System"},         {2, "FixtureSim"},        {3, "FixtureSim"},
      {4, "State"},         {5, "Segment"},        {6, "Limit"},             {7, "CSV"},
      {8, "CalKit"},        {9, "CalKit"},         {10, "CalKit"},           {11, "CalKit"},
      {12, "CalVer"},       {13, "System/Font"},   {14, "System/Backup"},    {15, "Image"},
      {16, "PerformanceTest"}, {17, "VoviZorTemperature"}, {18, "FixtureSim"}, {19, "System/Lang"},
      {20, "System/Backup"}, {21, "Plugins"},      {22, "RawData"},
      {-1, "Temp"},         {23, "Temp"},          {1000, "Temp"},           {-2147483647 - 1, "Temp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDataFolderName(c.kind), c.folder) << c.kind;
    EXPECT_EQ(GetDataFolder(c.kind, false), Root() + c.folder + "/") << c.kind;
  }
  // The loop above asked for this folder with create false, so it must not exist yet. The call
  // with true makes it together with its parent "System".
  EXPECT_FALSE(fs::exists(Root() + "System/Lang"));
  GetDataFolder(DataFolder::Lang, true);
  EXPECT_TRUE(fs::is_directory(Root() + "System/Lang"));
}

TEST_F(DataFoldersTest, DefaultExtensionOnlyForNamesWithoutOne) {
  struct Case {
    const char* path;
    const char* result;
  };
  // Only a dot in the last part counts as an extension: "dir.d/name" still gets ".sta". A path
  // without a file name, such as "dir/" or "", comes back unchanged.
  const Case cases[] = {
      {"Autorecall", "Autorecall.sta"}, {"Autorecall.v2", "Autorecall.v2"},
      {"dir.d/name", "dir.d/name.sta"}, {"dir/", "dir/"},
      {"", ""},                         {"*", "*.sta"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddDefaultExtension(c.path, ".sta"), c.result) << c.path;
}

TEST_F(DataFoldersTest, DataFilePathCompletesNamesAndLeavesExistingFiles) {
  EXPECT_EQ(GetDataFilePath(DataFolder::State, "Autorecall", ".sta", false), Root() + "State/Autorecall.sta");
  EXPECT_FALSE(fs::exists(Root() + "State"));
  EXPECT_EQ(GetDataFilePath(DataFolder::Segment, "*", ".seg", false), Root() + "Segment/*.seg");

  // With create true only the folder is made; the file itself is left to the caller.
  std::string path = GetDataFilePath(DataFolder::State, "Autorecall", ".sta", true);
  EXPECT_TRUE(fs::is_directory(Root() + "State"));
  test::writeFile(path, "old state");
  EXPECT_EQ(GetDataFilePath(DataFolder::State, "Autorecall", ".sta", true), path);
  EXPECT_EQ(test::readFile(path), "old state");  // the atomic save replaces it, not this call

  // A name with a folder stays there; only that folder is made.
  test::TempDir elsewhere;
  std::string named = (elsewhere / "sub").string() + "/x";
  EXPECT_EQ(GetDataFilePath(DataFolder::State, named, ".sta", true), named + ".sta");
  EXPECT_TRUE(fs::is_directory(elsewhere / "sub"));
}

TEST_F(DataFoldersTest, OutsideNamesResolveInsideTheDataRoot) {
  const std::string state = Root() + "State/";
  struct Case {
    std::string name;
    std::optional<std::string> result;
  };
  // Relative names start in the kind's folder and may move within the root: "../Limit/c.lim" goes
  // from State to Limit, but "../../e.sta" climbs past "Common" and is refused. "Common2" is there
  // because its path begins with the same text as the root without its last "/", so a plain prefix
  // comparison would let it in. The name with a zero byte needs its length of 3, or the string
  // would end at "g".
  const Case cases[] = {
      {"a", state + "a.sta"},
      {"sub/./b.sta", state + "sub/b.sta"},
      {"../Limit/c.lim", Root() + "Limit/c.lim"},
      {Root() + "CalKit/k.ckt", Root() + "CalKit/k.ckt"},
      {Root() + "State/../State/d", state + "d.sta"},
      {"../../e.sta", std::nullopt},
      {"../../Common2/e.sta", std::nullopt},
      {"sub/../../../../../../etc/passwd", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {saved_ + "/f.sta", std::nullopt},
      {"..", std::nullopt},
      {"", std::nullopt},
      {std::string("g\0h", 3), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolveOutsideFilePath(DataFolder::State, c.name, ".sta", false), c.result) << c.name;

  auto made = ResolveOutsideFilePath(DataFolder::State, "new/deep/f", ".sta", true);
  ASSERT_TRUE(made);
  EXPECT_TRUE(fs::is_directory(state + "new/deep"));
}

TEST_F(DataFoldersTest, SymbolicLinksCannotLeadOutOfTheRoot) {
  test::TempDir outside;
  fs::create_directories(Root() + "State");
  fs::create_directory_symlink(outside.path(), Root() + "State/link");
  // By name alone this path lies inside the root; only following the link shows that it leads out.
  EXPECT_EQ(ResolveOutsideFilePath(DataFolder::State, "link/x.sta", ".sta", false), std::nullopt);
  // ".." is taken by name before links are followed, and the path returned is the one opened.
  EXPECT_EQ(ResolveOutsideFilePath(DataFolder::State, "link/../y.sta", ".sta", false), Root() + "State/y.sta");
}

// Every kind follows the one rule: rows give the path below the root with "<F>" for the kind's
// folder and "<E>" for its extension, or "" for a refused name. A sentinel beside the data root
// stands for any file outside it; no row may reach it, and nothing opens it.
TEST_F(DataFoldersTest, EveryKindResolvesOutsideNamesByOneRule) {
  const std::string sentinel = test::writeFile(fs::path(saved_) / "sentinel.s2p", "secret").string();
  fs::create_directories(Root() + "FixtureSim");
  fs::create_symlink(sentinel, Root() + "FixtureSim/leak.s2p");
  // Started after the sentinel has been written, so the test's own write comes before the watch.
  test::OpenWatch watch(sentinel);
  ASSERT_TRUE(watch.Watching());

  const std::string longName(251, 'n');  // with a four-byte extension the longest name the system takes
  std::string longPath;
  // 21 parts of 201 characters make 4221, more than the 4096 that Linux takes for a path, though
  // each part alone is short enough. This row therefore tests the limit on the whole path and not
  // the one on a single name.
  for (int k = 0; k < 21; ++k) longPath += std::string(200, 'p') + "/";
  struct Row {
    std::string name;
    std::string below;
  };
  // A backslash separates folders just as "/" does. Four steps up from the kind's folder pass
  // "Common", "PXI Orbel" and "Stellwicktech" and end in saved_, so "..\..\..\..\sentinel.s2p"
  // names the real sentinel; the row after it gets there through "a" and one more step, and needs
  // the added extension. Literals such as "a\x1b" "b" are split because the hex escape would
  // otherwise take the "b" as another digit.
  const Row rows[] = {
      {"net", "<F>/net<E>"},
      {"net.txt", "<F>/net.txt"},
      {"sub/net", "<F>/sub/net<E>"},
      {"sub\\deeper\\net", "<F>/sub/deeper/net<E>"},
      {"sub/.\\net.x", "<F>/sub/net.x"},
      {"a\\..\\..\\x", "x<E>"},
      {"../Limit/l.lim", "Limit/l.lim"},
      {Root() + "State/s", "State/s<E>"},
      {"..\\..\\..\\..\\sentinel.s2p", ""},
      {"a\\..\\..\\..\\..\\..\\sentinel", ""},
      {"../../Common2/x", ""},
      {saved_ + "/sentinel.s2p", ""},
      {"/etc/passwd", ""},
      {"\\etc\\passwd", ""},
      {"C:\\x.s2p", ""},
      {"c:x", ""},
      {"C:", ""},
      {"..", ""},
      {"sub/", ""},
      {"", ""},
      {std::string("a\0b", 3), ""},
      {"a\nb", ""},
      {"a\rb", ""},
      {"a\tb", ""},
      {"a\x1b" "b", ""},
      {"a\x7f" "b", ""},
      {longName, "<F>/" + longName + "<E>"},
      {longName + "x", ""},
      {"sub/" + std::string(256, 'c') + "/net", ""},
      {longPath + "net", ""},
      {"leak.s2p", ""},
      {"leak", ""},
  };
  struct Kind {
    TDataFolderKind kind;
    std::string folder;
    std::string extension;
  };
  const Kind kinds[] = {{DataFolder::Fixture, "FixtureSim", ".s2p"},
                        {DataFolder::State, "State", ".sta"},
                        {DataFolder::Segment, "Segment", ".seg"}};
  for (const Kind& k : kinds) {
    for (const Row& r : rows) {
      std::optional<std::string> expected;
      if (!r.below.empty()) {
        std::string path = r.below;
        // Each search starts again at the front, which ends because no folder or extension
        // contains a marker.
        for (auto at = path.find("<F>"); at != std::string::npos; at = path.find("<F>")) path.replace(at, 3, k.folder);
        for (auto at = path.find("<E>"); at != std::string::npos; at = path.find("<E>")) path.replace(at, 3, k.extension);
        expected = Root() + path;
      }
      // A link of the FixtureSim folder leaves the root; in the other kinds' folders the name is plain.
      const bool leaks = r.name.starts_with("leak");
      // For State, "leak.s2p" keeps its extension and "leak" becomes "leak.sta"; both are ordinary
      // paths there.
      if (leaks && k.kind != DataFolder::Fixture) expected = Root() + k.folder + "/" + AddDefaultExtension(r.name, k.extension);
      EXPECT_EQ(ResolveOutsideFilePath(k.kind, r.name, k.extension, true), expected) << k.folder << ": " << r.name;
    }
  }
  // A refused name makes no folder, even with create.
  EXPECT_FALSE(fs::exists(Root() + "FixtureSim/" + std::string(200, 'p')));
  EXPECT_FALSE(fs::exists(saved_ + "/Stellwicktech/PXI Orbel/Common2"));
  // Has to come before the read below, which opens the sentinel on purpose to show that the watch
  // would have noticed.
  EXPECT_FALSE(watch.Touched());
  // The watch does see a read.
  EXPECT_EQ(test::readFile(sentinel), "secret");
  EXPECT_TRUE(watch.Touched());
}

TEST_F(DataFoldersTest, VersionTextBelongsToTheRunningProgramOnly) {
  std::string version, language;
  EXPECT_TRUE(GetFileVersionInfoText(fs::read_symlink("/proc/self/exe").string(), version, language));
  // ORBEL_VERSION_TEXT is a string literal, joined with ".0" at compile time.
  EXPECT_EQ(version, ORBEL_VERSION_TEXT ".0");
  EXPECT_FALSE(language.empty());
  test::TempDir dir;
  EXPECT_FALSE(GetFileVersionInfoText(test::writeFile(dir / "other", "x").string(), version, language));
}

}  // namespace
}  // namespace orbel
