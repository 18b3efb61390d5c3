#pragma once
// What the link uses of the foundation and of the layers above it: message boxes, the
// message-pumping wait, the program's resources and data folders, running-module mutexes,
// the cross-process instance table, the HiSLIP server's VISA resource string, the calibration
// modules and the miscellaneous settings. The program installs the real services at start-up;
// tests install their own, which record what the link asked for.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace orbel {

// A held running-module mutex (or a stand-in of one); released with the object.
class THeldMutex {
public:
  virtual ~THeldMutex() = default;
};

enum class TRunningMutexKind { Pxi, Demo, Device };

// The named-mutex name of a kind and device name: "PxiKivarRunningMutex-" and the name in upper
// case, "DemoKivarRunningMutex-" likewise, "KivarRunningMutex-" with every "\" removed.
std::string RunningMutexName(TRunningMutexKind kind, std::string_view name);

// A name that is safe as a file or lock name: every character outside letters, digits, "-",
// "_" and "." becomes "_", and a leading "." too (so "..", "/" and "\" cannot reach a path).
std::string SanitizedName(std::string_view name);

// An auto-reset event whose timed wait goes through the environment's clock.
class TLinkEvent {
public:
  void Set();
  // Clears the event and returns whether it was set.
  bool TryTake();
  // Waits up to timeout for the event on the real clock; true when it was set (and takes it).
  bool WaitFor(std::chrono::milliseconds timeout);
  void Wait();

private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_ = false;
};

class TLinkEnvironment {
public:
  virtual ~TLinkEnvironment() = default;

  // Foundation.
  virtual void ShowErrorBox(const std::string& text) = 0;
  // Waits while processing the main loop's messages; raises the "Finalized" abort at shut-down.
  virtual void WaitWithMessages(int milliseconds) = 0;
  // The bytes of a program resource; empty when it is missing.
  virtual std::string Resource(std::string_view name) = 0;
  // The System data folder (created when missing), ending with "/".
  virtual std::string SystemFolder() = 0;
  // Writes a program resource to a file atomically; false (and no file) when the resource is
  // missing or the file can't be written.
  virtual bool SaveResourceToFile(std::string_view name, const std::string& path) = 0;
  // Takes the named running mutex; null when another holder already has it.
  virtual std::unique_ptr<THeldMutex> CreateRunningMutex(TRunningMutexKind kind,
                                                            const std::string& name) = 0;
  // Miscellaneous setting "RemoteUSBEnable".
  virtual bool RemoteUsbEnable() { return false; }

  // Main window, remote control and calibration modules.
  virtual std::string PxiResourceName() = 0;
  virtual void RegisterAnalyzerInstance(const std::string& resource, const std::string& visa,
                                        bool simulation) = 0;
  virtual void UnregisterAnalyzerInstance(const std::string& resource) = 0;
  virtual std::string HislipVisaResource() { return "TCPIP0::127.0.0.1::hislip0::INSTR"; }
  virtual void RefreshCalibrationModules() {}

  // The resynchronisation's wait for its marker (no messages processed). Tests replace the
  // clock so that a time-out needs no real waiting.
  virtual bool WaitForMarker(TLinkEvent& event, std::chrono::milliseconds timeout) {
    return event.WaitFor(timeout);
  }

  // The clock against which the PXI transport's data transfers time out; read on the transfer
  // threads. Tests stop it so that only data or an abort ends a waiting transfer.
  virtual std::chrono::steady_clock::time_point TransferClock() { return std::chrono::steady_clock::now(); }
};

}  // namespace orbel
