#include "vovizor/remote/remote_schedule.h"

#include "calkit/cal_measure.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace {

// Past the module's own switching before a standard is measured, and the margin before the next.
constexpr double kSettleMs = 500;
constexpr double kMarginMs = 10;

}  // namespace

std::vector<RemoteStandardStep> RemoteStandardSchedule(int type, int dwellMs) {
  struct Kind {
    int kind, calClass, subclass;
  };
  static constexpr Kind kOrder[] = {{kKindShort, kCalShort, 0}, {kKindOpen, kCalOpen, 0}, {kKindLoad, kCalLoad, 0},
                                    {kKindLoad2, kCalLoad, 1},  {kKindOpen2, kCalOpen, 1}};
  std::vector<RemoteStandardStep> steps;
  for (const Kind& k : kOrder) {
    if (!HasStandardKind(type, k.kind)) continue;
    const double i = static_cast<double>(steps.size());
    steps.push_back({k.kind, k.calClass, k.subclass, kSettleMs + i * dwellMs - kMarginMs, (i + 1) * dwellMs - kMarginMs});
  }
  return steps;
}

}  // namespace orbel
