#include "platform/ipc/registry.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace orbel::platform {
namespace {

char RegistryUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SamePathText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (RegistryUpper(a[i]) != RegistryUpper(b[i])) return false;
  return true;
}

// The key itself or one below it.
bool IsAtOrBelow(std::string_view key, std::string_view top) {
  if (key.size() < top.size() || !SamePathText(key.substr(0, top.size()), top)) return false;
  return key.size() == top.size() || key[top.size()] == '\\';
}

std::string SystemError(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Makes the folder and its missing parents with mode 0700.
std::optional<std::string> MakeFolders(const std::filesystem::path& dir) {
  std::error_code ec;
  if (dir.empty() || std::filesystem::exists(dir, ec)) return std::nullopt;
  if (dir.has_parent_path() && dir.parent_path() != dir)
    if (auto fault = MakeFolders(dir.parent_path())) return fault;
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return SystemError("cannot create", dir);
  return std::nullopt;
}

// The registry's own folder: this user's, and nobody else may write it; made 0700 when missing
// and kept from others' reading.
std::optional<std::string> EnsurePrivateRegistryFolder(const std::filesystem::path& dir) {
  if (auto fault = MakeFolders(dir)) return fault;
  struct stat st;
  if (::lstat(dir.c_str(), &st) != 0) return SystemError("cannot read", dir);
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return dir.string() + " is not a folder of this user";
  if ((st.st_mode & 022) != 0) return dir.string() + " may be written by others";
  if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return SystemError("cannot protect", dir);
  return std::nullopt;
}

// A file that only its owner (this user, or root for the installation's file) may write.
std::optional<std::string> CheckReadable(const struct stat& st, const std::filesystem::path& path, bool rootMayOwn) {
  if (!S_ISREG(st.st_mode)) return path.string() + " is no file";
  const bool owner = st.st_uid == ::geteuid() || (rootMayOwn && st.st_uid == 0);
  if (!owner || (st.st_mode & 022) != 0) return path.string() + " may be written by others";
  return std::nullopt;
}

std::variant<std::string, std::string> ReadSmallFile(const std::filesystem::path& path, bool rootMayOwn,
                                                     bool& missing) {
  missing = false;
  UniqueFd fd = openFd(path.string(), O_RDONLY | O_NOFOLLOW);
  if (!fd) {
    if (errno == ENOENT) {
      missing = true;
      return std::variant<std::string, std::string>(std::in_place_index<0>);
    }
    return std::variant<std::string, std::string>(std::in_place_index<1>, SystemError("cannot open", path));
  }
  struct stat st;
  if (::fstat(fd.get(), &st) != 0)
    return std::variant<std::string, std::string>(std::in_place_index<1>, SystemError("cannot read", path));
  if (auto fault = CheckReadable(st, path, rootMayOwn))
    return std::variant<std::string, std::string>(std::in_place_index<1>, *fault);
  if (static_cast<std::uint64_t>(st.st_size) > kMaxRegistryFileSize)
    return std::variant<std::string, std::string>(std::in_place_index<1>, path.string() + " is too large");
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::variant<std::string, std::string>(std::in_place_index<1>, SystemError("cannot read", path));
    if (n == 0) break;
    if (text.size() + static_cast<std::size_t>(n) > kMaxRegistryFileSize)
      return std::variant<std::string, std::string>(std::in_place_index<1>, path.string() + " is too large");
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return std::variant<std::string, std::string>(std::in_place_index<0>, std::move(text));
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += c;
    }
  }
  out += '"';
}

// A quoted text at the start of `rest`; what follows it stays in rest.
std::optional<std::string> ReadQuoted(std::string_view& rest) {
  if (rest.empty() || rest.front() != '"') return std::nullopt;
  std::string text;
  std::size_t i = 1;
  for (; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') break;
    if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++i == rest.size()) return std::nullopt;
    switch (rest[i]) {
      case '\\': text += '\\'; break;
      case '"': text += '"'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      default: return std::nullopt;
    }
  }
  if (i >= rest.size()) return std::nullopt;
  rest.remove_prefix(i + 1);
  return text;
}

