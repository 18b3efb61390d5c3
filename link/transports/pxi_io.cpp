#include "link/transports/pxi_io.h"

#include "link/device.h"
#include "link/transports/firmware_upload.h"
#include "link/link_environment.h"
#include "link/link_records.h"
#include "link/transports/pxi_fpga_steps.h"
#include "platform/fpga/analyzer_module.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace orbel {

namespace fpga = platform::fpga;

namespace {

constexpr const char* kLoadError = "Error loading module: NiFpga.dll";
constexpr const char* kOpenError = "Error open PXI resource: ";
constexpr std::size_t kRecordElements = TReply::kSize / 4;

fpga::Session SessionOf(int handle) { return static_cast<fpga::Session>(handle); }

void FromElements(const std::uint32_t* elements, std::size_t count, std::uint8_t* bytes) {
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>(elements[i / 4] >> (8 * (i % 4)));
}

}  // namespace

// Process-wide state.

TPxiSessionState& TPxiSessionState::Instance() {
  static TPxiSessionState state;
  return state;
}

bool TPxiSessionState::AcquireLibrary(fpga::NiFpgaEntryPoints& api, std::string& error) {
  std::lock_guard lock(mutex_);
  if (!library_) {
    auto loaded = fpga::NiFpgaLibrary::Load();
    if (!loaded.library) {
      error = loaded.error;
      return false;
    }
    library_ = std::move(loaded.library);
  }
  ++libraryHolders_;
  api = library_->api();
  return true;
}

void TPxiSessionState::ReleaseLibrary() {
  std::lock_guard lock(mutex_);
  if (libraryHolders_ > 0 && --libraryHolders_ == 0) library_.reset();
}

void TPxiSessionState::AdoptSession(fpga::Session session) {
  std::lock_guard lock(mutex_);
  session_ = session;
  ++useCount_;
  aborts_ = {};  // an abort meant for the threads of an earlier connection
}

bool TPxiSessionState::ShareSession(fpga::NiFpgaEntryPoints& api, fpga::Session& session) {
  std::lock_guard lock(mutex_);
  if (useCount_ == 0 || !library_) return false;
  ++useCount_;
  ++libraryHolders_;
  api = library_->api();
  session = session_;
  return true;
}

void TPxiSessionState::ReleaseSession(bool closeSession) {
  std::lock_guard lock(mutex_);
  if (useCount_ == 0) return;
  if (--useCount_ == 0) {
    if (closeSession && library_ && library_->api().close) library_->api().close(session_, 0);
    // The handle means nothing once the library may be released: forget it.
    session_ = 0;
  }
  if (libraryHolders_ > 0 && --libraryHolders_ == 0) library_.reset();
}

void TPxiSessionState::RequestAbort(int pipe) {
  if (pipe < 0 || pipe > 1) return;
  {
    std::lock_guard lock(mutex_);
    aborts_[static_cast<std::size_t>(pipe)] = true;
  }
  abortCv_.notify_all();
}

bool TPxiSessionState::TakeAbort(int pipe, std::chrono::steady_clock::duration wait) {
  if (pipe < 0 || pipe > 1) return false;
  auto& flag = aborts_[static_cast<std::size_t>(pipe)];
  std::unique_lock lock(mutex_);
  if (!flag && wait > std::chrono::steady_clock::duration::zero())
    abortCv_.wait_for(lock, wait, [&] { return flag; });
  const bool taken = flag;
  flag = false;
  return taken;
}

int TPxiSessionState::UseCount() const {
  std::lock_guard lock(mutex_);
  return useCount_;
}

fpga::Session TPxiSessionState::SharedSession() const {
  std::lock_guard lock(mutex_);
  return session_;
}

bool TPxiSessionState::LibraryLoaded() const {
  std::lock_guard lock(mutex_);
  return library_ != nullptr;
}

// The transport.

TPxiIO::TPxiIO(TDevice& device, TLinkEnvironment& environment) : device_(device), env_(environment) {}

TPxiIO::~TPxiIO() = default;

fpga::Status TPxiIO::OpenBitfile(const char* resource, const char* fileName, const char* signature,
                                 const std::string& moduleName, fpga::Session& session) {
  TWrittenBitfile file{env_.SystemFolder() + fileName, false};
  file.written = env_.SaveResourceToFile(resource, file.path);
  return OpenWrittenBitfile(api_, file, signature, moduleName, session);
}

fpga::Status TPxiIO::PowerCycle(fpga::Session session) {
  return PowerCycleFpga(api_, session, [&](unsigned ms) { env_.WaitWithMessages(static_cast<int>(ms)); });
}

