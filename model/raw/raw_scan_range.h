#pragma once
// The raw scan range: the middle part of a channel's scan range. Beside the sweep plan, whose
// host it is, it keeps the point list with each point's synthesizer words, power settings and
// factory data, the raw waves of the last (or averaged) sweeps, the averaging, trigger,
// frequency-offset, factory-correction, reverse-sweep and voltmeter settings, what the traces
// need measured, and the requested sweeps of calibration and adjustment procedures.
// Files: raw_scan_range.cpp (settings), raw_point_list.cpp (point list, words, factory
// data), frequency_offset.cpp (offset settings and port frequencies), raw_averaging.cpp
// (arrival and averaging), sweep_request.cpp (requested sweeps).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/numerics/complex.h"
#include "foundation/numerics/one_port.h"
#include "model/measurement_kind.h"
#include "model/point_values.h"
#include "model/raw/raw_point_columns.h"
#include "model/raw/raw_point_data.h"
#include "model/raw/raw_synth_search.h"
#include "model/stimulus_range.h"
#include "model/plan/sweep_services.h"

namespace orbel {

// Frequency-offset types ("OffsetType"): each port at its own offset frequency, or index 0 of
// the port frequencies serving as the source and index 1 as the receiver frequency.
enum OffsetTypes { kOffsetPort = 0, kOffsetSrcR = 1 };

// Where the adjustment value goes with offset type SRCR ("FOMAdjRcvSrcSelector").
enum FomAdjSelectors { kFomAdjSource = 0, kFomAdjReceiver = 1 };

// The trigger of sweeps that calibration requests ("CalTrigSource").
enum CalTrigSources { kCalTrigFreeRun = 0, kCalTrigSystem = 1 };

// The trigger modes of a channel (hold, one sweep, continuous); a new range starts at
// kDefaultTriggerMode.
inline constexpr int kTriggerHold = 0;
inline constexpr int kTriggerSingle = 1;
inline constexpr int kTriggerContinuous = 2;
inline constexpr int kDefaultTriggerMode = kTriggerContinuous;

// Limits of the settings.
inline constexpr int kMaxAverageFactor = 999;
inline constexpr double kMaxFomMultiplier = 1000;
inline constexpr int kMaxFomDivider = 1000;
inline constexpr double kMaxFomAdjValue = 500000;  // Hz
inline constexpr int kMaxFomAdjPath = 2;
inline constexpr int kMaxFomAdjPeriod = 10000;  // s
inline constexpr int kMinFomAdjPeriod = 5;      // s, for a period that is on

// A divisor sent as a real, for every front end: cut toward zero and saturated (SetFomDivider
// then clamps it); NaN names no divisor: "Parameter error" (220).
int FomDividerOf(double value);

// The changes after which averaging starts again.
inline constexpr std::uint32_t kAveragingRestartMask =
    kChangeAveraging | kChangeMeasRequests | kChangePointList | kChangePointPowers | kChangeTiming | kChangePowerPlan;

// The words a point hands the sweep engine's programme builder, in a plain form it reads in
// place: per port acting as source, the LO and source synthesizer words and the source power
// setting.
struct TRawPointWords {
  TPointSynthWord LoWords[2]{};
  TPointSynthWord RfWords[2]{};
  TPointPowerWord PowerWord[2]{};
};

class TRawScanPoint : public TStimulusPoint, public TRawPointWords {
  // A point of its own keeps its fields here; a range's point has none (first: the views
  // below are made from it).
  std::unique_ptr<RawPointColumns> own_;

public:
  // A point of its own, outside any range.
  TRawScanPoint(const double portFrequencies[2], double stimulus);
  // Point i of a range, whose fields live in the range's columns.
  TRawScanPoint(const double portFrequencies[2], double stimulus, RawPointColumns& columns, std::size_t i);
  // A move keeps the fields where they are.
  TRawScanPoint(TRawScanPoint&&) noexcept = default;
  double PortFrequency[2];
  PortValues<double> RcvMagFactor;  // multiplies the reference wave of receiver port p
  PointValues RefWave;              // reference waves [receiver][source]
  PointValues TestWave;             // test waves [receiver][source]
  PortValues<Complex> RcvFactorA;   // multiplies the test wave of receiver port p
  PortValues<Complex> RcvFactorB, RcvFactorC;  // gain-range factors of the test, reference receiver
  PortValues<Complex> SysTracking, SysDirectivity, SysMatch;  // factory terms per port
  double VoltReading[2][2] = {};  // [voltmeter input][source]
  double ProgrammedPower[2] = {0, 0};  // dBm the power words are looked up for, per port

