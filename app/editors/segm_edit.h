#pragma once
// The segment table editor below the diagrams: one grid row per segment of a channel's sweep
// plan, edited in place with the numeric value editor, whose callbacks read, write and step
// the value through the plan's segment operations. The plain logic is here; its widget opens
// the editors this class asks for over the cell's rectangle.
#include <array>
#include <optional>
#include <string>

#include "app/editors/cell_edit_request.h"
#include "controls/border.h"
#include "controls/editors/inplaced_edit.h"
#include "controls/titled_string_grid.h"

namespace orbel {

class TStimulusRange;

// What a quantity's column shows and how its editor is bound.
enum class SegmColumn { Start, Stop, Center, Span, Points, IFBW, Power, Delay };


// The value steps of the columns (n the signed step count of the editor).
void StepSegmentFrequency(double& v, int n, double lower, double upper);
void StepSegmentSpan(double& v, int n, double lower, double upper);
void StepSegmentPoints(double& v, int n, int minPoints, int maxPoints);
void StepSegmentIFBW(double& v, int n);
void StepSegmentPower(double& v, int n);
void StepSegmentDelay(double& v, int n);

class TSegmEdit {
public:
  TSegmEdit();
  TSegmEdit(const TSegmEdit&) = delete;
  TSegmEdit& operator=(const TSegmEdit&) = delete;

  // Shows the plan's segment table and remembers the plan (it must outlive the frame or the
  // next Fill).
  void Fill(TStimulusRange& range);
  int GetCurrentRow() const { return sgSegm.Row() - sgSegm.FixedRows(); }
  int GetCurrentCol() const { return sgSegm.Col() - sgSegm.FixedCols(); }
  // The quantity of a grid column under the last Fill; none for the fixed column.
  std::optional<SegmColumn> ColumnQuantity(int col) const;
  // The editor binding of a grid column for a segment; none where nothing is edited (the
  // hidden frequencies under a security level, a column or row outside the table).
  std::optional<TNumericBinding> Binding(int col, int segment) const;

  // ---- grid events; each gives the editor to open, if any
  std::optional<TCellEditRequest> sgSegmDblClick();
  // Enter, a digit, "-", "." or ",".
  std::optional<TCellEditRequest> sgSegmKeyPress(char32_t key);
  // After the grid made the clicked cell current: a second click on a cell edits it.
  std::optional<TCellEditRequest> sgSegmClick();
  void sgSegmEnter();
  void sgSegmExit();

  // GetFontScale of the grid's font, which the widget measures; 1 until set.
  void SetFontScale(double scale) { fontScale_ = scale; }

  TBorder OutterBorder, InnerBorder;
  TEmiStringGrid sgSegm;
  std::string lbPointsTotalName = "Total Points: ";
  std::string lbPointsTotal;
  int FooterHeight = 0;

private:
  TStimulusRange* range_ = nullptr;
  std::array<SegmColumn, 7> columns_{};
  int columnCount_ = 4;
  TSecondClick secondClick_;
  double fontScale_ = 1.0;
};

}  // namespace orbel