bool TPxiIO::Open(int& handle, const std::string& name, bool first) {
  handle = kClosedHandle;
  if (open_) return false;  // one use per object
  auto& state = TPxiSessionState::Instance();
  if (!first) {
    fpga::Session session = 0;
    if (!state.ShareSession(api_, session)) return false;
    open_ = true;
    handle = static_cast<int>(session);
    return true;
  }
  std::string error;
  if (!state.AcquireLibrary(api_, error)) {
    env_.ShowErrorBox(kLoadError);
    return false;
  }
  const bool rev2 = hardwareRevision_ == 2;
  fpga::Session session = 0;
  const fpga::Status opened =
      OpenBitfile(rev2 ? fpga::kMainBitfileRev2 : fpga::kMainBitfile, "voRazEvaVuveduvu.lvbitx",
                  rev2 ? fpga::kMainBitfileRev2Signature : fpga::kMainBitfileSignature, name, session);
  if (fpga::IsError(opened)) {
    env_.ShowErrorBox(kOpenError + name);
    state.ReleaseLibrary();
    return false;
  }
  state.AdoptSession(session);
  // From here on the session holds the library; a failure closes it and undoes the count, so
  // the link can open again.
  open_ = true;
  fpga::Status s = fpga::kStatusSuccess;
  try {
    s = PowerCycle(session);
    std::size_t depth = 0;
    s = fpga::MergeStatus(s, api_.configureFifo2(session, fpga::kCommandFifo, fpga::kCommandFifoDepth, &depth));
  } catch (...) {
    open_ = false;
    state.ReleaseSession(true);
    throw;
  }
  if (fpga::IsError(s)) {
    open_ = false;
    state.ReleaseSession(true);
    return false;
  }
  handle = static_cast<int>(session);
  return true;
}

void TPxiIO::Close(int) {
  if (!open_) return;
  open_ = false;
  TPxiSessionState::Instance().ReleaseSession(closeSession_);
}

bool TPxiIO::AbortPipe(int, int pipe) {
  TPxiSessionState::Instance().RequestAbort(pipe);
  return true;
}

fpga::Status TPxiIO::SlicedTransfer(int pipe, const std::function<fpga::Status(std::uint32_t)>& call) {
  using Steady = std::chrono::steady_clock;
  auto& state = TPxiSessionState::Instance();
  const auto deadline = env_.TransferClock() + std::chrono::milliseconds(kTransferTimeoutMs);
  const auto slice = std::chrono::milliseconds(kTransferSliceMs);
  for (;;) {
    if (state.TakeAbort(pipe)) return fpga::kStatusFifoTimeout;
    const auto sliceStart = Steady::now();
    const fpga::Status s = call(kTransferSliceMs);
    if (s != fpga::kStatusFifoTimeout) return s;
    if (env_.TransferClock() >= deadline) return s;
    // A library that reports the time-out before the slice has passed must not make this a
    // busy loop: the rest of the slice is waited out, and an abort ends that wait too.
    const auto rest = sliceStart + slice - Steady::now();
    if (rest > Steady::duration::zero() && state.TakeAbort(pipe, rest)) return fpga::kStatusFifoTimeout;
  }
}

TBulkWriteResult TPxiIO::BulkWrite(int handle, const void* buffer, std::size_t count) {
  if (!open_ || !buffer) return TBulkWriteResult::Error;
  std::vector<std::uint32_t> elements;
  PackFifoElements(static_cast<const std::uint8_t*>(buffer), count / 4 * 4, elements);
  const fpga::Status s = SlicedTransfer(0, [&](std::uint32_t timeoutMs) {
    return api_.writeFifoU32(SessionOf(handle), fpga::kCommandFifo, elements.data(), elements.size(), timeoutMs,
                             nullptr);
  });
  if (s == fpga::kStatusFifoTimeout) return TBulkWriteResult::Timeout;
  return fpga::IsError(s) ? TBulkWriteResult::Error : TBulkWriteResult::Done;
}

bool TPxiIO::BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) {
  received = 0;
  if (!open_ || !buffer || capacity < TReply::kSize) return false;
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint32_t record[kRecordElements];
  std::size_t remaining = 0;
  fpga::Status s = SlicedTransfer(1, [&](std::uint32_t timeoutMs) {
    return api_.readFifoU32(SessionOf(handle), fpga::kDataFifo, record, kRecordElements, timeoutMs, &remaining);
  });
  if (s == fpga::kStatusFifoTimeout) return true;
  if (fpga::IsError(s)) return false;
  FromElements(record, TReply::kSize, out);
  received = TReply::kSize;
  std::vector<std::uint32_t> block;
  for (;;) {
    const std::size_t n = std::min(remaining / kRecordElements, (capacity - received) / TReply::kSize);
    if (n == 0) break;
    block.resize(n * kRecordElements);
    s = api_.readFifoU32(SessionOf(handle), fpga::kDataFifo, block.data(), block.size(), 0, &remaining);
    if (fpga::IsError(s)) {
      received = 0;
      return false;
    }
    FromElements(block.data(), n * TReply::kSize, out + received);
    received += n * TReply::kSize;
  }
  return true;
}

