#pragma once
// When the remote measurement measures each of the module's standards: the module shows them in
// the order Short, Open, Load, then Load2 and Open2 where its type has them, standard i from
// i x dwell to (i + 1) x dwell after the announcement was decoded. Each is measured from
// 500 + i x dwell - 10 ms (past the module's switching) and must be complete by
// (i + 1) x dwell - 10 ms.
#include <vector>

namespace orbel {

struct RemoteStandardStep {
  int kind = 0;      // the module's standard kind (kKindShort .. kKindOpen2)
  int calClass = 0;  // the calibration class (kCalOpen, kCalShort, kCalLoad)
  int subclass = 0;  // 1 for Load2 and Open2
  double startMs = 0, endMs = 0;  // after the start timer
};

std::vector<RemoteStandardStep> RemoteStandardSchedule(int type, int dwellMs);

}  // namespace orbel
