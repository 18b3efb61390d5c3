// Drawing of the grid: background, body cells with their grid-line marks, merged ranges, the
// selection with its fill handle, then the gutter, header and footer over them.
#include "controls/table_grid/grid_text.h"
#include "controls/table_grid/table_grid.h"

#include <algorithm>
#include <climits>

namespace orbel {

namespace {

TPen SolidPen(TColor color, int width = 1) { return {ColorToRGB(color), width, TPenStyle::Solid}; }
TBrush SolidBrush(TColor color) { return {ColorToRGB(color), TBrushStyle::Solid}; }
TBrush ClearBrush() { return {clWhite, TBrushStyle::Clear}; }

// Fonts keep their colours as TColor values, so these are resolved just before the canvas gets
// them, as the pen and brush helpers do.
TFont Resolved(TFont font) {
  font.color = ColorToRGB(font.color);
  return font;
}

TRect Shrunk(const TRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy}; }

int ClampPixel(long long v) { return static_cast<int>(std::clamp<long long>(v, -1000000000, 1000000000)); }

}  // namespace

// Widens the scrolled range by one row at both ends, so that partly shown rows are included. With
// rows of 18, offset 90, client height 200 and a header of 18, the range is 4 to 272 / 18 + 1 =
// 16, capped at the last row. An empty grid gives last = -1, and loops over the range do nothing.
void TTableGrid::VisibleRows(int& first, int& last) const {
  const int h = defRowHeight_;
  first = std::max(layout_.VertOffset / h - 1, 0);
  const long long bottom = static_cast<long long>(layout_.VertOffset) + view_->ClientHeight() - layout_.FixedHeight;
  last = static_cast<int>(std::min<long long>(bottom / h + 1, rowCount_ - 1));
}

void TTableGrid::Paint(TCanvas& canvas) {
  // Batch changes such as a paste set updating_ and invalidate the cells once it is cleared again,
  // so half-changed contents are not drawn.
  if (updating_) return;
  canvas.SetPen(SolidPen(gridColor_));
  canvas.SetBrush(SolidBrush(color_));
  canvas.FillRect(ClientRect());
  if (rowCount_ == 0 || ColCount() == 0) return;
  int first = 0;
  int last = -1;
  VisibleRows(first, last);
  for (int c = 0; c < ColCount(); ++c) {
    if (!columns_[c].Visible()) continue;
    const std::vector<TCellEntry>& strings = columns_[c].Strings();
    for (int r = first; r <= last; ++r) {
      // A cell covered by a merged range is left to DrawMergedCell below. The column's strings may
      // be fewer than the rows; a row beyond them has no entry to mark it and is drawn as a plain
      // cell.
      const bool covered = static_cast<std::size_t>(r) < strings.size() &&
                           strings[static_cast<std::size_t>(r)].Object == kMergedCellObject;
      if (!covered) DrawCell(canvas, c, r);
    }
  }
  for (std::size_t i = 0; i < mergeds_.size(); ++i) DrawMergedCell(canvas, static_cast<int>(i));
  if (enabled_) DrawSelection(canvas);
  // The fixed parts come last because cells, merged ranges and the selection are not clipped to
  // CellBox here; whatever sticks out over the edges is painted over.
  RenderGutter(canvas);
  RenderHeader(canvas);
  if (showFooter_) RenderFooter(canvas);
}

void TTableGrid::DrawCell(TCanvas& canvas, int col, int row) {
  TRect r = ClientCellRect(col, row);
  if (!RectsMeet(r, layout_.CellBox)) return;
  // A repaint of part of the client skips the cells outside it.
  if (const auto& clip = canvas.DeviceClip();
      clip && !RectsMeet(r, clip->Offset(-canvas.Origin().x, -canvas.Origin().y))) {
    return;
  }
  const TTableColumn& column = columns_[col];
  TFont font = column.Font();
  if (!enabled_) font.color = gridColor_;
  canvas.SetFont(Resolved(font));
  canvas.SetPen(SolidPen(gridColor_));
  canvas.SetBrush(SolidBrush(GetCellColor(col, row)));
  bool handled = false;
  // The handler finds font, pen and brush already set for the cell. Once it sets handled, grid
  // lines, background and text are all left to it.
  if (OnDrawCell) OnDrawCell(*this, canvas, col, row, r, handled);
  if (handled) return;
  if (showGrid_) {
    const std::string& mark = SafeGetFormat(col, row);
    if (mark == "=") {
      canvas.Rectangle(r);
    } else {
      // Cell rectangles overlap by one pixel, so this cell's right line falls on its neighbour's
      // left line: a cell from 0 to 51 draws at 50, where the next one begins. Horizontal lines
      // appear just for the marks that ask for them.
      canvas.Line(r.left, r.top, r.left, r.bottom);
      canvas.Line(r.right - 1, r.top, r.right - 1, r.bottom);
      if (mark == "-") canvas.Line(r.left, r.top, r.right - 1, r.top);
      if (mark == "_") canvas.Line(r.left, r.bottom - 1, r.right, r.bottom - 1);
    }
  }
  // Keeps the fill off the lines just drawn.
  r = Shrunk(r, 1, 1);
  canvas.FillRect(r);
  canvas.SetBrush(ClearBrush());
  DrawString(canvas, SafeGetCell(col, row), Shrunk(r, 3, 1), column.HorzAlign(), column.VertAlign(), false);
}

