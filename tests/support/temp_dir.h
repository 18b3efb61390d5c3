#pragma once
// A temporary folder that lives as long as the object and is removed with everything in it.
#include <filesystem>
#include <string>

namespace orbel::test {

class TempDir {
public:
  explicit TempDir(const std::string& prefix = "orbel-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Path of a file or folder inside the temporary folder.
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
  std::filesystem::path path_;
};

// Writes bytes to a file, creating its folders; returns the path.
std::filesystem::path writeFile(const std::filesystem::path& path, const std::string& bytes);
// Reads a whole file as bytes; empty when it does not exist.
std::string readFile(const std::filesystem::path& path);

}  // namespace orbel::test
