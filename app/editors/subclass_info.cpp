/*
 * Lays out a fixed table of eight subclasses under a two-row header and fills it with texts handed
 * in from outside. The constructor sets up the grid and its placeholder texts, and the setters for
 * label, use and range all write through SetSubclassCell. SetTitle also computes the column
 * widths, so a new font scale takes effect only when SetTitle runs after SetFontScale.
 */
#include "app/editors/subclass_info.h"

#include "app/editors/editor_frame.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/text/str_mult.h"

#include <array>
#include <cmath>

namespace orbel {
namespace subclass_info {
namespace {

constexpr int kSubclasses = 8;
constexpr int kHeaderRows = 2;
// Widths at scale 1, one for each of the five columns.
constexpr std::array<int, 5> kWidths = {109, 91, 154, 135, 135};

}  // namespace
}  // namespace subclass_info

TSubclassInfo::TSubclassInfo() {
  for (TBorder* b : {&outer_, &inner_}) {
    b->SetBorderWidth(2);
    b->SetBorderLight(30);
    b->SetBorderDark(70);
  }
  inner_.SetBorderDirection(TBorderDirection::bdDown);
  grid_.SetColCount(5);
  grid_.SetRowCount(subclass_info::kHeaderRows + subclass_info::kSubclasses);
  grid_.SetFixedRows(subclass_info::kHeaderRows);
  grid_.SetFixedCols(1);
  grid_.SetDefaultColWidth(110);
  grid_.SetDefaultRowHeight(18);
  grid_.SetDefaultCellsAlignment(TCellAlignment::caCenter);
  grid_.SetCompositeHeader(true);
  grid_.SetFont(TFont{"Tahoma", 8});
  // A heading repeated in both rows reads as one tall cell, and "Applied to Range" repeated side
  // by side spans the Fmin and Fmax columns below it.
  const std::array<const char*, 5> row0 = {"Port 1 Load", "Used in Calculations", "STD Label", "Applied to Range",
                                           "Applied to Range"};
  const std::array<const char*, 5> row1 = {"Port 1 Load", "Used in Calculations", "STD Label", "Fmin", "Fmax"};
  for (int c = 0; c < 5; ++c) {
    grid_.SetCell(c, 0, TranslateText(row0[static_cast<std::size_t>(c)]));
    grid_.SetCell(c, 1, TranslateText(row1[static_cast<std::size_t>(c)]));
  }
  for (int s = 0; s < subclass_info::kSubclasses; ++s) {
    // Subclass index 0 is captioned "Subclass 1" and stands in grid row 2, below the two header
    // rows.
    grid_.SetCell(0, s + subclass_info::kHeaderRows, TranslateText("Subclass") + ' ' + std::to_string(s + 1));
    grid_.SetCell(1, s + subclass_info::kHeaderRows, "Unchecked");
  }
  // Display only: no data cell shows selected or as the current row.
  grid_.OnGetCellColor = [](TEmiStringGrid& g, int, int, TGridDrawState state, TCellAlignment&, TColor& cell,
                            TColor& text) {
    // Header cells keep the colours they come with; all others are overwritten below, whatever
    // their state.
    if (state.fixed) return;
    cell = g.CellsColor();
    text = clBlack;
  };
}

void TSubclassInfo::SetTitle(const std::string& text) {
  const std::string title = TEditorFrame::CellText(text);
  grid_.SetCell(0, 0, title);
  grid_.SetCell(0, 1, title);
  // Bounded by the grid and by the five widths, whichever ends first. The scaled width is cut to
  // whole pixels: 109 at scale 1.25 is 136.25 and becomes 136.
  for (int c = 0; c < grid_.ColCount() && c < 5; ++c)
    grid_.SetColWidth(c, static_cast<int>(std::trunc(subclass_info::kWidths[static_cast<std::size_t>(c)] * fontScale_)));
  // Row and footer heights follow the font: 12 pixels give rows of 18 and a footer of 16.
  const int pixels = FontPixelHeight(grid_.Font());
  grid_.SetDefaultRowHeight(6 + pixels);
  footerHeight_ = 4 + pixels;
}

void TSubclassInfo::SetSubclassCell(int s, int col, const std::string& text) {
  // The check also protects the header, since index -1 would land in grid row 1.
  if (s >= 0 && s < subclass_info::kSubclasses) grid_.SetCell(col, s + subclass_info::kHeaderRows, text);
}

void TSubclassInfo::SetStdLabel(int s, const std::string& text) { SetSubclassCell(s, 2, TEditorFrame::CellText(text)); }
// "Unchecked" is also what the constructor writes, so a subclass never set reads as not used.
void TSubclassInfo::SetUsed(int s, bool used) { SetSubclassCell(s, 1, used ? "Checked" : "Unchecked"); }
void TSubclassInfo::SetFmin(int s, double frequency) { SetSubclassCell(s, 3, Str_Mult(frequency) + UnitSymbol(ukHz)); }
void TSubclassInfo::SetFmax(int s, double frequency) { SetSubclassCell(s, 4, Str_Mult(frequency) + UnitSymbol(ukHz)); }
void TSubclassInfo::ClearFmin(int s) { SetSubclassCell(s, 3, ""); }
void TSubclassInfo::ClearFmax(int s) { SetSubclassCell(s, 4, ""); }

void TSubclassInfo::SetReady(bool ready) {
  // The name and the state are translated separately and then joined, giving "Measurement: Not
  // Ready" and two trailing blanks.
  ready_ = TranslateText("Measurement") + ": " + TranslateText(ready ? "Ready" : "Not Ready") + "  ";
}

}  // namespace orbel
