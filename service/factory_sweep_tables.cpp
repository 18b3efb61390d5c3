#include "service/factory_sweep_tables.h"

#include <array>
#include <vector>

#include "model/stimulus_range.h"
#include "sweep/factory/frequency_plan.h"

namespace orbel {
namespace {

// A boundary X between two segments: the stop before it and the start after it.
constexpr double kSeparation = 1.0;  // Hz

// The factory sweeps are the bands of the frequency plans the factory tables are sampled on,
// the same numbers: a band's seam is the segments' boundary. The extender's table alone closes
// at its top, 54 GHz, whatever the base frequency.
constexpr int kExtenderTable = 32;
constexpr double kExtenderTop = 54e9;

const std::array<std::vector<FactorySegment>, kFactorySweepTableCount + 1>& Tables() {
  static const auto tables = [] {
    std::array<std::vector<FactorySegment>, kFactorySweepTableCount + 1> t;
    for (int n = 1; n <= kFactorySweepTableCount; ++n)
      for (const TFrequencyPlanBand& band : FrequencyPlanBands(n))
        t[static_cast<std::size_t>(n)].push_back({band.First, band.Last, band.Points});
    t[kExtenderTable].back().stop = kExtenderTop;
    return t;
  }();
  return tables;
}

}  // namespace

std::span<const FactorySegment> FactorySegmentTable(int number) {
  if (number < 1 || number > kFactorySweepTableCount) return {};
  return Tables()[static_cast<std::size_t>(number)];
}

void ApplyFactorySegmentTable(TStimulusRange& range, int divisor, std::span<const FactorySegment> table,
                              double baseFrequency) {
  range.ResetSegments();
  const int n = static_cast<int>(table.size());
  const int d = divisor < 1 ? 1 : divisor;
  for (int i = 0; i < n; ++i) {
    const FactorySegment& s = table[static_cast<std::size_t>(i)];
    const bool last = i + 1 == n;
    range.SetSegmentPoints(i, (s.points - 1) / d + 1);
    const bool sharedStart = i > 0 && s.start == table[static_cast<std::size_t>(i - 1)].stop;
    range.SetSegmentStart(i, sharedStart ? s.start + kSeparation : s.start);
    double stop = s.stop;
    if (last && stop == 0)
      stop = baseFrequency;
    else if (!last && stop == table[static_cast<std::size_t>(i + 1)].start)
      stop -= kSeparation;
    range.SetSegmentStop(i, stop);
    if (!last) range.InsertSegment(i);
  }
  range.SetSweepType(kSweepSegm);
}

}  // namespace orbel
