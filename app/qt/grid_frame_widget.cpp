/*
 * Sets a string grid inside two borders and forwards its events to a set of handlers, of which any
 * may be empty. Click, double click and key handlers can return a cell edit request, which Open
 * turns into a text or numeric editor on the grid widget. Layout must run before Render, which
 * draws the borders and footer from the bounds it set; the grid is a child widget of its own.
 */
#include "app/qt/grid_frame_widget.h"

#include "controls/font_scale.h"
#include "controls/qt/offscreen_paint.h"

#include <QPainter>

namespace orbel {

TGridFrameWidget::TGridFrameWidget(TBorder& outer, TBorder& inner, TEmiStringGrid& grid, TGridFrameHandlers handlers,
                                   QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner), grid_(grid), handlers_(std::move(handlers)),
      gridWidget_(new TStringGridWidget(grid, this)) {
  grid_.OnClick = [this](TControl&) {
    if (handlers_.click) Open(handlers_.click());
    update();
  };
  grid_.OnDblClick = [this](TControl&) {
    if (handlers_.dblClick) Open(handlers_.dblClick());
    update();
  };
  grid_.OnKeyPress = [this](TEmiStringGrid&, char32_t key) {
    if (handlers_.keyPress) Open(handlers_.keyPress(key));
    update();
  };
  grid_.OnEnter = [this](TControl&) {
    if (handlers_.enter) handlers_.enter(GetFontScale(grid_.Font()));
    // The handler has just received a new font scale, so the places are worked out again before
    // the repaint.
    Layout();
    update();
  };
  grid_.OnExit = [this](TControl&) {
    if (handlers_.exit) handlers_.exit();
    update();
  };
  // Focus given to the frame goes to the grid widget.
  setFocusProxy(gridWidget_);
}

// The grid is only referenced, and its callbacks capture this widget, so they are emptied before
// it goes.
TGridFrameWidget::~TGridFrameWidget() {
  for (TNotifyEvent* e : {&grid_.OnClick, &grid_.OnDblClick, &grid_.OnEnter, &grid_.OnExit}) *e = {};
  grid_.OnKeyPress = {};
}

// The texts and callbacks are moved out of the request, so each request opens one editor; an empty
// one does nothing.
void TGridFrameWidget::Open(std::optional<TCellEditRequest> request) {
  if (!request) return;
  if (request->text)
    gridWidget_->OpenText(request->rect, std::move(request->initialText), std::move(request->onSetText));
  else
    gridWidget_->OpenNumeric(request->rect, std::move(request->binding), request->firstChar);
}

void TGridFrameWidget::Layout() {
  outer_.SetBounds(0, 0, width(), height());
  const TRect o = outer_.ClientArea();
  // The footer is taken from the inner border's height: 200 less a footer of 20 leaves 180. A
  // footer taller than the area gives 0, not a negative height.
  inner_.SetBounds(o.left, o.top, o.Width(), std::max(0, o.Height() - FooterHeight()));
  const TRect i = inner_.ClientArea();
  gridWidget_->setGeometry(o.left + i.left, o.top + i.top, i.Width(), i.Height());
}

QImage TGridFrameWidget::Render() const {
  return PaintOffscreen(width(), height(), outer_.Color(), [this](TCanvas& canvas) {
    outer_.Paint(canvas);
    const TRect o = outer_.ClientArea();
    canvas.Save();
    canvas.Translate(o.left, o.top);
    inner_.Paint(canvas);
    if (handlers_.footerText && FooterHeight() > 0) {
      // The strip starts where the inner border ends, so with those numbers it spans 180 to 200 in
      // the outer client area.
      const TRect footer{0, inner_.Height(), o.Width(), o.Height()};
      TFont font = grid_.Font();
      font.color = clBlack;
      canvas.SetFont(font);
      canvas.SetBrush({ColorToRGB(outer_.Color()), TBrushStyle::Solid});
      TTextFormat format;
      format.singleLine = true;
      format.vertical = TVertAlign::Center;
      canvas.DrawText({footer.left + 4, footer.top, footer.right - 4, footer.bottom}, handlers_.footerText(), format);
    }
    canvas.Restore();
  });
}

void TGridFrameWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, Render());
}

void TGridFrameWidget::resizeEvent(QResizeEvent*) { Layout(); }

}  // namespace orbel
