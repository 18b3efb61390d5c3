#include "platform/fpga/emulator/emulated_module.h"

#include "platform/fpga/emulator/adc_linearity.h"
#include "platform/fpga/emulator/firmware_image.h"
#include "platform/fpga/emulator/module_memory.h"
#include "platform/fpga/emulator/point_words.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>

namespace orbel::platform::fpga::emu {

namespace {

constexpr std::size_t kLogLimit = 20000;
constexpr std::size_t kImageLimit = 1 << 20;
constexpr std::uint32_t kSeed = 0x0DB17E57;
constexpr std::size_t kCommandsPerPass = 64;

std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
void put16(std::uint8_t* p, std::uint16_t v) { p[0] = std::uint8_t(v); p[1] = std::uint8_t(v >> 8); }
void put32(std::uint8_t* p, std::uint32_t v) { put16(p, std::uint16_t(v)); put16(p + 2, std::uint16_t(v >> 16)); }
void putFloat(std::uint8_t* p, double v) {
  float f = float(v);
  std::uint32_t u;
  std::memcpy(&u, &f, 4);
  put32(p, u);
}
// Signed 8.8 fixed point, most significant byte first (the temperature form of the replies).
void putTemperature(std::uint8_t* p, double celsius) {
  auto v = std::uint16_t(std::int16_t(std::lround(celsius * 256)));
  p[0] = std::uint8_t(v >> 8);
  p[1] = std::uint8_t(v);
}

// The status word requests (value 1: the fitted blocks).
constexpr std::uint8_t kRequestReadStatus = 15;

std::vector<std::uint32_t> toElements(const std::uint8_t* bytes, std::size_t n) {
  std::vector<std::uint32_t> e((n + 3) / 4, 0);
  std::memcpy(e.data(), bytes, n);  // little-endian host
  return e;
}

// IF bandwidth of a step record's code: high byte a signed decimal exponent, low byte a mantissa.
double ifBandwidthOf(std::uint16_t code) {
  double mantissa = code & 0xFF;
  int exponent = std::int8_t(code >> 8);
  if (mantissa == 0 || exponent < -6 || exponent > 8) return 1e3;
  return mantissa * std::pow(10.0, exponent);
}

const char* stateName(DspState s) {
  switch (s) {
    case DspState::Off: return "off";
    case DspState::BootLoader: return "boot loader";
    case DspState::BootFirmware: return "boot firmware";
    case DspState::MainFirmware: return "main firmware";
    case DspState::Running: return "running";
  }
  return "?";
}

std::string hex(std::uint32_t v) {
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, v, 16);
  return "0x" + std::string(buf, r.ptr);
}

std::uint32_t get32(const std::uint8_t* p) { return get16(p) | std::uint32_t(get16(p + 2)) << 16; }

}  // namespace

EmulatedModule::EmulatedModule(std::string resource)
    : resource_(std::move(resource)), rng_(kSeed) {
  fifos_[kCommandFifo].depth = kCommandFifoDepth;
  fifos_[kDataFifo].depth = kDataFifoDepth;
  fifos_[kControlOutFifo].depth = kControlOutFifoDepth;
  fifos_[kControlInFifo].depth = kControlInFifoDepth;
  memory_ = BuildFactoryMemory(kModuleMemorySize, serial_, infoRevision_);
  rewriteTables();
  for (auto& m : selectorMemory_) m.assign(kSelectorMemorySize, 0xFF);
  thread_ = std::thread([this] { moduleLoop(); });
}

EmulatedModule::~EmulatedModule() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  moduleCv_.notify_all();
  hostCv_.notify_all();
  thread_.join();
}

void EmulatedModule::log(std::string line) {
  log_.push_back(std::move(line));
  if (log_.size() > kLogLimit) log_.pop_front();
}

bool EmulatedModule::portPower(int port, double& watts, double& frequency) const {
  std::lock_guard lock(mutex_);
  if (!lastDrive_.on || lastDrive_.port != port - 1) return false;
  watts = lastDrive_.watts;
  frequency = lastDrive_.frequency;
  return true;
}

std::string EmulatedModule::callLog() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& l : log_) text += l + "\n";
  return text;
}

bool EmulatedModule::faultActive(const std::string& name) const {
  auto it = faults_.find(name);
  return it != faults_.end() && it->second != 0;
}

bool EmulatedModule::takeFault(const std::string& name) {
  auto it = faults_.find(name);
  if (it == faults_.end() || it->second == 0) return false;
  if (it->second > 0) --it->second;
  log("fault " + name);
  return true;
}

void EmulatedModule::setClock(OrbelFpgaEmuClockFn clock, void* context) {
  std::lock_guard lock(mutex_);
  clock_ = clock;
  clockContext_ = context;
  lastStamp_ = chainFrom_ = clockNow();
  // A record held for the clock that went goes out now.
  moduleCv_.notify_all();
}

double EmulatedModule::heldStamp() {
  std::lock_guard lock(mutex_);
  return held_ && clock_ ? held_->stamp : -1;
}

EmuActivity EmulatedModule::activity() {
  std::lock_guard lock(mutex_);
  if (busyLocked()) return kEmuBusy;
  return waitingWrite_ > 0 ? kEmuWriterHeld : kEmuSettled;
}

