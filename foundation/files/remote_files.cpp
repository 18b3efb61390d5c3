#include "foundation/files/remote_files.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "foundation/files/atomic_file.h"

namespace orbel {

namespace fs = std::filesystem;

std::string RemoteReadPath(std::string_view name, TDataFolderKind kind, std::string_view extension) {
  const auto path = ResolveOutsideFilePath(kind, name, extension, false);
  std::error_code ec;
  if (!path || !fs::is_regular_file(*path, ec)) throw FileNotFound();
  return *path;
}

std::string RemoteWritePath(std::string_view name, TDataFolderKind kind, std::string_view extension) {
  const auto path = ResolveOutsideFilePath(kind, name, extension, true);
  if (!path) throw FileNameRefused();
  return *path;
}

std::optional<std::string> ResolveInRoot(std::string_view name, bool create) {
  if (name.empty() || (name.size() >= 2 && name[1] == ':')) return std::nullopt;
  if (name.front() == '/' || name.front() == '\\') return ResolveOutsideFilePath(DataFolder::Temp, name, "", create);
  return ResolveOutsideFilePath(DataFolder::Temp, GetDataRoot() + std::string(name), "", create);
}

std::string ReadRootPath(std::string_view name) {
  const auto path = ResolveInRoot(name, false);
  if (!path) throw FileNotFound();
  return *path;
}

std::string WriteRootPath(std::string_view name, bool create) {
  const auto path = ResolveInRoot(name, create);
  if (!path) throw FileNameRefused();
  return *path;
}

platform::UniqueFd OpenRegularFile(const std::string& path, struct stat& info) {
  platform::UniqueFd fd = platform::openFd(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!fd || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) throw FileNotFound();
  return fd;
}

// The source is read whole into an atomic save of the destination, which a failed write
// leaves as it was.
void CopyRootFile(std::string_view sourceName, std::string_view destinationName) {
  const std::string source = ReadRootPath(sourceName);
  const std::string destination = WriteRootPath(destinationName, true);
  struct stat info {};
  platform::UniqueFd in = OpenRegularFile(source, info);
  std::error_code ec;
  if (fs::is_directory(destination, ec)) throw FileNameRefused();
  bool readFailed = false;
  const std::error_code written = WriteFileAtomic(destination, [&](const ByteSink& sink) {
    std::vector<char> chunk(1 << 16);
    for (;;) {
      const ssize_t n = ::read(in.get(), chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) readFailed = true;
      if (n <= 0) break;
      sink(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
    if (readFailed) throw SourceNotRead();
  });
  if (written) throw ExecutionError("Execution error; " + written.message());
}

void DeleteRootFile(std::string_view name) {
  const std::string path = ReadRootPath(name);
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) throw ExecutionError("Execution error; " + ec.message());
}

void MakeRootFolder(std::string_view name) {
  const std::string path = WriteRootPath(name, false);
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path, ec)) throw FolderNotMade();
}

// Names are gathered only until the response could not hold more, so a huge folder costs no more.
std::string Catalog(const std::string& folder, std::size_t bound) {
  struct statvfs fsInfo {};
  unsigned long long total = 0, free = 0;
  if (::statvfs(folder.c_str(), &fsInfo) == 0) {
    total = static_cast<unsigned long long>(fsInfo.f_blocks) * fsInfo.f_frsize;
    free = static_cast<unsigned long long>(fsInfo.f_bavail) * fsInfo.f_frsize;
  }
  std::vector<std::string> folders, files;
  std::size_t bytes = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code entryEc;
    const std::string name = it->path().filename().string();
    std::vector<std::string>& group = it->is_directory(entryEc) ? folders : files;
    if (&group == &folders) {
      group.push_back("," + name + ",<DIR>,0");
    } else {
      const std::uintmax_t size = it->is_regular_file(entryEc) ? it->file_size(entryEc) : 0;
      group.push_back("," + name + ",," + std::to_string(entryEc ? 0 : size));
    }
    // Past the bound the answer is cut whatever follows.
    bytes += group.back().size();
    if (bytes > bound) break;
  }
  std::sort(folders.begin(), folders.end());
  std::sort(files.begin(), files.end());
  std::string text = std::to_string(total) + "," + std::to_string(free);
  for (const auto* group : {&folders, &files})
    for (const std::string& entry : *group) {
      if (text.size() > bound) return text;
      text += entry;
    }
  return text;
}

std::string CatalogOfName(std::string_view name, std::size_t bound) {
  // A folder may be named with its closing separator ("Data/"), which names no file.
  while (name.size() > 1 && (name.back() == '/' || name.back() == '\\')) name.remove_suffix(1);
  if (name.empty() || name == "\\" || name == "/") return Catalog(GetDataRoot(), bound);
  // A missing folder (or a file) has no listing: an answer of two zeros would pass for an empty one.
  const std::string folder = ReadRootPath(name);
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw FileNotFound();
  return Catalog(folder, bound);
}

}  // namespace orbel
