/*
 * Holds the status cells, lays them out from both ends of the bar and paints them. The setters,
 * apart from the one for the text measure, compare first and run OnChange only when a value
 * differs. Layout turns the visible cells into rectangles and Paint draws just those. The form
 * table, the cell array and the rectangles are all indexed by the StatusCell value, so they must
 * keep one order. The date and time text is built here too.
 */
#include "app/window/status_bar.h"

#include <algorithm>
#include <ctime>

#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace {

// Pads to two characters and cuts nothing: 7 gives "07", 12 stays "12".
std::string TwoDigits(int v) {
  std::string t = std::to_string(v);
  return t.size() < 2 ? "0" + t : t;
}

// Starting state of one cell. A cell can be both white and in warning; Paint then uses the warning
// font colour until the warning ends.
struct CellForm {
  StatusSide side;
  bool visible;
  const char* text;
  bool white;    // the form's white label
  bool warning;  // in warning state from the start
};

// The cells as the form has them (texts translated when the bar is made).
constexpr std::array<CellForm, kStatusCellCount> kCellForms{{
    {StatusSide::Left, true, "", false, false},                            // DateTime
    {StatusSide::Left, false, "Rcv Cor Off", true, false},                 // RcvCorr
    {StatusSide::Left, false, "Sys Cor Off", true, false},                 // FactCal
    {StatusSide::Left, false, "ECal Characterization...", true, false},    // ECalProgress
    {StatusSide::Left, false, "Calibration in Progress...", true, false},  // CalProgress
    {StatusSide::Left, false, "Error Placeholder", false, true},           // Error
    {StatusSide::Left, false, "Power Sensor", true, false},                // PowerSensor
    {StatusSide::Right, false, "Offset Adjust", true, false},              // FOMAdjProgress
    {StatusSide::Right, false, "", false, false},                          // CycleTime
    {StatusSide::Right, false, "Update Off", false, true},                 // UpdateOff
    {StatusSide::Right, false, "RF Off", false, true},                     // RFOff
    {StatusSide::Right, false, "Ext Ref", false, true},                    // ExtRef
    {StatusSide::Right, true, "", false, false},                           // ScannerStatus
    {StatusSide::Right, true, "", false, false},                           // SerialN
    {StatusSide::Right, true, "", false, false},                           // Ready
    {StatusSide::Right, true, "", false, false},                           // Temperature
}};

// Room of a cell around its text: its frame's margin on both sides.
int CellFrameRoom(const StatusCellView& cell) { return 2 * cell.frameWidth; }

}  // namespace

TStatusBar::TStatusBar() {
  font_.size = 8;
  // Writes the cells directly and not through the setters, so building the bar runs no OnChange.
  for (std::size_t i = 0; i < kStatusCellCount; ++i) {
    const CellForm& form = kCellForms[i];
    StatusCellView& cell = cells_[i];
    cell.side = form.side;
    cell.visible = form.visible;
    // An empty form text stays empty and is never handed to the translation.
    cell.text = *form.text ? TranslateText(form.text) : std::string();
    cell.frameWidth = static_cast<StatusCell>(i) == StatusCell::ScannerStatus ? 5 : 4;
    cell.fontColor = form.white ? clWhite : clWindowText;
    cell.warning = form.warning;
  }
}

void TStatusBar::Changed() const {
  if (OnChange) OnChange();
}

void TStatusBar::SetText(StatusCell cell, std::string text) {
  StatusCellView& c = cells_[Index(cell)];
  if (c.text == text) return;
  c.text = std::move(text);
  Changed();
}

void TStatusBar::SetVisible(StatusCell cell, bool on) {
  StatusCellView& c = cells_[Index(cell)];
  if (c.visible == on) return;
  c.visible = on;
  Changed();
}

void TStatusBar::SetWarning(StatusCell cell, bool on) {
  StatusCellView& c = cells_[Index(cell)];
  if (c.warning == on) return;
  c.warning = on;
  Changed();
}

// Changes both values before the single OnChange. SetText followed by SetWarning could notify
// twice, the first time with the new text beside the old warning state.
void TStatusBar::SetState(StatusCell cell, std::string text, bool warning) {
  StatusCellView& c = cells_[Index(cell)];
  if (c.text == text && c.warning == warning) return;
  c.text = std::move(text);
  c.warning = warning;
  Changed();
}

// A sample that is not empty sets the cell's width in place of its text, so the cell keeps its
// size while the shown value changes. An empty sample goes back to the width of the text.
void TStatusBar::SetSample(StatusCell cell, std::string sample) {
  StatusCellView& c = cells_[Index(cell)];
  if (c.sample == sample) return;
  c.sample = std::move(sample);
  Changed();
}

// The font size belongs to the whole bar, so sizing one label this way resizes the text of the
// other cells as well. OnChange runs twice when both values are new.
void SizeLabelForSample(TStatusBar& bar, StatusCell cell, int fontSize, std::string sample) {
  bar.SetFontSize(fontSize);
  bar.SetSample(cell, std::move(sample));
}

void TStatusBar::SetFontSize(int size) {
  if (font_.size == size) return;
  font_.size = size;
  Changed();
}

void TStatusBar::SetHeight(int height) {
  // Clamped before the comparison, so -5 on a bar of height 0 counts as no change.
  height = std::max(0, height);
  if (height_ == height) return;
  height_ = height;
  Changed();
}

