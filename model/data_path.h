#pragma once
// Temporary: file names from outside resolved inside the data root, until the foundation's
// data folders are on main.
#include <optional>
#include <string>

namespace orbel {
inline constexpr int kFolderCSV2 = 2;
inline constexpr int kFolderFixtureSim = 3;
inline constexpr int kFolderSegment = 5;
// The path of a data file: a bare name goes into the folder of its kind and gets the
// extension when it has none; an absolute name must lie inside the data root; a name that
// leaves the root is refused (nothing).
std::optional<std::string> ResolveDataFile(int kind, const std::string& name, const std::string& ext,
                                           bool create = false);
}  // namespace orbel
