#pragma once
// The search for each point's synthesizer setting: the nominal frequency first, then steps of
// the search tolerance alternately below and above within a window bounded by half the
// distance to the neighbouring points (at most 1000 steps), and finally the setting of the
// nearest point that has one.
#include <span>
#include <vector>

#include "model/plan/sweep_services.h"

namespace orbel {

// The source words, then the LO words of one point and source port.
struct TSynthSetting {
  TPointSynthWord Rf{};
  TPointSynthWord Lo{};
};

// One attempt at f with the deviation allowed below and above.
bool TryPointSetting(ISweepServices& synth, TSynthSetting& setting, double f, double below, double above);
// The search of one point within [f - lower, f + upper] in steps of s.
bool FindSynthSetting(ISweepServices& synth, TSynthSetting& setting, double f, double lower, double upper, double s);
// Fills one setting per frequency (the list rounded to s); a point without a setting borrows
// the nearest one that has one (the one above on a tie). Linear in the list apart from the
// searches: the ends of each run of equal frequencies and the nearest valid points are
// found in one pass each.
void BuildSynthSettings(ISweepServices& synth, std::span<const double> frequencies, double s,
                        std::vector<TSynthSetting>& settings);

// The search's working lists, one entry a point. A caller that searches plan after plan keeps
// them, so that each plan reuses their room instead of megabytes of fresh memory.
struct TSynthSearchLists {
  std::vector<std::size_t> RunFirst, RunLast, Below;
  std::vector<char> Valid;
};
// The same in the caller's lists.
void BuildSynthSettings(ISweepServices& synth, std::span<const double> frequencies, double s,
                        std::vector<TSynthSetting>& settings, TSynthSearchLists& lists);

}  // namespace orbel
