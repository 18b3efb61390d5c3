// Synthetic mouse events on an offscreen channel window widget: the diagram under the pointer
// gets them, shows its cursor, and a drag changes the trace.
#include "display/qt/diagram_mouse_router.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

#include "display/channel_window.h"
#include "display/diagram_cursors.h"
#include "display/display_settings.h"
#include "display/qt/channel_window_widget.h"
#include "foundation/numerics/numeric.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel {
namespace diagram_mouse_router_test {

// Puts a mouse router on a channel window widget that is never shown, so events and cursors can be
// checked without a real pointer.
struct RouterFixture {
  TraceChannelParts parts;
  test::ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TView> view;
  std::unique_ptr<TChannelWindowWidget> widget;
  std::unique_ptr<TDiagramMouseRouter> router;
  DisplaySettings settings;

  RouterFixture() {
    view = std::make_unique<TView>(0);
    TScanRange& range = *view->Channel().ScanRange;
    range.Plan().SetStartFrequency(1e9, true);
    range.Plan().SetStopFrequency(2e9, true);
    Trace().RefreshAxis();
    view->AssignTraces();
    widget = std::make_unique<TChannelWindowWidget>(*view, clBlack);
    widget->SetDisplaySettings(&settings);
    widget->resize(600, 400);
    router = std::make_unique<TDiagramMouseRouter>(*widget, *view);
    router->SetDisplaySettings(settings);
    widget->grab();  // one paint lays the diagram out
  }
  // The router is built on the widget and the view, and the widget on the view, so they go in
  // reverse order. Doing it here also ends them before settings, which is declared last and would
  // otherwise be destroyed first.
  ~RouterFixture() {
    router.reset();
    widget.reset();
    view.reset();
  }
  TTrace& Trace() const { return AsTrace(view->Channel().Trace(0)); }
  // A point of the first diagram's client in widget coordinates.
  QPointF At(int x, int y) const {
    const TRect a = view->PaintAreaRect();
    const TRect d = view->DiagramBounds(0);
    return QPointF(a.left + d.left + x, a.top + d.top + y);
  }
  // Delivers the event to the widget, from where the router must pick it up. sendEvent returns
  // after handling, so a check may follow at once.
  void Send(QEvent::Type type, QPointF p, Qt::MouseButton button = Qt::NoButton) {
    // Qt reports the buttons held after the event: a left press carries the left button, its
    // release none. Moves carry none even during a drag, so the router has to remember the press
    // itself.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, p, widget->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &e);
  }
};

TEST(DiagramMouseRouter, CursorsFollowTheZonesAndAScaleDragStepsTheScale) {
  // The pictures are loaded before the router is used, as the cursor checks further down need
  // their hot spots.
  ASSERT_EQ(LoadDiagramCursors(), 9);
  for (const DiagramCursorImage& image : kDiagramCursorImages) {
    const LoadedDiagramCursor& c = DiagramCursorPicture(image.number);
    EXPECT_EQ(c.picture.Width(), 32) << image.resource;
    EXPECT_EQ(c.hotX, image.hotX);
  }
  RouterFixture fx;
  const DiagramAreas& a = fx.view->SubView(0).Areas();
  ASSERT_FALSE(a.valueLabels.Empty());
  // Two pixels in and ten down from the labels' top left corner, which falls in the upper scale
  // zone.
  const QPointF scale = fx.At(a.valueLabels.left + 2, a.valueLabels.top + 10);
  fx.Send(QEvent::MouseMove, scale);
  EXPECT_EQ(fx.router->Mouse(0).HitKind(), hkScaleTop);
  EXPECT_EQ(fx.widget->cursor().shape(), Qt::BitmapCursor);
  // Every picture cursor has the shape BitmapCursor, so the hot spot tells which picture is shown.
  EXPECT_EQ(fx.widget->cursor().hotSpot(), QPoint(5, 13));
  fx.Send(QEvent::MouseMove, fx.At(a.stimulusLabels.left + 3, a.stimulusLabels.top + 1));
  EXPECT_EQ(fx.router->Mouse(0).HitKind(), hkStimulusStart);
  EXPECT_EQ(fx.widget->cursor().hotSpot(), QPoint(5, 5));
  fx.Send(QEvent::MouseMove, fx.At(a.grid.left + 40, a.grid.top + 40));
  EXPECT_EQ(fx.widget->cursor().shape(), Qt::ArrowCursor);

  fx.Trace().Scales().SetScaleDiv(10);
  // The pointer last stood on the grid, so it returns to the scale zone before the button goes
  // down.
  fx.Send(QEvent::MouseMove, scale);
  fx.Send(QEvent::MouseButtonPress, scale, Qt::LeftButton);
  // Widget rows grow downwards, so taking 3 from y drags upwards.
  fx.Send(QEvent::MouseMove, scale - QPointF(0, 3));
  fx.Send(QEvent::MouseButtonRelease, scale - QPointF(0, 3), Qt::LeftButton);
  // The three pixel drag must move the scale exactly one place up its series from 10, neither none
  // nor several.
  EXPECT_EQ(fx.Trace().CurrentFormat().ScaleDiv, NextSeriesValue(true, kSeries13Steps, 10));

  int raised = 0;
  fx.view->OnDiagramDblClick = [&](TView&) { ++raised; };
  const QPointF grid = fx.At(a.grid.left + 40, a.grid.top + 40);
  // The pointer is moved onto the grid first, so the double click doesn't act on the scale zone
  // where the drag ended.
  fx.Send(QEvent::MouseMove, grid);
  fx.Send(QEvent::MouseButtonDblClick, grid, Qt::LeftButton);
  EXPECT_EQ(raised, 1);
}

}  // namespace diagram_mouse_router_test
}  // namespace orbel
