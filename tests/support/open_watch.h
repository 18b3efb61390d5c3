#pragma once
// Watches one file for being opened (inotify): a test that must not reach a file outside the
// data root asks afterwards whether anything opened it. Reading the events never waits.
#include <filesystem>

namespace orbel::test {

class OpenWatch {
public:
  explicit OpenWatch(const std::filesystem::path& file);
  ~OpenWatch();
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;

  // Whether the watch is set up (false lets a test fail with a clear message).
  bool Watching() const { return watch_ >= 0; }
  // True when the file was opened, read or changed since the watch began or the last call.
  bool Touched();

private:
  int fd_ = -1;
  int watch_ = -1;
};

}  // namespace orbel::test
