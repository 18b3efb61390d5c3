/*
 * Supplies what surrounds a link: an event loop the test pumps by hand, an environment that
 * records what is asked of it, and a module that answers bulk and control transfers from memory. A
 * bulk write is cut into commands, their replies are queued as bytes under the module's mutex, and
 * a reader blocked in Read is woken to fetch them. Control requests reach the module's byte stores
 * and can end a stalled write. The module's logs are handed out as copies, so a test can inspect
 * them while other threads transfer.
 */
#include "support/link/link_test_support.h"

#include "foundation/files/resource_file.h"
#include "platform/fpga/analyzer_module.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace orbel::test {
namespace {

// Upper bound of every wait for a thread in these tests: a hang fails instead of blocking.
constexpr auto kBound = std::chrono::seconds(20);

// Owns one name in the set for as long as it lives. The set is held by shared pointer, so a mutex
// that outlives its environment can still erase its name.
class TTestMutex final : public THeldMutex {
public:
  TTestMutex(std::shared_ptr<std::set<std::string>> set, std::string name)
      : set_(std::move(set)), name_(std::move(name)) {}
  ~TTestMutex() override { set_->erase(name_); }

private:
  std::shared_ptr<std::set<std::string>> set_;
  std::string name_;
};

}  // namespace

void TTestLoop::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(fn));
  }
  cv_.notify_all();
}

// The queue is swapped out under the lock and run without it, so a function may call Post without
// deadlock. What it posts waits for the next call and isn't counted in this one.
int TTestLoop::RunPending() {
  std::deque<std::function<void()>> run;
  {
    std::lock_guard lock(mutex_);
    run.swap(queue_);
  }
  for (auto& fn : run) fn();
  return static_cast<int>(run.size());
}

bool TTestLoop::RunUntil(const std::function<bool()>& pred) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  for (;;) {
    RunPending();
    if (pred()) return true;
    // A last look, since another thread may have met the condition after the check above.
    if (std::chrono::steady_clock::now() >= deadline) return pred();
    // Some conditions change without a post (a thread opening its transport): look again soon.
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, std::chrono::milliseconds(1), [&] { return !queue_.empty(); });
  }
}

// Runs no posted functions, so it suits conditions that other threads bring about; one that
// depends on a post needs RunUntil.
bool PollUntil(const std::function<bool()>& pred) {
  const auto deadline = std::chrono::steady_clock::now() + kBound;
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// The returned function holds a bare pointer to the loop, which must outlive every copy of it.
std::function<void(std::function<void()>)> TTestLoop::Poster() {
  return [this](std::function<void()> fn) { Post(std::move(fn)); };
}

TTestEnvironment::TTestEnvironment() {
  markerWait = [](TLinkEvent& e) { return e.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(kBound)); };
}

void TTestEnvironment::ShowErrorBox(const std::string& text) { errors.push_back(text); }
// Returns at once: the delay is noted, not slept.
void TTestEnvironment::WaitWithMessages(int ms) { waits.push_back(ms); }

// An entry of the test wins, even an empty one. The program's own resources are consulted only
// when programResources is set, and a resource not found comes back as an empty string.
std::string TTestEnvironment::Resource(std::string_view name) {
  auto it = resources.find(std::string(name));
  if (it != resources.end()) return it->second;
  if (!programResources) return {};
  TResourceFile file(name);
  return file.Size() ? std::string(reinterpret_cast<const char*>(file.Data()), file.Size()) : std::string();
}

