#pragma once
// The per-trace settings and texts of one display format: scale, reference value and
// position, unit texts, chart kind and how response values step. A trace owns sixteen, one per
// row of TraceFormatTable, as its container children in format-index order.
#include <array>
#include <string>

#include "foundation/fobject.h"

namespace orbel {

// One row of the built-in format defaults.
struct TraceFormatRow {
  int index;
  const char* section;  // the language file's section of the row's texts
  double scaleDiv;
  int referencePosition;
  double referenceValue;
  const char* markerUnitsRe;
  bool reUsesPrefix;
  const char* markerUnitsIm;
  bool imUsesPrefix;
  const char* traceUnits;
  const char* scaleUnits;
  const char* name;
  int chartKind;  // 0 rectangular, 1 Smith, 2 polar
  double refStep;
  int stepMode;  // 0 fixed step, 1 step proportional to the value
};

extern const std::array<TraceFormatRow, 16> TraceFormatTable;

class TFormat : public TFObject {
public:
  // The row's numbers, and its texts through the language file (the row's text when the
  // language has none).
  TFormat(TObject* owner, const TraceFormatRow& row);

  double ScaleDiv;
  double ReferenceValue;
  int ReferencePosition;
  std::string MarkerUnitsRe;
  bool ReUsesPrefix;
  std::string MarkerUnitsIm;
  bool ImUsesPrefix;
  std::string TraceUnits;
  std::string ScaleUnits;
  std::string Name;
  int ChartKind;
  double RefStep;
  int StepMode;
};

}  // namespace orbel