// Redraws one cell without a full Paint and returns the point DrawString reports for the caret.
// The result is -1, -1 when the cell is out of view, when a handler drew it, or when there is no
// immediate canvas and the cell is invalidated for a later Paint instead.
TPoint TTableGrid::FastDrawCell(int col, int row, bool fit) {
  TRect r = ClientCellRect(col, row);
  if (!IsCell(col, row) || !RectsMeet(r, layout_.CellBox)) return {-1, -1};
  TCanvas* canvas = view_->ImmediateCanvas();
  if (canvas == nullptr) {
    view_->Invalidate(r);
    return {-1, -1};
  }
  // Drawn straight onto the window: kept inside the cell area, off the fixed parts.
  canvas->Save();
  canvas->IntersectClipRect(layout_.CellBox);
  const TTableColumn& column = columns_[col];
  canvas->SetBrush(SolidBrush(GetCellColor(col, row)));
  canvas->SetFont(Resolved(column.Font()));
  TPoint caret{-1, -1};
  bool handled = false;
  if (OnDrawCell) OnDrawCell(*this, *canvas, col, row, r, handled);
  if (!handled) {
    // The same 4 and 2 pixels that DrawCell's two insets add up to, so the text does not shift
    // between the two methods and the grid lines stay untouched.
    r = Shrunk(r, 4, 2);
    canvas->FillRect(r);
    canvas->SetBrush(ClearBrush());
    caret = DrawString(*canvas, SafeGetCell(col, row), r, column.HorzAlign(), column.VertAlign(), fit);
  }
  canvas->Restore();
  // The rectangle is computed again because r has been shrunk by now.
  view_->CellDrawn(ClientCellRect(col, row));
  return caret;
}

void TTableGrid::DrawMergedCell(TCanvas& canvas, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= mergeds_.size()) return;
  const TMergeCell& m = *mergeds_[static_cast<std::size_t>(index)];
  const long long h = defRowHeight_;
  // Right may lie beyond the last column, so it is capped before 1 is added, which also keeps the
  // addition from overflowing.
  const int afterLast = m.Rc.Right >= ColCount() ? ColCount() : m.Rc.Right + 1;
  TRect r = CellRectToClient({GetColCoord(m.Rc.Left) - 1, ClampPixel(m.Rc.Top * h - 1), GetColCoord(afterLast),
                              ClampPixel((m.Rc.Bottom + 1LL) * h)});
  if (!RectsMeet(r, layout_.CellBox)) return;
  TFont font = m.Font;
  if (!enabled_) font.color = gridColor_;
  canvas.SetFont(Resolved(font));
  canvas.SetPen(SolidPen(gridColor_));
  canvas.SetBrush(SolidBrush(m.Color));
  if (showGrid_) {
    canvas.Rectangle(r);
  } else {
    canvas.FillRect(r);
  }
  canvas.SetBrush(ClearBrush());
  DrawString(canvas, m.Caption, Shrunk(r, 4, 2), m.HorzAlign, m.VertAlign, false);
}

void TTableGrid::DrawSelection(TCanvas& canvas) {
  if (!HasActiveCell()) return;
  const TCellRange& s = selectArea_;
  // The frame runs from the top left cell's corner to the bottom right cell's, both inclusive.
  const TRect first = ClientCellRect(s.Left, s.Top);
  const TRect last = ClientCellRect(s.Right, s.Bottom);
  const TRect r{first.left, first.top, last.right, last.bottom};
  const TColor ink = view_->HasFocus() ? clBlack : gridColor_;
  canvas.SetPen(SolidPen(ink, 3));
  canvas.SetBrush(ClearBrush());
  canvas.Rectangle(r);
  canvas.SetPen(SolidPen(clWhite));
  canvas.SetBrush(SolidBrush(ink));
  // The handle is a 6-pixel square, by default centred on the lower right corner: for a corner at
  // 81, 55 it spans 78 to 84 and 52 to 58. The other positions last for a single drawing, since
  // smallBoxPos_ goes back to 0 below.
  switch (smallBoxPos_) {
    case 1: smallBox_ = {r.right - 3, r.top + 2, r.right + 3, r.top + 8}; break;
    case 2: smallBox_ = {r.left + 2, r.bottom - 3, r.left + 8, r.bottom + 3}; break;
    default: smallBox_ = {r.right - 3, r.bottom - 3, r.right + 3, r.bottom + 3}; break;
  }
  canvas.Rectangle(smallBox_);
  smallBoxPos_ = 0;
  // A Left of -1 means there is no source block to outline; FinishFill sets it so.
  if (smallBoxArea_.Left != -1) {
    const TRect a = ClientCellRect(smallBoxArea_.Left, smallBoxArea_.Top);
    const TRect b = ClientCellRect(smallBoxArea_.Right, smallBoxArea_.Bottom);
    canvas.SetPen({ColorToRGB(clBlack), 1, TPenStyle::Dot});
    canvas.SetBrush(ClearBrush());
    canvas.Rectangle({a.left, a.top, b.right, b.bottom});
    canvas.SetPen(SolidPen(clBlack));
  }
}

