#include "service/factory_sweep_tables.h"

#include <array>
#include <vector>

#include "model/stimulus_range.h"

namespace orbel {
namespace {

// A boundary X between two segments: the stop before it and the start after it.
constexpr double kSeparation = 1.0;  // Hz
constexpr double Below(double x) { return x - kSeparation; }
constexpr double Above(double x) { return x + kSeparation; }

// The PXI analyzer (model types 41, 43, 44). F1 and F2 are the LO band edges of the 7.1 GHz
// synthesizer divided by six, the first less six 6.04 MHz reference steps.
std::vector<FactorySegment> Table33() {
  const double f1 = (7.1e9 - 6 * 6.04e6) / 6, f2 = 7.1e9 / 6;
  return {{300e3, 450e3, 13},
          {470e3, 1e6, 19},
          {1.1e6, 3e6, 11},
          {3.3e6, Below(10e6), 11},
          {Above(10e6), 30e6, 11},
          {35e6, Below(79.8e6), 11},
          {Above(79.8e6), 600e6, 53},
          {620e6, Below(f1), 29},
          {Above(f1), Below(f2), 2},
          {Above(f2), Below(1.4e9), 11},
          {Above(1.4e9), Below(1.775e9), 13},
          {Above(1.775e9), Below(2.2e9), 11},
          {Above(2.2e9), Below(3.55e9), 33},
          {Above(3.55e9), Below(5.5e9), 49},
          {Above(5.5e9), 0, 117}};
}

// The VXT3267 frequency extender, closed at 54 GHz whatever the base frequency.
std::vector<FactorySegment> Table32() {
  return {{18e9, 23e9, 101},
          {23.05e9, 25e9, 101},
          {25.05e9, Below(27e9), 41},
          {Above(27e9), Below(32e9), 101},
          {Above(32e9), Below(33e9), 21},
          {Above(33e9), Below(36e9), 61},
          {Above(36e9), 46e9, 201},
          {46.05e9, Below(49.5e9), 115},
          {Above(49.5e9), 54e9, 91}};
}

// Built once, on first use; the tables not carried stay empty.
const std::array<std::vector<FactorySegment>, kFactorySweepTableCount + 1>& Tables() {
  static const auto tables = [] {
    std::array<std::vector<FactorySegment>, kFactorySweepTableCount + 1> t;
    t[32] = Table32();
    t[33] = Table33();
    return t;
  }();
  return tables;
}

}  // namespace

std::span<const FactorySegment> FactorySegmentTable(int number) {
  if (number < 1 || number > kFactorySweepTableCount) return {};
  return Tables()[static_cast<std::size_t>(number)];
}

bool FactorySweepTableCarried(int number) { return !FactorySegmentTable(number).empty(); }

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