bool EmulatedModule::busyLocked() {
  const Fifo& in = fifos_[kCommandFifo];
  const Fifo& out = fifos_[kDataFifo];
  if (!out.data.empty() || undelivered_) return true;
  if (waitingWrite_ > 0 && in.room() >= waitingWrite_) return true;  // the writer is about to go on
  if (!interpreterRuns()) return false;
  if (controlRequestReady()) return true;
  if (dsp_ != DspState::Running || out.room() < 12) return false;
  if (held_) return !clock_ || clockNow() >= held_->stamp;
  return in.data.size() >= 8 && !triggerHolds(std::uint16_t(in.data[0] & 0xFFFF));
}

void EmulatedModule::setDecoder(OrbelFpgaEmuDecoderFn decoder, void* context) {
  std::lock_guard lock(mutex_);
  decoder_ = decoder;
  decoderContext_ = context;
}

// ---- FPGA session calls -------------------------------------------------------------------

Status EmulatedModule::open(const BitfileInfo& bitfile, std::uint32_t attribute, std::uint64_t& generation) {
  std::lock_guard lock(mutex_);
  if (takeFault("wrong-signature")) return kStatusSignatureMismatch;
  std::string name = bitfile.design + (bitfile.design == "main" ? " rev " + std::to_string(bitfile.revision) : "");
  if (design_ && design_->signature == bitfile.signature) {
    log("open " + name + " (attached)");
    generation = generation_;
    return kStatusSuccess;
  }
  design_ = bitfile;
  ++generation_;
  resetLocked();
  fifos_[kCommandFifo].depth = kCommandFifoDepth;
  log("open " + name);
  if (!(attribute & kOpenNoRun)) {
    fpgaRunning_ = true;
    log("run");
  }
  generation = generation_;
  moduleCv_.notify_all();
  return kStatusSuccess;
}

Status EmulatedModule::close(std::uint64_t generation, bool lastSession, std::uint32_t attribute) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusSuccess;  // the design was replaced meanwhile
  log(lastSession && !(attribute & kCloseNoResetIfLastSession) ? "close (reset)" : "close");
  if (lastSession && !(attribute & kCloseNoResetIfLastSession)) resetLocked();
  hostCv_.notify_all();
  return kStatusSuccess;
}

// Reset: the design stays loaded but stops; FIFOs empty; registers at their defaults, so the
// power enable is off and the DSP loses its firmware.
void EmulatedModule::resetLocked() {
  fpgaRunning_ = false;
  for (auto& f : fifos_) f.data.clear();
  held_.reset();
  undelivered_ = false;
  registers_.clear();
  setPower(false);
}

void EmulatedModule::setPower(bool on) {
  bool was = powered();
  powerEnable_ = on;
  powerChanged(was);
}

// Power coming on starts the DSP's boot loader; power going away loses every firmware.
void EmulatedModule::powerChanged(bool was) {
  if (was == powered()) return;
  dsp_ = powered() ? DspState::BootLoader : DspState::Off;
  if (!powered()) {
    fifos_[kControlOutFifo].data.clear();
    fifos_[kControlInFifo].data.clear();
    sensitivity_ = {};
  }
  dspImage_.clear();
  fpgaImage_.clear();
  fpgaImageLoaded_ = false;
  writeUnlocked_ = false;
}

Status EmulatedModule::reset(std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  resetLocked();
  log("reset");
  hostCv_.notify_all();
  return kStatusSuccess;
}

Status EmulatedModule::run(std::uint64_t generation, std::uint32_t) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (fpgaRunning_) return kStatusFpgaAlreadyRunning;
  fpgaRunning_ = true;
  log("run");
  moduleCv_.notify_all();
  return kStatusSuccess;
}

Status EmulatedModule::writeBool(std::uint64_t generation, std::uint32_t control, std::uint8_t value) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (control != kPowerEnableControl && control != 2) return kStatusResourceNotFound;
  registers_[control] = value ? 1 : 0;
  if (control == kPowerEnableControl) {
    log(value ? "power on" : "power off");
    setPower(value != 0);
    moduleCv_.notify_all();
  }
  return kStatusSuccess;
}

Status EmulatedModule::readBool(std::uint64_t generation, std::uint32_t indicator, std::uint8_t* value) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (indicator != kPowerEnableControl && indicator != 2) return kStatusResourceNotFound;
  if (!value) return kStatusInvalidParameter;
  *value = registers_.count(indicator) ? std::uint8_t(registers_[indicator]) : 0;
  return kStatusSuccess;
}

Status EmulatedModule::writeU32(std::uint64_t generation, std::uint32_t control, std::uint32_t value) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (control != kInputTriggerControl && control != kOutputTriggerControl) return kStatusResourceNotFound;
  registers_[control] = value;
  log("control " + std::to_string(control) + " = " + std::to_string(value));
  return kStatusSuccess;
}

Status EmulatedModule::readU32(std::uint64_t generation, std::uint32_t indicator, std::uint32_t* value) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (indicator != kInputTriggerControl && indicator != kOutputTriggerControl) return kStatusResourceNotFound;
  if (!value) return kStatusInvalidParameter;
  *value = registers_.count(indicator) ? registers_[indicator] : 0;
  return kStatusSuccess;
}

