#include "app/analyzer_reset.h"

#include "app/main_window_services.h"
#include "sweep/trigger_operations.h"

namespace orbel {

void ResetAnalyzer() {
  PresetAnalyzer();
  HoldChannelsInUse();
}

}  // namespace orbel
