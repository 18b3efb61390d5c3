/*
 * Holds the built-in defaults of the sixteen display formats and builds a trace's format objects
 * from them. The constructor copies a row's numbers and flags directly, while its texts pass
 * through RowText, which lets the language file replace them. The table itself is constant, so
 * changing one TFormat leaves the defaults and the other formats alone.
 */
#include "trace/trace_format.h"

#include "foundation/localisation/lang.h"

// Macros, because the table joins them to neighbouring literals at compile time, as in DEG "/Div";
// a constant could not be joined that way. They are undefined again at the end.
#define DEG "\u00B0"
#define OHM "\u03A9"

namespace orbel {

// Each row's index equals its place in the array, so keep the order when editing. The reference
// position comes before the reference value: SWR's "1, 0, 1" means 1 per division, position 0,
// value 1. The last two numbers belong together: Log Mag steps by a fixed 1, Delay in proportion
// to its value.
const std::array<TraceFormatRow, 16> TraceFormatTable = {{
    {0, "Format LogMag", 10, 5, 0, "dB", false, "", true, "dB", "dB/Div", "Log Mag", 0, 1, 0},
    {1, "Format SWR", 1, 0, 1, "", true, "", true, "", "/Div", "SWR", 0, 0.1, 0},
    {2, "Format Phase", 45, 5, 0, DEG, false, "", true, DEG, DEG "/Div", "Phase", 0, 1, 0},
    {3, "Format ExpPhase", 100, 5, 0, DEG, false, "", true, DEG, DEG "/Div", "Ex Phase", 0, 1, 0},
    {4, "Format GDelay", 1e-8, 5, 0, "s", true, "", true, "s", "s/Div", "Delay", 0, 1e-15, 1},
    {5, "Format LinMag", 0.1, 5, 0, "U", true, "", true, "U", "U/Div", "Lin Mag", 0, 1e-15, 1},
    {6, "Format Real", 0.2, 5, 0, "U", true, "", true, "U", "U/Div", "Real", 0, 1e-15, 1},
    {7, "Format Imag", 0.2, 5, 0, "U", true, "", true, "U", "U/Div", "Imag", 0, 1e-15, 1},
    {8, "Format SmithLog", 1, 5, 0, "dB", false, DEG, false, "U", "U FS", "Smith(Log)", 1, 1e-15, 1},
    {9, "Format SmithLin", 1, 5, 0, "U", true, DEG, false, "U", "U FS", "Smith(Lin)", 1, 1e-15, 1},
    {10, "Format SmithCpx", 1, 5, 0, "U", true, "U", true, "U", "U FS", "Smith(Re/Im)", 1, 1e-15, 1},
    {11, "Format SmithRjX", 1, 5, 0, OHM, true, OHM, true, "U", "U FS", "Smith(R+jX)", 1, 1e-15, 1},
    {12, "Format SmithGjB", 1, 5, 0, "S", true, "S", true, "U", "U FS", "Smith(G+jB)", 1, 1e-15, 1},
    {13, "Format PolarLog", 1, 5, 0, "dB", false, DEG, false, "U", "U FS", "Polar(Log)", 2, 1e-15, 1},
    {14, "Format PolarLin", 1, 5, 0, "U", true, DEG, false, "U", "U FS", "Polar(Lin)", 2, 1e-15, 1},
    {15, "Format PolarCpx", 1, 5, 0, "U", true, "U", true, "U", "U FS", "Polar(Re/Im)", 2, 1e-15, 1},
}};

namespace {
// The entry is the key within the row's section. Without a loaded language the built-in text is
// used and Lang() is not called.
std::string RowText(const TraceFormatRow& row, const char* entry, const char* text) {
  return HasLang() ? Lang().ReadLangString(row.section, entry, text) : std::string(text);
}
}  // namespace

TFormat::TFormat(TObject* owner, const TraceFormatRow& row)
    : TFObject(owner),
      ScaleDiv(row.scaleDiv),
      ReferenceValue(row.referenceValue),
      ReferencePosition(row.referencePosition),
      MarkerUnitsRe(RowText(row, "MarkerUnitsRe", row.markerUnitsRe)),
      ReUsesPrefix(row.reUsesPrefix),
      MarkerUnitsIm(RowText(row, "MarkerUnitsIm", row.markerUnitsIm)),
      ImUsesPrefix(row.imUsesPrefix),
      TraceUnits(RowText(row, "TraceUnits", row.traceUnits)),
      ScaleUnits(RowText(row, "ScaleUnits", row.scaleUnits)),
      Name(RowText(row, "Name", row.name)),
      ChartKind(row.chartKind),
      RefStep(row.refStep),
      StepMode(row.stepMode) {}

}  // namespace orbel

#undef DEG
#undef OHM
