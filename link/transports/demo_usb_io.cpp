/*
 * Answers command records with computed data records in place of an instrument. Write takes each
 * command through Measure, which resolves its settings and simulated time, and Queue, which puts
 * it in a ring; Read waits for published entries and has MakeReply interpolate the loaded table
 * and add noise. One mutex guards the ring, the point settings and the resynchronisation state,
 * and one condition variable wakes both sides. FirstOpen comes before the transfers, as it loads
 * the table and clears the flags that Release sets.
 */
#include "link/transports/demo_usb_io.h"

#include "link/device.h"
#include "link/link_environment.h"
#include "link/link_records.h"
#include "link/transports/point_info.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace orbel {
namespace {

// Reads up to eight numbers from a line; false unless there are exactly eight.
bool ParseEight(std::string_view line, double out[8]) {
  int n = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::size_t start = i;
    if (line[i] == '+') ++start;  // from_chars takes no leading plus
    double v = 0;
    auto res = std::from_chars(line.data() + start, line.data() + line.size(), v);
    if (res.ec != std::errc() || n == 8) return false;
    out[n++] = v;
    i = static_cast<std::size_t>(res.ptr - line.data());
    if (i < line.size() && line[i] != ' ' && line[i] != '\t') return false;
  }
  return n == 8;
}

}  // namespace

// For example, "Dev12-0034" gives the digits 120034 and so 00120034; a name without digits, or
// with zeros alone, becomes 0 and then 00000000.
std::string SimulatedSerialNumber(const std::string& name) {
  std::string digits;
  for (char c : name)
    if (c >= '0' && c <= '9') digits += c;
  const auto first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
  return digits.substr(0, 8);
}

TDemoSimulation::TDemoSimulation(TConfig config) : config_(std::move(config)), queue_(kQueuedReplies) {
  if (!config_.Device || !config_.Environment)
    throw std::invalid_argument("the simulation needs a device and an environment");
}

// Starts with an empty ring and with both sides able to wait again after an earlier Release. The
// table survives, since a reopening finds freq_ filled and skips the load.
void TDemoSimulation::FirstOpen(const std::string& name) {
  std::lock_guard lock(mutex_);
  head_ = count_ = readable_ = 0;
  outReleased_ = inReleased_ = false;
  name_ = name;
  if (freq_.empty()) LoadTable();
}

void TDemoSimulation::LoadTable() {
  const std::string text = config_.Environment->Resource("Emulation");
  std::size_t pos = 0;
  double v[8];
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    if (ParseEight(std::string_view(text).substr(pos, end - pos), v)) {
      freq_.push_back(0);
      for (int k = 0; k < 8; ++k) values_[k].push_back(v[k]);
    }
    pos = end + 1;
  }
  const std::size_t n = freq_.size();
  const double fmin = config_.Device->MinFrequency;
  const double fmax = config_.Device->MaxFrequency;
  // The rows are spread evenly over the device's range: three rows from 0 to 100 stand at 0, 50
  // and 100. A single row takes the minimum, which avoids dividing by zero.
  for (std::size_t k = 0; k < n; ++k)
    freq_[k] = n > 1 ? fmin + static_cast<double>(k) * (fmax - fmin) / static_cast<double>(n - 1) : fmin;
}

std::size_t TDemoSimulation::TableSize() const {
  std::lock_guard lock(mutex_);
  return freq_.size();
}

bool TDemoSimulation::ResyncPending() const {
  std::lock_guard lock(mutex_);
  return resyncPending_;
}

bool TDemoSimulation::Measure(const std::uint8_t* rec, TMeasured& m, std::chrono::milliseconds& sleepFor) {
  std::lock_guard lock(mutex_);
  if (outReleased_) return false;
  m.Code = wire::GetU16(rec);
  m.Word = wire::GetU16(rec + 30);
  // Just the marker that carries the latest request's sequence ends the pending state; one left
  // over from an earlier round does not.
  if (resyncPending_ && m.Code == cmd::ResyncMarker && wire::GetU16(rec + 2) == resyncSequence_)
    resyncPending_ = false;
  TPointInfo info;
  if (config_.Points && config_.Points->GetPointInfo(m.Code, m.Word, info)) {
    pointDelay_ = info.Delay;
    pointSource_ = info.SourcePort;
    pointIfbw_ = info.IFBW;
    pointFrequency_ = info.Frequency;
    const double ifbw = info.IFBW == 0 ? 1000.0 : info.IFBW;
    // Short points are added up rather than slept one by one. With an IFBW of 1000 and no delay a
    // point adds 0.001287 s, so the 16th brings 0.020592 s and asks for a sleep of 20 ms.
    accumulated_ += 1.187 / ifbw + info.Delay + 0.0001;
    // With a resynchronisation pending nothing adds up, so the commands still to be written ahead
    // of the marker cost no time.
    if (resyncPending_) accumulated_ = 0;
    if (!(accumulated_ <= 0.02)) {  // also catches a NaN from odd point settings
      const double s = std::isfinite(accumulated_) ? std::min(accumulated_, 1.0) : 1.0;
      sleepFor = std::chrono::milliseconds(static_cast<long long>(s * 1000.0));
      accumulated_ = 0;
    }
  }
  // A command without settings of its own is answered with those of the last point.
  m.Source = pointSource_;
  m.Frequency = pointFrequency_;
  m.Ifbw = pointIfbw_;
  // The marker answers with the round it was written in, even if a later round began meanwhile.
  m.ResyncSequence = resyncSequence_;
  return true;
}

