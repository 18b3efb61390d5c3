#pragma once
// The PXI transport: the transport operations mapped onto the DMA FIFOs and registers of the
// module's FPGA through the FPGA interface library, loaded at run time. All PXI transports of a
// process share one FPGA session; the connection's first open creates it and the transfer
// threads' opens share it.
#include "link/transports/pxi_transport.h"
#include "platform/fpga/nifpga.h"
#include "platform/fpga/nifpga_library.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace orbel {

class TDevice;
class TLinkEnvironment;

// The process-wide FPGA state: the library, the shared session and its use count, guarded by
// one mutex.
class TPxiSessionState {
public:
  static TPxiSessionState& Instance();

  // Loads the library when nobody holds it; false (with the reason) when it does not load.
  bool AcquireLibrary(platform::fpga::NiFpgaEntryPoints& api, std::string& error);
  void ReleaseLibrary();

  // The connection's open: the session becomes the shared one with a use count of 1.
  void AdoptSession(platform::fpga::Session session);
  // A thread's open: shares the session when there is one.
  bool ShareSession(platform::fpga::NiFpgaEntryPoints& api, platform::fpga::Session& session);
  // Drops one use; the last closes the session when closeSession is set, forgets it and
  // releases the library.
  void ReleaseSession(bool closeSession);

  // Abort requests of the data pipes (0 out, 1 in): a request stays until a data transfer on
  // that pipe takes it, or until the next first open.
  void RequestAbort(int pipe);
  // Takes the pipe's abort request, waiting up to wait for one; false when none came.
  bool TakeAbort(int pipe, std::chrono::steady_clock::duration wait = {});

  int UseCount() const;
  platform::fpga::Session SharedSession() const;
  bool LibraryLoaded() const;

private:
  mutable std::mutex mutex_;
  std::unique_ptr<platform::fpga::NiFpgaLibrary> library_;
  int libraryHolders_ = 0;
  platform::fpga::Session session_ = 0;
  int useCount_ = 0;
  std::condition_variable abortCv_;
  std::array<bool, 2> aborts_{};
};

class TPxiIO final : public TPxiTransport {
public:
  static constexpr std::uint32_t kTransferTimeoutMs = 1000;
  // A waiting data transfer asks the FIFO in slices of this length and looks for an abort of
  // its pipe in between, so that closing the link does not wait for the time-out.
  static constexpr std::uint32_t kTransferSliceMs = 5;

  TPxiIO(TDevice& device, TLinkEnvironment& environment);
  ~TPxiIO() override;

  bool Open(int& handle, const std::string& name, bool first) override;
  void Close(int handle) override;
  bool IsDeviceReady(int) override { return false; }
  TBulkWriteResult BulkWrite(int handle, const void* buffer, std::size_t count) override;
  bool BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) override;
  bool ControlTransfer(int handle, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                       std::uint8_t direction, void* buffer, std::uint16_t length,
                       int* transferred) override;
  // Ends a data transfer that waits on the pipe (0 out, 1 in) as if it had timed out.
  bool AbortPipe(int handle, int pipe) override;
  bool GetIds(int, std::uint16_t&, std::uint16_t&, std::uint16_t&) override { return false; }
  bool WriteRam(int, const void*, std::size_t, std::uint16_t) override { return false; }

  bool Boot(const std::string& resource) override;
  void FlushInput(int handle) override;
  void SetCloseSession(bool close) override { closeSession_ = close; }
  int HardwareRevision() const override { return hardwareRevision_; }
  bool SetTriggerLines(int handle, std::uint32_t inputLine, std::uint32_t outputLine) override;

private:
  // Writes a bitfile resource to the System folder, opens it and removes the file again.
  platform::fpga::Status OpenBitfile(const char* resource, const char* fileName, const char* signature,
                                     const std::string& moduleName, platform::fpga::Session& session);
  platform::fpga::Status PowerCycle(platform::fpga::Session session);
  // One FIFO call of a data pipe, made in slices until it does not time out, the pipe is
  // aborted or the transfer clock has passed kTransferTimeoutMs (both give the time-out).
  platform::fpga::Status SlicedTransfer(int pipe, const std::function<platform::fpga::Status(std::uint32_t)>& call);

  TDevice& device_;
  TLinkEnvironment& env_;
  platform::fpga::NiFpgaEntryPoints api_;
  bool closeSession_ = false;
  int hardwareRevision_ = 0;
  bool open_ = false;  // this object holds one use of the shared session
};

}  // namespace orbel
