/*
 * Checks that a write either replaces the whole target or leaves it as it was, with no temporary
 * file left over. The content comes as finished text or from a producer that hands pieces to a
 * sink. A failure of the file system comes back as a result that tests true, while an exception
 * from the producer passes through to the caller.
 */
#include "foundation/atomic_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <stdexcept>

namespace orbel {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  // The mask keeps the permission and special bits and drops the file type that st_mode also
  // holds.
  return static_cast<int>(info.st_mode & 07777);
}

// Nothing but the target may be left in the folder: no temporary file survives.
void ExpectOnlyFile(const TempDir& dir, const std::string& name) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename(), name);
    ++count;
  }
  EXPECT_EQ(count, 1);
}

TEST(AtomicFile, WritesNewFilesAndReplacesOldOnesKeepingTheirMode) {
  TempDir dir;
  const std::filesystem::path path = dir / "Setup.dat";
  EXPECT_FALSE(WriteFileAtomic(path, "first"));
  EXPECT_EQ(readFile(path), "first");
  // umask can be read only by setting it, so it is set to 0 and put back at once.
  const mode_t mask = umask(0);
  umask(mask);
  // A new file gets the usual mode: with a mask of 022, 0666 becomes 0644.
  EXPECT_EQ(ModeOf(path), 0666 & ~static_cast<int>(mask));

  // An unusual mode, so a replacement created with the default one would be noticed.
  chmod(path.c_str(), 0640);
  EXPECT_FALSE(WriteFileAtomic(path, [](const ByteSink& sink) {
    sink("sec");
    // An empty piece adds nothing and must not end the output.
    sink("");
    sink("ond");
  }));
  EXPECT_EQ(readFile(path), "second");
  EXPECT_EQ(ModeOf(path), 0640);
  ExpectOnlyFile(dir, "Setup.dat");
}

TEST(AtomicFile, FailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  const std::filesystem::path path = writeFile(dir / "Setup.dat", "old");

  EXPECT_THROW(WriteFileAtomic(path,
                               [](const ByteSink& sink) {
                                 // Part of the content has already been handed over when the
                                 // producer fails, yet none of it may reach the target.
                                 sink("half of the new");
                                 throw std::runtime_error("producer failed");
                               }),
               std::runtime_error);
  EXPECT_EQ(readFile(path), "old");
  ExpectOnlyFile(dir, "Setup.dat");

  // A missing parent folder is reported as an error, not created.
  EXPECT_TRUE(WriteFileAtomic(dir / "missing folder" / "Setup.dat", "new"));
  EXPECT_TRUE(WriteFileAtomic(std::filesystem::path{}, "new"));

  TempDir other;
  std::filesystem::create_directory(other / "taken");  // a folder where the file should go
  EXPECT_TRUE(WriteFileAtomic(other / "taken", "new"));
  // The failed write must leave the folder in place, and the check after it looks for leftovers
  // beside it.
  EXPECT_TRUE(std::filesystem::is_directory(other / "taken"));
  ExpectOnlyFile(other, "taken");
}

}  // namespace
}  // namespace orbel
