#pragma once
// The simulation transport: answers each command record written by the out thread with exactly
// one data record read by the in thread, interpolating a stored two-port response (resource
// "Emulation") at the point's frequency with noise that grows with the IF bandwidth, and taking
// roughly the time the instrument would need. Like the PXI module's data FIFO, the measured
// records queue up and one read takes as many as it has room for.
#include "link/transports/usb_io.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace orbel {

class TDevice;
class TLinkEnvironment;
class TScannerPointSource;

// The simulation's state, shared by every simulation transport of a process. The out side
// measures the written commands into a bounded queue, the in side reads from it: both under one
// lock, so no record is lost or read torn; an aborted side's waits end at once. The measured
// records become readable together: at each simulated measurement time and at the end of a
// write, so that a read hands over a batch, not one record per wake-up.
class TDemoSimulation {
public:
  // As many records as the module's data FIFO holds.
  static constexpr std::size_t kQueuedReplies = 1365;

  struct TConfig {
    TDevice* Device = nullptr;
    TLinkEnvironment* Environment = nullptr;
    const TScannerPointSource* Points = nullptr;  // may be null: no point look-ups
    // Sleeps for the simulated measurement time; null sleeps for real (cut short by
    // an abort or a resynchronisation request).
    std::function<void(std::chrono::milliseconds)> Sleep;
  };

  explicit TDemoSimulation(TConfig config);

  void FirstOpen(const std::string& name);
  void Write(const std::uint8_t* buffer, std::size_t count);
  bool Read(std::uint8_t* buffer, std::size_t capacity, std::size_t& received);
  void Control(std::uint8_t request, std::uint16_t value, std::uint16_t length, void* buffer,
               int* transferred);
  void Release(int pipe);
  bool GetIds(std::uint16_t& vendor, std::uint16_t& product, std::uint16_t& revision) const;

  std::string SerialNumber() const;
  std::size_t TableSize() const;
  bool ResyncPending() const;

private:
  // A measured command: what its reply is made of when it is read.
  struct TMeasured {
    std::uint16_t Code = 0;
    std::uint16_t Word = 0;
    std::uint16_t ResyncSequence = 0;
    int Source = 0;
    double Frequency = 0, Ifbw = 0;
  };

  void LoadTable();
  double Noise(double ifbw);
  void Interpolate(double f, bool odd, double out[4]) const;
  // Takes one command's settings and the simulated time it adds, and what to sleep for it;
  // false once the out side was released.
  bool Measure(const std::uint8_t* rec, TMeasured& m, std::chrono::milliseconds& sleepFor);
  // Queues a measured command, waiting for room; false once the out side was released.
  bool Queue(const TMeasured& measured);
  // Makes every queued record readable (the lock held).
  void PublishLocked();
  void Publish();
  void MakeReply(const TMeasured& m, std::uint8_t* out, std::size_t size);

  TConfig config_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<double> freq_;
  std::vector<double> values_[8];
  std::string name_;
  // A ring of kQueuedReplies: count_ records from head_, the first readable_ of them readable.
  std::vector<TMeasured> queue_;
  std::size_t head_ = 0, count_ = 0, readable_ = 0;
  bool outReleased_ = false;
  bool inReleased_ = false;
  double pointFrequency_ = 0, pointIfbw_ = 0, pointDelay_ = 0;
  int pointSource_ = 0;
  bool resyncPending_ = false;
  std::uint16_t resyncSequence_ = 0;
  double accumulated_ = 0;
  std::minstd_rand random_{12345};
};

// The serial number the simulation reports for a device name: its decimal digits in order,
// read as one number, zero-padded on the left to 8 characters, the first 8 kept.
std::string SimulatedSerialNumber(const std::string& name);

class TDemoUsbIO final : public TAbstractUsbIO {
public:
  // Without a simulation every open fails.
  explicit TDemoUsbIO(std::shared_ptr<TDemoSimulation> simulation);

  bool Open(int& handle, const std::string& name, bool first) override;
  void Close(int) override {}
  bool IsDeviceReady(int) override { return true; }
  TBulkWriteResult BulkWrite(int handle, const void* buffer, std::size_t count) override;
  bool BulkRead(int handle, void* buffer, std::size_t capacity, std::size_t& received) override;
  bool ControlTransfer(int handle, std::uint8_t request, std::uint16_t value, std::uint16_t index,
                       std::uint8_t direction, void* buffer, std::uint16_t length,
                       int* transferred) override;
  bool AbortPipe(int handle, int pipe) override;
  bool GetIds(int handle, std::uint16_t& vendor, std::uint16_t& product,
              std::uint16_t& revision) override;
  bool WriteRam(int, const void*, std::size_t, std::uint16_t) override { return true; }

private:
  std::shared_ptr<TDemoSimulation> simulation_;
};

}  // namespace orbel