Status EmulatedModule::configureFifo(std::uint64_t generation, std::uint32_t fifo, std::size_t depth,
                                     std::size_t* actual) {
  std::lock_guard lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (fifo > 3) return kStatusResourceNotFound;
  if (depth == 0 || depth > (1u << 24)) return kStatusInvalidParameter;
  fifos_[fifo].depth = std::max(depth, fifos_[fifo].data.size());
  if (actual) *actual = fifos_[fifo].depth;
  log("configure fifo " + std::to_string(fifo) + " " + std::to_string(fifos_[fifo].depth));
  hostCv_.notify_all();
  return kStatusSuccess;
}

Status EmulatedModule::waitHost(std::unique_lock<std::mutex>& lock, std::uint32_t timeoutMs,
                                const std::function<bool()>& ready) {
  if (ready()) return kStatusSuccess;
  if (timeoutMs == 0 || takeFault("instant-timeout")) return kStatusFifoTimeout;
  auto done = [&] { return stop_ || ready(); };
  if (timeoutMs == kInfiniteTimeout) {
    hostCv_.wait(lock, done);
  } else if (!hostCv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), done)) {
    return kStatusFifoTimeout;
  }
  return ready() ? kStatusSuccess : kStatusFifoTimeout;
}

Status EmulatedModule::writeFifo(std::uint64_t generation, std::uint32_t fifo, const std::uint32_t* data,
                                 std::size_t count, std::uint32_t timeoutMs, std::size_t* emptyRemaining) {
  std::unique_lock lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (fifo != kCommandFifo && fifo != kControlOutFifo) return kStatusResourceNotFound;
  Fifo& f = fifos_[fifo];
  if (count > f.depth || (count && !data)) return kStatusInvalidParameter;
  const std::uint64_t gen = generation_;
  const bool waits = fifo == kCommandFifo && timeoutMs != 0 && f.room() < count;
  if (waits) waitingWrite_ = count;
  Status s = waitHost(lock, timeoutMs, [&] { return f.room() >= count; });
  if (waits) waitingWrite_ = 0;
  if (gen != generation_) return kStatusInvalidSession;
  if (s == kStatusSuccess) {
    if (fifo == kCommandFifo && f.data.empty() && !held_) chainFrom_ = clockNow();
    f.data.insert(f.data.end(), data, data + count);
    moduleCv_.notify_all();
  }
  if (emptyRemaining) *emptyRemaining = f.room();
  return s;
}

Status EmulatedModule::readFifo(std::uint64_t generation, std::uint32_t fifo, std::uint32_t* data,
                                std::size_t count, std::uint32_t timeoutMs, std::size_t* remaining) {
  std::unique_lock lock(mutex_);
  if (!validGeneration(generation)) return kStatusInvalidSession;
  if (fifo != kDataFifo && fifo != kControlInFifo) return kStatusResourceNotFound;
  Fifo& f = fifos_[fifo];
  if (count > f.depth || (count && !data)) return kStatusInvalidParameter;
  if (fifo == kDataFifo && faultActive("flood")) f.data.resize(f.depth, 0);
  const std::uint64_t gen = generation_;
  // A reader that comes back to wait has handed on everything it took before.
  if (fifo == kDataFifo && timeoutMs != 0 && f.data.size() < count) undelivered_ = false;
  Status s = waitHost(lock, timeoutMs, [&] { return f.data.size() >= count; });
  if (gen != generation_) return kStatusInvalidSession;
  if (s == kStatusSuccess && count) {
    std::copy_n(f.data.begin(), count, data);
    f.data.erase(f.data.begin(), f.data.begin() + std::ptrdiff_t(count));
    if (fifo == kDataFifo) undelivered_ = true;
    moduleCv_.notify_all();
  }
  if (remaining) *remaining = f.data.size();
  return s;
}

// ---- the module's own thread --------------------------------------------------------------

void EmulatedModule::moduleLoop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    bool worked = false;
    if (design_ && fpgaRunning_ && powered() && !faultActive("stall")) {
      worked = serviceControlRequest();
      worked = serviceCommands() || worked;
    }
    if (worked) {
      hostCv_.notify_all();
      continue;
    }
    // A held record looks at the bench clock again soon; the host's loop moves it.
    moduleCv_.wait_for(lock, std::chrono::milliseconds(held_ ? 1 : 100));
  }
}

bool EmulatedModule::controlRequestReady() const {
  const Fifo& in = fifos_[kControlOutFifo];
  if (in.data.size() < 2) return false;
  const ControlHeader h = UnpackControlHeader(in.data[0], in.data[1]);
  const bool deviceToHost = h.direction != 0;
  const std::size_t payloadElements = deviceToHost ? 0 : (std::size_t(h.length) + 3) / 4;
  if (in.data.size() < 2 + payloadElements) return false;  // the data stage is still coming
  const std::size_t worstAnswer = deviceToHost ? (std::size_t(h.length) + 3) / 4 + 1 : 1;
  return fifos_[kControlInFifo].room() >= worstAnswer;
}

bool EmulatedModule::serviceControlRequest() {
  if (!controlRequestReady()) return false;
  Fifo& in = fifos_[kControlOutFifo];
  ControlHeader h = UnpackControlHeader(in.data[0], in.data[1]);
  const bool deviceToHost = h.direction != 0;
  const std::size_t payloadElements = deviceToHost ? 0 : (std::size_t(h.length) + 3) / 4;
  std::vector<std::uint8_t> payload(payloadElements * 4);
  for (std::size_t i = 0; i < payloadElements; ++i) put32(payload.data() + 4 * i, in.data[2 + i]);
  payload.resize(deviceToHost ? 0 : h.length);
  in.data.erase(in.data.begin(), in.data.begin() + std::ptrdiff_t(2 + payloadElements));
  std::vector<std::uint32_t> answer;
  if (handleRequest(h, payload, answer)) {
    if (takeFault("extra-reply")) answer.push_back(0);
    auto& out = fifos_[kControlInFifo].data;
    out.insert(out.end(), answer.begin(), answer.end());
  }
  return true;
}

