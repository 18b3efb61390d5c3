/*
 * Turns a file name from outside into a path below one data root, which comes from ORBEL_DATA_DIR,
 * else XDG_DATA_HOME, else the home directory.
 */
#include "model/data_path.h"

#include <cstdlib>
#include <filesystem>

namespace orbel {
namespace fs = std::filesystem;
std::optional<std::string> ResolveDataFile(int kind, const std::string& name, const std::string& ext, bool create) {
  if (name.empty()) return std::nullopt;
  fs::path base;
  if (const char* d = std::getenv("ORBEL_DATA_DIR")) base = d;
  else if (const char* x = std::getenv("XDG_DATA_HOME")) base = x;
  else base = fs::path(std::getenv("HOME") ? std::getenv("HOME") : "/tmp") / ".local/share";
  const fs::path root = (base / "Stellwicktech/PXI Orbel/Common").lexically_normal();
  const char* folder = kind == kFolderFixtureSim ? "FixtureSim" : kind == kFolderSegment ? "Segment" : "FixtureSim";
  fs::path p(name);
  if (!p.has_extension()) p += ext;
  p = (p.is_absolute() ? p : root / folder / p).lexically_normal();
  const auto rel = p.lexically_relative(root);
  // Both paths are normalised before this test, so "../../x" in a folder shows up as a leading
  // ".." and is refused.
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  // Folders are created only once the name has been accepted.
  if (create) fs::create_directories(p.parent_path());
  return p.string();
}
}  // namespace orbel
