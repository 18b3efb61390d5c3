#pragma once
// The marker readout tables and the analysis boxes (statistics, bandwidth, flatness, RF filter)
// written inside a diagram's grid on every paint, after the traces and markers, arranged by the
// channel's annotation settings. Each line and box records its rectangle in its row for the
// mouse; the values come from the trace's markers and marker_functions.h.
#include "controls/canvas.h"

#include <string>

namespace orbel {

class TSubView;
class TTrace;
struct DisplaySettings;

// The reference marker's "R", else the marker number.
std::string MarkerShortName(int index);

// The top-left pixel of a trace's tables: its readout position as fractions of the grid's free
// room (the grid less 185 x 20 pixels), 4 pixels in from the grid's corner.
TPoint ReadoutOrigin(const TSubView& diagram, const TTrace& trace);

// Every table and box of the diagram.
void DrawReadouts(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings);

// One row's marker table with its top-left at `at`; without names (and stimuli) when
// `omitNames`. Gives back (right edge + 2, bottom + 4) when it wrote a line, else `at`.
TPoint DrawMarkerTable(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row, bool omitNames,
                       TPoint at);

// The analysis boxes of one row's trace at `at`: each gives back (widest line end + 8,
// bottom + 4) when it drew, else `at`.
enum class AnalysisBox { Statistics, Bandwidth, Flatness, RfFilter };
TPoint DrawAnalysisBox(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, AnalysisBox box, int row,
                       TPoint at);

}  // namespace orbel