std::string TTestEnvironment::SystemFolder() {
  const auto dir = dataDir.path() / "System";
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

// An empty resource counts as missing: no file is written.
bool TTestEnvironment::SaveResourceToFile(std::string_view name, const std::string& path) {
  const std::string bytes = Resource(name);
  if (bytes.empty()) return false;
  writeFile(path, bytes);
  return true;
}

std::unique_ptr<THeldMutex> TTestEnvironment::CreateRunningMutex(TRunningMutexKind kind,
                                                                    const std::string& name) {
  const std::string full = SanitizedName(RunningMutexName(kind, name));
  // A name already in the set gives null, as for a second running instance. The name is sanitized
  // first, so MutexHeld, which looks up its argument unchanged, needs the sanitized form.
  if (!mutexes_->insert(full).second) return nullptr;
  return std::make_unique<TTestMutex>(mutexes_, full);
}

bool TTestEnvironment::MutexHeld(const std::string& fullName) const { return mutexes_->count(fullName) > 0; }

void TTestEnvironment::RegisterAnalyzerInstance(const std::string& resource, const std::string& visa, bool simulation) {
  instances[resource] = visa;
  instanceLog.push_back("register " + resource + (simulation ? " sim" : ""));
}

void TTestEnvironment::UnregisterAnalyzerInstance(const std::string& resource) {
  instances.erase(resource);
  instanceLog.push_back("unregister " + resource);
}

// The timeout asked for is only recorded; markerWait decides how long the wait lasts, by default
// up to kBound.
bool TTestEnvironment::WaitForMarker(TLinkEvent& event, std::chrono::milliseconds timeout) {
  markerTimeouts.push_back(timeout);
  return markerWait(event);
}

std::chrono::steady_clock::time_point TTestEnvironment::TransferClock() {
  if (transferClockMs_.load() < 0) return std::chrono::steady_clock::now();
  // fetch_add returns the value before the step: from 1000 with a step of 5 the readings are 1000,
  // 1005, 1010. With a step of 0 the clock stands still.
  const std::int64_t reading = transferClockMs_.fetch_add(transferClockStepMs_.load());
  return std::chrono::steady_clock::time_point(std::chrono::milliseconds(reading));
}

void TTestEnvironment::StopTransferClock(std::int64_t stepMs) {
  // From the real reading on, so that transfers already waiting keep their deadlines.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  // The step goes first, because a non-negative reading is what switches TransferClock over; a
  // thread that sees it must find the new step.
  transferClockStepMs_ = stepMs;
  transferClockMs_ = now.count();
}

// Scripted module.

void TScriptedModule::InjectBytes(const std::vector<std::uint8_t>& bytes) {
  {
    std::lock_guard lock(mutex_);
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  }
  cv_.notify_all();
}

// Kept until the next marker that is answered, then queued once ahead of that answer. A second
// call before then replaces the bytes.
void TScriptedModule::InjectBeforeMarker(const std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  beforeMarker_ = bytes;
}

void TScriptedModule::SetWriteScript(std::deque<TBulkWriteResult> results) {
  std::lock_guard lock(mutex_);
  writeScript_ = std::move(results);
}

void TScriptedModule::SetReadFails(bool fails) {
  {
    std::lock_guard lock(mutex_);
    readFails_ = fails;
  }
  cv_.notify_all();
}

void TScriptedModule::SetControlFails(bool fails) {
  std::lock_guard lock(mutex_);
  controlFails_ = fails;
}

void TScriptedModule::SetAnswerMarkers(bool answer) {
  std::lock_guard lock(mutex_);
  answerMarkers_ = answer;
}

void TScriptedModule::SetAnswerCommands(bool answer) {
  std::lock_guard lock(mutex_);
  answerCommands_ = answer;
}

void TScriptedModule::StallWritesUntilResync() {
  std::lock_guard lock(mutex_);
  stalled_ = true;
}

// True once a writer is blocked in the stall, false if none arrives within kBound.
bool TScriptedModule::WaitStalledWrite() {
  std::unique_lock lock(mutex_);
  return cv_.wait_for(lock, kBound, [&] { return writerStalled_; });
}

std::vector<std::vector<std::uint8_t>> TScriptedModule::Writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

std::vector<TCmdRequest> TScriptedModule::Commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

std::vector<std::pair<int, int>> TScriptedModule::Controls() const {
  std::lock_guard lock(mutex_);
  return controls_;
}

int TScriptedModule::Aborts() const {
  std::lock_guard lock(mutex_);
  return aborts_;
}

bool TScriptedModule::WaitIdle() {
  std::unique_lock lock(mutex_);
  // An empty queue alone isn't enough: the reader may have just taken the last bytes and still be
  // handling them. Waiting in Read again shows that it came back for more.
  return cv_.wait_for(lock, kBound, [&] { return pending_.empty() && readerWaiting_; });
}

void TScriptedModule::ScriptReplies(std::uint16_t code, TReplyScript script) {
  std::lock_guard lock(mutex_);
  scripts_[code] = std::move(script);
}

void TScriptedModule::AppendRecord(const TReply& r) {
  pending_.insert(pending_.end(), r.Bytes.begin(), r.Bytes.begin() + static_cast<std::ptrdiff_t>(recordSize_));
}

// Runs with the mutex held by Write. The reply repeats the command's code and its word at byte 30,
// by which the sender can match it; a marker's reply also repeats the word at byte 2. Markers and
// other commands are silenced by separate switches.
void TScriptedModule::AppendReply(const TCmdRequest& c) {
  TReply r;
  r.SetCode(c.Code());
  r.SetU16(2, c.U16(30));
  if (c.Code() == cmd::ResyncMarker) {
    if (!answerMarkers_) return;
    pending_.insert(pending_.end(), beforeMarker_.begin(), beforeMarker_.end());
    beforeMarker_.clear();
    r.SetU16(4, c.U16(2));
  } else if (!answerCommands_) {
    return;
  } else if (auto it = scripts_.find(c.Code()); it != scripts_.end()) {
    // Scripted replies go out exactly as the script returns them, with nothing echoed into them;
    // an empty result means no reply.
    for (const TReply& scripted : it->second(c)) AppendRecord(scripted);
    return;
  }
  AppendRecord(r);
}

TBulkWriteResult TScriptedModule::Write(const void* buffer, std::size_t count) {
  {
    std::unique_lock lock(mutex_);
    const auto* p = static_cast<const std::uint8_t*>(buffer);
    // Logged before the outcome is known, so a stalled or failed write shows in Writes() but adds
    // nothing to Commands().
    writes_.emplace_back(p, p + count);
    if (stalled_) {
      writerStalled_ = true;
      cv_.notify_all();
      // Either a resync request or an abort of the write pipe ends the wait. The write reports a
      // timeout in both cases, and its commands are dropped.
      cv_.wait(lock, [&] { return !stalled_ || outReleased_; });
      writerStalled_ = false;
      return TBulkWriteResult::Timeout;
    }
    TBulkWriteResult result = TBulkWriteResult::Done;
    if (!writeScript_.empty()) {
      result = writeScript_.front();
      writeScript_.pop_front();
    }
    if (result != TBulkWriteResult::Done) return result;
    // Only whole records become commands; a shorter tail is left out.
    for (std::size_t off = 0; off + TCmdRequest::kSize <= count; off += TCmdRequest::kSize) {
      TCmdRequest c;
      std::memcpy(c.Bytes.data(), p + off, TCmdRequest::kSize);
      commands_.push_back(c);
      AppendReply(c);
    }
  }
  cv_.notify_all();
  return TBulkWriteResult::Done;
}

bool TScriptedModule::Read(void* buffer, std::size_t capacity, std::size_t& received) {
  received = 0;
  std::unique_lock lock(mutex_);
  readerWaiting_ = true;
  cv_.notify_all();
  cv_.wait(lock, [&] { return !pending_.empty() || inReleased_ || readFails_; });
  readerWaiting_ = false;
  // A failure wins over bytes still queued, which stay for a later read.
  if (readFails_) return false;
  // Released by Abort with nothing queued: a successful read of zero bytes.
  if (pending_.empty()) return true;
  // The stream has no record borders here: with 10 bytes queued and room for 4, three reads give
  // 4, 4 and 2.
  const std::size_t n = std::min(capacity, pending_.size());
  std::memcpy(buffer, pending_.data(), n);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(n));
  received = n;
  cv_.notify_all();
  return true;
}