void TTableGrid::DrawFixCell(TCanvas& canvas, const TRect& rc, const std::string& str, const TFont& font,
                             const TOnDrawHeaderEvent& event) {
  canvas.SetPen(SolidPen(gridColor_));
  canvas.SetBrush(SolidBrush(headerColor_));
  canvas.SetFont(Resolved(font));
  bool handled = false;
  if (event) event(*this, canvas, rc, str, handled);
  if (handled) return;
  canvas.Rectangle(rc);
  canvas.SetBrush(ClearBrush());
  DrawStringMulti(canvas, str, {rc.left + 2, rc.top + 2, rc.right - 3, rc.bottom - 3}, THorzAlign::Center,
                  TVertAlign::Center);
}

void TTableGrid::RenderGutter(TCanvas& canvas) {
  if (gutterKind_ == TGutterKind::gkNone) return;
  // Half-scrolled rows must not run into the header or footer, hence the clip to CellBox's top and
  // bottom; it starts at 0 because the gutter lies left of CellBox.
  const TRect clip{0, layout_.CellBox.top, layout_.CellBox.right, layout_.CellBox.bottom};
  canvas.Save();
  canvas.IntersectClipRect(clip);
  const int h = defRowHeight_;
  const int dy = layout_.FixedHeight - layout_.VertOffset;
  int first = 0;
  int last = -1;
  VisibleRows(first, last);
  for (int r = first; r <= last; ++r) {
    const TRect rc{0, r * h + dy, gutterWidth_ + 1, (r + 1) * h + 1 + dy};
    if (!RectsMeet(rc, clip)) continue;
    std::string text;
    if (gutterKind_ == TGutterKind::gkNumber) text = std::to_string(r + 1);
    if (gutterKind_ == TGutterKind::gkString && static_cast<std::size_t>(r) < gutterStrings_.size()) {
      text = gutterStrings_[static_cast<std::size_t>(r)];
    }
    DrawFixCell(canvas, rc, text, gutterFont_, OnDrawGutter);
    if (gutterKind_ == TGutterKind::gkPointer && r == row_) {
      // A triangle 8 pixels wide, centred in the gutter. With a gutter of 20 and rows of 18, its
      // upright side is at x 6 from 5 to 14 below the row's top, and its tip at x 14, 9 below.
      const int x0 = (gutterWidth_ - 8) / 2;
      const int b = (h - 8) / 2;
      canvas.SetPen(SolidPen(clGray));
      canvas.Line(x0, rc.bottom - b, x0, rc.top + b);
      canvas.Line(x0, rc.top + b, x0 + 8, rc.top + h / 2);
      canvas.SetPen(SolidPen(clSilver));
      canvas.Line(x0 + 8, rc.top + h / 2, x0, rc.bottom - b);
    }
  }
  canvas.Restore();
}

void TTableGrid::RenderHeader(TCanvas& canvas) {
  const int h = defRowHeight_;
  const int dx = layout_.FixedWidth - layout_.HorzOffset;
  const TRect client = ClientRect();
  for (const THeaderInfo& cell : headerInfos_) {
    const TRect rc = TRect{GetColCoord(cell.Rc.Left) - 1, cell.Rc.Top * h, GetColCoord(cell.Rc.Right + 1),
                           (cell.Rc.Bottom + 1) * h + 1}
                         .Offset(dx, 0);
    if (RectsMeet(rc, client)) DrawFixCell(canvas, rc, cell.Str, headerFont_, OnDrawHeader);
  }
  // The corner is drawn after the header cells, to cover those scrolled left into the gutter's
  // width.
  DrawFixCell(canvas, {0, 0, layout_.FixedWidth + 1, layout_.FixedHeight + 1}, std::string(), headerFont_,
              OnDrawHeader);
}

void TTableGrid::RenderFooter(TCanvas& canvas) {
  const int h = defRowHeight_;
  const int top = layout_.FooterTop;
  const int dx = layout_.FixedWidth - layout_.HorzOffset;
  const TRect client = ClientRect();
  for (int c = 0; c < ColCount(); ++c) {
    const TRect rc = TRect{GetColCoord(c) - 1, top, GetColCoord(c + 1), top + h + 1}.Offset(dx, 0);
    if (RectsMeet(rc, client)) DrawFixCell(canvas, rc, columns_[c].Footer(), footerFont_, OnDrawFooter);
  }
  DrawFixCell(canvas, {0, top, layout_.FixedWidth + 1, top + h + 1}, std::string(), footerFont_, OnDrawFooter);
  canvas.SetBrush(SolidBrush(color_));
  // Clears the strip under the footer, where the lowest cells may have been painted. With a client
  // height of 200 and the footer at 180 with rows of 18, this is the single pixel row at 199.
  canvas.FillRect({0, top + h + 1, std::min(layout_.AllWidth, client.right) + 1, client.bottom});
}

}  // namespace orbel
