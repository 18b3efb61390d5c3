/*
 * Hosts the main window's panels as child widgets and turns Qt events into calls on the hooks.
 * Resizes report the client size, and ApplyPanels places the children by the layout it reads from
 * TMain. Client coordinates begin below the menu bar, so ClientTop is added on the way to Qt and
 * taken off on the way to the hooks. The form and the graph area paint separately, each filling
 * what its hook reports as uncovered.
 */
#include "app/qt/main_window_form.h"

#include "app/main_window.h"
#include "app/keys/main_menu.h"
#include "app/qt/cellar_widget.h"
#include "app/qt/main_menu_bar.h"
#include "app/qt/soft_key_panel.h"
#include "controls/qt/input_mapping.h"
#include "platform/main_thread_ledger.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace orbel {

namespace {

// A rectangle of the client area in the form's coordinates, below the menu bar.
QRect ToQRect(const TRect& r, int top = 0) { return {r.left, r.top + top, r.Width(), r.Height()}; }

// What the graph area leaves uncovered gets the window's colour.
void FillRest(QPainter& painter, const QWidget& widget, QRegion rest) {
  // Both widgets are marked opaque, so Qt clears nothing before they paint; an area left out here
  // would keep stale pixels.
  for (const QRect& r : rest) painter.fillRect(r, widget.palette().window());
}

}  // namespace

class TMainForm::GraphAreaWidget final : public QWidget {
public:
  GraphAreaWidget(const Hooks& hooks, QWidget* parent) : QWidget(parent), hooks_(hooks) {
    setObjectName("plGraphArea");
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    platform::MainThreadWorkScope work(platform::MainThreadWork::Painting);
    QPainter painter(this);
    QRegion rest = event->region();
    if (hooks_.paintGraphArea) rest -= hooks_.paintGraphArea(painter, event->region());
    FillRest(painter, *this, rest);
  }

private:
  const Hooks& hooks_;
};

TMainForm::TMainForm(Hooks hooks) : hooks_(std::move(hooks)) {
  setObjectName("Main");
  setAttribute(Qt::WA_OpaquePaintEvent);
  leftFrame_ = new QWidget(this);
  leftFrame_->setObjectName("pnLeftFrame");
  // Takes the member hooks_, not the argument, which was moved from and ends with the constructor;
  // the widget keeps a reference.
  graphArea_ = new GraphAreaWidget(hooks_, leftFrame_);
  splitter_ = new TCellarSplitter(
      [this](int height) {
        if (hooks_.cellarSplitterMoved) hooks_.cellarSplitterMoved(height);
      },
      leftFrame_);
  cellar_ = new TCellarWidget(leftFrame_);
  softKeyBar_ = new TSoftKeyPanel(this);
  softKeyBar_->hide();
  resize(1024, 768);
  // The form sees every key of its controls first.
  if (qApp) qApp->installEventFilter(this);
}

TMainForm::~TMainForm() = default;

QWidget& TMainForm::GraphArea() const { return *graphArea_; }

void TMainForm::AttachMainMenu(TMain& main) {
  if (menuBar_) return;
  menuBar_ = new TMainMenuBar(main.Controllers().Menus().MainMenu(), this);
  menuBar_->ApplyLook(main.Controllers().Menus().Bar(), main.Controllers().Panels().DisplayHidden());
  menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
  // The bar needs its geometry first, since ClientHeight reads its height: a 768 pixel form with a
  // 24 pixel bar reports 744.
  if (hooks_.resized) hooks_.resized(width(), ClientHeight());
}

void TMainForm::UpdateClient(int left, int top, int width, int height) {
  const QRect part(left, top + ClientTop(), width, height);
  if (part.isEmpty()) return;
  QRegion rest(part);
  if (graphArea_->isVisible()) {
    const QRect graph(graphArea_->mapTo(this, QPoint(0, 0)), graphArea_->size());
    const QRect inGraph = part.intersected(graph);
    // Turns form coordinates into the widget's own. With a 24 pixel bar and the graph area at (0,
    // 24), client y 100 is form y 124 and graph y 100 again.
    if (!inGraph.isEmpty()) graphArea_->update(inGraph.translated(-graph.topLeft()));
    rest -= graph;
  }
  if (!rest.isEmpty()) update(rest);
}

