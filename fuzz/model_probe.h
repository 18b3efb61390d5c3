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

// Tables of more than 1000 segments are stepped around: each input saves and reloads its
// table, and a table of 200000 rows takes tens of seconds per input in this instrumented build
// (under a second in a release build), past the per-input time-out. Their reading is covered
// by the model's tests.
bool TooManySegmentsToFuzz(const TFastIni& store, const std::string& section);

// Rows in order and apart, each within its limits, their points within the model's total.
void CheckSegmentTable(const TStimulusRange& plan);

}  // namespace orbel::fuzz
