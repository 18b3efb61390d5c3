#pragma once
// What the data-model targets share: the section their state inputs use, the guard of an open
// finding, and the checks of a sweep plan that any load must leave whole.
#include <string>
#include <string_view>

namespace orbel {
class TFastIni;
class TStimulusRange;
}  // namespace orbel

namespace orbel::fuzz {

// The section of the first channel in a state file, as the seed writer saves it.
inline const std::string kChannelSection = "Channel1";
inline const std::string kSegmentSection = "Segment Sweep Data";

// Open finding (fuzz/findings/segment_file, scan_range_state): rebuilding the points of a
// table of many segments takes points x segments, minutes under the sanitizers for a
// "SegmentCount" of 200000. Such inputs are skipped until segments are found by a running
// index; drop this guard then.
bool OpenFindingManySegments(const TFastIni& store, const std::string& section);

// Rows in order and apart, each within its limits, their points within the model's total.
void CheckSegmentTable(const TStimulusRange& plan);

}  // namespace orbel::fuzz