void TDemoSimulation::PublishLocked() {
  if (readable_ == count_) return;
  readable_ = count_;
  cv_.notify_all();
}

void TDemoSimulation::Publish() {
  std::lock_guard lock(mutex_);
  PublishLocked();
}

bool TDemoSimulation::Queue(const TMeasured& measured) {
  std::unique_lock lock(mutex_);
  if (count_ == queue_.size()) {
    // Full: what waits must become readable, or the reader could never make room.
    PublishLocked();
    // Waiting releases the lock, so Read can take records and Release can set its flag; either one
    // notifies.
    cv_.wait(lock, [&] { return count_ < queue_.size() || outReleased_; });
    if (count_ == queue_.size()) return false;
  }
  // The slot after the newest record, wrapped: with head_ 1360 and 10 records it is 1370 % 1365 =
  // 5.
  queue_[(head_ + count_) % queue_.size()] = measured;
  ++count_;
  return !outReleased_;
}

void TDemoSimulation::Write(const std::uint8_t* buffer, std::size_t count) {
  const std::size_t commands = count / TCmdRequest::kSize;
  for (std::size_t c = 0; c < commands; ++c) {
    std::chrono::milliseconds sleepFor{0};
    TMeasured measured;
    if (!Measure(buffer + c * TCmdRequest::kSize, measured, sleepFor)) break;
    if (sleepFor.count() > 0) {
      // The records measured so far are there to be read while this point takes its time.
      Publish();
      if (config_.Sleep) {
        config_.Sleep(sleepFor);
      } else {
        // A resynchronisation asked for meanwhile ends the point at once: the rest of an
        // aborted sweep costs no time.
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, sleepFor, [&] { return outReleased_ || resyncPending_; });
      }
    }
    // Queued after the sleep, so a record cannot be read before the time it asked for has passed.
    if (!Queue(measured)) break;
  }
  Publish();
}

// The table must not be empty, which MakeReply checks. Columns 0 to 3 serve even sources and 4 to
// 7 odd ones. Frequencies outside the table take its end row instead of being extrapolated.
// Between rows the weight is linear: with rows at 0, 50 and 100, f = 75 gives hi = 2, lo = 1 and t
// = 0.5.
void TDemoSimulation::Interpolate(double f, bool odd, double out[4]) const {
  const std::size_t n = freq_.size();
  const int base = odd ? 4 : 0;
  std::size_t lo = 0, hi = 0;
  double t = 0;
  if (n == 1 || !(f > freq_[0])) {
    lo = hi = 0;
  } else if (f > freq_[n - 1]) {
    lo = hi = n - 1;
  } else {
    // Searching from the second row keeps hi at 1 or more, so lo = hi - 1 stays in range.
    hi = static_cast<std::size_t>(std::lower_bound(freq_.begin() + 1, freq_.end(), f) - freq_.begin());
    hi = std::min(hi, n - 1);
    lo = hi - 1;
    const double span = freq_[hi] - freq_[lo];
    t = span != 0 ? (f - freq_[lo]) / span : 0;
  }
  for (int k = 0; k < 4; ++k) {
    const auto& v = values_[base + k];
    out[k] = v[lo] + t * (v[hi] - v[lo]);
  }
}

// Each draw lies between -0.5 and 0.5, so the sum of ten stays within 5 of zero and clusters
// around it. At an IF bandwidth of 10000 the factor is 1e-4, which limits the noise to 5e-4.
double TDemoSimulation::Noise(double ifbw) {
  double sum = 0;
  for (int i = 0; i < 10; ++i) sum += 0.5 - static_cast<double>(random_() % 32768u) / 32767.0;
  return std::sqrt(std::max(ifbw, 0.0)) * 1e-6 * sum;
}

// Codes outside the cases below, and points without a table, are answered with just the code and
// word set.
void TDemoSimulation::MakeReply(const TMeasured& m, std::uint8_t* out, std::size_t size) {
  TReply r;
  r.SetCode(m.Code);
  r.SetU16(2, m.Word);
  if (m.Code == cmd::ResyncMarker) {
    r.SetU16(4, m.ResyncSequence);
  } else if (m.Code == cmd::MeasuredValues) {
    r.SetU16(4, 45);
    r.SetU16(8, 44);
  } else if (m.Code < cmd::kFirstControl && !freq_.empty()) {
    double a[4];
    Interpolate(m.Frequency, (m.Source & 1) != 0, a);
    for (int k = 0; k < 4; ++k) r.SetF32(4 + 4 * k, static_cast<float>(a[k] + Noise(m.Ifbw)));
    r.SetF32(20, static_cast<float>(1 + Noise(m.Ifbw)));
    r.SetF32(24, static_cast<float>(0 + Noise(m.Ifbw)));
    if (size == TReply::kSize) {
      r.SetF32(28, static_cast<float>(1 + Noise(m.Ifbw)));
      r.SetF32(32, static_cast<float>(0 + Noise(m.Ifbw)));
    }
  }
  std::memcpy(out, r.Bytes.data(), size);
}

