/*
 * Turns a client's port and loss-term numbers into a selection kept in the range and a checked
 * enum value.
 */
#include "model/stages/ext_loss_selection.h"

#include "foundation/errors.h"
#include "model/scan_range.h"

namespace orbel {

TScanRange& SelectExtensionPort(TScanRange& range, int port) {
  range.SetExtSelectPort(port);
  return range;
}

ExtLossTerm SelectLossTerm(TScanRange& range, int port, std::int64_t term) {
  SelectExtensionPort(range, port);
  if (term != 1 && term != 2) throw DataOutOfRange();
  // Only 1 or 2 gets this far, so First means exactly 1.
  return term == 2 ? ExtLossTerm::Second : ExtLossTerm::First;
}

}  // namespace orbel