Complex EmulatedModule::ifPathGain(int flag, int port, int receiver, int path) const {
  const auto& set = ifPathGain_[static_cast<std::size_t>(4 * flag + 2 * port + receiver)];
  if (set) return (*set)[static_cast<std::size_t>(path)];
  return path == 0 ? Complex(1) : tables_.ifSwitchTerm(flag, path - 1, port, receiver);
}

bool EmulatedModule::memoryFaultFires(const std::string& kind) {
  const auto it = memoryFaults_.find(kind);
  if (it == memoryFaults_.end()) return false;
  if (--it->second > 0) return false;
  memoryFaults_.erase(it);
  return true;
}

bool EmulatedModule::handleRequest(const ControlHeader& h, const std::vector<std::uint8_t>& payload,
                                   std::vector<std::uint32_t>& answer) {
  const bool deviceToHost = h.direction != 0;
  const std::size_t elements = (std::size_t(h.length) + 3) / 4;
  const std::string what = "request " + std::to_string(h.request) + (deviceToHost ? " in" : " out");
  // A refused in-request answers one element more than the host asked for: its transfer fails
  // at once on the element left in the FIFO instead of running into a time-out. A refused
  // out-request is acknowledged with 0xFFFFFFFF (hosts check writes by reading them back).
  auto refuse = [&](const std::string& why) {
    log(what + " refused: " + why);
    answer.assign(deviceToHost ? elements + 1 : 1, 0xFFFFFFFFu);
    return true;
  };
  auto acknowledge = [&] {
    answer.assign(1, 0);
    return true;
  };

  if (dsp_ == DspState::BootLoader) {
    // The DSP's loader knows one request: a piece of the image to start.
    if (h.request == kRequestDspImage && !deviceToHost) {
      dspImagePiece(h.value, payload);
      return acknowledge();
    }
    log(what + " ignored by the boot loader");
    return false;
  }

  const std::uint32_t address = std::uint32_t(h.value) | std::uint32_t(h.index) << 16;
  if (h.request == kRequestReadMemory && deviceToHost) {
    if (address > memory_.size() || h.length > memory_.size() - address) return refuse("outside the memory");
    const bool fail = memoryFaultFires("read-fail"), shortRead = memoryFaultFires("read-short"),
               badReadBack = memoryFaultFires("bad-readback");
    if (fail) return refuse("memory fault");
    if (address == kInfoBlockAddress && h.length == 64) log("read information block");
    else log("read memory " + hex(address) + " " + std::to_string(h.length));
    answer = toElements(memory_.data() + address, h.length);
    // A short read stops after half the elements; a bad read-back flips the first byte.
    if (shortRead) answer.resize(answer.size() / 2);
    if (badReadBack && !answer.empty()) answer[0] ^= 0xFFu;
    return true;
  }
  if (h.request == kRequestReadStatus && deviceToHost && h.value == 1 && voltmeterBlock_ && h.length == 2) {
    answer = toElements(std::array<std::uint8_t, 2>{1, 0}.data(), 2);
    return true;
  }
  if (h.request == kRequestReadPaged || h.request == kRequestWritePaged || h.request == kRequestReadSelected ||
      h.request == kRequestWriteSelected)
    return selectorRequest(h, payload, answer);
  if (deviceToHost) return refuse("unknown");

  switch (h.request) {
    case kRequestUnlockWrite:
      writeUnlocked_ = h.value == kUnlockWriteValue && h.index == kUnlockWriteIndex;
      return acknowledge();
    case kRequestWriteMemory:
      if (!writeUnlocked_) return refuse("not unlocked");
      writeUnlocked_ = false;
      if (memoryFaultFires("write-fail")) return refuse("memory fault");
      if (address > memory_.size() || payload.size() > memory_.size() - address) return refuse("outside the memory");
      std::copy(payload.begin(), payload.end(), memory_.begin() + address);
      log("write memory " + hex(address) + " " + std::to_string(payload.size()));
      return acknowledge();
    case kRequestResync:
      resyncSequence_ = h.value;
      resyncPending_ = true;
      log("resync " + std::to_string(h.value) + (trigger_.armed ? " (trigger wait dropped)" : ""));
      trigger_.armed = false;
      return acknowledge();
    default: break;
  }
  if (h.request >= kRequestFpgaImage && h.request < kRequestFpgaImage + 8 && dsp_ == DspState::MainFirmware) {
    fpgaImagePiece(h.value != 0, h.index != 0, payload);
    return acknowledge();
  }
  // The value goes with it: requests such as the status indicator's carry their whole word there.
  log(what + " value " + std::to_string(h.value) + " ignored in state " + stateName(dsp_));
  return acknowledge();
}

