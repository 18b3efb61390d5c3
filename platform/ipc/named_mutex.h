#pragma once
// Named mutexes shared by every program of the user: an advisory flock() lock on a file in the
// lock folder. A lock belongs to its open file, so a second holder is refused within one
// process as well as across processes, a probe never disturbs the holder, and the system
// drops the lock when the holder's process ends. Lock files are never removed: removing one
// while another program opens it would let two holders lock two different files.
#include "platform/unique_fd.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace orbel::platform {

// $XDG_RUNTIME_DIR/orbel when that is set (absolute), else /tmp/orbel-<uid>; created with
// mode 0700. Empty when it can't be created or is not a private folder of this user.
std::optional<std::filesystem::path> lockFolder();

// The lock file's name for a mutex name: its EncodedName (encoded_name.h) and ".lock".
std::string lockFileName(const std::string& name);

class NamedMutex {
public:
  // Takes the mutex without waiting; empty when another holder has it or the lock file can't
  // be opened.
  static std::optional<NamedMutex> tryCreate(const std::string& name);
  // Waits until the mutex is free and takes it; empty only when the lock file can't be opened.
  static std::optional<NamedMutex> acquire(const std::string& name);
  // Waits at most `timeout` for the mutex; empty when it stayed taken or can't be opened.
  static std::optional<NamedMutex> acquireFor(const std::string& name, std::chrono::milliseconds timeout);
  // True when a holder has the mutex, also this process itself, or when it can't be probed.
  static bool isHeld(const std::string& name);

  const std::string& name() const { return name_; }

private:
  NamedMutex(std::string name, UniqueFd fd) : name_(std::move(name)), fd_(std::move(fd)) {}
  static std::optional<NamedMutex> take(const std::string& name, bool wait);

  std::string name_;
  UniqueFd fd_;  // closing it releases the lock
};

}  // namespace orbel::platform
