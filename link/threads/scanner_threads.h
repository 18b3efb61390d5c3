#pragma once
// The connection to one analyzer: its transport, the running-module mutex, the hidden window
// through which the transfer threads report, the two threads and the serial number. Opening
// boots the PXI module and loads its firmware, or in simulation mode searches for the
// simulated analyzer. Everything here runs on the main thread.
#include "link/threads/custom_thread.h"
#include "link/transports/firmware_upload.h"
#include "link/threads/in_thread.h"
#include "link/link_environment.h"
#include "link/link_records.h"
#include "link/threads/out_thread.h"
#include "link/threads/threads_window.h"
#include "platform/event_loop.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orbel {

class TDevice;

struct TLinkContext {
  TDevice* Device = nullptr;
  TLinkEnvironment* Environment = nullptr;
  // Hands callbacks to the main thread; null when there is no main loop to post to.
  TThreadsWindow::TPoster Poster;
  // Creates the transports of the connection and of both threads (simulation or PXI).
  TTransportFactory Transports;
  std::shared_ptr<TUsbFirmwareLoaders> UsbLoaders;
  // The main loop whose one-shot timer paces the data notices while records flow; null: every
  // record that finds the reply queue empty posts a notice at once.
  platform::EventLoop* PacingLoop = nullptr;
};

// One device found by the search.
struct TDevInfo {
  std::string Name;
  int DeviceHandle = kClosedHandle;
  std::unique_ptr<THeldMutex> RunningMutex;
  int ModelType = 0;
  bool IsUsb = false;
};

// A hardware id field ("VID", "PID" or "REV") of a USB hardware id text, hexadecimal; 0 when
// the keyword is missing.
std::uint32_t ParseHardwareIdField(std::string_view hardwareId, std::string_view keyword);

class TScannerThreads {
public:
  static constexpr int kResyncTimeoutMs = 5000;
  static constexpr unsigned kDeviceArrival = 0x8000;
  static constexpr unsigned kDeviceRemoveComplete = 0x8004;
  // While records flow, the main thread comes back for them at this interval instead of being
  // woken by each one; the first record after a quiet interval is handled at once.
  static constexpr std::chrono::milliseconds kDataPacing{5};

  explicit TScannerThreads(TLinkContext context);
  ~TScannerThreads();
  TScannerThreads(const TScannerThreads&) = delete;
  TScannerThreads& operator=(const TScannerThreads&) = delete;

  bool Open();
  bool OpenPxi();
  bool OpenSearched();
  std::string ReadSerialNumber(TAbstractUsbIO& transport, int deviceHandle, int modelType);
  bool StartThreads();
  void StopThreads();
  void Close();
  void Disconnect();
  void CloseDevice();

  // Command queue.
  bool LockOutQueue();
  void QueueCommands(TCommandListPtr list);
  void UnlockOutQueue();
  void PushCommands(TCommandListPtr list);

  // Reply queue.
  bool LockReplies();
  const std::vector<TReply>& Replies();
  void ConsumeReplies();
  // Swaps every queued reply into `into` (emptied first) under the queue's lock, so that the
  // caller handles them with the lock released: a handler that pumps messages can neither
  // deadlock with the in thread nor see a record twice. False when none is waiting.
  bool TakeReplies(std::vector<TReply>& into);

  // Resynchronisation and control transfers.
  void Resync();
  void ControlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index, const void* data,
                  std::uint16_t length);
  void ControlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index, void* data,
                 std::uint16_t length, int* received);
  void SetPxiTriggerLines(int inputLine, int outputLine);
  void UploadDspFirmware();

  // A device arrival (0x8000) or removal (0x8004) notice.
  void DeviceChange(unsigned wParam);

  bool Connected() const { return connected_; }
  const std::string& ResourceName() const { return resourceName_; }
  const std::string& SerialNumber() const { return serialNumber_; }
  int DeviceHandle() const { return deviceHandle_; }
  bool HoldsRunningMutex() const { return runningMutex_ != nullptr; }
  TAbstractUsbIO& Transport() { return *transport_; }
  TInThread* InThread() { return inThread_.get(); }
  TOutThread* OutThread() { return outThread_.get(); }

  std::function<void()> OnData;
  std::function<void(TScannerThreads&)> OnDisconnected;
  std::function<void(TScannerThreads&)> OnConnected;
  std::function<void(TScannerThreads&)> OnDeviceFound;
  std::function<void(TScannerThreads&)> OnClosed;

private:
  void SearchDevices(std::vector<TDevInfo>& running, std::vector<TDevInfo>& booting);
  void CloseOtherDevices(std::vector<TDevInfo>& list, const std::string& chosenName);
  // 1 running match, 2 booting match, 0 none; the model type goes to modelType.
  int MatchModel(std::uint16_t vendor, std::uint16_t product, std::uint16_t revision, int handle,
                 int& modelType);
  void FinishConnect();
  // The in thread's notice: handled at once, or after the interval since the last pass.
  void DataNotice();
  // One pass over the queued records; a paced pass holds the notices until the next one.
  void HandleData(bool paced);
  void PacingTimerDue();
  // Holds the data notices and arms the pacing pass after `wait`, unless one is armed already.
  void HoldForPacingPass(platform::Duration wait);
  void StopPacing();
  bool AcceptResourceName(const std::string& name);

  TLinkContext context_;
  TDevice& device_;
  TLinkEnvironment& env_;
  std::string resourceName_;
  int deviceHandle_ = kClosedHandle;
  std::unique_ptr<THeldMutex> runningMutex_;
  std::unique_ptr<TThreadsWindow> window_;
  bool connected_ = false;
  std::unique_ptr<TInThread> inThread_;
  std::unique_ptr<TOutThread> outThread_;
  bool outLocked_ = false;
  bool repliesLocked_ = false;
  platform::TimerId pacingTimer_ = 0;
  std::optional<platform::TimePoint> lastPass_;  // none since the threads started
  std::string serialNumber_ = "00000000";
  std::unique_ptr<TAbstractUsbIO> transport_;
};

}  // namespace orbel