// True with received at 0 means that the in side was released with nothing left to read; records
// already readable are still handed over after a release. A buffer smaller than one record fails
// at once instead of waiting.
bool TDemoSimulation::Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& received) {
  received = 0;
  const std::size_t size = ReplyWireSize(config_.Device->HardwareFamily);
  if (capacity < size) return false;
  {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return readable_ > 0 || inReleased_; });
    // Every readable record that fits, oldest first, as a read of the module's data FIFO takes them.
    const std::size_t n = std::min(readable_, capacity / size);
    for (std::size_t i = 0; i < n; ++i) {
      MakeReply(queue_[head_], buffer + received, size);
      received += size;
      head_ = (head_ + 1) % queue_.size();
    }
    count_ -= n;
    readable_ -= n;
    if (n == 0) return true;
  }
  cv_.notify_all();
  return true;
}

void TDemoSimulation::Control(std::uint8_t request, std::uint16_t value, std::uint16_t length,
                              void* buffer, int* transferred) {
  std::unique_lock lock(mutex_);
  if (request == request::StartResync) {
    resyncPending_ = true;
    resyncSequence_ = value;
    lock.unlock();
    cv_.notify_all();  // a point's measurement time under way ends
  } else if (request == request::ReadMemory && length == 8 && buffer) {
    // Calls the free function because SerialNumber() would lock mutex_ a second time, and
    // std::mutex does not allow that.
    const std::string serial = SimulatedSerialNumber(name_);
    std::memcpy(buffer, serial.data(), 8);
    if (transferred) *transferred = 8;
  }
}

// The flags stay set until the next FirstOpen, so later transfers also return without waiting.
void TDemoSimulation::Release(int pipe) {
  // Unlike a real pipe abort, this always releases the waiting side, so that closing the link
  // can never leave a transfer thread blocked, whatever state the sweep engine is in.
  {
    std::lock_guard lock(mutex_);
    if (pipe == 0) outReleased_ = true;
    if (pipe == 1) inReleased_ = true;
  }
  cv_.notify_all();
}

bool TDemoSimulation::GetIds(std::uint16_t& vendor, std::uint16_t& product,
                             std::uint16_t& revision) const {
  const TUsbIds ids = TDevice::GetRunIds(config_.Device->ModelType);
  vendor = ids.Vendor;
  product = ids.Product;
  revision = ids.Revision;
  return true;
}

std::string TDemoSimulation::SerialNumber() const {
  std::lock_guard lock(mutex_);
  return SimulatedSerialNumber(name_);
}

TDemoUsbIO::TDemoUsbIO(std::shared_ptr<TDemoSimulation> simulation) : simulation_(std::move(simulation)) {}

// Just the opening marked as first resets the simulation; other transports join it as it runs,
// since a reset would drop queued records. handle is 0 on success and kClosedHandle on failure.
bool TDemoUsbIO::Open(int& handle, const std::string& name, bool first) {
  handle = kClosedHandle;
  if (!simulation_) return false;
  if (first) simulation_->FirstOpen(name);
  handle = 0;
  return true;
}

TBulkWriteResult TDemoUsbIO::BulkWrite(int, const void* buffer, std::size_t count) {
  if (simulation_ && buffer) simulation_->Write(static_cast<const std::uint8_t*>(buffer), count);
  return TBulkWriteResult::Done;
}

bool TDemoUsbIO::BulkRead(int, void* buffer, std::size_t capacity, std::size_t& received) {
  received = 0;
  if (!simulation_ || !buffer) return false;
  return simulation_->Read(static_cast<std::uint8_t*>(buffer), capacity, received);
}

bool TDemoUsbIO::ControlTransfer(int, std::uint8_t request, std::uint16_t value, std::uint16_t,
                                 std::uint8_t, void* buffer, std::uint16_t length, int* transferred) {
  if (simulation_) simulation_->Control(request, value, length, buffer, transferred);
  return true;
}

bool TDemoUsbIO::AbortPipe(int, int pipe) {
  if (simulation_) simulation_->Release(pipe);
  return true;
}

bool TDemoUsbIO::GetIds(int, std::uint16_t& vendor, std::uint16_t& product, std::uint16_t& revision) {
  if (!simulation_) return false;
  return simulation_->GetIds(vendor, product, revision);
}

}  // namespace orbel
