#pragma once
// Fixtures of the link tests: an environment that records what the link asks of it, a main
// loop stand-in that runs posted callbacks on the test thread, and a scripted module transport
// whose replies, garbage and failures a test chooses.
#include "link/link_environment.h"
#include "link/link_records.h"
#include "link/transports/pxi_transport.h"
#include "link/transports/usb_io.h"
#include "support/temp_dir.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace orbel::test {

// Posted callbacks wait here until the test runs them.
class TTestLoop {
public:
  void Post(std::function<void()> fn);
  // Runs what is pending; returns how many ran.
  int RunPending();
  // Runs posted callbacks until pred holds; false when it still fails after a generous bound
  // (a hung link fails the test instead of hanging it).
  bool RunUntil(const std::function<bool()>& pred);
  std::function<void(std::function<void()>)> Poster();

private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> queue_;
};

class TTestEnvironment : public TLinkEnvironment {
public:
  TTestEnvironment();

  void ShowErrorBox(const std::string& text) override;
  void WaitWithMessages(int ms) override;
  std::string Resource(std::string_view name) override;
  std::string SystemFolder() override;
  bool SaveResourceToFile(std::string_view name, const std::string& path) override;
  std::unique_ptr<THeldMutex> CreateRunningMutex(TRunningMutexKind kind, const std::string& name) override;
  bool RemoteUsbEnable() override { return remoteUsb; }
  std::string PxiResourceName() override { return resourceName; }
  void RegisterAnalyzerInstance(const std::string& resource, const std::string& visa, bool simulation) override;
  void UnregisterAnalyzerInstance(const std::string& resource) override;
  void RefreshCalibrationModules() override { ++refreshes; }
  bool WaitForMarker(TLinkEvent& event, std::chrono::milliseconds timeout) override;
  std::chrono::steady_clock::time_point TransferClock() override;

  bool MutexHeld(const std::string& fullName) const;

  std::string resourceName = "PXI1Slot2";
  // Resources missing from the map come from the program's own resources.
  bool programResources = false;
  bool remoteUsb = false;
  std::map<std::string, std::string> resources;
  std::vector<std::string> errors;
  std::vector<int> waits;
  std::map<std::string, std::string> instances;  // resource -> visa
  std::vector<std::string> instanceLog;
  int refreshes = 0;
  std::vector<std::chrono::milliseconds> markerTimeouts;
  // How the marker wait ends; by default it waits (bounded) for the event.
  std::function<bool(TLinkEvent&)> markerWait;
  // Stops the transfer clock at its present reading; each later reading adds stepMs (with the
  // transfer time-out every transfer that has to wait times out after one slice).
  void StopTransferClock(std::int64_t stepMs = 0);
  // The real clock again.
  void RunTransferClock() { transferClockMs_ = -1; }
  TempDir dataDir{"orbel-link"};

private:
  // Read by the transfer threads: the stopped clock's reading in milliseconds, -1 while real.
  std::atomic<std::int64_t> transferClockMs_{-1};
  std::atomic<std::int64_t> transferClockStepMs_{0};
  std::shared_ptr<std::set<std::string>> mutexes_ = std::make_shared<std::set<std::string>>();
};

// One control request as the module got it: the data written, or the bytes it answered.
struct TControlRecord {
  std::uint8_t Request = 0;
  std::uint16_t Value = 0, Index = 0;
  std::uint8_t Direction = 0;  // 0 out, 1 in
  std::vector<std::uint8_t> Data;
};

// The instrument memories the control requests reach: the main memory (3, 11 then 5), the
// paged memory under a selector (13, 14) and the selected memory under a selector (18, 19).
enum class TScriptedMemory { Main, Paged, Selected };

// A module on the other end of a scripted transport: answers each command with one reply
// record (the command's code, its word at +30; the marker with its sequence at +4) unless a
// script for the command's code says otherwise, answers the memory requests from its memory
// map, keeps every control request, and lets a test inject garbage and failures.
class TScriptedModule {
public:
  explicit TScriptedModule(std::size_t recordSize = TReply::kSize) : recordSize_(recordSize) {}