// Paged and selected requests over the selector memories. A transfer that does not fit its
// memory (it would wrap or run into the next selector) is refused like any other request.
bool EmulatedModule::selectorRequest(const ControlHeader& h, const std::vector<std::uint8_t>& payload,
                                     std::vector<std::uint32_t>& answer) {
  const bool deviceToHost = h.direction != 0;
  const bool paged = h.request == kRequestReadPaged || h.request == kRequestWritePaged;
  const bool wantsIn = h.request == kRequestReadPaged || h.request == kRequestReadSelected;
  const std::string what = "request " + std::to_string(h.request) + (deviceToHost ? " in" : " out");
  const std::size_t elements = (std::size_t(h.length) + 3) / 4;
  auto refuse = [&](const std::string& why) {
    log(what + " refused: " + why);
    answer.assign(deviceToHost ? elements + 1 : 1, 0xFFFFFFFFu);
    return true;
  };
  if (deviceToHost != wantsIn) return refuse("wrong direction");
  const std::size_t selector = paged ? h.index : h.index >> 8;
  const std::uint32_t address = paged ? h.value : std::uint32_t(h.value) | std::uint32_t(h.index & 0xFF) << 16;
  // The extender memories lie beyond the selector memories; their one block is their identity.
  if (!paged && deviceToHost && selector < extenderSerials_.size() && address == kExtenderInfoAddress &&
      h.length == kExtenderInfoSize) {
    std::array<std::uint8_t, kExtenderInfoSize> info{};
    const std::string& serial = extenderSerials_[selector];
    std::copy(serial.begin(), serial.end(), info.begin() + 8);
    log("read extender " + std::to_string(selector + 1) + " information");
    answer = toElements(info.data(), info.size());
    return true;
  }
  // A write of that block gives the extender its serial (bytes 8..15).
  if (!paged && !deviceToHost && selector < extenderSerials_.size() && address == kExtenderInfoAddress &&
      payload.size() == kExtenderInfoSize) {
    extenderSerials_[selector].assign(payload.begin() + 8, payload.end());
    log("write extender " + std::to_string(selector + 1) + " information");
    answer.assign(1, 0);
    return true;
  }
  if (selector >= selectorMemory_.size()) return refuse("no memory " + std::to_string(selector));
  auto& m = selectorMemory_[selector];
  const std::size_t length = deviceToHost ? h.length : payload.size();
  if (address > m.size() || length > m.size() - address) return refuse("outside memory " + std::to_string(selector));
  log(std::string(deviceToHost ? "read " : "write ") + (paged ? "paged " : "selected ") + std::to_string(selector) +
      " " + hex(address) + " " + std::to_string(length));
  if (deviceToHost) {
    answer = toElements(m.data() + address, length);
  } else {
    std::copy(payload.begin(), payload.end(), m.begin() + std::ptrdiff_t(address));
    answer.assign(1, 0);
  }
  return true;
}

void EmulatedModule::dspImagePiece(std::uint16_t offset, const std::vector<std::uint8_t>& bytes) {
  log("dsp piece " + std::to_string(offset) + " " + std::to_string(bytes.size()));
  if (offset == 0) dspImage_.clear();
  if (offset != dspImage_.size() || dspImage_.size() + bytes.size() > kImageLimit) {
    log("dsp image piece out of order");
    dspImage_.clear();
    return;
  }
  dspImage_.insert(dspImage_.end(), bytes.begin(), bytes.end());
  // Offsets are 16-bit: the loader counts whole images, so the announced length ends them.
  auto length = AnnouncedImageLength(dspImage_);
  if (!length || dspImage_.size() < *length) return;
  auto image = CheckImage(dspImage_);
  dspImage_.clear();
  const bool bootDesign = design_->design == "boot";
  if (image && bootDesign && image->kind == ImageKind::DspBoot) {
    dsp_ = DspState::BootFirmware;
    log("dsp boot image started");
  } else if (image && !bootDesign && image->kind == ImageKind::Dsp && image->revision == design_->revision) {
    dsp_ = DspState::MainFirmware;
    log("dsp image started");
  } else {
    log("dsp image rejected");
  }
}

void EmulatedModule::fpgaImagePiece(bool first, bool last, const std::vector<std::uint8_t>& bytes) {
  if (first) fpgaImage_.clear();
  if (fpgaImage_.size() + bytes.size() > kImageLimit) {
    fpgaImage_.clear();
    log("fpga image too long");
    return;
  }
  fpgaImage_.insert(fpgaImage_.end(), bytes.begin(), bytes.end());
  if (!last) return;
  auto image = CheckImage(fpgaImage_);
  fpgaImage_.clear();
  if (image && image->kind == ImageKind::Fpga && image->revision == design_->revision) {
    fpgaImageLoaded_ = true;
    dsp_ = DspState::Running;
    log("fpga image loaded");
  } else {
    log("fpga image rejected");
  }
}

bool EmulatedModule::serviceCommands() {
  if (dsp_ != DspState::Running) return false;
  Fifo& in = fifos_[kCommandFifo];
  Fifo& out = fifos_[kDataFifo];
  bool worked = false;
  if (held_) {
    if ((clock_ && clockNow() < held_->stamp) || out.room() < 12) return false;
    pushRecord(held_->record, true);
    held_.reset();
    worked = true;
  }
  for (std::size_t n = 0; n < kCommandsPerPass && in.data.size() >= 8 && out.room() >= 12; ++n) {
    if (heldByTrigger(std::uint16_t(in.data[0] & 0xFFFF))) break;
    std::array<std::uint8_t, 32> cmd;
    for (int i = 0; i < 8; ++i) put32(cmd.data() + 4 * i, in.data[i]);
    in.data.erase(in.data.begin(), in.data.begin() + 8);
    const bool isPoint = get16(cmd.data()) < 0xFF00;
    if (isPoint) pointStamp_ = nextPointStamp();
    std::array<std::uint8_t, 48> reply{};
    worked = true;
    if (!interpret(cmd, reply)) continue;
    if (isPoint && clock_ && clockNow() < pointStamp_) {
      held_ = HeldRecord{reply, pointStamp_};
      break;
    }
    pushRecord(reply, isPoint);
  }
  if (worked) hostCv_.notify_all();
  return worked;
}

