#pragma once
// The frequency-offset adjustment of one channel: the channel turns for a while into a narrow
// sweep of the adjusted port around its nominal frequency, the other port held fixed; the
// peak of the received wave is found, refined in up to four narrower sweeps, and the offset
// found becomes the channel's adjustment value once its earlier state is back.
#include <memory>

#include "model/channel/channel_services.h"

namespace orbel {

class TChannel;
class TFastIni;
class TScanner;

// What the adjustment uses of the program around it: whether the sweep engine runs, the
// engine's update bracket (held from the start to the end of an adjustment) and the main
// window's busy state with the display-update flag it switches off.
class OffsetAdjustHost {
public:
  virtual ~OffsetAdjustHost() = default;
  virtual bool EngineStarted() const = 0;
  virtual void BeginEngineUpdate() = 0;
  virtual void EndEngineUpdate() = 0;
  virtual bool DisplayUpdate() const { return true; }
  virtual void EnterBusy() {}
  // Ends the busy state and sets the display-update flag back to the value given.
  virtual void LeaveBusy(bool /*displayUpdate*/) {}
};

// The sweep engine as the adjustment's host; no busy state (the main window adds its own).
class ScannerOffsetAdjustHost : public OffsetAdjustHost {
public:
  // The engine outlives the host.
  explicit ScannerOffsetAdjustHost(TScanner& scanner) : scanner_(scanner) {}
  bool EngineStarted() const override;
  void BeginEngineUpdate() override;
  void EndEngineUpdate() override;

private:
  TScanner& scanner_;
};

class TOffsetAdjustExecutor final : public OffsetAdjustRunner {
public:
  // Both outlive the executor.
  TOffsetAdjustExecutor(TChannel& channel, OffsetAdjustHost& host);
  ~TOffsetAdjustExecutor() override;
  TOffsetAdjustExecutor(const TOffsetAdjustExecutor&) = delete;
  TOffsetAdjustExecutor& operator=(const TOffsetAdjustExecutor&) = delete;

  // Starts an adjustment when the engine runs, the adjustment applies to the channel and none
  // is running; the sweeps' handlers carry it on.
  void Execute() override;
  void OnSweepDone();
  // Restores the channel and ends a running adjustment; also the handler of an aborted sweep.
  void Finish();
  // The first point of largest |TestWave[r][s]|; a port above 1 raises "Invalid port index"
  // (221).
  int FindPeakPoint(int rcvPort, int srcPort) const;
  // The peak's frequency of port q, refined by a parabola through the points around it.
  double EstimatePeakFrequency(int freqPort, int rcvPort, int srcPort) const;
  bool IsRunning() const { return SavedState != nullptr; }

  TChannel* Channel;
  bool SavedDisplayUpdate = true;
  std::unique_ptr<TFastIni> SavedState;  // the channel before the adjustment; set while running
  int Step = 0;
  int RcvPort = 1, SrcPort = 0;
  int AdjPort = 1, OtherPort = 0;
  double NominalFrequency = 0;  // Hz
  double SavedIfbw = 0;         // Hz
  double AdjustValue = 0;       // Hz

private:
  void ChoosePorts();
  void RequestNextSweep();
  OffsetAdjustHost& host_;
};

// What the program's channel parts make for every channel.
std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjustExecutor(TChannel& channel, OffsetAdjustHost& host);

}  // namespace orbel