  // Bilinear system correction of a reflection; a transmission passes unchanged.
  Complex ApplySystemCorrection(int r, int s, Complex value) const {
    return r == s ? BilinearCorrect(value, SysDirectivity[s], SysTracking[s], SysMatch[s]) : value;
  }
  void ResetSystemTerms();
  void ResetReceiverFactors();

private:
  TRawScanPoint(const double portFrequencies[2], double stimulus, std::unique_ptr<RawPointColumns> own);
};

// The measured ratio of path (r, s): the test wave over the source port's reference wave.
inline Complex MeasuredRatio(const TRawScanPoint& p, int r, int s) { return p.TestWave[r][s] / p.RefWave[s][s]; }

// A column's two measured ratios as one record forms them: ratio r is num[r] / den.
struct RecordRatios {
  Complex num[2];
  Complex den;
};

// Bilinear system correction of a reflection at point i from the columns' factory terms; a
// transmission passes unchanged. Always inlined: every arrival corrects its reflection.
[[gnu::always_inline]] inline Complex ApplySystemCorrection(const RawPointColumns& c, int r, int s, std::size_t i, Complex value) {
  using C = RawPointColumns;
  return r == s ? BilinearCorrect(value, c.At(C::kSysDirectivity + s, i), c.At(C::kSysTracking + s, i),
                                  c.At(C::kSysMatch + s, i))
                : value;
}
// The same on a ratio given as numerator and denominator (BilinearCorrectRatio).
[[gnu::always_inline]] inline Complex ApplySystemCorrection(const RawPointColumns& c, int s, std::size_t i, Complex num,
                                                           Complex den) {
  using C = RawPointColumns;
  return BilinearCorrectRatio(num, den, c.At(C::kSysDirectivity + s, i), c.At(C::kSysTracking + s, i),
                              c.At(C::kSysMatch + s, i));
}

// The raw range's own state-file keys as one value. The range derives from it, so its fields
// keep their design names; a load builds a whole value and takes it over in one step.
struct RawRangeSettings {
  bool AveragingEnabled = false;
  int AveragingFactor = 10;
  int TriggerMode = kDefaultTriggerMode;
  int CalTrigSource = kCalTrigFreeRun;
  bool FomState = false;
  bool FomAdjEnabled = false;
  int FomAdjPeriod = 0;  // s
  int FomAdjRcvSrcSelector = kFomAdjReceiver;
  double FomAdjValue = 0;  // Hz
  int FomAdjPath = 0;
  bool SystemCorrection = true;
  bool RcvCorrection = true;   // always on: its setter does nothing
  bool IfswCorrection = true;  // always on: its setter does nothing
  int OffsetType = kOffsetPort;
  bool ReverseSweep = false;
  double FomOffset[2] = {0, 0};  // Hz
  double FomMultiplier[2] = {1, 1};
  int FomDivider[2] = {1, 1};
  bool FomAdjPorts[2] = {false, true};  // exactly one is set
  int VoltRange[2] = {1, 1};
};

// The settings as a load takes them: counts and factors clamped as their setters clamp, codes
// that name nothing read as their defaults, the adjustment ports kept to exactly one.
RawRangeSettings SanitizedRawSettings(RawRangeSettings s, double frequencyResolution);

// What the raw range asks of the corrected range that holds its points and corrections, which
// it names at construction: the point storage, the power corrections and limits, the offset
// adjustment, and its share of settling a change (before the raw range's own).
class RawRangeHost {
public:
  // Empties the point storage and makes room for n points, which CreatePoint then adds in
  // order; the points stay where they are until the next call. The columns have room for the
  // n points by then; each new point takes its fields from them.
  virtual void ResetPointStorage(int n) = 0;
  virtual TRawScanPoint* CreatePoint(const double portFrequencies[2], double stimulus) = 0;
  virtual double PointPowerCorrection(int port, int i) = 0;
  virtual void ResetPowerCorrectionState() = 0;
  virtual double PowerMin() const = 0;
  virtual double PowerMax() const = 0;
  virtual void RequestOffsetAdjust() = 0;
  virtual void RangeChanging(std::uint32_t flags) = 0;

protected:
  ~RawRangeHost() = default;
};

// The plan's host: the point list, its words and the power plan follow the plan's changes.
class TRawScanRange final : private PlanHost, public RawRangeSettings {
public:
  // The plan whose points this range holds (it keeps the plan's address; the plan may be made
  // after it, with this range as its host).
  TRawScanRange(TStimulusRange& plan, RawRangeHost& host);

  TStimulusRange& Plan() { return plan_; }
  const TStimulusRange& Plan() const { return plan_; }

  // ---- settings
  void SetMeasurementRequests(const int requests[2][2]);
  int MeasurementRequest(int r, int s) const { return MeasRequests[r][s]; }
  void SetAveragingEnabled(bool on);
  void SetAveragingFactor(int n);
  void SetTriggerMode(int mode);
  void SetCalTrigSource(int source);
  void SetReverseSweep(bool on);
  void SetImdRejection(bool on);
  void SetSystemCorrection(bool on);
  void SetRcvCorrection(bool) {}
  void SetIfswCorrection(bool) {}
  // Input 0 or 1, else "Invalid channel index" (220).
  void SetVoltRange(int input, int range);
  int GetVoltRange(int input) const;