  // The replies to a command of one code, in place of the plain one. Runs on the link's out
  // thread with the module locked: it must not call the module.
  using TReplyScript = std::function<std::vector<TReply>(const TCmdRequest&)>;
  void ScriptReplies(std::uint16_t code, TReplyScript script);
  // Places bytes into a memory; the memory ends after its highest byte placed, and reads
  // beyond it come back short. Without main memory a read of 8 bytes gives the serial number.
  void SetMemory(TScriptedMemory memory, std::uint8_t selector, std::uint32_t address,
                 const std::vector<std::uint8_t>& bytes);
  // Bytes of a memory as they stand (zero where nothing was placed).
  std::vector<std::uint8_t> Memory(TScriptedMemory memory, std::uint8_t selector, std::uint32_t address,
                                   std::size_t length) const;
  // The answer of an in request outside the memories (status and number reads), by value.
  void SetInReply(std::uint8_t request, std::uint16_t value, std::vector<std::uint8_t> bytes);
  std::vector<TControlRecord> ControlRecords() const;

  std::size_t recordSize() const { return recordSize_; }
  // Bytes that arrive before the next reply.
  void InjectBytes(const std::vector<std::uint8_t>& bytes);
  // Garbage bytes go out just before the reply to the next marker command.
  void InjectBeforeMarker(const std::vector<std::uint8_t>& bytes);
  void SetWriteScript(std::deque<TBulkWriteResult> results);
  void SetReadFails(bool fails);
  void SetControlFails(bool fails);
  void SetAnswerMarkers(bool answer);
  void SetAnswerCommands(bool answer);
  // Writes wait until the next resynchronisation request reaches the module and then time out,
  // as a module's write that is under way when the request comes.
  void StallWritesUntilResync();
  // Waits until a write waits in the stall (bounded).
  bool WaitStalledWrite();

  // Every write the transport got, as sent.
  std::vector<std::vector<std::uint8_t>> Writes() const;
  std::vector<TCmdRequest> Commands() const;  // the records of successful writes, in order
  std::vector<std::pair<int, int>> Controls() const;  // (request, value)
  int Aborts() const;
  // Waits until every queued byte was read and the reader is back in a read (bounded).
  bool WaitIdle();

  // Transport side.
  TBulkWriteResult Write(const void* buffer, std::size_t count);
  bool Read(void* buffer, std::size_t capacity, std::size_t& received);
  bool Control(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint8_t direction,
               void* buffer, std::uint16_t length, int* transferred);
  void Abort(int pipe);
  void Reopen();

private:
  void AppendReply(const TCmdRequest& c);
  void AppendRecord(const TReply& r);
  // The memory and address a memory request reaches; false for other requests.
  bool MemoryOf(std::uint8_t request, std::uint16_t value, std::uint16_t index, TScriptedMemory& memory,
                std::uint8_t& selector, std::uint32_t& address) const;
  std::vector<std::uint8_t>& Bytes(TScriptedMemory memory, std::uint8_t selector);
  const std::vector<std::uint8_t>* FindBytes(TScriptedMemory memory, std::uint8_t selector) const;

  std::size_t recordSize_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::uint8_t> pending_;
  std::vector<std::uint8_t> beforeMarker_;
  std::deque<TBulkWriteResult> writeScript_;
  std::vector<std::vector<std::uint8_t>> writes_;
  std::vector<TCmdRequest> commands_;
  std::vector<std::pair<int, int>> controls_;
  std::vector<TControlRecord> controlRecords_;
  std::map<std::uint16_t, TReplyScript> scripts_;
  std::map<std::pair<TScriptedMemory, std::uint8_t>, std::vector<std::uint8_t>> memories_;
  std::map<std::pair<std::uint8_t, std::uint16_t>, std::vector<std::uint8_t>> inReplies_;
  bool writeUnlocked_ = false;  // the guard request came; the next main-memory write counts
  std::uint16_t resyncValue_ = 0;
  bool readFails_ = false;
  bool controlFails_ = false;
  bool answerMarkers_ = true;
  bool answerCommands_ = true;
  bool stalled_ = false;
  bool writerStalled_ = false;
  bool outReleased_ = false;
  bool inReleased_ = false;
  bool readerWaiting_ = false;
  int aborts_ = 0;
  std::vector<std::uint8_t> serial_{'1', '2', '3', '4', '5', '6', '7', '8'};
};

