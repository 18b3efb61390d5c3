#pragma once
// A report table grid on a window that records what the grid asks of it.
#include "controls/recording_canvas.h"
#include "controls/table_grid/table_grid.h"
#include "controls/text_layout.h"
#include "controls/text_clipboard.h"

#include <string>
#include <vector>

namespace orbel::test {

class RecordingGridView : public TTableGridView {
public:
  int width = 400;
  int height = 300;
  bool focused = true;
  int invalidateAllCount = 0;
  std::vector<TRect> invalidated;
  TMemoryClipboard clipboard;
  TGridCursor cursor = TGridCursor::Default;
  TRecordingCanvas immediate;  // where single cells are redrawn at once
  std::vector<TRect> drawnCells;
  int caretX = -1;
  int caretY = -1;
  bool caretShown = false;

  int ClientWidth() const override { return width; }
  int ClientHeight() const override { return height; }
  void Invalidate(const TRect& r) override { invalidated.push_back(r); }
  void InvalidateAll() override { ++invalidateAllCount; }
  bool HasFocus() const override { return focused; }
  void SetCursor(TGridCursor c) override { cursor = c; }
  // The recording canvas's text metrics.
  int TextWidth(const TFont& font, const std::string& text) override {
    return CharacterCount(text) * RecordedCharWidth(font);
  }
  TCanvas* ImmediateCanvas() override { return &immediate; }
  void CellDrawn(const TRect& r) override { drawnCells.push_back(r); }
  void ShowCaretAt(int x, int y) override {
    caretX = x;
    caretY = y;
    caretShown = true;
  }
  void HideCaret() override { caretShown = false; }
  TTextClipboard* Clipboard() override { return &clipboard; }
};

// A grid of `cols` columns of 80 pixels and `rows` rows, its cells named "c<col>r<row>"
// when `named` is set.
struct GridFixture {
  RecordingGridView view;
  TTableGrid grid{&view};

  GridFixture(int cols, int rows, bool named = false) {
    grid.SetColCount(cols);
    grid.SetRowCount(rows);
    if (named) {
      for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) grid.SetCell(c, r, Name(c, r));
      }
    }
  }
  static std::string Name(int c, int r) { return "c" + std::to_string(c) + "r" + std::to_string(r); }

  // The texts of one column, rows first to last.
  std::vector<std::string> ColumnTexts(int col) const {
    std::vector<std::string> texts;
    for (int r = 0; r < grid.RowCount(); ++r) texts.push_back(grid.SafeGetCell(col, r));
    return texts;
  }
  void Type(const std::string& keys) {
    for (char ch : keys) grid.KeyPress(static_cast<unsigned char>(ch));
  }
  void Key(int key, bool shift = false, bool ctrl = false) {
    TShiftState state;
    state.shift = shift;
    state.ctrl = ctrl;
    grid.KeyDown(key, state);
  }
};

}  // namespace orbel::test
