/*
 * Splits a diagram's rectangle into its areas from the row count, line height and label width, and
 * places the grid's horizontal lines.
 */
#include "display/diagram/diagram_areas.h"

#include "foundation/numerics/numeric.h"

#include <algorithm>

namespace orbel {

namespace {

TRect Normalised(TRect r) {
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

}  // namespace

DiagramAreas ComputeDiagramAreas(const DiagramAreaInput& in) {
  const int w = in.width, h = in.height;
  const int top = in.rowCount * in.lineHeight + 2;
  const int labels = in.valueLabelWidth;
  const int rightRoom = in.rowCount > 9 ? 5 : 0;  // two-digit trace numbers
  const int strip = in.stimulusLabels ? in.lineHeight : 6;
  DiagramAreas a;
  a.rows = Normalised({0, 0, w, top});
  a.valueLabels = Normalised({0, top, labels, h - 1});
  a.leftRef = Normalised({labels, top, labels + 8, h - 1});
  a.rightRef = Normalised({w - 9 - rightRoom, top, w, h - 1});
  a.stimulusLabels = Normalised({labels + 8, h - 1 - strip, w - 9 - rightRoom, h - 1});
  // Starts half a line below the rows, which leaves room for the label centred on the top line.
  // The left and right ends equal those of the stimulus strip, so columns mapped on the strip line
  // up with the grid. For 400 x 300 with two rows of 11, label width 40 and stimulus labels shown,
  // the grid is (48, 29, 391, 288).
  a.grid = Normalised({labels + 8, top + in.lineHeight / 2, w - 9 - rightRoom, h - 1 - strip});
  return a;
}

int GridLineY(const TRect& grid, int divisions, int i) {
  const double step = static_cast<double>(grid.bottom - grid.top - 1) / divisions;
  return TruncSaturated<int>(grid.bottom - (step * i + 0.5));
}

}  // namespace orbel
