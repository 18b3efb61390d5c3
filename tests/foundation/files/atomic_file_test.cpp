#include "foundation/files/atomic_file.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>

namespace orbel {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

std::set<std::string> FileNames(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) names.insert(entry.path().filename());
  return names;
}

int ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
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
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(path), 0666 & ~static_cast<int>(mask));

  chmod(path.c_str(), 0640);
  EXPECT_FALSE(WriteFileAtomic(path, [](const ByteSink& sink) {
    sink("sec");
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
                                 sink("half of the new");
                                 throw std::runtime_error("producer failed");
                               }),
               std::runtime_error);
  EXPECT_EQ(readFile(path), "old");
  ExpectOnlyFile(dir, "Setup.dat");

  EXPECT_TRUE(WriteFileAtomic(dir / "missing folder" / "Setup.dat", "new"));
  EXPECT_TRUE(WriteFileAtomic(std::filesystem::path{}, "new"));

  TempDir other;
  std::filesystem::create_directory(other / "taken");  // a folder where the file should go
  EXPECT_TRUE(WriteFileAtomic(other / "taken", "new"));
  EXPECT_TRUE(std::filesystem::is_directory(other / "taken"));
  ExpectOnlyFile(other, "taken");
}

// A copy onto the same file, however its path is spelt, writes nothing; any other copy
// replaces the target whole, and one that cannot read or write leaves it as it was.
TEST(AtomicFile, CopiesReplaceTheTargetWholeAndNeverCopyAFileOntoItself) {
  TempDir dir;
  const std::filesystem::path source = writeFile(dir / "net.s2p", "network");
  std::filesystem::create_symlink(source, dir / "link.s2p");
  struct stat before {};
  stat(source.c_str(), &before);
  for (const std::string& spelling : {(dir / "." / "net.s2p").string(), dir.path().string() + "//net.s2p",
                                      (dir / "link.s2p").string()})
    EXPECT_EQ(CopyFileAtomic(spelling, source), CopyFileResult::SameFile) << spelling;
  struct stat after {};
  stat(source.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(readFile(source), "network");

  TempDir target;
  const std::filesystem::path existing = writeFile(target / "net.s2p", "old");
  EXPECT_EQ(CopyFileAtomic(dir / "missing.s2p", existing), CopyFileResult::CannotRead);
  EXPECT_EQ(CopyFileAtomic(source, target / "no folder" / "net.s2p"), CopyFileResult::CannotWrite);
  EXPECT_EQ(readFile(existing), "old");
  EXPECT_EQ(CopyFileAtomic(source, existing), CopyFileResult::Copied);
  EXPECT_EQ(readFile(existing), "network");
  ExpectOnlyFile(target, "net.s2p");
}

// A save killed midway leaves its temporary; the next save of that file removes it, but only
// temporaries of its own name that no live writer holds (the pid in the name proves nothing:
// it may have been reused, even by this very process).
TEST(AtomicFile, NextSaveRemovesTemporariesOfKilledWriters) {
  TempDir dir;
  const std::filesystem::path path = writeFile(dir / "Setup.dat", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WriteFileAtomic(path, [](const ByteSink& sink) {
      sink("half of the new");
      _exit(0);  // killed midway
    });
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::set<std::string> left = FileNames(dir);
  ASSERT_EQ(left.size(), 2u);
  ASSERT_EQ(left.erase("Setup.dat"), 1u);
  const std::string killed = *left.begin();
  EXPECT_EQ(killed.rfind(".Setup.dat.tmp" + std::to_string(child) + "-", 0), 0u) << killed;
  EXPECT_EQ(readFile(dir / killed), "half of the new");

  const std::string reusedPid = ".Setup.dat.tmp" + std::to_string(getpid()) + "-99999";
  const std::string alive = ".Setup.dat.tmp1-7";
  const std::set<std::string> kept = {".Other.dat.tmp1-0", ".Setup.dat.tmp1-x", ".Setup.dat.tmp-1",
                                      "Setup.dat.tmp1-0", ".Setup.dat.tmp12", alive};
  writeFile(dir / reusedPid, "left by an earlier process of this pid");
  for (const auto& name : kept) writeFile(dir / name, "not ours to remove");
  const int writer = open((dir / alive).c_str(), O_RDONLY | O_CLOEXEC);  // a writer still at work
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);

  EXPECT_FALSE(WriteFileAtomic(path, "new"));
  EXPECT_EQ(readFile(path), "new");
  std::set<std::string> expected = kept;
  expected.insert("Setup.dat");
  EXPECT_EQ(FileNames(dir), expected);
  close(writer);
  EXPECT_FALSE(WriteFileAtomic(path, "newer"));  // the writer has gone now
  expected.erase(alive);
  EXPECT_EQ(FileNames(dir), expected);
}

}  // namespace
}  // namespace orbel