// Asks isHidden rather than isVisible, which is false until the form itself is shown and would
// lose the bar's height before then.
int TMainForm::ClientTop() const { return menuBar_ && !menuBar_->isHidden() ? menuBar_->height() : 0; }

void TMainForm::ApplyPanels(const TMain& main) {
  if (menuBar_) {
    // Must be read before ApplyLook shows or hides the bar. A nested call from the resized hook
    // finds the bar already changed, so it does not call the hook again.
    const int before = ClientTop();
    // The remote-control label covers the whole form, bar and all.
    menuBar_->ApplyLook(main.Controllers().Menus().Bar(), main.Controllers().Panels().DisplayHidden());
    menuBar_->setGeometry(0, 0, width(), menuBar_->sizeHint().height());
    // A bar shown or hidden changes the client height: the window lays itself out again.
    if (ClientTop() != before && hooks_.resized) hooks_.resized(width(), ClientHeight());
  }
  // Read after the resized hook has run, so that the panels are placed with the new offset.
  const int top = ClientTop();
  const MainWindowLayout& l = main.Controllers().Panels().Layout();
  const bool hidden = main.Controllers().Panels().DisplayHidden();
  softKeyBar_->setGeometry(ToQRect(l.softKeys, top));
  softKeyBar_->setVisible(!hidden && !l.softKeys.Empty());
  softKeyBar_->setEnabled(main.Controllers().Locks().SoftKeysEnabled());
  leftFrame_->setGeometry(ToQRect(l.leftFrame, top));
  leftFrame_->setVisible(!hidden);
  leftFrame_->setEnabled(main.Controllers().Locks().LeftPartEnabled());
  // The graph area, splitter and cellar are children of the left frame, which already carries the
  // bar's offset; adding top here would count it twice.
  graphArea_->setGeometry(ToQRect(l.graphArea));
  const bool cellar = main.Controllers().Cellar().Panel().Visible();
  splitter_->setGeometry(ToQRect(l.splitter));
  splitter_->setVisible(cellar);
  cellar_->setGeometry(ToQRect(l.cellar));
  cellar_->setVisible(cellar);
  cellar_->Follow(main.Controllers().Cellar().Panel());
}

// Installed on the application, so it also sees events of other windows and of objects that are
// not widgets. Returning true stops the event there; false lets it go on.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !hooks_.keyDown) return false;
  // Once per press: where Qt delivers it first (a key the control ignores goes on to its
  // parents), and only for this form's controls.
  QWidget* focus = QApplication::focusWidget();
  auto* widget = qobject_cast<QWidget*>(watched);
  // With nothing focused the form itself counts as the receiver. Qt's window object gets the key
  // before any widget does, and the cast drops that delivery.
  if (!widget || widget->window() != this || widget != (focus ? focus : this)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  return hooks_.keyDown(ToKeyCode(key->key()), ToShiftState(key->modifiers(), QApplication::mouseButtons()));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // The hook returns nothing, so it cannot keep the window open.
  if (hooks_.onClose) hooks_.onClose();
  event->accept();
}

void TMainForm::paintEvent(QPaintEvent* event) {
  platform::MainThreadWorkScope work(platform::MainThreadWork::Painting);
  QPainter painter(this);
  // The hooks paint in the client area's coordinates.
  const int top = ClientTop();
  painter.translate(0, top);
  // The region moves up as far as the painter moved down: under a 24 pixel bar, form y 124 is
  // client y 100 for the hook and for FillRest.
  QRegion rest = event->region().translated(0, -top);
  if (hooks_.paint) rest -= hooks_.paint(painter, rest);
  FillRest(painter, *this, rest);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  if (menuBar_) menuBar_->setGeometry(0, 0, event->size().width(), menuBar_->sizeHint().height());
  // Follows the bar's placing, as ClientTop reads the bar's height.
  if (hooks_.resized) hooks_.resized(event->size().width(), event->size().height() - ClientTop());
}

}  // namespace orbel
