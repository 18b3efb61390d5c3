#pragma once
// The main window's status bar: a row of framed cells along the bottom of the window, some
// from the left edge and some from the right, each showing one short text. A cell sizes itself
// to its text, or to a fixed sample text so that a changing value does not move the others,
// and may be shown in its warning colour. The bar is a plain model: the main window sets its
// cells, the form paints it through the canvas below the graph area.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "controls/border.h"
#include "controls/canvas.h"

namespace orbel {

// The cells in their order: the left ones from left to right, then the right ones from left
// to right.
enum class StatusCell {
  DateTime,
  RcvCorr,
  FactCal,
  ECalProgress,
  CalProgress,
  Error,
  PowerSensor,
  FOMAdjProgress,
  CycleTime,
  UpdateOff,
  RFOff,
  ExtRef,
  ScannerStatus,
  SerialN,
  Ready,
  Temperature,
};
inline constexpr std::size_t kStatusCellCount = 16;

enum class StatusSide { Left, Right };

// The bar's own colour (the plain frame of the channel windows).
inline constexpr TColor kStatusBarColor = 0x787F82;
inline constexpr int kStatusBarFormHeight = 18;

struct StatusCellView {
  StatusSide side = StatusSide::Left;
  bool visible = false;
  std::string text;
  bool warning = false;  // painted in kStatusWarningColor with a white text
  int frameWidth = 4;  // the margin between the cell's edge and its text
  TColor fontColor = clWindowText;
  std::string sample;  // fixes the width when not empty
};

class TStatusBar {
public:
  TStatusBar();

  const StatusCellView& Cell(StatusCell cell) const { return cells_[Index(cell)]; }
  const std::string& Text(StatusCell cell) const { return Cell(cell).text; }
  bool Visible(StatusCell cell) const { return Cell(cell).visible; }
  bool Warning(StatusCell cell) const { return Cell(cell).warning; }

  void SetText(StatusCell cell, std::string text);
  void SetVisible(StatusCell cell, bool on);
  void SetWarning(StatusCell cell, bool on);
  // Text and warning state together, as one change.
  void SetState(StatusCell cell, std::string text, bool warning);
  // Fixes the cell's width to that of the sample (empty: the width follows the text again).
  void SetSample(StatusCell cell, std::string sample);
  // Font size of the cells' texts.
  void SetFontSize(int size);
  const TFont& Font() const { return font_; }
  // 0 hides the bar; the display settings set size + 8.
  void SetHeight(int height);
  int Height() const { return height_; }
  // Text widths in the bar's font (Qt's in the program); without it a fixed pitch counts.
  void SetTextMeasure(std::function<int(std::string_view)> measure);

  int CellWidth(StatusCell cell) const;
  // The cells' rectangles in a bar `width` wide (empty for a hidden cell).
  std::array<TRect, kStatusCellCount> Layout(int width) const;
  // The bar at the canvas's origin, `width` wide and Height() high.
  void Paint(TCanvas& canvas, int width) const;

  // Something shown changed (the form repaints the bar).
  std::function<void()> OnChange;

private:
  static std::size_t Index(StatusCell cell) { return static_cast<std::size_t>(cell); }
  int TextWidth(std::string_view text) const;
  void Changed() const;

  std::array<StatusCellView, kStatusCellCount> cells_;
  TFont font_;
  int height_ = kStatusBarFormHeight;
  std::function<int(std::string_view)> measure_;
};

// Fixes a cell's width to that of a sample text at a font size, so that the cell keeps one width
// while its text changes; the cell's own text stays. The bar's cells share their font.
void SizeLabelForSample(TStatusBar& bar, StatusCell cell, int fontSize, std::string sample);

}  // namespace orbel