double EmulatedModule::nextPointStamp() {
  const double pointTime = stepDelay_ + 1.0 / std::max(ifBandwidth_, 1e-3);
  lastStamp_ = std::max(lastStamp_, chainFrom_) + pointTime;
  return lastStamp_;
}

void EmulatedModule::pushRecord(const std::array<std::uint8_t, 48>& record, bool isPoint) {
  auto& out = fifos_[kDataFifo].data;
  auto elements = toElements(record.data(), record.size());
  if (isPoint && takeFault("drop-record")) return;
  if (isPoint && takeFault("garbage-record")) {
    for (auto& e : elements) e = std::uint32_t(rng_());
  } else if (isPoint && takeFault("partial-record")) {
    elements.resize(6);  // half a record: the stream loses its alignment
  }
  out.insert(out.end(), elements.begin(), elements.end());
}

// The next command waits while an armed trigger has not come: on sweep every command of the
// programme, on point every point command.
bool EmulatedModule::triggerHolds(std::uint16_t code) const {
  return trigger_.armed && !trigger_.released && !(trigger_.event != 0 && code >= 0xFF00);
}

bool EmulatedModule::heldByTrigger(std::uint16_t code) {
  if (!triggerHolds(code)) return false;
  if (!trigger_.waitLogged) {
    trigger_.waitLogged = true;
    log("waiting for trigger");
    outputPulse(3, "ready for trigger");
  }
  return true;
}

void EmulatedModule::injectEdge(std::uint32_t line, bool positive) {
  // Whatever the host has written is taken up to the wait first, as the module would have.
  if (dsp_ == DspState::Running && interpreterRuns())
    while (serviceCommands()) {
    }
  const std::string what = "edge " + std::to_string(line) + (positive ? " pos" : " neg");
  const std::uint32_t selected = registers_.count(kInputTriggerControl) ? registers_[kInputTriggerControl] : 0;
  if (!trigger_.armed || trigger_.released) {
    log(what + " ignored: not waiting");
  } else if (line != selected || positive != (trigger_.polarity != 0)) {
    log(what + " ignored: line " + std::to_string(selected) + (trigger_.polarity ? " pos" : " neg") + " selected");
  } else {
    trigger_.released = true;
    trigger_.waitLogged = false;
    log(what + (trigger_.event == 0 ? " starts the programme" : " starts a point"));
  }
}

void EmulatedModule::outputPulse(int function, const char* what) {
  if (outputTrigger_.enabled && outputTrigger_.function == function)
    log(std::string("output pulse ") + (outputTrigger_.polarity ? "pos " : "neg ") + what);
}

void EmulatedModule::logControl(const std::array<std::uint8_t, 32>& cmd) {
  std::string text = "control " + hex(get16(cmd.data()));
  for (int i = 2; i < 22; ++i) text += (i == 2 ? " " : (i % 4 == 2 ? "  " : " ")) + std::to_string(cmd[i]);
  log(text);
}