void TPxiIO::FlushInput(int handle) {
  if (!api_.readFifoU32) return;
  std::uint32_t first = 0;
  std::size_t remaining = 0;
  fpga::Status s = api_.readFifoU32(SessionOf(handle), fpga::kDataFifo, &first, 1, 10, &remaining);
  if (s == fpga::kStatusFifoTimeout || fpga::IsError(s)) return;
  // Only what was waiting when the flush began: a module that keeps streaming must not keep
  // the caller here.
  std::vector<std::uint32_t> scratch(4096);
  for (std::size_t left = remaining; left > 0;) {
    const std::size_t n = std::min<std::size_t>(left, scratch.size());
    s = api_.readFifoU32(SessionOf(handle), fpga::kDataFifo, scratch.data(), n, 10, &remaining);
    if (s == fpga::kStatusFifoTimeout || fpga::IsError(s)) return;
    left -= n;
  }
}

bool TPxiIO::ControlTransfer(int handle, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                             std::uint8_t direction, void* buffer, std::uint16_t length, int* transferred) {
  if (!api_.writeFifoU32 || (length > 0 && !buffer)) return false;
  const fpga::Session session = SessionOf(handle);
  if (direction == 0) {
    if (!SendControlCommand(api_, session, request, value, index, static_cast<const std::uint8_t*>(buffer), 0,
                            length))
      return false;
    if (transferred) *transferred = 0;
    return true;
  }
  const auto header = fpga::PackControlHeader({direction, request, value, index, length});
  if (fpga::IsError(api_.writeFifoU32(session, fpga::kControlOutFifo, header.data(), header.size(), 0, nullptr)))
    return false;
  const std::size_t elements = (std::size_t{length} + 3) / 4;
  std::vector<std::uint32_t> bounce(elements);
  std::size_t remaining = 0;
  if (fpga::IsError(api_.readFifoU32(session, fpga::kControlInFifo, bounce.data(), elements, 3000, &remaining)))
    return false;
  if (remaining > 0) {
    DrainControlReplies(api_, session, remaining);
    return false;
  }
  FromElements(bounce.data(), length, static_cast<std::uint8_t*>(buffer));
  if (transferred) *transferred = length;
  return true;
}

bool TPxiIO::SetTriggerLines(int handle, std::uint32_t inputLine, std::uint32_t outputLine) {
  if (!open_ || !api_.writeU32) return false;
  if (fpga::IsError(api_.writeU32(SessionOf(handle), fpga::kInputTriggerControl, inputLine))) return false;
  return !fpga::IsError(api_.writeU32(SessionOf(handle), fpga::kOutputTriggerControl, outputLine));
}

bool TPxiIO::Boot(const std::string& resource) {
  auto& state = TPxiSessionState::Instance();
  std::string error;
  if (!state.AcquireLibrary(api_, error)) {
    env_.ShowErrorBox(kLoadError);
    return false;
  }
  fpga::Session session = 0;
  const fpga::Status opened =
      OpenBitfile(fpga::kBootBitfile, "mmPxiVnaBootFirmware.lvbitx", fpga::kBootBitfileSignature, resource, session);
  if (fpga::IsError(opened)) {
    env_.ShowErrorBox(kOpenError + resource);
    state.ReleaseLibrary();
    return false;
  }
  const int handle = static_cast<int>(session);
  auto finish = [&](bool result) {
    api_.close(session, 0);
    state.ReleaseLibrary();
    return result;
  };
  fpga::Status merged = fpga::kStatusSuccess;
  try {
    merged = PowerCycle(session);
    if (!UploadDspImage(*this, handle, env_, fpga::kDspBootImage)) return finish(false);
    env_.WaitWithMessages(10);
    FlushInput(handle);
    hardwareRevision_ = 1;
    const int memory = TDevice::GetMemorySize(device_.ModelType);
    if (memory >= 64) {
      const auto address = static_cast<std::uint32_t>(memory - 64);
      std::uint8_t block[64] = {};
      int got = 0;
      if (ControlTransfer(handle, request::ReadMemory, static_cast<std::uint16_t>(address & 0xFFFF),
                          static_cast<std::uint16_t>(address >> 16), 1, block, 64, &got) &&
          got == 64) {
        hardwareRevision_ = block[17] & 0x0F;
        device_.SetModelType(hardwareRevision_ == 1 ? 41 : 44);
      }
    }
  } catch (...) {
    finish(false);
    throw;
  }
  return finish(!fpga::IsError(merged));
}

}  // namespace orbel
