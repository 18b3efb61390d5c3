/*
 * Turns the environment, the module name and a folder kind into paths below one data root. The
 * root is worked out and created anew on each request, and kind folders and file paths are built
 * on top of it. Names chosen locally are only completed, while names from outside must also pass a
 * containment check against the resolved root before a path is returned or a file folder made.
 * Nothing is kept between calls, so a changed environment or module name can move the root from
 * one call to the next.
 */
#include "foundation/files/data_folders.h"

#include "build_info.h"
#include "foundation/errors.h"
#include "foundation/instance/pxi_resource_name.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace orbel {
namespace {

// Every tool of the product shares one tree, whatever its own file name.
constexpr const char* kProductFolder = "Stellwicktech/PXI Orbel/";
constexpr const char* kCommonFolder = "Common";

// Indexed by TDataFolderKind, so the order must follow the DataFolder constants. Some kinds share
// a folder: 2, 3 and 18 all give FixtureSim, so equal file names of those kinds meet.
constexpr std::array<const char*, 23> kFolderNames = {
    "Temp",   "System",  "FixtureSim", "FixtureSim",      "State",         "Segment",
    "Limit",  "CSV",     "CalKit",     "CalKit",          "CalKit",        "CalKit",
    "CalVer", "System/Font", "System/Backup", "Image",     "PerformanceTest", "VoviZorTemperature",
    "FixtureSim", "System/Lang", "System/Backup", "Plugins", "RawData"};

std::string EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

// An empty path becomes "/", the file system's root, so callers test for empty first.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

// The result rests on is_directory, because create_directories also returns false for a folder
// that already exists.
bool MakeFolder(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path, ec);
}

// A module name that is not one plain folder name would put the tree somewhere else.
bool IsUsableFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

// 0 means a bare name without any folder; "ab/c" gives 3, and "ab/" gives 3 as well, leaving an
// empty name.
std::string::size_type FileNameStart(std::string_view path) {
  auto slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// The longest file or folder name and the longest path the system takes, in bytes.
constexpr std::size_t kMaxNameBytes = NAME_MAX;
// PATH_MAX counts the terminating NUL, hence one less.
constexpr std::size_t kMaxPathBytes = PATH_MAX - 1;

// Control characters (NUL, line ends, escapes) are no part of any name a client means.
bool HasControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and count as control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
  });
}

// "C:" names a drive of the client's system; here it would only be a strange folder name.
bool StartsWithDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

bool FitsTheSystem(const fs::path& path) {
  if (path.native().size() > kMaxPathBytes) return false;
  return std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part.native().size() > kMaxNameBytes; });
}

// True when inner names something strictly below outer; both are canonical.
bool IsStrictlyInside(const fs::path& outer, const fs::path& inner) {
  auto o = outer.begin();
  auto i = inner.begin();
  // Comparing whole components keeps "/d/Common2" from passing as inside "/d/Common".
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  // A trailing slash yields an empty last component, which names nothing below outer.
  for (; i != inner.end(); ++i)
    if (!i->empty()) return true;
  return false;
}

}  // namespace

std::string ApplicationDataFolder() {
  std::string dir = EnvValue("ORBEL_DATA_DIR");
  if (dir.empty()) {
    dir = EnvValue("XDG_DATA_HOME");
    if (!dir.empty() && dir.front() != '/') dir.clear();
  }
  if (dir.empty()) {
    std::string home = EnvValue("HOME");
    if (!home.empty()) dir = WithSlash(home) + ".local/share";
  }
  return dir;
}

std::string BuildDataRoot() {
  std::string appData = ApplicationDataFolder();
  if (appData.empty() || !MakeFolder(appData)) throw AppDataFolderMissing();
  std::string base = WithSlash(appData) + kProductFolder;
  std::string module = PxiResourceName();
  std::string folder = base + (IsUsableFolderName(module) ? module : kCommonFolder);
  if (!MakeFolder(folder)) {
    folder = base + kCommonFolder;
    if (!MakeFolder(folder)) throw DataFolderNotCreated(folder);
  }
  return folder + "/";
}

