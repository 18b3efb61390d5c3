#pragma once
// The least of a trace's four test tables: what the tests read of them (segments, bands,
// windows) and what they write (failed points and segments, band extremes, fail states). Each
// table is bound to its trace and tells it of a change through its change event.
#include <array>
#include <vector>

#include "trace/peak_limits.h"
#include "trace/test_table.h"

namespace orbel {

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

}  // namespace orbel
