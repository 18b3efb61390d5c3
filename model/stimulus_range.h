#pragma once
// The sweep plan of one channel: what is swept, over how many points, with which power,
// IFBW and delay per point, the segment table of segment sweeps, and the change machinery
// that tells the listeners what changed, once per update bracket.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/plan/model_limits.h"

namespace orbel {

class TFastIni;

// Change flags passed to Changed and to OnStimulusChange.
enum StimulusChangeFlags : std::uint32_t {
  kChangeSetting = 0x1,
  kChangeAveraging = 0x2,
  kChangeMeasRequests = 0x4,
  kChangePointList = 0x8,
  kChangePointPowers = 0x10,
  kChangeTiming = 0x20,
  kChangePowerPlan = 0x100,
  kChangeAutoExtension = 0x200,
  kChangeSimulator = 0x400,
};

// What a change left to redo while an update bracket is open.
enum PendingRebuildFlags : std::uint32_t {
  kRebuildPointList = 0x1,
  kRecalcPointPowers = 0x2,
  kRecalcPointIFBW = 0x4,
  kRecalcPointDelays = 0x8,
  kRecalcPowerPlan = 0x10,
};

// Sweep types, as "SweepType" stores them.
enum SweepTypes { kSweepLin = 0, kSweepLog = 1, kSweepSegm = 2, kSweepPow = 3 };

// One sweep point.
class TStimulusPoint {
public:
  explicit TStimulusPoint(double stimulus) : Stimulus(stimulus) {}
  virtual ~TStimulusPoint() = default;
  double Stimulus;
  double SourcePower[2] = {0, 0};
  double Delay = 0;
  double IFBW = 0;
};

// One row of the segment table.
struct SweepSegment {
  int points;
  double start, stop, power, ifbw, delay;
  friend bool operator==(const SweepSegment&, const SweepSegment&) = default;
};

// What a state file holds of the plan, as one value: its keys and the sweep time it keeps.
// The plan derives from it, so the fields keep their design names; a load into a fresh
// range takes the whole value over in one step.
struct PlanSettings {
  int SweepType = kSweepLin;
  int Points = 201;
  double FrequencyStart = 0, FrequencyStop = 0, FixedFrequency = 0;  // the model's limits at construction
  double PowerStart = 0, PowerStop = 0;
  double FixedPower[2] = {0, 0};
  double PowerSlope = 0;
  double IFBW = 0;
  double Delay = 0;
  bool ListPower = false, ListIFBW = false, ListDelay = false;
  bool CenterPriority = false, SegmCenterPriority = false;
  bool PowerSlopeEnable = false;
  bool PortCouple = true;
  double SweepDuration = 0;
  double CWSweepTime = 1.0;
  double TimingIFBW = 0;
  double TimingDelay = 0;
};

// What a plan asks of the range that holds its points, which it names at construction: the
// point list, the points' words, the power plan and the power limits are that range's, and it
// settles what a change decides before the plan's own steps and listeners.
class PlanHost {
public:
  virtual void RebuildPoints() = 0;
  // After the plan has recomputed the points' powers: the words follow them.
  virtual void PointPowersRecalculated() = 0;
  virtual void RecalcPowerPlan() = 0;
  virtual double PowerMin() const = 0;
  virtual double PowerMax() const = 0;
  virtual void PlanChanging(std::uint32_t flags) = 0;

protected:
  ~PlanHost() = default;
};

class TStimulusRange : public PlanSettings {
public:
  explicit TStimulusRange(PlanHost& host);
  ~TStimulusRange();
  TStimulusRange(const TStimulusRange&) = delete;
  TStimulusRange& operator=(const TStimulusRange&) = delete;

  // Builds the first point list; the scan range's constructor calls it once, its parts made.
  void FinishConstruction();
  // Instead of FinishConstruction, for a range that is loaded before anyone reads it: the
  // first point list waits, as a rebuild inside an update bracket that the loader closes
  // (EndUpdate builds it) or leaves open when the list is never needed.
  void DeferConstruction();
  // True while a rebuild of the point list waits for the end of an update bracket.
  bool PointListPending() const { return (pendingRebuilds_ & kRebuildPointList) != 0; }

  // ---- sweep type and points
  void SetSweepType(int type);
  void SetSweepTypeText(const std::string& text);
  std::string GetSweepTypeText() const;
  static std::string GetSweepTypeName(int type);
  void SetPoints(int n);
  int GetPointCount() const;