bool EmulatedModule::interpret(const std::array<std::uint8_t, 32>& cmd, std::array<std::uint8_t, 48>& reply) {
  const std::uint16_t code = get16(cmd.data());
  put16(reply.data(), code);
  if (code < 0xFF00) {
    if (trigger_.armed && trigger_.event != 0) trigger_.released = false;  // one edge, one point
    outputPulse(0, "before setup");
    outputPulse(1, "before sampling");
    pointRecord(cmd, reply);
    outputPulse(2, "after sampling");
    return true;
  }
  if (code != 0xFFFB) logControl(cmd);
  switch (code) {
    case 0xFFFC:  // step record: settling delay, source port, timing flag, IFBW code
      stepDelay_ = get32(cmd.data() + 2) * kStepDelayTick;
      stepSourcePort_ = cmd[6] & 1;
      ifBandwidth_ = ifBandwidthOf(get16(cmd.data() + 8));
      return false;
    case 0xFFFB:  // resynchronisation marker: its sequence number comes back
      if (get16(cmd.data() + 2) == resyncSequence_) resyncPending_ = false;
      put16(reply.data() + 4, get16(cmd.data() + 2));
      log("marker " + std::to_string(get16(cmd.data() + 2)));
      return true;
    case 0xFFFF:  // end of the range's programme
      ++programmeCount_;
      ++programmesSinceOffset_;
      if (trigger_.armed) log("trigger disarmed");
      trigger_.armed = false;
      outputPulse(4, "sweep end");
      return true;
    case 0xFFF3:  // arm the external trigger; the delay is only noted
      // An arm between a resynchronisation request and its marker belongs to the work the
      // host flushed (a kept arm whose programme was dropped): armed, it would hold the
      // marker and every later programme.
      if (resyncPending_) {
        log("arm dropped by resync " + std::to_string(resyncSequence_));
        return false;
      }
      trigger_ = Trigger{true, cmd[2], cmd[3], false, false};
      log("armed: event " + std::to_string(cmd[2]) + " polarity " + std::to_string(cmd[3]) + " position " +
          std::to_string(cmd[4]) + " delay " + std::to_string(std::int32_t(get32(cmd.data() + 6))) + " quanta");
      outputPulse(5, "measurement");
      return false;
    case 0xFFF2:
      rfOn_ = cmd[2] != 0;
      return false;
    case 0xFFF7:
      outputTrigger_ = OutputTrigger{cmd[2] != 0, cmd[3], cmd[4]};
      return false;
    case 0xFFEF:  // gain switching: on, and the four threshold words of full scale
      extendedDynamic_ = cmd[2] != 0;
      for (int r = 0; r < 2; ++r) {  // test receivers: words 1, 2; reference receivers: 3, 4
        gainOnLevel_[r] = get32(cmd.data() + 4) / 4294967295.0;
        gainOffLevel_[r] = get32(cmd.data() + 8) / 4294967295.0;
        gainOnLevel_[2 + r] = get32(cmd.data() + 12) / 4294967295.0;
        gainOffLevel_[2 + r] = get32(cmd.data() + 16) / 4294967295.0;
      }
      gainFlags_ = {};
      return false;
    case 0xFFF0:  // receiver sensitivities: test 1, reference 1, test 2, reference 2
      for (std::size_t r = 0; r < 4; ++r) sensitivity_[r] = cmd[2 + r];
      return false;
    case 0xFFF4:  // measured values: two temperatures and the supply current
      putTemperature(reply.data() + 4, temperature_);
      putTemperature(reply.data() + 8, 38.25);
      put16(reply.data() + 12, 1520);
      return true;
    case 0xFFEE:  // VCO calibration mode: on, and the LO block (else the RF block)
      vco_.SetMode(cmd[2] != 0, cmd[3] != 0 ? VcoBench::Block::Lo : VcoBench::Block::Rf);
      return false;
    case 0xFFFD:  // voltmeter: on, and each input's range (1: the 1 V range 0)
      voltmeter_[0].range = cmd[3] != 0 ? 0 : 1;
      voltmeter_[1].range = cmd[4] != 0 ? 0 : 1;
      return false;
    case 0xFFED:  // extender temperatures, unless they are kept silent
      if (extenderTemperaturesSilent_) return false;
      putTemperature(reply.data() + 4, 30.0);
      putTemperature(reply.data() + 6, 31.5);
      return true;
    default:
      return false;  // set-up commands answer nothing
  }
}

double EmulatedModule::VoltmeterInput::code() const {
  const std::size_t r = range == 0 ? 0 : 1;
  return zeroCode[r] + volts / voltsPerCode[r];
}

double EmulatedModule::sweepTableFrequency(std::uint32_t index) const {
  if (sweepPoints_ < 2) return sweepStart_;
  index = std::min(index, sweepPoints_ - 1);
  return sweepStart_ + (sweepStop_ - sweepStart_) * double(index) / double(sweepPoints_ - 1);
}

