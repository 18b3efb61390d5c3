/*
 * Presets the session if there is one; the hold on the channels follows in either case.
 */
#include "app/analyzer_reset.h"

#include "instrument/analyzer.h"
#include "sweep/trigger_operations.h"

namespace orbel {

void PresetAnalyzer(TAnalyzer* analyzer) {
  if (analyzer) analyzer->Preset();
}

void ResetAnalyzer(TAnalyzer* analyzer) {
  PresetAnalyzer(analyzer);
  HoldChannelsInUse();
}

}  // namespace orbel
