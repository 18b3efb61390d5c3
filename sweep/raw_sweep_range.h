#pragma once
// A channel's scan range as the sweep engine sees it: the engine reads the points' words in
// place, hands each record to the range's arrival forms and reports the ends of passes and of
// requested sweeps back. While it lives the adapter is in the engine's range list and the
// range's sweep requests go to the engine.
#include "model/scan_range.h"
#include "model/plan/sweep_services.h"
#include "platform/main_thread_ledger.h"
#include "sweep/sweep_range.h"

namespace orbel {

class TScanner;

class TRawSweepRange final : public TSweepRange {
public:
  // Adds itself to the engine; range and engine must outlive it.
  TRawSweepRange(TScanRange& range, TScanner& scanner);
  ~TRawSweepRange() override;
  TRawSweepRange(const TRawSweepRange&) = delete;
  TRawSweepRange& operator=(const TRawSweepRange&) = delete;

  TScanRange& Range() const { return range_; }

  int TriggerMode() const override { return range_.Raw().TriggerMode; }
  bool IsPathNeeded(int receiverPort, int sourcePort) const override;
  bool SinglePointMode() const override { return range_.IsFixedPointMode(); }
  int SinglePointPort() const override { return range_.GetFixedPointPort(); }
  std::size_t SinglePointIndex() const override;
  void RebuildPoints() override { range_.Plan().PlanChanged(true); }

  std::size_t PointCount() const override { return static_cast<std::size_t>(range_.Plan().Count()); }
  TProgrammePointView Point(std::size_t index) const override;
  bool ReverseSweep() const override { return range_.Raw().ReverseSweep; }
  bool FomEnabled() const override { return range_.Raw().FomState; }
  int OffsetType() const override { return range_.Raw().OffsetType; }
  bool RejectIMD() const override { return range_.Raw().GetImdRejection(); }
  bool NeedsVoltmeter() const override { return range_.IsVoltmeterNeeded(); }
  double VoltRange(int input) const override;
  double CwSweepTime() const override { return range_.Plan().GetSweepTime(); }
  bool PulseProfile() const override { return PulseMeasurement().IsPulseProfile(range_.Plan().ChannelIndex); }
  double PointSourcePower(int port, std::size_t index) const override {
    return range_.Raw().GetPointSourcePower(port, static_cast<int>(index));
  }
  void SetActualPointTiming(double ifbw, double settlingTime) override { range_.Plan().SetActualTiming(ifbw, settlingTime); }

  bool DataHold() const override { return range_.Raw().DataHold; }
  void StoreWaves(int sourcePort, std::size_t index, const TReply& record) override;
  void StorePortWaves(int receiverPort, int sourcePort, const TReply& record, std::size_t index) override;
  void StoreSrcrWaves(int sourcePort, std::size_t index, const TReply& record) override;
  void StoreImdWaves(bool extenderFault, int sourcePort, const TReply& record, std::size_t index) override;
  void StoreTestWord(int sourcePort, std::size_t index, std::uint16_t word) override;
  void StoreTestBytes(int sourcePort, std::size_t index, const TReply& record) override;
  // The traces' processing of the new points and of the sweep's end: the chain's share of the
  // main thread, apart from the records' filing.
  void RefreshTraceRequests() override {
    platform::MainThreadWorkScope chain(platform::MainThreadWork::Chain);
    range_.ProcessReadyPoints();
  }
  void NotifySweepEnd() override {
    platform::MainThreadWorkScope chain(platform::MainThreadWork::Chain);
    range_.FinishSweep();
  }
  bool AveragingOn() const override { return range_.Raw().AveragingEnabled; }
  int AveragingCount() const override { return range_.Raw().AveragingCount; }
  int AveragingFactor() const override { return range_.Raw().AveragingFactor; }
  void ResetAveraging() override { range_.Raw().ResetAverageCount(); }
  void SetTriggerModeQuietly(int mode) override { range_.Raw().TriggerMode = mode; }
  void NotifySweepDone() override { range_.Raw().NotifySweepDone(); }
  void NotifySweepAborted() override { range_.Raw().NotifySweepAborted(); }

private:
  TScanRange& range_;
  TScanner& scanner_;
};

}  // namespace orbel
