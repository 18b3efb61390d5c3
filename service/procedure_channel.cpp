/*
 * Sets the look of a procedure's trace and marker, and brackets a run of engine settings between
 * BeginUpdate and EndUpdate.
 */
#include "service/procedure_channel.h"

#include "sweep/scanner/scanner.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace.h"

namespace orbel {
namespace {
constexpr int kLogMagFormat = 0;
}

void SetProcedureTrace(TTrace& trace, const ProcedureTrace& look) {
  trace.SetMeasParameter(look.kind, look.receivePort, look.sourcePort);
  trace.Scales().SetFormat(kLogMagFormat);
  if (look.scaleDiv > 0) trace.Scales().SetScaleDiv(look.scaleDiv);
  trace.Scales().SetRefValue(look.refValue);
  if (look.refPosition >= 0) trace.SetRefPosition(look.refPosition);
}

void TrackMarker(TTrace& trace, int marker, int searchType) {
  TMarker& m = trace.Markers().Marker(marker);
  m.SetEnabled(true);
  m.SetSearchType(searchType);
  m.SetTracking(true);
  trace.Markers().SetActiveMarker(marker);
}

EngineUpdate::EngineUpdate(TScanner* engine) : engine_(engine) {
  if (engine_) engine_->BeginUpdate();
}

EngineUpdate::~EngineUpdate() { End(); }

// Clearing the pointer makes a repeated call do nothing, so an early End followed by the
// destructor still gives one EndUpdate for the one BeginUpdate.
void EngineUpdate::End() {
  if (engine_) engine_->EndUpdate();
  engine_ = nullptr;
}

}  // namespace orbel