// Decodes where a request points. Main takes the high address word from index: value 0x2000, index
// 1 is 0x12000. For the paged requests index 0x0301 means selector 3 and the same address 0x12000.
// Other requests return false and leave the outputs alone.
bool TScriptedModule::MemoryOf(std::uint8_t request, std::uint16_t value, std::uint16_t index,
                               TScriptedMemory& memory, std::uint8_t& selector, std::uint32_t& address) const {
  switch (request) {
    case request::ReadMemory:
    case request::WriteMemory:
      memory = TScriptedMemory::Main;
      selector = 0;
      address = value | (std::uint32_t{index} << 16);
      return true;
    case request::ReadMemory2:
    case request::WriteMemory2:
      memory = TScriptedMemory::Paged;
      selector = static_cast<std::uint8_t>(index);
      address = value;
      return true;
    case request::ReadPaged:
    case request::WritePaged:
      memory = TScriptedMemory::Selected;
      selector = static_cast<std::uint8_t>(index >> 8);
      address = value | (std::uint32_t{index & 0xFFu} << 16);
      return true;
    default: return false;
  }
}

std::vector<std::uint8_t>& TScriptedModule::Bytes(TScriptedMemory memory, std::uint8_t selector) {
  return memories_[{memory, selector}];
}

// Unlike Bytes, this creates nothing. Control relies on that, since a store that exists, even an
// empty one, takes precedence over the serial number and the set replies.
const std::vector<std::uint8_t>* TScriptedModule::FindBytes(TScriptedMemory memory, std::uint8_t selector) const {
  const auto it = memories_.find({memory, selector});
  return it == memories_.end() ? nullptr : &it->second;
}

