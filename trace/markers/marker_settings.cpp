// Settings of the trace and its channel taken from a marker: the x-axis start, stop and center
// (the transform window in the time domain), the reference value, the electrical delay, and the
// limit line's response offset from the active marker.
#include <array>
#include <string_view>

#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "trace/values/display_formats.h"
#include "trace/trace.h"
#include "trace/markers/trace_markers.h"

namespace orbel {

void TMarker::MarkerToStart() { Trace().Scales().SetAxisStart(GetStimulus()); }
void TMarker::MarkerToStop() { Trace().Scales().SetAxisStop(GetStimulus()); }
void TMarker::MarkerToCenter() { Trace().Scales().SetAxisCenter(GetStimulus()); }
void TMarker::MarkerToRefLevel() { Trace().Scales().SetRefValue(GetValue().first); }

// The group delay format shows the delay left after the electrical delay: with that at 0 the
// marker reads the whole group delay, which then becomes the electrical delay.
void TMarker::MarkerToDelay() {
  TTrace& t = Trace();
  const int format = t.Settings().FormatType;
  t.Scales().SetFormat(static_cast<int>(FormatType::GDelay));
  t.Response().SetElectricalDelay(0);
  t.Response().SetElectricalDelay(GetValue().first);
  t.Scales().SetFormat(format);
}

void TMarker::ExecuteMarkerTo(const std::string& text) {
  struct Row {
    std::string_view specifier;
    void (TMarker::*run)();
  };
  static constexpr std::array<Row, 5> kRows = {{{"STAR", &TMarker::MarkerToStart},
                                                {"STOP", &TMarker::MarkerToStop},
                                                {"CENT", &TMarker::MarkerToCenter},
                                                {"RLEV", &TMarker::MarkerToRefLevel},
                                                {"DEL", &TMarker::MarkerToDelay}}};
  for (const Row& row : kRows)
    if (StartsWithTextAscii(text, row.specifier)) return (this->*row.run)();
}

}  // namespace orbel