  // ---- averaging
  void RestartAveraging();
  void ResetAverageCount() { AveragingCount = 0; }
  // The end of one pass of the range: the count advances up to the factor, then the offset
  // adjustment timer is checked.
  void SweepCompleted();

  // ---- frequency offset (frequency_offset.cpp); an index of 2 or more raises
  // "Invalid port index" (221) and changes nothing.
  void SetFomState(bool on);
  void SetOffsetType(int type);
  void SetOffsetTypeText(const std::string& text);
  std::string GetOffsetTypeText() const;
  void SetFomOffset(int index, double hz);
  void SetFomMultiplier(int index, double value);
  void SetFomDivider(int index, int value);
  void SetFomPortStart(int index, double hz);
  void SetFomPortStop(int index, double hz);
  void SetFomAdjEnable(bool on);
  void SetFomAdjValue(double hz);
  void SetFomAdjPort(int index, bool on);
  // The adjusted port as a client names it: exactly one number, port 1 or 2 (a fraction cut),
  // the other port deselected; anything else "Parameter error" (220) and nothing changed.
  void SelectFomAdjPort(const std::vector<double>& numbers);
  // The one adjusted port (exactly one is set), 1-based.
  int SelectedFomAdjPort() const;
  void SetFomAdjRcvSrcSelector(int selector);
  void SetFomAdjPath(int path);
  void SetFomAdjPeriod(int seconds);
  double GetFomOffset(int index) const;
  double GetFomMultiplier(int index) const;
  int GetFomDivider(int index) const;
  bool GetFomAdjPort(int index) const;
  double GetFomPortFrequency(int index, double f) const;
  double GetFomAdjValueFor(int index) const;
  double GetFomPointFrequency(int index, int i) const;
  double GetFomPointFrequencyAdjusted(int index, int i) const;
  double GetFomPortStart(int index) const;
  double GetFomPortStartAdjusted(int index) const;
  bool IsFomPortStartValid(int index) const;
  double GetFomPortStop(int index) const;
  double GetFomPortStopAdjusted(int index) const;
  bool IsFomPortStopValid(int index) const;
  bool IsFomAdjApplicable() const;
  void CheckFomAdjTimer();
  // The continuous adjustment is the period alone: on while the period is not 0. Off sets the
  // period to 0; on keeps a period that is set and otherwise takes the smallest.
  bool GetFomAdjContinuous() const { return FomAdjPeriod != 0; }
  void SetFomAdjContinuous(bool on);
  // The stored frequencies of every point. A port's list: index 0 or 1 under type PORT (221
  // otherwise), the source list 0 under type SRCR whatever the index. List 0 (source) and list 1
  // (receiver) as stored, under both types.
  std::vector<double> GetFomPortFrequencies(int index) const;
  std::vector<double> GetFomListFrequencies(int list) const;
  // The millisecond tick of the adjustment timer; tests install a manual one.
  std::function<std::uint32_t()> MillisecondTick;
  // The tick at which the adjustment period last started.
  std::uint32_t GetFomAdjTime() const { return FomAdjTime; }

  // ---- the point list (raw_point_list.cpp)
  // The source and receiver frequency of port p at point i (offset type SRCR: index 0 and 1).
  double SourceFrequency(int port, int i) const;
  double ReceiverFrequency(int port, int i) const;
  double GetPointSourcePower(int port, int i);
  // Port 2 or more raises "Invalid port index" (221).
  TPointSynthWord GetLoWords(int port, int i) const;
  TPointSynthWord GetRfWords(int port, int i) const;
  Complex ApplySystemCorrection(int r, int s, int i, Complex value) const {
    return orbel::ApplySystemCorrection(columns_, r, s, static_cast<std::size_t>(i), value);
  }
  // Every point's raw fields by field and port (see RawPointColumns).
  const RawPointColumns& Columns() const { return columns_; }