struct RootName {
  std::string_view name;
  RegistryRoot root;
};
constexpr RootName kRootNames[] = {{"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
                                   {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},
                                   {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine}};

// The advisory lock of a root's file, held while the object lives.
class RegistryLock {
public:
  explicit RegistryLock(const std::filesystem::path& file) {
    fd_ = openFd(file.string() + ".lock", O_RDWR | O_CREAT | O_NOFOLLOW, 0600);
    if (!fd_) return;
    int rc;
    do {
      rc = ::flock(fd_.get(), LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    locked_ = rc == 0;
  }
  bool Locked() const { return locked_; }

private:
  UniqueFd fd_;
  bool locked_ = false;
};

}  // namespace

std::filesystem::path RegistryFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return std::filesystem::path(config) / "orbel";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && home[0] == '/' ? home : "/") / ".config" / "orbel";
}

std::filesystem::path RegistryFilePath(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::ClassesRoot: return RegistryFolder() / "classes.reg";
    case RegistryRoot::CurrentUser: return RegistryFolder() / "user.reg";
    case RegistryRoot::LocalMachine: break;
  }
  const char* machine = std::getenv("ORBEL_MACHINE_REGISTRY");
  return machine && machine[0] == '/' ? std::filesystem::path(machine) : std::filesystem::path("/etc/orbel/machine.reg");
}

std::filesystem::path TypeLibraryFolder() { return RegistryFolder() / "typelib"; }

bool IsValidRegistryPath(std::string_view path) {
  if (path.empty() || path.size() > 1024 || path.front() == '\\' || path.back() == '\\') return false;
  char previous = 0;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ']' || c == 0x7F) return false;
    if (c == '\\' && previous == '\\') return false;
    previous = c;
  }
  return true;
}

std::variant<RegistryTree, std::string> RegistryTree::Parse(std::string_view text) {
  RegistryTree tree;
  Key* current = nullptr;
  int line = 0;
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    std::string_view row = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
    const auto fault = [line](const char* what) {
      return std::variant<RegistryTree, std::string>(std::in_place_index<1>,
                                                     "line " + std::to_string(line) + ": " + what);
    };
    if (row.empty() || row.front() == ';') continue;
    if (row.front() == '[') {
      if (row.back() != ']') return fault("a key line ends with \"]\"");
      const std::string_view path = row.substr(1, row.size() - 2);
      if (!IsValidRegistryPath(path)) return fault("not a key path");
      if (tree.find(path)) return fault("a key stands twice");
      tree.keys_.push_back({std::string(path), {}});
      current = &tree.keys_.back();
      continue;
    }
    if (!current) return fault("a value before any key");
    std::string name;
    if (row.front() == '@') {
      row.remove_prefix(1);
    } else {
      auto quoted = ReadQuoted(row);
      if (!quoted || quoted->empty()) return fault("a value name is a quoted text or @");
      name = std::move(*quoted);
    }
    if (row.empty() || row.front() != '=') return fault("\"=\" expected");
    row.remove_prefix(1);
    auto data = ReadQuoted(row);
    if (!data || !row.empty()) return fault("a value is one quoted text");
    for (const auto& [existing, value] : current->values)
      if (SamePathText(existing, name)) return fault("a value stands twice");
    current->values.emplace_back(std::move(name), std::move(*data));
  }
  return tree;
}

std::string RegistryTree::Text() const {
  std::string out = "; Orbel registry: written by the programs, read by them and by the driver library\n";
  for (const Key& key : keys_) {
    out += '[';
    out += key.path;
    out += "]\n";
    for (const auto& [name, data] : key.values) {
      if (name.empty()) out += '@';
      else AppendQuoted(out, name);
      out += '=';
      AppendQuoted(out, data);
      out += '\n';
    }
  }
  return out;
}

RegistryTree::Key* RegistryTree::find(std::string_view path) {
  for (Key& key : keys_)
    if (SamePathText(key.path, path)) return &key;
  return nullptr;
}