void TScriptedModule::SetMemory(TScriptedMemory memory, std::uint8_t selector, std::uint32_t address,
                                const std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  auto& m = Bytes(memory, selector);
  // Grows the store as needed; a gap before the address is filled with zeros.
  if (m.size() < address + bytes.size()) m.resize(address + bytes.size());
  std::copy(bytes.begin(), bytes.end(), m.begin() + address);
}

std::vector<std::uint8_t> TScriptedModule::Memory(TScriptedMemory memory, std::uint8_t selector,
                                                  std::uint32_t address, std::size_t length) const {
  std::lock_guard lock(mutex_);
  std::vector<std::uint8_t> out(length, 0);
  if (const auto* m = FindBytes(memory, selector))
    for (std::size_t i = 0; i < length && address + i < m->size(); ++i) out[i] = (*m)[address + i];
  return out;
}

void TScriptedModule::SetInReply(std::uint8_t request, std::uint16_t value, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mutex_);
  inReplies_[{request, value}] = std::move(bytes);
}

std::vector<TControlRecord> TScriptedModule::ControlRecords() const {
  std::lock_guard lock(mutex_);
  return controlRecords_;
}

bool TScriptedModule::Control(std::uint8_t request, std::uint16_t value, std::uint16_t index, std::uint8_t direction,
                              void* buffer, std::uint16_t length, int* transferred) {
  std::lock_guard lock(mutex_);
  controls_.emplace_back(request, value);
  TControlRecord record{request, value, index, direction, {}};
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  if (direction == 0 && bytes) record.Data.assign(bytes, bytes + length);
  // A failed request is logged with its outgoing data but changes no state, and leaves transferred
  // unset.
  if (controlFails_) {
    controlRecords_.push_back(std::move(record));
    return false;
  }
  if (transferred) *transferred = 0;
  if (request == request::StartResync) {
    resyncValue_ = value;
    stalled_ = false;
    cv_.notify_all();
  }
  // Only the write right after the guard request reaches the main memory.
  const bool unlocked = writeUnlocked_;
  // Worked out anew on each request, after the old value is saved: the write itself clears it, so
  // of two writes after one unlock only the first is stored.
  writeUnlocked_ = request == request::EnableMemoryWrite && value == platform::fpga::kUnlockWriteValue &&
                   index == platform::fpga::kUnlockWriteIndex;
  TScriptedMemory memory{};
  std::uint8_t selector = 0;
  std::uint32_t address = 0;
  const bool reachesMemory = MemoryOf(request, value, index, memory, selector, address);
  if (direction == 1 && bytes) {
    std::size_t n = 0;
    const auto* m = reachesMemory ? FindBytes(memory, selector) : nullptr;
    if (m) {
      // Reads stop at the end of the store: 8 bytes asked at address 6 of a 10-byte store give 4,
      // and beyond the end 0.
      n = address < m->size() ? std::min<std::size_t>(length, m->size() - address) : 0;
      std::copy_n(m->begin() + std::min<std::size_t>(address, m->size()), n, bytes);
    } else if (request == request::ReadMemory && length == 8) {
      n = 8;
      std::memcpy(bytes, serial_.data(), 8);
    } else if (auto it = inReplies_.find({request, value}); it != inReplies_.end()) {
      n = std::min<std::size_t>(length, it->second.size());
      std::copy_n(it->second.begin(), n, bytes);
    }
    record.Data.assign(bytes, bytes + n);
    if (transferred) *transferred = static_cast<int>(n);
  } else if (direction == 0 && bytes && reachesMemory && (memory != TScriptedMemory::Main || unlocked)) {
    auto& m = Bytes(memory, selector);
    if (m.size() < address + length) m.resize(address + length);
    std::copy_n(bytes, length, m.begin() + address);
  }
  // The full length is reported for every outgoing request, also for a write that didn't reach the
  // main memory.
  if (direction == 0 && transferred) *transferred = length;
  controlRecords_.push_back(std::move(record));
  return true;
}

