/*
 * Decides by class row and type code whether a standard may be assigned. A data-based standard
 * counts as one-port or two-port by its S22 column alone, so it never passes as both.
 */
#include "calkit/kits/std_class_filter.h"

#include "calkit/kits/cal_std.h"

namespace orbel {

bool IsStdAllowed(int classRow, int stdType, bool s22Empty) {
  const bool onePortData = stdType == kStdDataBased && s22Empty;
  const bool twoPortData = stdType == kStdDataBased && !s22Empty;
  switch (classRow) {
    case 0:
    case 1: return stdType == kStdOpen || onePortData;
    case 2:
    case 3: return stdType == kStdShort || onePortData;
    case 4:
    case 5: return stdType == kStdLoad || stdType == kStdSlidingLoad || onePortData;
    case 6: return stdType == kStdThru || stdType == kStdUnknownThru || twoPortData;
    // Unlike row 6, this row refuses an unknown thru.
    case 7: return stdType == kStdThru || twoPortData;
    case 8:
    case 9: return stdType == kStdOpen || stdType == kStdShort || onePortData;
    case 10: return stdType == kStdLoad || stdType == kStdThru;
    default: return false;
  }
}

}  // namespace orbel
