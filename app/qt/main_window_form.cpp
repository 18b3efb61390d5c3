#include "app/qt/main_window_form.h"

#include "app/main_window.h"
#include "app/qt/cellar_widget.h"
#include "app/qt/soft_key_panel.h"
#include "controls/qt/input_mapping.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace orbel {

namespace {

QRect ToQRect(const TRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// What the graph area leaves uncovered gets the window's colour.
void FillRest(QPainter& painter, const QWidget& widget, QRegion rest) {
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

void TMainForm::ApplyPanels(const TMain& main) {
  const MainWindowLayout& l = main.Layout();
  const bool hidden = main.DisplayHidden();
  softKeyBar_->setGeometry(ToQRect(l.softKeys));
  softKeyBar_->setVisible(!hidden && !l.softKeys.Empty());
  softKeyBar_->setEnabled(main.SoftKeysEnabled());
  leftFrame_->setGeometry(ToQRect(l.leftFrame));
  leftFrame_->setVisible(!hidden);
  leftFrame_->setEnabled(main.LeftPartEnabled());
  graphArea_->setGeometry(ToQRect(l.graphArea));
  const bool cellar = main.Cellar().Visible();
  splitter_->setGeometry(ToQRect(l.splitter));
  splitter_->setVisible(cellar);
  cellar_->setGeometry(ToQRect(l.cellar));
  cellar_->setVisible(cellar);
  cellar_->Follow(main.Cellar());
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !hooks_.keyDown) return false;
  // Once per press: where Qt delivers it first (a key the control ignores goes on to its
  // parents), and only for this form's controls.
  QWidget* focus = QApplication::focusWidget();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != this || widget != (focus ? focus : this)) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  return hooks_.keyDown(ToKeyCode(key->key()), ToShiftState(key->modifiers(), QApplication::mouseButtons()));
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (hooks_.onClose) hooks_.onClose();
  event->accept();
}

void TMainForm::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  QRegion rest = event->region();
  if (hooks_.paint) rest -= hooks_.paint(painter, event->region());
  FillRest(painter, *this, rest);
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  if (hooks_.resized) hooks_.resized(event->size().width(), event->size().height());
}

}  // namespace orbel
