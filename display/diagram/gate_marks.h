#pragma once
// The time-domain gate's marks on a rectangular trace while transform and gating are on: a flag
// at the gate's start and stop (pointing into the gate for a band-pass gate, out of it for a
// notch gate) and a T at its centre, each on the curve; their handle rectangles go into the row.
#include "controls/canvas.h"

namespace orbel {

class TSubView;
struct DisplaySettings;

void DrawGateMarks(TCanvas& canvas, TSubView& diagram, const DisplaySettings& settings, int row);

// Shapes: the flag (pointing left when `left`) and the centre mark, standing on (x, y).
void DrawGateFlag(TCanvas& canvas, bool left, int x, int y);
void DrawGateCenter(TCanvas& canvas, int x, int y);

}  // namespace orbel
