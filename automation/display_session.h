#pragma once
// What the members of the DISPlay branch act on, found anew on their node's session at every
// call: the channel windows and, by the node's indices, one window, channel or trace (201,
// 202); the main window and its display and marker settings ("No main window", 200, without
// one). Nothing is kept between calls, so a node follows later changes of the layout.
#include "app/main_window_services.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "display/view_accessors.h"
#include "instrument/session_operations.h"
#include "trace/trace_accessors.h"

namespace orbel::automation {

inline TView& SessionView(const AnalyzerContext* session, int channel) {
  return GetChannelView(SessionChannels(session), channel);
}
inline TTrace& SessionTrace(const AnalyzerContext* session, int channel, int trace) {
  return GetTrace(SessionChannels(session), channel, trace);
}
inline TDisplayProperties& SessionDisplay(const AnalyzerContext* session) {
  return DisplayPropertiesOf(WindowOf(session));
}
inline TMarkerProperties& SessionMarkerSettings(const AnalyzerContext* session) {
  return MarkerPropertiesOf(WindowOf(session));
}

}  // namespace orbel::automation