  // ---- frequency
  void SetStartFrequency(double x, bool unclamped = false);
  void SetStopFrequency(double x, bool unclamped = false);
  double GetCenterFrequency() const { return (FrequencyStart + FrequencyStop) / 2; }
  void SetCenterFrequency(double c);
  double GetSpanFrequency() const { return FrequencyStop - FrequencyStart; }
  void SetSpanFrequency(double s);
  void SetFixedFrequency(double x);
  double ClampFrequency(double x) const;
  bool IsFrequencyInRange(double x) const;

  // ---- power
  void SetPowerStart(double p);
  void SetPowerStop(double p);
  double GetPowerCenter() const { return (PowerStart + PowerStop) / 2; }
  void SetPowerCenter(double c);
  double GetPowerSpan() const { return PowerStop - PowerStart; }
  void SetPowerSpan(double s);
  double GetPortPower(int port) const;
  void SetPortPower(int port, double p);
  void SetPowerSlope(double x);
  void SetPowerSlopeEnable(bool b);
  void SetPortCouple(bool b);
  void ReapplyPowerLimits();

  // ---- lists, hints, IFBW, delay
  void SetListPower(bool b);
  void SetListIFBW(bool b);
  void SetListDelay(bool b);
  void SetCenterPriority(bool b);
  void SetSegmCenterPriority(bool b);
  void SetIFBW(double x);
  void SetPointDelay(double x);

  // ---- by sweep type
  double GetStimulusMin() const;
  double GetStimulusMax() const;
  double GetSweepStart() const;
  double GetSweepStop() const;
  double GetSweepCenter() const { return (GetSweepStart() + GetSweepStop()) / 2; }
  double GetSweepSpan() const { return GetSweepStop() - GetSweepStart(); }
  void SetSweepStart(double x);
  void SetSweepStop(double x);
  void SetSweepCenter(double x);
  void SetSweepSpan(double x);
  double GetFirstFrequency() const;
  double GetLastFrequency() const;
  bool IsLinearSpan() const;
  // The unit of the stimulus: "dBm" for a power sweep, else "Hz" (localised).
  std::string GetStimulusUnitText() const;

  // The range's own power limits (dBm), as its host sets them.
  double GetPowerMin() const { return host_.PowerMin(); }
  double GetPowerMax() const { return host_.PowerMax(); }

  // ---- per point
  double GetPointFrequency(int i) const;
  double GetPointPower(int port, int i) const;
  double GetPointIFBW(int i) const;
  double GetPointDelay(int i) const;
  void RecalcPointPowers();
  void RecalcPointIFBW();
  void RecalcPointDelays();
  int FindPointIndex(double x) const;
  int LocateStimulus(double& x) const;
  bool MatchesFrequencies(const std::vector<double>& list) const;

  // ---- point list
  int Count() const { return static_cast<int>(points_.size()); }
  TStimulusPoint* Point(int i) const { return points_[static_cast<size_t>(i)]; }

  // ---- change machinery
  void BeginUpdate() { ++updateCount_; }
  // The depth of open update brackets (0: changes are announced at once).
  int UpdateCount() const { return updateCount_; }
  void EndUpdate();
  void ApplyPendingChanges();
  void PlanChanged(bool rebuild);
  void PointPowersChanged(bool recalc);
  void PointIFBWChanged(bool recalc);
  void PointDelaysChanged(bool recalc);
  void PowerPlanChanged(bool recalc);
  void Notify(std::uint32_t flags);
  // The host settles first, then the sweep time and the listeners.
  void Changed(std::uint32_t flags);