// Pipe 0 releases writers, pipe 1 readers. The release lasts until Reopen, so later reads with
// nothing queued return at once too.
void TScriptedModule::Abort(int pipe) {
  {
    std::lock_guard lock(mutex_);
    ++aborts_;
    if (pipe == 0) outReleased_ = true;
    if (pipe == 1) inReleased_ = true;
  }
  cv_.notify_all();
}

void TScriptedModule::Reopen() {
  std::lock_guard lock(mutex_);
  inReleased_ = outReleased_ = false;
}

// Shared by all transports of the process, so a test that sets it has to clear it again.
bool TScriptedTransport::failOpen = false;

bool TScriptedTransport::Open(int& handle, const std::string&, bool first) {
  handle = kClosedHandle;
  if (failOpen) return false;
  // Only the first open rearms the pipes; a further one leaves an earlier abort in force.
  if (first) module_->Reopen();
  handle = 7;
  return true;
}

void AddFakePxiImages(TTestEnvironment& env) {
  env.resources["DSPFirmwareU7312_LP"] = "0x01\r\n0x02\r\n";
  env.resources["U7312FPGA"] = std::string(100, 'F');
}

// Spreads an index over code and words: 0x12345 gives code 0x45 and 0x123 in both words.
// AppendReply echoes the code and the word at 30, so a reply identifies its point. Bits above 23
// are lost.
TCmdRequest PointCommand(std::uint32_t index) {
  TCmdRequest c(static_cast<std::uint16_t>(index & 0xFF));
  c.SetU16(2, static_cast<std::uint16_t>(index >> 8));
  c.SetU16(30, static_cast<std::uint16_t>(index >> 8));
  return c;
}

std::vector<TCmdRequest> PointCommands(std::uint32_t first, std::uint32_t count) {
  std::vector<TCmdRequest> v;
  for (std::uint32_t i = 0; i < count; ++i) v.push_back(PointCommand(first + i));
  return v;
}

TCommandListPtr MakeList(std::initializer_list<TCmdRequest> records) {
  return std::make_shared<const TCommandList>(records);
}

TCommandListPtr MakeList(std::vector<TCmdRequest> records) {
  return std::make_shared<const TCommandList>(std::move(records));
}

}  // namespace orbel::test