class TScriptedTransport : public TAbstractUsbIO {
public:
  explicit TScriptedTransport(std::shared_ptr<TScriptedModule> module) : module_(std::move(module)) {}
  bool Open(int& handle, const std::string&, bool first) override;
  void Close(int) override {}
  bool IsDeviceReady(int) override { return true; }
  TBulkWriteResult BulkWrite(int, const void* buffer, std::size_t count) override {
    return module_->Write(buffer, count);
  }
  bool BulkRead(int, void* buffer, std::size_t capacity, std::size_t& received) override {
    return module_->Read(buffer, capacity, received);
  }
  bool ControlTransfer(int, std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint8_t direction,
                       void* buffer, std::uint16_t length, int* transferred) override {
    return module_->Control(request, value, index, direction, buffer, length, transferred);
  }
  bool AbortPipe(int, int pipe) override {
    module_->Abort(pipe);
    return true;
  }
  bool GetIds(int, std::uint16_t&, std::uint16_t&, std::uint16_t&) override { return false; }
  bool WriteRam(int, const void*, std::size_t, std::uint16_t) override { return true; }

  static bool failOpen;

private:
  std::shared_ptr<TScriptedModule> module_;
};

// A stand-in PXI transport before a scripted module: the boot and the uploads succeed, every
// transfer goes to the module.
class TFakePxi final : public TPxiTransport {
public:
  explicit TFakePxi(std::shared_ptr<TScriptedModule> module) : inner_(std::move(module)) {}
  bool Open(int& h, const std::string& n, bool f) override { return inner_.Open(h, n, f); }
  void Close(int h) override { inner_.Close(h); }
  bool IsDeviceReady(int) override { return false; }
  TBulkWriteResult BulkWrite(int h, const void* b, std::size_t c) override { return inner_.BulkWrite(h, b, c); }
  bool BulkRead(int h, void* b, std::size_t c, std::size_t& r) override { return inner_.BulkRead(h, b, c, r); }
  bool ControlTransfer(int h, std::uint8_t rq, std::uint16_t v, std::uint16_t i, std::uint8_t d, void* b,
                       std::uint16_t l, int* t) override {
    return inner_.ControlTransfer(h, rq, v, i, d, b, l, t);
  }
  bool AbortPipe(int h, int p) override { return inner_.AbortPipe(h, p); }
  bool GetIds(int, std::uint16_t&, std::uint16_t&, std::uint16_t&) override { return false; }
  bool WriteRam(int, const void*, std::size_t, std::uint16_t) override { return false; }
  bool Boot(const std::string&) override { return bootOk; }
  void FlushInput(int) override {}
  void SetCloseSession(bool) override {}
  int HardwareRevision() const override { return 1; }
  bool SetTriggerLines(int, std::uint32_t, std::uint32_t) override { return true; }

  bool bootOk = true;

private:
  TScriptedTransport inner_;
};

// The program's firmware images as the fake PXI transport's connection uploads them.
void AddFakePxiImages(TTestEnvironment& env);

// Polls pred without running posted callbacks (for waits where the main thread would process
// no messages); false when it still fails after a generous bound.
bool PollUntil(const std::function<bool()>& pred);

// A point command with an index carried in code low byte and the word at +2 and +30.
TCmdRequest PointCommand(std::uint32_t index);
// The point commands of indices first .. first + count - 1.
std::vector<TCmdRequest> PointCommands(std::uint32_t first, std::uint32_t count);
TCommandListPtr MakeList(std::initializer_list<TCmdRequest> records);
TCommandListPtr MakeList(std::vector<TCmdRequest> records);

}  // namespace orbel::test
