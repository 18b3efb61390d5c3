#include "app/analyzer_reset.h"

#include "app/main_window_services.h"
#include "instrument/analyzer.h"
#include "sweep/trigger_operations.h"

namespace orbel {

void PresetAnalyzer(TAnalyzer* analyzer) {
  if (analyzer) analyzer->Preset();
  else PresetAnalyzer();
}

void ResetAnalyzer(TAnalyzer* analyzer) {
  PresetAnalyzer(analyzer);
  HoldChannelsInUse();
}

}  // namespace orbel
