#pragma once
// Limit-line and ripple tables for tests: filled the way remote clients replace one (clear,
// then per row insert, type and the value setters in order), counted, and read back.
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"

#include "trace/limits/limit_line.h"
#include "trace/limits/ripple_limit.h"

namespace orbel::test {

inline void FillLimitLine(TLimitLine& line, const std::vector<LimitSegment>& segments) {
  line.Clear();
  for (int i = 0; i < static_cast<int>(segments.size()); ++i) {
    const LimitSegment& s = segments[static_cast<size_t>(i)];
    line.InsertSegment(i);
    line.SetSegmentType(i, s.type);
    line.SetStimulusBegin(i, s.beginStimulus);
    line.SetStimulusEnd(i, s.endStimulus);
    line.SetResponseBegin(i, s.beginResponse);
    line.SetResponseEnd(i, s.endResponse);
  }
}

inline void FillRipple(TRippleLimit& ripple, const std::vector<RippleBand>& bands) {
  ripple.Clear();
  for (int i = 0; i < static_cast<int>(bands.size()); ++i) {
    const RippleBand& b = bands[static_cast<size_t>(i)];
    ripple.InsertBand(i);
    ripple.SetBandType(i, b.type);
    ripple.SetStimulusBegin(i, b.beginStimulus);
    ripple.SetStimulusEnd(i, b.endStimulus);
    ripple.SetRippleLimit(i, b.limit);
  }
}

// A table that counts its change events.
template <class Table>
struct CountedTable {
  CountedTable() {
    table.OnChange = [this] { ++events; };
  }
  Table table;
  int events = 0;
};

inline std::vector<std::string> SectionLines(const TFastIni& store, const std::string& section) {
  std::vector<std::string> lines;
  store.ReadSectionValues(section, lines);
  return lines;
}

inline std::string LimitFolderFile(const std::string& name) { return GetDataFolder(DataFolder::Limit, false) + name; }

}  // namespace orbel::test