  // ---- segment table
  void SetDefaultSegments();
  bool IsDefaultSegmentTable() const;
  void ResetSegments();
  bool InsertSegment(int index);
  void DeleteSegment(int index);
  int GetSegmentCount() const { return static_cast<int>(segments_.size()); }
  // The row setters ignore a row that does not exist, as DeleteSegment does.
  bool HasSegment(int i) const { return i >= 0 && i < GetSegmentCount(); }
  int GetSegmentPointTotal() const { return segmentPointTotal_; }
  int GetSegmentMinPoints() const { return segments_.size() == 1 ? 2 : 1; }
  int GetSegmentMaxPoints(int index) const;
  const SweepSegment& Segment(int i) const { return segments_[static_cast<size_t>(i)]; }
  int GetSegmentPoints(int i) const { return Segment(i).points; }
  double GetSegmentStart(int i) const { return Segment(i).start; }
  double GetSegmentStop(int i) const { return Segment(i).stop; }
  double GetSegmentPower(int i) const { return Segment(i).power; }
  double GetSegmentIFBW(int i) const { return Segment(i).ifbw; }
  double GetSegmentDelay(int i) const { return Segment(i).delay; }
  double GetSegmentCenter(int i) const { return (Segment(i).start + Segment(i).stop) / 2; }
  double GetSegmentSpan(int i) const { return Segment(i).stop - Segment(i).start; }
  double GetSegmentLowerLimit(int i) const;
  double GetSegmentUpperLimit(int i) const;
  void SetSegmentPoints(int i, int n);
  void SetSegmentStart(int i, double x);
  void SetSegmentStop(int i, double x);
  void SetSegmentCenter(int i, double c);
  void SetSegmentSpan(int i, double s);
  void SetSegmentPower(int i, double p);
  void SetSegmentIFBW(int i, double x);
  void SetSegmentDelay(int i, double d);
  // Replaces the column switches and the rows from the remote list (model/plan/segment_data_list.h)
  // in one update bracket; a malformed list raises "Invalid segment data" (215) and changes
  // nothing. Rows are limited to maxSegments where given (automation), else to the point
  // capacity.
  void SetSegmentDataList(const std::vector<double>& list, std::optional<int> maxSegments = std::nullopt);

  // ---- settings and files
  void SaveSegments(TFastIni& store, const std::string& section) const;
  void LoadSegments(const TFastIni& store, const std::string& section);
  // Segment files by name, as remote commands and state files give them: a relative name
  // goes to the Segment folder, and a name that leaves the data root raises "File name
  // error" (257). A missing file loads the default table; a file without the segment
  // section raises an error and changes nothing.
  void SaveSegmentFile(const std::string& name) const;
  void LoadSegmentFile(const std::string& name);
  // The same for a path the local user chose in a file dialog.
  void SaveSegmentsToFile(const std::filesystem::path& path) const;
  void LoadSegmentsFromFile(const std::filesystem::path& path);
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);

  // ---- sweep time
  double GetSweepTime() const;
  void SetSweepTime(double seconds);
  void RecalcSweepTime();
  void UpdateSweepTime() { RecalcSweepTime(); }
  void SetActualTiming(double ifbw, double delay);
  bool IsZeroSpanSweep() const;

  // ---- fields (the settings are PlanSettings)
  std::function<void(TStimulusRange&)> OnChange;
  std::function<void(TStimulusRange&, std::uint32_t)> OnStimulusChange;
  int ChannelIndex = 0;

private:
  // The raw range builds the point list and the scan range takes a loaded one over: the three
  // are parts of one scan range.
  friend class TRawScanRange;
  friend class TScanRange;
  // The point list in sweep order. The points themselves are stored by the scan range, in
  // one array of its point type; the list points into it.
  std::vector<TStimulusPoint*> points_;

  // Exchange what a state file holds of the plan (settings, segment table, sweep time) with
  // another plan, so that a load can be read into a fresh range and taken over whole. The
  // point lists, listeners, change bookkeeping and channel index stay where they are.
  void SwapPlanSettings(TStimulusRange& other);
  // The lists only: the scan range exchanges the storage with them.
  void SwapPointList(TStimulusRange& other) { points_.swap(other.points_); }

  PlanHost& host_;
  // The change machinery's bookkeeping: the changes an open update bracket holds back, what they
  // left to redo, the depth of the bracket, and flags added to those the listeners hear.
  std::uint32_t changeFlags_ = 0;
  std::uint32_t pendingRebuilds_ = 0;
  int updateCount_ = 0;
  std::uint32_t extraChangeFlags_ = 0;
  // Index of the segment that holds point i and the offset within it; -1 beyond the table.
  // A binary search over the rows' first point indexes, so rebuilding a plan of many rows
  // stays linear in its points.
  int SegmentOfPoint(int i, int* offset) const;
  // Every change of the rows or of their point counts calls it.
  void SegmentRowsChanged() { segmentFirstPoint_.clear(); }
  double PointValue(int k) const;  // stimulus, or port-1 power for power sweeps

  std::vector<SweepSegment> segments_;
  // Kept with every row change: the loaders and setters ask for it per row, and a file may
  // hold as many rows as the model has points.
  int segmentPointTotal_ = 0;
  // The first point index of each row, built on first use after SegmentRowsChanged.
  mutable std::vector<int> segmentFirstPoint_;
};

// The stimulus of every point of the plan, in point order (the remote frequency lists).
std::vector<double> FrequencyList(const TStimulusRange& plan);

}  // namespace orbel