std::string GetDataRoot() { return BuildDataRoot(); }

std::string GetDataFolderName(TDataFolderKind kind) {
  if (kind < 0 || kind >= static_cast<int>(kFolderNames.size())) kind = DataFolder::Temp;
  return kFolderNames[static_cast<std::size_t>(kind)];
}

// Even without create, the data root itself is made, and its exceptions can come out of here.
std::string GetDataFolder(TDataFolderKind kind, bool create) {
  std::string folder = GetDataRoot() + GetDataFolderName(kind) + "/";
  if (create) MakeFolder(folder);
  return folder;
}

std::string GetSetupFilePath(bool createFolder) {
  return GetDataFolder(DataFolder::System, createFolder) + "Setup.dat";
}

std::string AddDefaultExtension(std::string_view path, std::string_view extension) {
  std::string_view name = path.substr(FileNameStart(path));
  std::string result(path);
  // Any dot in the name counts as an extension: "v1.2" stays as it is, while "dir.x/trace" gains
  // one.
  if (!name.empty() && name.find('.') == std::string_view::npos) result += extension;
  return result;
}

std::string GetDataFilePath(TDataFolderKind kind, std::string_view fileName,
                            std::string_view extension, bool create) {
  std::string path = AddDefaultExtension(fileName, extension);
  auto nameStart = FileNameStart(path);
  if (nameStart == 0) return GetDataFolder(kind, create) + path;
  if (create) MakeFolder(path.substr(0, nameStart));
  return path;
}

std::optional<std::string> ResolveOutsideFilePath(TDataFolderKind kind, std::string_view fileName,
                                                  std::string_view extension, bool create) {
  if (fileName.empty() || HasControlCharacter(fileName) || StartsWithDriveLetter(fileName)) return std::nullopt;
  // Clients on Windows separate folders with "\"; it is never part of a name here.
  std::string separated(fileName);
  // This must precede the extension step: in "a.b\c" the folder's dot would otherwise pass for an
  // extension of the file.
  std::replace(separated.begin(), separated.end(), '\\', '/');
  fs::path name(AddDefaultExtension(separated, extension));
  // For kind State, "../Limit/a.x" becomes Limit/a.x below the root and is accepted; "../../a.x"
  // lands beside the root and is refused further down.
  fs::path candidate = (name.is_absolute() ? name : fs::path(GetDataFolder(kind, false)) / name).lexically_normal();
  // The name is measured before normalising too, since "..", when collapsed, can hide an overlong
  // part.
  if (!candidate.has_filename() || !FitsTheSystem(name) || !FitsTheSystem(candidate)) return std::nullopt;

  // Symbolic links are followed, so a link inside the root cannot lead out of it.
  std::error_code ec;
  // The root ends with "/", so parent_path only drops that slash and does not go up a folder.
  fs::path root = fs::weakly_canonical(fs::path(GetDataRoot()).parent_path(), ec);
  if (ec) return std::nullopt;
  // The weak form resolves the part that exists and appends the rest, so a file not yet saved can
  // be checked.
  fs::path target = fs::weakly_canonical(candidate, ec);
  if (ec || !IsStrictlyInside(root, target)) return std::nullopt;

  if (create) MakeFolder(candidate.parent_path().string());
  return candidate.string();
}

bool GetFileVersionInfoText(const std::string& fileName, std::string& version,
                            std::string& languageName) {
  std::error_code ec;
  // A missing file sets ec and gives false, with both outputs left untouched.
  if (!fs::equivalent(fileName, "/proc/self/exe", ec) || ec) return false;
  version = ORBEL_VERSION_TEXT ".0";
  languageName = "English (United States)";
  return true;
}

}  // namespace orbel
