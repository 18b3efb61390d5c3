#pragma once
// The kit's device core: the eight request operations every kit device object offers (in the
// kit's order: Plug and Play, power, device control, create, close, cleanup, read, write), the
// device's place in its stack, and the ready state with its guard.
//
// Ready guard: while the core is ready (state 2) an entry counts the caller (and its open
// context) and succeeds; while it changes state (1) the entry waits for the state event and
// tries again; while it is not ready (0) the entry records -52022 and fails. The last caller
// out signals the state event; a state change waits for the guard to empty.
#include "platform/rio/interface.h"
#include "platform/rio/nt_status.h"
#include "platform/rio/request.h"
#include "platform/rio/status.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace orbel::rio {

class tDeviceObject;
class tPlatform;
class tKit;

struct tDeviceStackLink {
  tDeviceObject* physicalDevice = nullptr;
  tDeviceObject* ownDevice = nullptr;
  tDeviceObject* nextLowerDevice = nullptr;
};

enum class tReadyState : int { NotReady = 0, Changing = 1, Ready = 2 };

class tDeviceCore : public tMethodHandler {
public:
  ~tDeviceCore() override;
  tDeviceCore(const tDeviceCore&) = delete;
  tDeviceCore& operator=(const tDeviceCore&) = delete;

  virtual NtStatus plugAndPlay(tRequest& request) = 0;
  virtual NtStatus power(tRequest& request) = 0;
  virtual NtStatus deviceControl(tRequest& request, std::uint32_t controlCode, void* input, std::uint32_t inputLength,
                                 void* output, std::uint32_t outputLength) = 0;
  virtual NtStatus create(tRequest& request) = 0;
  virtual NtStatus close(tRequest& request) = 0;
  virtual NtStatus cleanup(tRequest& request) = 0;
  virtual NtStatus read(tRequest& request, void* buffer, std::uint32_t length) = 0;
  virtual NtStatus write(tRequest& request, void* buffer, std::uint32_t length) = 0;

  // Interface method calls that no interface serves: -52002, nothing written.
  std::uint32_t methodCall(tRequest& request, std::uint32_t method, const void* input, std::uint32_t inputSize,
                           void* output, std::uint32_t outputSize, tStatus& status) override;

  // timeoutMs -1 waits without limit; a wait that runs out records -52022 too.
  bool enterReadyGuard(const void* openContext, tStatus& status, std::int32_t timeoutMs = -1);
  void leaveReadyGuard(const void* openContext);
  // The ready step: state 2, then the state event.
  void becomeReady();
  // State 1, once the guard is empty; then the caller changes the hardware.
  void beginStateChange();
  void becomeNotReady();
  tReadyState readyState() const;
  int guardUsers() const;

  tDeviceStackLink& stackLink() { return link_; }
  tPlatform& platform() { return platform_; }
  tKit& kit() { return kit_; }

protected:
  tDeviceCore(tPlatform& platform, tKit& kit) : platform_(platform), kit_(kit) {}

  // Completes the request with result and information 0; returns result.
  NtStatus complete(tRequest& request, NtStatus result);
  // Skips the current stack location and hands the request to the next-lower device.
  NtStatus passDown(tRequest& request);

private:
  tPlatform& platform_;
  tKit& kit_;
  tDeviceStackLink link_;
  mutable std::mutex mutex_;
  std::condition_variable stateEvent_;
  tReadyState state_ = tReadyState::NotReady;
  int users_ = 0;
};

}  // namespace orbel::rio
