#pragma once
// The least of a trace's four test tables: what the tests read of them (segments, bands,
// windows) and what they write (failed points and segments, band extremes, fail states). Each
// table is bound to its trace and tells it of a change through its change event.
#include <array>
#include <functional>
#include <vector>

namespace orbel {

// What the four tables share: the failed points, the fail state and the change event.
class TestTable {
public:
  virtual ~TestTable() = default;
  bool Failed() const { return failed_; }
  const std::vector<int>& FailedPoints() const { return failedPoints_; }
  void ClearFailedPoints() { failedPoints_.clear(); }
  void AddFailedPoint(int i) { failedPoints_.push_back(i); }
  // Fails while anything failed; the warning beep sounds when the state turns to fail.
  virtual void UpdateFailState();
  // The table changed: its trace reruns the test (while on) and notifies its channel.
  void Changed() {
    if (OnChange) OnChange();
  }
  std::function<void()> OnChange;

protected:
  void SetFailed(bool failed);

private:
  bool failed_ = false;
  std::vector<int> failedPoints_;
};

enum LimitSegmentTypes { kSegmentOff = 0, kSegmentMin = 1, kSegmentMax = 2, kSegmentSingle = 3 };

struct LimitSegment {
  int type = kSegmentOff;
  double beginStimulus = 0, endStimulus = 0, beginResponse = 0, endResponse = 0;
};

class TLimitLine final : public TestTable {
public:
  int GetSegmentType(int i) const { return Segments[static_cast<size_t>(i)].type; }
  bool IsSinglePoint(int i) const { return GetSegmentType(i) == kSegmentSingle; }
  double GetStimulusBeginOfs(int i) const { return Segments[static_cast<size_t>(i)].beginStimulus + StimulusOffset; }
  double GetStimulusEndOfs(int i) const { return Segments[static_cast<size_t>(i)].endStimulus + StimulusOffset; }
  double GetResponseBeginOfs(int i) const { return Segments[static_cast<size_t>(i)].beginResponse + ResponseOffset; }
  double GetResponseEndOfs(int i) const { return Segments[static_cast<size_t>(i)].endResponse + ResponseOffset; }
  const std::vector<int>& FailedSegments() const { return failedSegments_; }
  void ClearFailedSegments() { failedSegments_.clear(); }
  void AddFailedSegment(int i) { failedSegments_.push_back(i); }
  void UpdateFailState() override;
  void SetResponseOffset(double offset);

  std::vector<LimitSegment> Segments;
  double StimulusOffset = 0, ResponseOffset = 0;

private:
  std::vector<int> failedSegments_;
};

// The band test: where the maximum (type 0) or minimum (type 1) lies.
class TBandLimit final : public TestTable {
public:
  int BandType = 0;
  double BandStart = 0, BandStop = 0;
};

class TRippleLimit final : public TestTable {
public:
  static constexpr int kBandCount = 12;
  struct Band {
    int type = 0;  // 1 on, 0 off
    double begin = 0, end = 0, limit = 0;
    double max = 0, min = 0;  // measured by the last test
  };
  int GetBandType(int i) const { return Bands[static_cast<size_t>(i)].type; }
  double GetStimulusBegin(int i) const { return Bands[static_cast<size_t>(i)].begin; }
  double GetStimulusEnd(int i) const { return Bands[static_cast<size_t>(i)].end; }
  double GetRippleLimit(int i) const { return Bands[static_cast<size_t>(i)].limit; }
  void SetBandMax(int i, double v) { Bands[static_cast<size_t>(i)].max = v; }
  void SetBandMin(int i, double v) { Bands[static_cast<size_t>(i)].min = v; }
  double GetBandMax(int i) const { return Bands[static_cast<size_t>(i)].max; }
  double GetBandMin(int i) const { return Bands[static_cast<size_t>(i)].min; }

  std::array<Band, kBandCount> Bands{};
};

// The peak test: the maximum (polarity 1) or minimum (0) inside a stimulus window (limit type
// 0 or 1) and a response window (0 or 2).
class TPeakLimits final : public TestTable {
public:
  void UpdateFailState() override;

  int Polarity = 1;
  int LimitType = 0;
  double StimulusStart = 0, StimulusStop = 0, ResponseBegin = 0, ResponseEnd = 0;
  // Why the last failed point failed.
  bool StimulusBelow = false, StimulusAbove = false, ResponseBelow = false, ResponseAbove = false;
  // The stimulus and value of the point tested last (the test sets them before it finishes).
  double TestedStimulus = 0, TestedValue = 0;
};

}  // namespace orbel
