#pragma once
// The registry the automation server and the driver library read: one text file per root
// under $XDG_CONFIG_HOME/orbel, a section per key path, values as quoted texts:
//   [CLSID\{BD8544C7-25AF-55EA-88BB-EC45F2F97BA2}\LocalServer32]
//   @="/opt/orbel/bin/orbel /Automation"
//   "ThreadingModel"="Single"
// "@" names a key's default value. Key paths use "\" and compare ASCII-case-insensitively, as
// the registry's keys do. In texts \\, \", \n, \r and \t stand for themselves.
// HKEY_CLASSES_ROOT and HKEY_CURRENT_USER are files of the user; HKEY_LOCAL_MACHINE is a file
// that the installation writes ($ORBEL_MACHINE_REGISTRY, else /etc/orbel/machine.reg) and is
// only read. A file or folder that someone else may write is refused; saves are whole and
// atomic, under an advisory lock, mode 0600 in a 0700 folder.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orbel::platform {

enum class RegistryRoot { ClassesRoot, CurrentUser, LocalMachine };

// The largest registry file that is read.
inline constexpr std::size_t kMaxRegistryFileSize = 16u << 20;

// $XDG_CONFIG_HOME/orbel (absolute), else ~/.config/orbel.
std::filesystem::path RegistryFolder();
std::filesystem::path RegistryFilePath(RegistryRoot root);
// Where registered type libraries lie: <folder>/typelib/{LIBID}/<major.minor>/.
std::filesystem::path TypeLibraryFolder();

class RegistryTree {
public:
  struct Key {
    std::string path;
    std::vector<std::pair<std::string, std::string>> values;  // "" is the default value
  };

  // The tree, or the first fault with its line number.
  static std::variant<RegistryTree, std::string> Parse(std::string_view text);
  // The file's text; Parse reads it back equal.
  std::string Text() const;

  bool HasKey(std::string_view path) const;
  std::optional<std::string> Value(std::string_view path, std::string_view name = {}) const;
  // Creates the key (and nothing above it: a key stands alone in the file) when missing. False
  // for a path that no key may have (empty, an empty part, a control character, "]").
  bool SetValue(std::string_view path, std::string_view name, std::string_view data);
  // The key and every key below it.
  void DeleteTree(std::string_view path);
  const std::vector<Key>& Keys() const { return keys_; }

private:
  Key* find(std::string_view path);
  const Key* find(std::string_view path) const;
  std::vector<Key> keys_;
};

bool IsValidRegistryPath(std::string_view path);

// A root's tree: empty when its file is missing; the fault when it is damaged, unreadable,
// too large, or open to others' writes.
std::variant<RegistryTree, std::string> ReadRegistry(RegistryRoot root);
// One value by the full key name ("HKEY_CURRENT_USER\Software\…", also HKEY_CLASSES_ROOT and
// HKEY_LOCAL_MACHINE); nothing when the root, key or value is missing or the file is refused.
std::optional<std::string> ReadRegistryValue(std::string_view fullKey, std::string_view name);
// Reads, changes and saves a root's file whole under its lock; nothing on success, else why it
// failed (the old file then stays as it was). HKEY_LOCAL_MACHINE is never written.
std::optional<std::string> UpdateRegistry(RegistryRoot root, const std::function<void(RegistryTree&)>& change);

// Writes the bytes to path whole: a temporary file of mode 0600 beside it, flushed and renamed
// over it; its folder is made 0700 when missing and refused when open to others. Nothing on
// success, else why it failed.
std::optional<std::string> WritePrivateFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace orbel::platform