// Functions cannot be compared, so each call notifies. An empty one brings back the fixed pitch in
// TextWidth.
void TStatusBar::SetTextMeasure(std::function<int(std::string_view)> measure) {
  measure_ = std::move(measure);
  Changed();
}

// The fallback counts bytes, not characters. At a font height of 11 pixels the pitch is (11 + 1) /
// 2 = 6, so "RF Off" measures 36.
int TStatusBar::TextWidth(std::string_view text) const {
  if (measure_) return measure_(text);
  // A fixed pitch of about half the font's height per character.
  return static_cast<int>(text.size()) * std::max(1, (FontPixelHeight(font_) + 1) / 2);
}

// With a text 36 wide and a frame of 4 the cell takes 36 + 8 = 44 pixels.
int TStatusBar::CellWidth(StatusCell cell) const {
  const StatusCellView& c = Cell(cell);
  return TextWidth(c.sample.empty() ? c.text : c.sample) + CellFrameRoom(c);
}

std::array<TRect, kStatusCellCount> TStatusBar::Layout(int width) const {
  std::array<TRect, kStatusCellCount> rects{};
  if (height_ <= 0) return rects;
  // Inside the bar's own frame (width 2 and its line).
  constexpr int kInset = 3;
  // The limits keep bottom from rising above top: height 20 gives 3 to 17, while height 4 gives 2
  // to 2, an empty strip.
  const int top = std::min(kInset, height_ / 2), bottom = std::max(top, height_ - kInset);
  int left = kInset;
  for (std::size_t i = 0; i < kStatusCellCount; ++i) {
    // A hidden cell takes no room and keeps its zero rectangle, which Paint skips as empty.
    if (cells_[i].side != StatusSide::Left || !cells_[i].visible) continue;
    const int w = CellWidth(static_cast<StatusCell>(i));
    rects[i] = {left, top, left + w, bottom};
    left += w;
  }
  int right = width - kInset;
  // Runs backwards from the right edge, so the last visible cell stands outermost and the row
  // still reads in table order. At width 400 a last cell of 44 gets 353 to 397, and the one before
  // it ends at 353.
  for (std::size_t i = kStatusCellCount; i-- > 0;) {
    if (cells_[i].side != StatusSide::Right || !cells_[i].visible) continue;
    const int w = CellWidth(static_cast<StatusCell>(i));
    rects[i] = {right - w, top, right, bottom};
    right -= w;
  }
  return rects;
}

void TStatusBar::Paint(TCanvas& canvas, int width) const {
  if (height_ <= 0 || width <= 0) return;
  TBorder bar;
  bar.SetColor(kStatusBarColor);
  bar.SetBorderwidthNew(2);
  bar.SetBounds(0, 0, width, height_);
  bar.Paint(canvas);
  const auto rects = Layout(width);
  for (std::size_t i = 0; i < kStatusCellCount; ++i) {
    const TRect& r = rects[i];
    if (r.Empty()) continue;
    const StatusCellView& cell = cells_[i];
    TBorder frame;
    frame.SetColor(kStatusBarColor);
    frame.SetBorderWidth(cell.frameWidth);
    frame.SetBorderDark(30);
    frame.SetBorderDirection(TBorderDirection::bdDown);
    frame.SetWarningColor(kStatusWarningColor);
    frame.SetFontColor(cell.fontColor);
    frame.SetWarning(cell.warning);
    frame.SetBounds(r.left, r.top, r.Width(), r.Height());
    canvas.Save();
    // Moves the origin to the cell's corner, which is why the text rectangle below starts at 0, 0.
    // The Restore at the end of the loop undoes it before the next cell.
    canvas.Translate(r.left, r.top);
    frame.Paint(canvas);
    // A copy, so that one cell's colour does not carry over into the bar's font.
    TFont font = font_;
    font.color = cell.warning ? frame.WarningFontColor() : cell.fontColor;
    canvas.SetFont(font);
    TTextFormat format;
    format.align = THorzAlign::Center;
    format.vertical = TVertAlign::Center;
    format.singleLine = true;
    // Draws an ampersand in the text as it is instead of taking it for an accelerator mark.
    format.noPrefix = true;
    canvas.DrawText({0, 0, r.Width(), r.Height()}, cell.text, format);
    canvas.Restore();
  }
}

// Seconds appear only when the time stands alone: both flags give "2024-03-05 09:07", time alone
// "09:07:30", and neither an empty string.
std::string DateTimeText(bool date, bool time, std::time_t now,
                         const std::function<std::string(std::time_t)>& shortDate) {
  std::tm local{};
  localtime_r(&now, &local);
  const std::string hhmm = TwoDigits(local.tm_hour) + ":" + TwoDigits(local.tm_min);
  auto dateText = [&] {
    if (shortDate) return shortDate(now);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 become 2024 and 03.
    return std::to_string(local.tm_year + 1900) + "-" + TwoDigits(local.tm_mon + 1) + "-" + TwoDigits(local.tm_mday);
  };
  if (date && time) return dateText() + " " + hhmm;
  if (date) return dateText();
  if (time) return hhmm + ":" + TwoDigits(local.tm_sec);
  return {};
}

}  // namespace orbel
