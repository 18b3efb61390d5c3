#pragma once
// The pages of the performance test form: the two record pages and one page per test, with
// their captions, report sections and record items.
#include <array>

namespace orbel {

enum class PerfPage {
  Primary, Period, Frequency751, OutputLevel752, Match753, Directivity754, Harmonics755, Spurious756,
  TransMagnitude757a, TransPhase757b, Transmission758, Reflection759, Reflection759n, NoiseFloor7510,
  TraceNoise7511,
};
inline constexpr int kPerfPageCount = 15;

// Which reports show a page.
enum class PerfPageShown { PrimaryOnly, PeriodicOnly, Both, FamilyOneRussian, NotFamilyOneRussian };

struct PerfPageInfo {
  PerfPage page;
  const char* name;            // the form's page name ("ts751")
  const char* englishCaption;  // empty: the English set has no such page
  const char* russianCaption;
  const char* section;         // the report file's section, empty for a record page
  int recordItem;              // -1 for a record page
  PerfPageShown shown;
};
extern const std::array<PerfPageInfo, kPerfPageCount> kPerfPages;

inline const PerfPageInfo& PerfPageInfoOf(PerfPage page) { return kPerfPages[static_cast<int>(page)]; }

}  // namespace orbel
