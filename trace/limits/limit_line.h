#pragma once
// A trace's limit-line table: lower and upper limit lines and single-point tests, shifted as a
// whole by a stimulus and a response offset. The trace tests its values against it and fills
// the failed points and segments; the table is saved with the trace's state and in ".lim" files.
#include <string>
#include <vector>

#include "trace/limits/table_rows.h"

namespace orbel {

class TFastIni;

// The stored segment types.
enum LimitSegmentTypes { kSegmentOff = 0, kSegmentMin = 1, kSegmentMax = 2, kSegmentSingle = 3 };

struct LimitSegment {
  int type = kSegmentOff;
  double beginStimulus = 0, endStimulus = 0, beginResponse = 0, endResponse = 0;
};

// The table's stored switches besides its segments, in the order of their keys; each
// initialiser is the key's default. Read directly on the table; set through its setters.
struct LimitLineSettings {
  bool ShowLimit = false;
  double StimulusOffset = 0, ResponseOffset = 0;
};

class TLimitLine final : public RowTestTable<LimitSegment>, public LimitLineSettings {
public:
  static constexpr int kStimulusDigits = 9;

  int SegmentCount() const { return RowCount(); }
  const LimitSegment& Segment(int i) const { return RowAt(i); }
  // A copy of segment min(i, N-1) right after it; an OFF segment of zeros into an empty table.
  void InsertSegment(int i) { InsertRow(i); }
  void DeleteSegment(int i) { DeleteRow(i); }

  int GetSegmentType(int i) const { return Segment(i).type; }
  double GetStimulusBegin(int i) const { return Segment(i).beginStimulus; }
  double GetStimulusEnd(int i) const { return Segment(i).endStimulus; }
  double GetResponseBegin(int i) const { return Segment(i).beginResponse; }
  double GetResponseEnd(int i) const { return Segment(i).endResponse; }
  // Any code is stored; the test knows 0..3 only.
  void SetSegmentType(int i, int type);
  // Rounded to 9 significant digits; the other end follows so that begin <= end.
  void SetStimulusBegin(int i, double value);
  void SetStimulusEnd(int i, double value);
  // Stored as given, in any order.
  void SetResponseBegin(int i, double value);
  void SetResponseEnd(int i, double value);
  void SetStimulusOffset(double value);
  void SetResponseOffset(double value);
  void SetShowLimit(bool on);

  // The values the test and the diagrams use: stored value plus offset.
  double GetStimulusBeginOfs(int i) const { return GetStimulusBegin(i) + StimulusOffset; }
  double GetStimulusEndOfs(int i) const { return GetStimulusEnd(i) + StimulusOffset; }
  double GetResponseBeginOfs(int i) const { return GetResponseBegin(i) + ResponseOffset; }
  double GetResponseEndOfs(int i) const { return GetResponseEnd(i) + ResponseOffset; }
  bool IsSinglePoint(int i) const { return GetSegmentType(i) == kSegmentSingle; }
  // "OFF", "MIN", "MAX" or "SINGLE" translated; empty for other codes.
  std::string GetSegmentTypeText(int i) const;

  const std::vector<int>& FailedSegments() const { return failedSegments_; }
  void ClearFailedSegments() { failedSegments_.clear(); }
  void AddFailedSegment(int i) { failedSegments_.push_back(i); }
  void UpdateFailState() override;

  // The remote list form: n, then per segment its wire code (0 OFF, 1 MAX, 2 MIN, 3 SINGLE: 1
  // and 2 the reverse of the stored types), stimulus begin and end, response begin and end, as
  // stored (without the offsets).
  std::vector<double> GetRemoteList() const;
  // Takes a whole table in that form. The list is checked whole first: an empty list, a count
  // that is not the list's (compared as reals, integer part used) or a code outside 0..3 raise
  // "Invalid limit data" (214) and change nothing. The table is built aside by the setters'
  // rules (a begin above its end leaves both at the end) and swapped in with one change event.
  void SetRemoteList(const std::vector<double>& values);

  // The trace's state section: the display switch and offsets, then the table.
  void Save(TFastIni& store, const std::string& section) const;
  void Load(const TFastIni& store, const std::string& section);
  // The segments alone; an empty table writes nothing. Reading a missing count empties the
  // table; a negative count, or one the section cannot hold, leaves it as it is.
  void SaveTable(TFastIni& store, const std::string& section) const;
  void LoadTable(const TFastIni& store, const std::string& section);
  // ".lim" files in the Limit data folder; they hold the segments only.
  void SaveToFile(const std::string& name) const;
  void LoadFromFile(const std::string& name);

private:
  std::vector<int> failedSegments_;
};

}  // namespace orbel
