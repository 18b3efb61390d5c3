#pragma once
// What the sweep engine reads of and hands to a scan range. TRawSweepRange
// (sweep/raw_sweep_range.h) implements it over a channel's scan range; tests and the
// simulated sweep also use TFixedSweepRange (sweep/fixed_sweep_range.h).
#include "link/link_records.h"
#include "sweep/synth/synth_word.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace orbel {

// The per-point words and settings of a point held as plain values (TFixedSweepRange's).
struct TProgrammePoint {
  std::array<TSynthWord, 2> LoWords{};   // [receiver port]
  std::array<TSynthWord, 2> RfWords{};   // [source port]
  // [source port]: the attenuator step word and the DAC code as the power setting gave them.
  std::array<std::array<std::uint16_t, 2>, 2> PowerWord{};
  std::array<double, 2> PortFrequency{};  // Hz
  double Stimulus = 0;                    // Hz (the point's frequency or power)
  double IFBW = 0;                        // Hz
  double Delay = 0;                       // s
};

// What the programme builder reads of one point, in place where the range keeps it: each
// pointer addresses the range's two entries [port].
struct TProgrammePointView {
  const TSynthWord* LoWords = nullptr;
  const TSynthWord* RfWords = nullptr;
  const std::array<std::uint16_t, 2>* PowerWord = nullptr;
  const double* PortFrequency = nullptr;
  double Stimulus = 0;
  double IFBW = 0;
  double Delay = 0;
};

inline TProgrammePointView ViewOf(const TProgrammePoint& p) {
  return {p.LoWords.data(), p.RfWords.data(), p.PowerWord.data(), p.PortFrequency.data(), p.Stimulus, p.IFBW, p.Delay};
}

class TSweepRange {
public:
  virtual ~TSweepRange() = default;

  // ---- the sweep list ----
  virtual int TriggerMode() const = 0;  // 0: hold
  virtual bool IsPathNeeded(int receiverPort, int sourcePort) const = 0;
  virtual bool SinglePointMode() const = 0;
  virtual int SinglePointPort() const = 0;
  virtual std::size_t SinglePointIndex() const = 0;
  virtual void RebuildPoints() = 0;

  // ---- the programme ----
  virtual std::size_t PointCount() const = 0;
  virtual TProgrammePointView Point(std::size_t index) const = 0;
  virtual bool ReverseSweep() const = 0;
  virtual bool FomEnabled() const = 0;
  virtual int OffsetType() const = 0;  // 0 PORT, 1 SRCR
  virtual bool RejectIMD() const = 0;
  virtual bool NeedsVoltmeter() const = 0;
  virtual double VoltRange(int input) const = 0;
  virtual double CwSweepTime() const = 0;  // s; 0 when the sweep is not timed
  // The range's channel measures a pulse profile: one point per port pass, in time.
  virtual bool PulseProfile() const { return false; }
  // The source port's power at a point (dBm), as the channel sets it.
  virtual double PointSourcePower(int /*port*/, std::size_t /*index*/) const { return 0; }
  // The bandwidth and settling time the programme gives the points (Hz, s).
  virtual void SetActualPointTiming(double ifbw, double settlingTime) = 0;

  // ---- data receipt ----
  // The wave data of a record begin at +4; the store operations read them in place.
  virtual bool DataHold() const = 0;
  virtual void StoreWaves(int sourcePort, std::size_t index, const TReply& record) = 0;
  virtual void StorePortWaves(int receiverPort, int sourcePort, const TReply& record, std::size_t index) = 0;
  virtual void StoreSrcrWaves(int sourcePort, std::size_t index, const TReply& record) = 0;
  virtual void StoreImdWaves(bool extenderFault, int sourcePort, const TReply& record, std::size_t index) = 0;
  // VCO calibration: the test word at +4 (the bytes from +4 on for hardware family 23).
  virtual void StoreTestWord(int sourcePort, std::size_t index, std::uint16_t word) = 0;
  virtual void StoreTestBytes(int sourcePort, std::size_t index, const TReply& record) = 0;
  // The traces process the points stored so far.
  virtual void RefreshTraceRequests() = 0;
  // The end of one pass: advances the averaging count, then the traces finish the sweep.
  virtual void NotifySweepEnd() = 0;
  virtual bool AveragingOn() const = 0;
  virtual int AveragingCount() const = 0;
  virtual int AveragingFactor() const = 0;
  virtual void ResetAveraging() = 0;
  // A Single range goes to Hold once measured (without the change reaching the engine).
  virtual void SetTriggerModeQuietly(int mode) = 0;
  // The end of a requested sweep of this range.
  virtual void NotifySweepDone() = 0;
  virtual void NotifySweepAborted() = 0;
};

}  // namespace orbel
