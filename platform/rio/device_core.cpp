#include "platform/rio/device_core.h"

#include "platform/rio/platform_facade.h"

#include <chrono>

namespace orbel::rio {

tDeviceCore::~tDeviceCore() = default;

std::uint32_t tDeviceCore::methodCall(tRequest&, std::uint32_t, const void*, std::uint32_t, void*, std::uint32_t,
                                      tStatus& status) {
  status.setCode(kStatusNotSupported, "Korvex", "tDeviceCore", __LINE__);
  return 0;
}

bool tDeviceCore::enterReadyGuard(const void*, tStatus& status, std::int32_t timeoutMs) {
  if (status.isFatal()) return false;
  std::unique_lock lock(mutex_);
  auto settled = [&] { return state_ != tReadyState::Changing; };
  if (timeoutMs < 0) {
    stateEvent_.wait(lock, settled);
  } else if (!stateEvent_.wait_for(lock, std::chrono::milliseconds(timeoutMs), settled)) {
    status.setCode(kStatusDeviceNotReady, "Korvex", "tDeviceCore", __LINE__);
    return false;
  }
  if (state_ != tReadyState::Ready) {
    status.setCode(kStatusDeviceNotReady, "Korvex", "tDeviceCore", __LINE__);
    return false;
  }
  ++users_;
  return true;
}

void tDeviceCore::leaveReadyGuard(const void*) {
  std::lock_guard lock(mutex_);
  if (users_ > 0 && --users_ == 0) stateEvent_.notify_all();
}

void tDeviceCore::becomeReady() {
  {
    std::lock_guard lock(mutex_);
    state_ = tReadyState::Ready;
  }
  stateEvent_.notify_all();
}

void tDeviceCore::beginStateChange() {
  std::unique_lock lock(mutex_);
  state_ = tReadyState::Changing;
  stateEvent_.wait(lock, [&] { return users_ == 0; });
}

void tDeviceCore::becomeNotReady() {
  {
    std::lock_guard lock(mutex_);
    state_ = tReadyState::NotReady;
  }
  stateEvent_.notify_all();
}

tReadyState tDeviceCore::readyState() const {
  std::lock_guard lock(mutex_);
  return state_;
}

int tDeviceCore::guardUsers() const {
  std::lock_guard lock(mutex_);
  return users_;
}

NtStatus tDeviceCore::complete(tRequest& request, NtStatus result) {
  request.irp->status = result;
  request.irp->information = 0;
  platform_.completeRequest(request.irp, IO_NO_INCREMENT);
  return result;
}

NtStatus tDeviceCore::passDown(tRequest& request) {
  request.irp->stackSkipped = true;
  return platform_.callDriver(link_.nextLowerDevice, request.irp);
}

}  // namespace orbel::rio