const RegistryTree::Key* RegistryTree::find(std::string_view path) const {
  return const_cast<RegistryTree*>(this)->find(path);
}

bool RegistryTree::HasKey(std::string_view path) const { return find(path) != nullptr; }

std::optional<std::string> RegistryTree::Value(std::string_view path, std::string_view name) const {
  const Key* key = find(path);
  if (!key) return std::nullopt;
  for (const auto& [existing, data] : key->values)
    if (SamePathText(existing, name)) return data;
  return std::nullopt;
}

bool RegistryTree::SetValue(std::string_view path, std::string_view name, std::string_view data) {
  if (!IsValidRegistryPath(path)) return false;
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  Key* key = find(path);
  if (!key) {
    keys_.push_back({std::string(path), {}});
    key = &keys_.back();
  }
  for (auto& [existing, value] : key->values)
    if (SamePathText(existing, name)) {
      value = std::string(data);
      return true;
    }
  key->values.emplace_back(std::string(name), std::string(data));
  return true;
}

void RegistryTree::DeleteTree(std::string_view path) {
  std::erase_if(keys_, [path](const Key& key) { return IsAtOrBelow(key.path, path); });
}

std::variant<RegistryTree, std::string> ReadRegistry(RegistryRoot root) {
  const std::filesystem::path path = RegistryFilePath(root);
  bool missing = false;
  auto text = ReadSmallFile(path, root == RegistryRoot::LocalMachine, missing);
  if (text.index() == 1) return std::variant<RegistryTree, std::string>(std::in_place_index<1>, std::get<1>(text));
  if (missing) return RegistryTree{};
  auto tree = RegistryTree::Parse(std::get<0>(text));
  if (tree.index() == 1) std::get<1>(tree) = path.string() + ", " + std::get<1>(tree);
  return tree;
}

std::optional<std::string> ReadRegistryValue(std::string_view fullKey, std::string_view name) {
  for (const RootName& r : kRootNames) {
    if (fullKey.size() <= r.name.size() || !SamePathText(fullKey.substr(0, r.name.size()), r.name) ||
        fullKey[r.name.size()] != '\\')
      continue;
    auto tree = ReadRegistry(r.root);
    if (tree.index() != 0) return std::nullopt;
    return std::get<0>(tree).Value(fullKey.substr(r.name.size() + 1), name);
  }
  return std::nullopt;
}

std::optional<std::string> WritePrivateFile(const std::filesystem::path& path, std::string_view bytes) {
  if (auto fault = EnsurePrivateRegistryFolder(path.parent_path())) return fault;
  std::random_device random;
  const std::filesystem::path temporary =
      path.parent_path() / ("." + path.filename().string() + "." + std::to_string(random()) + ".tmp");
  UniqueFd fd = openFd(temporary.string(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (!fd) return SystemError("cannot create", temporary);
  const auto fail = [&](const std::string& why) {
    fd.reset();
    ::unlink(temporary.c_str());
    return why;
  };
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(SystemError("cannot write", temporary));
    written += static_cast<std::size_t>(n);
  }
  if (::fsync(fd.get()) != 0) return fail(SystemError("cannot flush", temporary));
  fd.reset();
  if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(SystemError("cannot replace", path));
  if (UniqueFd dir = openFd(path.parent_path().string(), O_RDONLY | O_DIRECTORY)) ::fsync(dir.get());
  return std::nullopt;
}

std::optional<std::string> UpdateRegistry(RegistryRoot root, const std::function<void(RegistryTree&)>& change) {
  if (root == RegistryRoot::LocalMachine) return std::string("HKEY_LOCAL_MACHINE is read-only");
  const std::filesystem::path path = RegistryFilePath(root);
  if (auto fault = EnsurePrivateRegistryFolder(path.parent_path())) return fault;
  RegistryLock lock(path);
  if (!lock.Locked()) return SystemError("cannot lock", path);
  auto tree = ReadRegistry(root);
  if (tree.index() == 1) return std::get<1>(tree);
  change(std::get<0>(tree));
  return WritePrivateFile(path, std::get<0>(tree).Text());
}

}  // namespace orbel::platform