  // ---- arrival (raw_averaging.cpp). The caller passes ports 0 or 1 and an existing point.
  void StoreWaves(int s, int i, const TRawPointData& record);
  // StoreWaves inline (model/raw/raw_wave_store.h), for the arrival forms. With `ratio`, also
  // gives the column's two measured ratios as the record forms them and returns true when the
  // stored waves are the record's own (no averaging over passes, no play-back): then they are
  // the ratios of the stored waves within rounding, without waiting on the phase reference.
  bool StoreRecordWaves(int s, int i, const TRawPointData& record, RecordRatios* ratio = nullptr);
  void StorePortWaves(int r, int s, const TRawPointData& record, int i);
  void StoreTestWord(int s, int i, std::uint16_t value);
  void StoreTestBytes(int s, int i, const TRawPointData& record);
  void UpdateTestMagnitudes(int s, int i, const TRawPointData& record);
  void StoreVoltReadings(int s, int i, const std::int32_t raw[2]);
  // Raw data loaded from a ".raw" file play back in place of the measured waves while the
  // rows match the points; the first record that finds them differing ends the playback.
  bool HasRawData() const { return !RawDataRows.empty(); }
  // Loads a raw data file (a bare name in the RawData folder, ".raw" added) for playback, or
  // with an empty name ends it. Failures raise EAbort (200) with the rows cleared and the
  // name kept (model/raw/raw_data_file.cpp).
  void LoadRawDataFile(const std::string& name);
  std::vector<std::vector<double>> RawDataRows;
  std::string RawDataFileName;

  TRawScanPoint* RawPoint(int i) const { return static_cast<TRawScanPoint*>(plan_.Point(i)); }

  int AveragingCount = 0;
  bool GetImdRejection() const { return ImdRejection; }
  bool DataHold = false;  // the engine drops every record of the range while set

  // The plan's keys, then the raw range's own in their order.
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);

  // ---- requested sweeps (calibration, automatic port extension, adjustments): the sweep
  // engine starts the sweep through OnSweepRequest and reports its end through the Notify
  // calls. Mode 1 sweeps with CalTrigSource (0 free run, 1 the trigger system).
  void RequestSweep(int triggerMode, std::function<void()> onDone = {}, std::function<void()> onAborted = {});
  void ClearSweepCallbacks();
  void NotifySweepDone();
  void NotifySweepAborted();
  std::function<void(TRawScanRange&, int)> OnSweepRequest;
  std::function<void()> OnSweepDone, OnSweepAborted;
  bool SweepDone = false, SweepAborted = false;

private:
  // The scan range takes a loaded range over, builds its points into the columns and makes
  // the plan with this range as its host.
  friend class TScanRange;
  // The raw range's share of taking over a freshly loaded range (see SwapPlanSettings).
  void SwapRawSettings(TRawScanRange& other);
  // Takes a whole value over, with the notifications its setters give.
  void TakeRawSettings(const RawRangeSettings& s);
  void BuildPointList();
  // The stimulus and port frequencies of the point list the plan would build now, into the
  // working lists (port 1's are port 0's without offset mode).
  void ComputePointFrequencies();
  // True when the list the plan would build has the stimuli and port frequencies of the
  // other range's built list (the synthesizer words follow from them).
  bool WouldBuildPointsOf(const TRawScanRange& built);
  void RecalcPowerWords();
  void CalcPointPowerWord(int i);
  void CalcPointFactoryData(int i);
  // The points' raw fields (see Columns), made afresh with the point list.
  RawPointColumns columns_;
  // The point list's working lists, kept from plan to plan with their room: a plan of 200001
  // points would otherwise take tens of megabytes of fresh memory at every build.
  struct PointListLists {
    std::vector<double> Stimulus;
    std::vector<double> Frequencies[2];
    std::vector<TSynthSetting> Settings[2];
    TSynthSearchLists Search;
  } pointListLists_;

  // What the plan asks of this range.
  void RebuildPoints() override;
  void PointPowersRecalculated() override { RecalcPowerWords(); }
  void RecalcPowerPlan() override;
  double PowerMin() const override { return host_.PowerMin(); }
  double PowerMax() const override { return host_.PowerMax(); }
  void PlanChanging(std::uint32_t flags) override;

  TStimulusRange& plan_;
  RawRangeHost& host_;
  int MeasRequests[2][2] = {{0, 0}, {0, 0}};  // MeasurementKind bits [receiver][source]
  bool ImdRejection = false;
  std::uint32_t FomAdjTime = 0;
  void CheckIndex(int index) const;
  void FomPlanChanged() { plan_.PlanChanged(FomState); }
  void FomAdjPlanChanged() { plan_.PlanChanged(FomState && FomAdjEnabled); }
  void RestartFomAdjTimer() { FomAdjTime = MillisecondTick ? MillisecondTick() : 0; }
  double ClampToModel(double f) const;
  bool IsInModelRange(double f) const;
  // The port frequency of sweep frequency f with the adjustment value added.
  double AdjustedPortFrequency(int index, double f) const;
  void SetFomPortEnd(int index, double x, bool start);
  bool PlayBack(int s, int i);
  // The gain factor of receiver port j for a record: of the test (receiver 0) or the
  // reference receiver (1).
  Complex GainFactor(const TRawScanPoint& p, const TRawPointData& record, int j, int receiver, int ifPosition) const;
  template <class V>
  void Average(V& stored, V value) const;
};

}  // namespace orbel
