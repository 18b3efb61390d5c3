#pragma once
// What the power procedures set up on the active channel: a receiver or sensor trace of a port
// in LogMag with its scale, a marker tracking a search, and the engine held in one update
// while they change several settings.
namespace orbel {

class TScanner;
class TTrace;

struct ProcedureTrace {
  int kind = 0;  // a measurement kind (model/measurement_kind.h)
  int receivePort = 0, sourcePort = 0;
  double scaleDiv = 0;  // 0: the trace's scale stays
  double refValue = 0;
  int refPosition = -1;  // below 0: the reference position stays
};
// The trace measures the kind in LogMag with the look given.
void SetProcedureTrace(TTrace& trace, const ProcedureTrace& look);
// The marker (0..14) on, searching by the type (trace/markers/marker_set_settings.h) with
// tracking on; it becomes the trace's active marker.
void TrackMarker(TTrace& trace, int marker, int searchType);

// One update of the engine from construction to destruction (nothing without an engine).
class EngineUpdate {
public:
  explicit EngineUpdate(TScanner* engine);
  ~EngineUpdate();
  EngineUpdate(const EngineUpdate&) = delete;
  EngineUpdate& operator=(const EngineUpdate&) = delete;
  // Ends the update early (the destructor then does nothing).
  void End();

private:
  TScanner* engine_;
};

}  // namespace orbel
