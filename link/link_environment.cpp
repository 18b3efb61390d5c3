#include "link/link_environment.h"

#include "foundation/instance/running_mutex.h"

#include <algorithm>
#include <cctype>

namespace orbel {

std::string RunningMutexName(TRunningMutexKind kind, std::string_view name) {
  const std::string n(name);
  switch (kind) {
    case TRunningMutexKind::Pxi: return PxiRunningMutexName(n);
    case TRunningMutexKind::Demo: return DemoRunningMutexName(n);
    case TRunningMutexKind::Device: return DeviceRunningMutexName(n);
  }
  return n;
}

std::string SanitizedName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (unsigned char c : name) {
    const bool ok = std::isalnum(c) || c == '-' || c == '_' || (c == '.' && !out.empty());
    out += ok ? static_cast<char>(c) : '_';
  }
  return out;
}

void TLinkEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  cv_.notify_all();
}

bool TLinkEvent::TryTake() {
  std::lock_guard lock(mutex_);
  const bool was = set_;
  set_ = false;
  return was;
}

bool TLinkEvent::WaitFor(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!cv_.wait_for(lock, timeout, [&] { return set_; })) return false;
  set_ = false;
  return true;
}

void TLinkEvent::Wait() {
  std::unique_lock lock(mutex_);
  cv_.wait(lock, [&] { return set_; });
  set_ = false;
}

}  // namespace orbel
