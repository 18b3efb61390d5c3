#pragma once
// What the report table grid asks of the window that shows it: its client size, repaint
// requests, scroll bars, caret, cursor, focus, mouse capture, text measuring, the canvas for
// drawing one cell at once, and the clipboard. Every method has a neutral default, so a grid
// without a window (and a test) overrides only what it needs.
#include "controls/table_grid/table_grid_types.h"

#include <string>

namespace orbel {

class TCanvas;
class TTextClipboard;

// The grid's cursors; the numbers are the cursor ids the grid registers.
enum class TGridCursor : int {
  Default = 0,
  HorzSplit = 1,
  Plus = 101,
  Cross = 102,
  Right = 103,
  Down = 104,
  LeftTop = 105,
};

class TTableGridView {
public:
  virtual ~TTableGridView() = default;
  virtual int ClientWidth() const { return 200; }
  virtual int ClientHeight() const { return 200; }
  // Requests a repaint of a client rectangle (the background is not erased first).
  virtual void Invalidate(const TRect& r) {}
  virtual void InvalidateAll() {}
  // Bar 0 horizontal, 1 vertical; mask 5 sets range and position, 4 the position only.
  virtual void SetScrollBar(int bar, int max, int mask, int pos) {}
  virtual void ShowHideScrollBar(bool horz, bool vert) {}
  virtual bool HasFocus() const { return false; }
  virtual void TakeFocus() {}
  virtual void CaptureMouse(bool capture) {}
  virtual void SetCursor(TGridCursor cursor) {}
  // A caret one pixel wide, as high as "gM" in the font plus 2 pixels, hidden.
  virtual void CreateCaret(const TFont& font) {}
  virtual void DestroyCaret() {}
  virtual void ShowCaretAt(int x, int y) {}
  virtual void HideCaret() {}
  // Width of a text in a font; 0 when nothing can be measured.
  virtual int TextWidth(const TFont& font, const std::string& text) { return 0; }
  // The canvas on which one cell is redrawn at once, none when the window cannot draw now;
  // CellDrawn tells the window which part changed.
  virtual TCanvas* ImmediateCanvas() { return nullptr; }
  virtual void CellDrawn(const TRect& r) {}
  virtual TTextClipboard* Clipboard() { return nullptr; }
};

}  // namespace orbel
