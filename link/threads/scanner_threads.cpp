/*
 * Runs the main thread's side of the link: opens the analyzer, starts the reading and writing
 * threads, passes commands and replies between them and the program, and takes everything down
 * again. Both ways of opening start the threads last and only then set connected_, which the queue
 * calls require. The threads reach the main thread through window_, whose handlers lead to
 * DataNotice or Disconnect. outLocked_ and repliesLocked_ record which thread's lock the main
 * thread holds between calls.
 */
#include "link/threads/scanner_threads.h"

#include "foundation/errors.h"
#include "link/device.h"
#include "link/transports/pxi_transport.h"
#include "platform/ipc/resource_name.h"

#include <algorithm>
#include <cctype>
#include <cfenv>
#include <charconv>

namespace orbel {
namespace {

constexpr const char* kBusyMessage = "Error -- PXI resource is busy: ";
constexpr const char* kOpenMessage = "Error open PXI resource: ";

void MaskFloatingPointExceptions() {
#if defined(__GLIBC__)
  // Without floating-point traps a division by zero in the data handler gives infinity or NaN
  // instead of a SIGFPE signal.
  fedisableexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace

// Returns the hexadecimal number after the keyword, ignoring case: "vid" in "VID_12AB&PID_0001"
// skips the underscore and reads 12AB up to the ampersand, which is 4779. The result is 0 if the
// keyword is missing, if no digit follows or if the number exceeds 32 bits, since from_chars then
// leaves v alone.
std::uint32_t ParseHardwareIdField(std::string_view hardwareId, std::string_view keyword) {
  std::string text(hardwareId);
  std::string key(keyword);
  for (auto* s : {&text, &key})
    std::transform(s->begin(), s->end(), s->begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  const auto at = text.find(key);
  if (key.empty() || at == std::string::npos) return 0;
  std::size_t pos = at + key.size();
  if (pos < text.size() && text[pos] == '_') ++pos;
  std::uint32_t v = 0;
  std::from_chars(text.data() + pos, text.data() + text.size(), v, 16);
  return v;
}

TScannerThreads::TScannerThreads(TLinkContext context)
    : context_(std::move(context)), device_(*context_.Device), env_(*context_.Environment) {
  if (!context_.Poster) throw ThreadWindowNotMade();
  window_ = std::make_unique<TThreadsWindow>(
      context_.Poster, TThreadsWindow::THandlers{[this](int) { Disconnect(); }, [this] { DataNotice(); }});
  if (!context_.UsbLoaders) context_.UsbLoaders = std::make_shared<TUsbFirmwareLoaders>(env_);
  transport_ = context_.Transports ? context_.Transports() : nullptr;
  if (!transport_) throw NoLinkTransport();
}

TScannerThreads::~TScannerThreads() {
  Close();
  StopThreads();  // threads of a connection that never completed its open
  CloseDevice();
  // Last, because the threads hold a reference to the window.
  window_.reset();
}

bool TScannerThreads::Open() {
  if (connected_) return false;
  return device_.DemoMode ? OpenSearched() : OpenPxi();
}

bool TScannerThreads::AcceptResourceName(const std::string& name) {
  if (platform::IsAcceptableResourceName(name)) return true;
  env_.ShowErrorBox(kOpenMessage + name);
  return false;
}

// Until deviceHandle_ is set, a failure only has the mutex to give back; after that CloseDevice
// releases both, and an exception from a callback or an upload first stops the threads.
bool TScannerThreads::OpenPxi() {
  resourceName_ = env_.PxiResourceName();
  if (!AcceptResourceName(resourceName_)) return false;
  runningMutex_ = env_.CreateRunningMutex(TRunningMutexKind::Pxi, resourceName_);
  if (!runningMutex_) {
    env_.ShowErrorBox(kBusyMessage + resourceName_);
    return false;
  }
  auto* pxi = dynamic_cast<TPxiTransport*>(transport_.get());
  if (!pxi || !pxi->Boot(resourceName_)) {
    runningMutex_.reset();
    return false;
  }
  int handle = kClosedHandle;
  if (!transport_->Open(handle, resourceName_, true) || handle == kClosedHandle) {
    runningMutex_.reset();
    return false;
  }
  deviceHandle_ = handle;
  try {
    pxi->SetCloseSession(false);
    const bool rev2 = pxi->HardwareRevision() == 2;
    bool ok = UploadDspImage(*transport_, deviceHandle_, env_,
                             rev2 ? "DSPFirmwareU73122_LP" : "DSPFirmwareU7312_LP");
    if (ok) {
      env_.WaitWithMessages(10);
      ok = UploadFpgaImage(*transport_, deviceHandle_, 0, env_, rev2 ? "U73122FPGA" : "U7312FPGA");
    }
    if (ok) {
      pxi->FlushInput(deviceHandle_);
      serialNumber_ = ReadSerialNumber(*transport_, deviceHandle_, device_.ModelType);
      // Runs with the handle open but connected_ still false, so the handler can call
      // UploadDspFirmware while the queue calls refuse.
      if (OnDeviceFound) OnDeviceFound(*this);
      ok = StartThreads();
    }
    if (!ok) {
      CloseDevice();
      return false;
    }
  } catch (...) {
    StopThreads();
    CloseDevice();
    throw;
  }
  FinishConnect();
  return true;
}

void TScannerThreads::FinishConnect() {
  connected_ = true;
  env_.RegisterAnalyzerInstance(resourceName_, env_.HislipVisaResource(), device_.DemoMode);
  if (OnConnected) OnConnected(*this);
}

// Reads eight digits kept 56 bytes below the end of the model's memory. A failed or short read, or
// a character that is no digit, gives "00000000".
std::string TScannerThreads::ReadSerialNumber(TAbstractUsbIO& transport, int deviceHandle, int modelType) {
  const int memory = TDevice::GetMemorySize(modelType);
  if (memory < 56) return "00000000";
  // The address travels in two halves: a memory of 0x20000 bytes gives 0x1FFC8, sent as value
  // 0xFFC8 and index 1.
  const auto address = static_cast<std::uint32_t>(memory - 56);
  char buf[8] = {};
  int transferred = 0;
  const bool ok = transport.ControlTransfer(deviceHandle, request::ReadMemory,
                                            static_cast<std::uint16_t>(address & 0xFFFF),
                                            static_cast<std::uint16_t>(address >> 16), 1, buf, 8, &transferred);
  if (!ok || transferred != 8) return "00000000";
  if (!std::all_of(buf, buf + 8, [](char c) { return c >= '0' && c <= '9'; })) return "00000000";
  return std::string(buf, 8);
}

// A thread that already exists is kept. If the second cannot be made, StopThreads joins the first,
// so the caller finds both or neither.
bool TScannerThreads::StartThreads() {
  try {
    const std::size_t recordSize = ReplyWireSize(device_.HardwareFamily);
    if (!inThread_)
      inThread_ = std::make_unique<TInThread>(resourceName_, *window_, context_.Transports, recordSize);
    if (!outThread_)
      outThread_ = std::make_unique<TOutThread>(resourceName_, *window_, context_.Transports);
  } catch (...) {
    StopThreads();
    return false;
  }
  // Time-critical priority needs real-time scheduling rights, which a user program does not
  // have on Linux; the threads block on their transports, so they run at normal priority.
  return true;
}

void TScannerThreads::StopThreads() {
  StopPacing();
  // Held locks go first: a body waiting for one would not end, and WaitFor would hang.
  if (outLocked_) UnlockOutQueue();
  if (repliesLocked_) ConsumeReplies();
  if (outThread_) {
    // The writer may sit in a transfer or in its wait for more lists, so it gets both an abort and
    // a wake-up, after the flag that makes it leave its loop.
    if (!outThread_->Finished()) {
      outThread_->Terminate();
      transport_->AbortPipe(deviceHandle_, 0);
      if (!outThread_->Finished()) outThread_->Wake();
    }
    outThread_->WaitFor();
    outThread_.reset();
  }
  if (inThread_) {
    if (!inThread_->Finished()) {
      inThread_->Terminate();
      transport_->AbortPipe(deviceHandle_, 1);
    }
    inThread_->WaitFor();
    inThread_.reset();
  }
}

void TScannerThreads::Close() {
  // Threads left from a failed start are joined too: their owners free what they read only
  // after Close.
  if (!connected_) {
    StopThreads();
    return;
  }
  env_.UnregisterAnalyzerInstance(resourceName_);
  // Cleared before the threads stop, so that calls arriving meanwhile are refused. The handle
  // stays open until CloseDevice because StopThreads still aborts pipes on it.
  connected_ = false;
  StopThreads();
  CloseDevice();
  if (OnClosed) OnClosed(*this);
}

void TScannerThreads::Disconnect() {
  Close();
  if (OnDisconnected) OnDisconnected(*this);
}

// The device is closed before its mutex is released, so whoever gets the mutex next does not find
// this handle still open.
void TScannerThreads::CloseDevice() {
  if (deviceHandle_ != kClosedHandle) {
    transport_->Close(deviceHandle_);
    deviceHandle_ = kClosedHandle;
  }
  runningMutex_.reset();
}

// On true the lock stays held after the return, and the writer cannot take lists until
// UnlockOutQueue, which must come from the same thread. A second call is refused, because locking
// a std::mutex twice from one thread is undefined.
bool TScannerThreads::LockOutQueue() {
  if (!connected_ || !outThread_ || outThread_->Finished() || outLocked_) return false;
  outThread_->Lock().lock();
  outLocked_ = true;
  return true;
}

void TScannerThreads::QueueCommands(TCommandListPtr list) {
  if (outLocked_ && outThread_) outThread_->QueueCommands(std::move(list));
}

void TScannerThreads::UnlockOutQueue() {
  if (!outLocked_ || !outThread_) return;
  outLocked_ = false;
  outThread_->Lock().unlock();
  outThread_->Wake();
}

void TScannerThreads::PushCommands(TCommandListPtr list) {
  // A caller with outLocked_ set already owns the lock and has to use QueueCommands.
  if (!connected_ || !outThread_ || outThread_->Finished() || outLocked_) return;
  {
    std::lock_guard lock(outThread_->Lock());
    outThread_->QueueCommands(std::move(list));
  }
  outThread_->Wake();
}

// A true result keeps the lock until ConsumeReplies. An empty queue is unlocked again and gives
// false, so ConsumeReplies belongs only to a true result.
bool TScannerThreads::LockReplies() {
  if (!connected_ || !inThread_ || inThread_->Finished() || repliesLocked_) return false;
  inThread_->Lock().lock();
  if (inThread_->Replies().empty()) {
    inThread_->Lock().unlock();
    return false;
  }
  repliesLocked_ = true;
  return true;
}

const std::vector<TReply>& TScannerThreads::Replies() {
  static const std::vector<TReply> kNone;
  return repliesLocked_ && inThread_ ? inThread_->Replies() : kNone;
}

bool TScannerThreads::TakeReplies(std::vector<TReply>& into) {
  into.clear();
  if (!connected_ || !inThread_ || inThread_->Finished() || repliesLocked_) return false;
  std::lock_guard lock(inThread_->Lock());
  // The queue gets the caller's emptied vector, so a caller that passes the same one each time
  // reuses its memory, and the lock is held only briefly.
  into.swap(inThread_->Replies());
  return !into.empty();
}

void TScannerThreads::ConsumeReplies() {
  if (!repliesLocked_ || !inThread_) return;
  // Cleared before the unlock: StoreBlock asks for a notice only when the queue was empty, so
  // leftovers would keep later records unannounced.
  inThread_->Replies().clear();
  repliesLocked_ = false;
  inThread_->Lock().unlock();
}

void TScannerThreads::DataNotice() {
  // A batch that follows the last pass within the interval waits for the interval's end, and
  // the records after it for the paced passes; a lone batch costs the main thread one wake-up.
  // A notice that outlived the threads finds nothing: their queue went with them.
  if (context_.PacingLoop && !inThread_) return;
  // With an interval of 10 ms, for example, a notice 4 ms after the last pass starts a timer for
  // the remaining 6 ms, and one after 12 ms is handled at once.
  if (context_.PacingLoop && lastPass_) {
    const platform::TimePoint due = *lastPass_ + kDataPacing;
    const platform::TimePoint now = context_.PacingLoop->now();
    if (now < due) {
      HoldForPacingPass(due - now);
      return;
    }
  }
  HandleData(false);
}

void TScannerThreads::HandleData(bool paced) {
  // Stamped and armed before the handler runs, so that records still reach a handler that
  // pumps messages while it waits: after a paced pass they wait for the timer's pass, after
  // one at once their notice waits for the interval's end.
  if (context_.PacingLoop && inThread_) {
    lastPass_ = context_.PacingLoop->now();
    if (paced) HoldForPacingPass(kDataPacing);
  }
  MaskFloatingPointExceptions();
  // The handler may close the connection, so inThread_ must not be used after it. Without a
  // handler the records are discarded, which empties the queue and lets a later block post its
  // notice.
  if (OnData) {
    OnData();
  } else if (LockReplies()) {
    ConsumeReplies();
  }
}

void TScannerThreads::HoldForPacingPass(platform::Duration wait) {
  inThread_->HoldNotices();
  if (pacingTimer_ == 0) pacingTimer_ = context_.PacingLoop->startTimer(wait, [this] { PacingTimerDue(); });
}

// Three outcomes: an empty queue ends the hold, and the next stored block posts a notice; records
// that arrived during the hold keep it and get a paced pass, which starts the timer again; records
// left with nothing new end the hold and get a last pass.
void TScannerThreads::PacingTimerDue() {
  pacingTimer_ = 0;
  if (!inThread_ || inThread_->ReleaseNoticesWhenEmpty()) return;
  // Nothing came in during the hold: the burst is over, its records are the last of it, and
  // the main thread is not woken once more to find the queue empty.
  HandleData(!inThread_->ReleaseNoticesUnlessFlowing());
}

void TScannerThreads::StopPacing() {
  // Forgotten so that the next connection's first notice is handled at once.
  lastPass_.reset();
  if (pacingTimer_ == 0) return;
  if (context_.PacingLoop) context_.PacingLoop->stopTimer(pacingTimer_);
  pacingTimer_ = 0;
}

// Brings both directions to a common point: the reader drops replies until it sees the marker with
// this sequence number, while the writer sends only the kept control commands and then that
// marker. A failed request or a marker that does not come in time disconnects.
void TScannerThreads::Resync() {
  if (!connected_ || outLocked_) return;  // the caller must not hold the out queue's lock
  if (!outThread_ || !inThread_ || outThread_->Finished() || inThread_->Finished()) {
    Disconnect();
    return;
  }
  // Done before the marker is queued, so the reader is already looking for it when it arrives. The
  // call takes the reader's lock, so the replies must not be locked here.
  const std::uint16_t sequence = inThread_->BeginResync();
  TLinkEvent& marker = inThread_->ResyncEvent();
  {
    std::unique_lock lock(outThread_->Lock());
    // A write under way may still reach the module after the request: its replies come before
    // the marker's and are dropped with the rest.
    outThread_->RequestFlush();
    if (!transport_->ControlTransfer(deviceHandle_, request::StartResync, sequence, 0, 0, nullptr, 0,
                                     nullptr)) {
      // Released first, because Disconnect joins the writer, which may be waiting for this lock.
      lock.unlock();
      Disconnect();
      return;
    }
    auto list = std::make_shared<TCommandList>();
    for (const TCommandListPtr& taken : outThread_->TakeQueue()) AppendKeptCommands(*taken, *list);
    list->push_back(MakeResyncMarker(sequence));
    outThread_->QueueCommands(std::move(list));
  }
  outThread_->Wake();
  if (!env_.WaitForMarker(marker, std::chrono::milliseconds(kResyncTimeoutMs))) Disconnect();
}

void TScannerThreads::ControlOut(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                                 const void* data, std::uint16_t length) {
  if (!connected_) return;
  if (!transport_->ControlTransfer(deviceHandle_, request, value, index, 0, const_cast<void*>(data),
                                   length, nullptr))
    Disconnect();
}

void TScannerThreads::ControlIn(std::uint8_t request, std::uint16_t value, std::uint16_t index, void* data,
                                std::uint16_t length, int* received) {
  // When not connected, data and received are left untouched.
  if (!connected_) return;
  if (!transport_->ControlTransfer(deviceHandle_, request, value, index, 1, data, length, received))
    Disconnect();
}

void TScannerThreads::SetPxiTriggerLines(int inputLine, int outputLine) {
  auto* pxi = dynamic_cast<TPxiTransport*>(transport_.get());
  if (!pxi || !connected_) return;
  if (!pxi->SetTriggerLines(deviceHandle_, static_cast<std::uint32_t>(inputLine),
                            static_cast<std::uint32_t>(outputLine)))
    Disconnect();
}

void TScannerThreads::UploadDspFirmware() {
  if (deviceHandle_ == kClosedHandle) return;
  context_.UsbLoaders->UploadBlockDspImage(*transport_, deviceHandle_,
                                           TDevice::GetDspFirmwareName(device_.ModelType));
}

// An arrival is a chance to connect; if nothing opened, or a connection already exists, the
// calibration modules are refreshed. A removal does not close the connection.
void TScannerThreads::DeviceChange(unsigned wParam) {
  if (wParam == kDeviceArrival) {
    if (!Open()) env_.RefreshCalibrationModules();
  } else if (wParam == kDeviceRemoveComplete) {
    env_.RefreshCalibrationModules();
  }
}

// Searched open.

int TScannerThreads::MatchModel(std::uint16_t vendor, std::uint16_t product, std::uint16_t revision,
                                int handle, int& modelType) {
  // The result is 1 for a running device, 2 for a booting one and 0 for no match; modelType is set
  // only with 1 or 2. When several rows fit, the first wins.
  const TUsbIds ids{vendor, product, revision};
  for (int t = 0; t < TDevice::ModelCount(); ++t) {
    if (TDevice::GetRunIds(t) != ids || TDevice::GetPortCount(t) != 2 || !device_.IsModelAllowed(t))
      continue;
    if (device_.AnalyzerSerial != 0) {
      // Read for each candidate, since the address depends on the model's memory size. "00001234"
      // compares as 1234, and a failed read as 0, which cannot equal the nonzero serial asked for.
      const std::string serial = ReadSerialNumber(*transport_, handle, t);
      int number = 0;
      std::from_chars(serial.data(), serial.data() + serial.size(), number);
      if (number != device_.AnalyzerSerial) continue;
    }
    modelType = t;
    return 1;
  }
  for (int t = 0; t < TDevice::ModelCount(); ++t) {
    if (TDevice::GetBootIds(t) == ids && TDevice::GetPortCount(t) == 2 && device_.IsModelAllowed(t)) {
      modelType = t;
      return 2;
    }
  }
  return 0;
}

// Adds at most one entry, which then owns the open handle and the mutex. On an early return the
// local mutex is released by its destructor.
void TScannerThreads::SearchDevices(std::vector<TDevInfo>& running, std::vector<TDevInfo>& booting) {
  const std::string name = env_.PxiResourceName();
  if (!AcceptResourceName(name)) return;
  std::unique_ptr<THeldMutex> mutex;
  if (!env_.RemoteUsbEnable()) {
    mutex = env_.CreateRunningMutex(TRunningMutexKind::Demo, name);
    if (!mutex) {
      env_.ShowErrorBox(kBusyMessage + name);
      return;
    }
  }
  int handle = kClosedHandle;
  if (!transport_->Open(handle, name, true)) return;
  std::uint16_t vendor = 0, product = 0, revision = 0;
  int modelType = 0;
  int match = 0;
  if (handle != kClosedHandle && transport_->IsDeviceReady(handle) &&
      transport_->GetIds(handle, vendor, product, revision))
    match = MatchModel(vendor, product, revision, handle, modelType);
  if (match == 0) {
    if (handle != kClosedHandle) transport_->Close(handle);
    return;
  }
  TDevInfo info{name, handle, std::move(mutex), modelType, false};
  (match == 1 ? running : booting).push_back(std::move(info));
}

void TScannerThreads::CloseOtherDevices(std::vector<TDevInfo>& list, const std::string& chosenName) {
  for (TDevInfo& d : list) {
    if (d.Name == chosenName) continue;
    if (d.DeviceHandle != kClosedHandle) transport_->Close(d.DeviceHandle);
    d.DeviceHandle = kClosedHandle;
    d.RunningMutex.reset();
  }
}

// True means that a device was found and dealt with, not that the link is up; connected_ tells
// that.
bool TScannerThreads::OpenSearched() {
  std::vector<TDevInfo> running, booting;
  SearchDevices(running, booting);
  // The USB enumeration is left out: the searched path runs on the simulated analyzer.
  if (running.empty() && booting.empty()) return false;

  // Prefers the configured model, then its hardware family, then the first found.
  auto choose = [&](std::vector<TDevInfo>& list) -> TDevInfo* {
    if (list.empty()) return nullptr;
    for (auto& d : list)
      if (d.ModelType == device_.ModelType) return &d;
    for (auto& d : list)
      if (TDevice::GetRowFamily(d.ModelType) == device_.HardwareFamily) return &d;
    return &list.front();
  };
  TDevInfo* run = choose(running);
  TDevInfo* boot = choose(booting);
  TDevInfo* chosen = run;
  // A booting device wins only if none is running or if it alone has the configured family: with
  // family 2 configured, a running family 1 device gives way to a booting family 2 one.
  if (!run || (boot && TDevice::GetRowFamily(boot->ModelType) == device_.HardwareFamily &&
               TDevice::GetRowFamily(run->ModelType) != device_.HardwareFamily))
    chosen = boot;
  const bool isRunning = chosen == run;

  resourceName_ = chosen->Name;
  deviceHandle_ = chosen->DeviceHandle;
  runningMutex_ = std::move(chosen->RunningMutex);
  const int foundType = chosen->ModelType;
  chosen->DeviceHandle = kClosedHandle;
  CloseOtherDevices(running, resourceName_);
  CloseOtherDevices(booting, resourceName_);

  if (isRunning) {
    serialNumber_ = ReadSerialNumber(*transport_, deviceHandle_, foundType);
    // For another model than the configured one the setting changes and the device is closed, so
    // connecting takes another Open.
    if (foundType != device_.ModelType) {
      CloseDevice();
      device_.SetModelType(foundType);
      return true;
    }
    if (OnDeviceFound) OnDeviceFound(*this);
    bool ok = true;
    if (device_.HardwareFamily == 1) {
      ok = context_.UsbLoaders->UploadBlockDspImage(*transport_, deviceHandle_,
                                                    TDevice::GetDspFirmwareName(foundType));
      // The simulated analyzer carries its firmware: the USB families' images are not shipped,
      // and their missing resource must not keep the simulation from running.
      ok = ok || device_.DemoMode;
    }
    if (ok && StartThreads()) {
      FinishConnect();
      return true;
    }
    CloseDevice();
    return true;
  }

  // A booting device: its FPGA images, then its firmware; it comes back as a running device.
  struct TImages { std::initializer_list<int> Types; const char* Image0; const char* Image1; };
  static const TImages kImages[] = {
      {{17, 22, 23, 25, 28, 37}, "FerrowFPGA", nullptr},
      {{24, 27, 32, 33, 35, 36}, "Ferrow4FPGA1", "Ferrow4FPGA2"},
      {{41, 43}, "U7312FPGA", nullptr},
      {{44, 45}, "U73122FPGA", nullptr},
      {{46, 52, 53, 56}, "FPGA7614", nullptr},
      {{57}, "X7312FPGA1", "X7312FPGA2"},
      {{58}, "N7312FPGA1", nullptr},
  };
  // Type 57 gets X7312FPGA1 at index 0 and X7312FPGA2 at index 1, type 41 a single image; a type
  // in no row gets none.
  for (const auto& row : kImages) {
    if (std::find(row.Types.begin(), row.Types.end(), foundType) == row.Types.end()) continue;
    UploadFpgaImage(*transport_, deviceHandle_, 0, env_, row.Image0);
    if (row.Image1) UploadFpgaImage(*transport_, deviceHandle_, 1, env_, row.Image1);
  }
  if (TDevice::GetRowFamily(foundType) == 1)
    context_.UsbLoaders->UploadEzFirmware(*transport_, deviceHandle_, TDevice::GetEzFirmwareName(foundType));
  else
    UploadDspImage(*transport_, deviceHandle_, env_, TDevice::GetDspFirmwareName(foundType));
  CloseDevice();
  return true;
}

}  // namespace orbel
