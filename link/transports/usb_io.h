#pragma once
// The transport interface: everything the link exchanges with an analyzer passes through it.
// Its operations are shaped after a USB device with a bulk-out pipe for command records, a
// bulk-in pipe for data records and vendor control requests. Implemented by the PXI transport
// (over the module's FPGA interface) and the simulation transport.
#include <cstddef>
#include <cstdint>
#include <string>

namespace orbel {

enum class TBulkWriteResult : int { Done = 0, Timeout = 1, Error = 2 };

inline constexpr int kClosedHandle = -1;

class TAbstractUsbIO {
public:
  virtual ~TAbstractUsbIO() = default;

  // Opens the device of that name; first marks the connection's own open (which owns the
  // session) against the transfer threads' opens (which share it).
  virtual bool Open(int& handle, const std::string& name, bool first) = 0;
  virtual void Close(int handle) = 0;
  virtual bool IsDeviceReady(int handle) = 0;
  virtual TBulkWriteResult BulkWrite(int handle, const void* buffer, std::size_t count) = 0;
  // true with received 0 when nothing arrived within the transport's wait.
  virtual bool BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) = 0;
  // direction 0 host to device, 1 device to host. transferred may be null.
  virtual bool ControlTransfer(int handle, std::uint8_t request, std::uint16_t value,
                               std::uint16_t index, std::uint8_t direction, void* buffer,
                               std::uint16_t length, int* transferred) = 0;
  // pipe 0 out, 1 in: releases a side that waits.
  virtual bool AbortPipe(int handle, int pipe) = 0;
  virtual bool GetIds(int handle, std::uint16_t& vendor, std::uint16_t& product,
                      std::uint16_t& revision) = 0;
  virtual bool WriteRam(int handle, const void* buffer, std::size_t length, std::uint16_t address) = 0;
};

}  // namespace orbel
