/*
 * Answers the engine's questions from public members a test sets beforehand, and records what the
 * engine hands back. Stored and Forms gain one entry with each store call, and entry k of both
 * describes the same arrival. Records grows only for wave replies, so its indexes match the other
 * two only while no test word or test bytes have arrived.
 */
#pragma once
// A scan range of fixed points for the engine's tests: its points and settings are plain
// members, and it counts what the engine hands it. The simulated sweeps of the tests run on it.
#include "sweep/sweep_range.h"

#include <string>
#include <vector>

namespace orbel {

class TFixedSweepRange final : public TSweepRange {
public:
  std::vector<TProgrammePoint> Points;
  int Mode = 2;  // 0 hold, 1 single, 2 continuous
  // By default only receiver 0 with source 0 is measured.
  bool Paths[2][2] = {{true, false}, {false, false}};  // [receiver][source]
  bool Single = false;
  int SinglePort = 0;
  std::size_t SingleIndex = 0;
  bool Reverse = false, Fom = false, Imd = false, Voltmeter = false, Hold = false;
  int Offset = 0;
  double VoltRanges[2] = {1, 1};
  double SweepTime = 0;
  int Factor = 1;  // averaging factor; averaging is on above 1
  // Finished sweeps counted towards the average; ResetAveraging clears it, while SweepEnds keeps
  // the full total.
  int Count = 0;

  // What arrived.
  std::vector<std::pair<int, std::size_t>> Stored;  // (source port, index)
  std::vector<TReply> Records;
  std::vector<std::string> Forms;  // the arrival form each record went to, in order
  int Refreshes = 0, SweepEnds = 0, Done = 0, Aborted = 0;
  double ActualIFBW = 0, ActualSettling = 0;

  int TriggerMode() const override { return Mode; }
  // The bounds are tested before the array is read, so an index outside 0..1 means "not needed"
  // rather than a stray read.
  bool IsPathNeeded(int r, int s) const override { return r >= 0 && r < 2 && s >= 0 && s < 2 && Paths[r][s]; }
  bool SinglePointMode() const override { return Single; }
  int SinglePointPort() const override { return SinglePort; }
  std::size_t SinglePointIndex() const override { return SingleIndex; }
  // Nothing to rebuild: the points stay exactly as the test placed them.
  void RebuildPoints() override {}
  std::size_t PointCount() const override { return Points.size(); }
  // The checked at() makes an index past the last point throw std::out_of_range instead of reading
  // beyond the list.
  TProgrammePointView Point(std::size_t i) const override { return ViewOf(Points.at(i)); }
  bool ReverseSweep() const override { return Reverse; }
  bool FomEnabled() const override { return Fom; }
  int OffsetType() const override { return Offset; }
  bool RejectIMD() const override { return Imd; }
  bool NeedsVoltmeter() const override { return Voltmeter; }
  double VoltRange(int input) const override { return input == 0 || input == 1 ? VoltRanges[input] : 0; }
  double CwSweepTime() const override { return SweepTime; }
  void SetActualPointTiming(double ifbw, double settling) override {
    ActualIFBW = ifbw;
    ActualSettling = settling;
  }
  bool DataHold() const override { return Hold; }
  void StoreWaves(int s, std::size_t i, const TReply& r) override { Store("waves", s, i, r); }
  void StorePortWaves(int receiver, int s, const TReply& r, std::size_t i) override {
    Store("port waves " + std::to_string(receiver), s, i, r);
  }
  void StoreSrcrWaves(int s, std::size_t i, const TReply& r) override { Store("srcr waves", s, i, r); }
  void StoreImdWaves(bool fault, int s, const TReply& r, std::size_t i) override {
    Store(fault ? "imd waves, fault" : "imd waves", s, i, r);
  }
  // The word itself survives only as decimal text in the form: 0x00FF is logged as "test word
  // 255".
  void StoreTestWord(int s, std::size_t i, std::uint16_t word) override {
    Stored.emplace_back(s, i);
    Forms.push_back("test word " + std::to_string(word));
  }
  // The reply is dropped; only its position and form are kept.
  void StoreTestBytes(int s, std::size_t i, const TReply&) override {
    Stored.emplace_back(s, i);
    Forms.push_back("test bytes");
  }
  void RefreshTraceRequests() override { ++Refreshes; }
  void NotifySweepEnd() override {
    ++SweepEnds;
    // The count stops at the factor: with Factor 3, four sweep ends give 1, 2, 3, 3.
    if (Count < Factor) ++Count;
  }
  bool AveragingOn() const override { return Factor > 1; }
  int AveragingCount() const override { return Count; }
  int AveragingFactor() const override { return Factor; }
  void ResetAveraging() override { Count = 0; }
  // The engine can change the mode here, and TriggerMode then reports the new one.
  void SetTriggerModeQuietly(int mode) override { Mode = mode; }
  void NotifySweepDone() override { ++Done; }
  void NotifySweepAborted() override { ++Aborted; }

private:
  // Common path of the wave stores; it appends to all three lists together to keep them in step.
  void Store(std::string form, int s, std::size_t i, const TReply& r) {
    Stored.emplace_back(s, i);
    Records.push_back(r);
    Forms.push_back(std::move(form));
  }
};

}  // namespace orbel
