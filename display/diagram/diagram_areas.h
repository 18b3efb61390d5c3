#pragma once
// The six areas of a diagram: the trace status rows on top, the value labels and the left
// reference arrows on the left, the right reference arrows, the stimulus labels below, and the
// grid in the middle. Every area is normalised, so a diagram of a few pixels has empty areas
// and nothing is drawn outside it.
#include "controls/canvas.h"

namespace orbel {

struct DiagramAreas {
  TRect rows, valueLabels, leftRef, rightRef, stimulusLabels, grid;
};

struct DiagramAreaInput {
  int width = 0, height = 0;
  int rowCount = 0;
  int lineHeight = 11;
  int valueLabelWidth = 0;       // 0 when no value labels are shown
  bool stimulusLabels = false;   // else a 6-pixel strip
};

DiagramAreas ComputeDiagramAreas(const DiagramAreaInput& in);

// The row of inner grid line i (0 the bottom frame line, divisions the top) of a grid with
// this many divisions.
int GridLineY(const TRect& grid, int divisions, int i);

}  // namespace orbel