// A point command with synthesizer words is measured as the words tune the module: at the RF
// word's frequency, with the signal in the receivers only when the LO lies the IF code's IF
// above it (within half the IF bandwidth), at the power the power words give. The waves are
// divided by the factors the image gives a host to multiply in. A command without words (all
// zero RF word, as bare test commands are) takes its frequency from the sweep table and its
// waves unscaled at unit power. An installed decoder overrides the frequency and the IF check.
void EmulatedModule::pointRecord(const std::array<std::uint8_t, 32>& cmd, std::array<std::uint8_t, 48>& reply) {
  const std::uint16_t code = get16(cmd.data());
  const std::uint16_t high = get16(cmd.data() + 30);
  put16(reply.data() + 2, high);
  const std::uint32_t index = std::uint32_t(high) << 8 | (code & 0xFF);
  const int source = (code >> 8) & 0x01;
  const bool hasWords = std::any_of(cmd.begin() + 12, cmd.begin() + 22, [](std::uint8_t b) { return b != 0; });
  const SynthWordFields lo = UnpackSynthWord(cmd.data() + 2);
  double f = 0;
  // With the words the receivers are tuned to the LO's frequency minus the IF its code selects,
  // and what they see passes the IF filter; otherwise the source's own frequency comes through.
  std::optional<double> tuned;
  if (decoder_) {
    f = decoder_(cmd.data(), decoderContext_);
  } else if (!hasWords) {
    f = sweepTableFrequency(index);
  } else {
    f = SynthWordFrequency(UnpackSynthWord(cmd.data() + 12));
    tuned = SynthWordFrequency(lo) - IfOfCode(lo.ifCode);
  }
  if (hasWords && logPoints_)
    log("point port " + std::to_string(source) + " att " + std::to_string(AttenuatorStepOfWord(get16(cmd.data() + 24))) +
        " dac " + std::to_string(DacCodeOfWord(get16(cmd.data() + 22))));
  double amplitude = rfOn_ ? 1.0 : 0.0;
  if (hasWords && rfOn_)
    amplitude = std::pow(10.0, SourcePowerDbm(source, AttenuatorStepOfWord(get16(cmd.data() + 24)),
                                              DacCodeOfWord(get16(cmd.data() + 22)), f,
                                              sourceErrors_[static_cast<std::size_t>(source & 1)]) /
                                   20);
  // The power into a matched load at the driving port: the source's power (1 mW for unit
  // amplitude) through the port's tracking e10.
  lastDrive_ = {rfOn_, source, f, amplitude * amplitude * 1e-3 * std::norm(ports_.box(source, f).e10)};
  const TwoPort dut = remote_ ? RemoteNetwork(*remote_, pointStamp_, f) : ConnectedTwoPort(connection_, f);
  RawWaves w = ComputeWaves(BehindInLineModules(WithSpurs(dut, spurs_, f), inLine_, f), source, f, ports_);
  const SourceDrive drive{source, f, get16(cmd.data() + 24), get16(cmd.data() + 22)};
  if (const double high = TransientDb(transients_, lastSource_, drive, ifBandwidth_); high != 0)
    for (Complex& r : w.reference) r *= std::pow(10.0, high / 20);
  lastSource_ = drive;
  if (tuned) {
    const double direct = IfFilterResponse(*tuned - f, ifBandwidth_);
    for (int p = 0; p < 2; ++p) {
      w.test[p] *= direct;
      w.reference[p] *= direct;
    }
  }
  for (int p = 0; p < 2; ++p) {
    const TemperatureDrift& d = drift_[static_cast<std::size_t>(p)];
    if (d.dbPerDegree != 0) w.test[p] *= std::pow(10.0, d.dbPerDegree * (temperature_ - d.fromTemperature) / 20);
  }
  // A converter driven from port 1 sends its tone into port 2's test receiver, seen only where
  // the LO tunes that receiver near it.
  if (tuned && connection_.mode == Connection::Mode::Converter && source == 0) {
    const Converter& c = connection_.converter;
    const double out = c.outputFrequency(f);
    w.test[1] += c.gain * ports_.box(1, out).e01 * ports_.testGain[1] * IfFilterResponse(*tuned - out, ifBandwidth_);
  }
  // Receivers in record order: test 0, test 1, reference 0, reference 1.
  const std::array<Complex, 4> truth{w.test[0], w.test[1], w.reference[0], w.reference[1]};
  const int ifPath = hasWords ? lo.ifCode : 0;
  const double sigma =
      noiseFactor_ * std::sqrt(std::max(ifBandwidth_, 0.0)) * SettleNoiseFactor(settle_, stepDelay_);
  std::normal_distribution<double> noise(0.0, sigma > 0 ? sigma : 1.0);
  const double offset = offsetStep_ * double(programmesSinceOffset_ + 1);
  const std::array<int, 4> flagOf{0, 2, 1, 3};  // flag bytes: test 0, reference 0, test 1, reference 1
  for (int i = 0; i < 4; ++i) {
    const int port = i & 1;
    const Complex v = Compressed(truth[i] * amplitude, compression_[static_cast<std::size_t>(i)]);
    const std::size_t receiver = static_cast<std::size_t>(i);
    const bool high = sensitivity_[static_cast<std::size_t>(2 * port + (i < 2 ? 0 : 1))] == 3;
    // The factors of the first and the second gain range on the point's IF path.
    Complex normal(1), ratio(1);
    if (hasWords) {
      const Complex k = tables_.amplitudeFactor(port, f);
      normal = k * ifPathGain(0, port, i < 2 ? 0 : 1, ifPath);
      ratio = highRangeRatio_[receiver] ? normal * *highRangeRatio_[receiver]
                                        : k * ifPathGain(1, port, i < 2 ? 0 : 1, ifPath) * tables_.gainTerm(port);
    }
    const Complex first = v / normal, second = v / ratio;
    bool& flag = gainFlags_[i];
    if (high) flag = true;
    else if (!extendedDynamic_) flag = false;
    else if (!flag) flag = std::abs(first) < gainOnLevel_[i];
    else flag = !(std::abs(second) > gainOffLevel_[i]);
    Complex sent = flag ? second : first;
    if (i < 2) sent += offset;
    if (sigma > 0) sent += Complex(noise(rng_), noise(rng_));
    // The ADC's own compression, last: the receivers' tables are test 0, reference 0, test 1,
    // reference 1.
    if (hasWords && !adcIdeal_) sent = ReadThroughAdc(ReceiverLinearity()[i < 2 ? 2 * i : 2 * (i - 2) + 1], f, sent);
    putFloat(reply.data() + 4 + 8 * i, sent.real());
    putFloat(reply.data() + 8 + 8 * i, sent.imag());
    reply[44 + flagOf[i]] = flag ? 1 : 0;
  }
  // The voltmeter inputs' codes, 16 fraction bits.
  for (std::size_t k = 0; k < 2; ++k) {
    const double code = std::clamp(voltmeter_[k].code() * 65536, -2147483648.0, 2147483647.0);
    put32(reply.data() + 36 + 4 * k, std::uint32_t(std::int32_t(std::isfinite(code) ? code : 0)));
  }
  // In the VCO calibration mode the first word carries the tune code of the measured block's
  // band in place of the waves.
  if (vco_.On() && hasWords) {
    const VcoBench::Block block = vco_.Measured();
    const SynthWordFields word = block == VcoBench::Block::Lo ? lo : UnpackSynthWord(cmd.data() + 12);
    put16(reply.data() + 4, vco_.Code(block, word.core, SynthWordFrequency(word)));
    put16(reply.data() + 6, 0);
  }
}

}  // namespace orbel::platform::fpga::emu
