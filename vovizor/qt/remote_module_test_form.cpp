/*
 * Builds a small tool window once and afterwards only repaints it from the logic object, which
 * holds the state. The constructor gives each value label an object name, installs OnChange and
 * OnClose on the logic and paints a first time; Refresh finds the labels again by those names.
 * Clicks travel the other way, as calls into the logic. Both hooks capture the form, so they are
 * cleared in the destructor, and the logic must outlive the form.
 */
#include "vovizor/qt/remote_module_test_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "vovizor/qt/translated_text.h"
#include "vovizor/remote/remote_module_test.h"

namespace orbel {
namespace {

// The rows: caption beside the value label's name.
struct Row {
  const char* caption;
  const char* name;
};
constexpr Row kRows[] = {
    {"Sync Search", "lbDetectResult"},  {"Serial Number", "lbSerial"},     {"Orientation", "lbOrientation"},
    {"Temperature", "lbTemperature"},   {"State Duration", "lbStateTime"}, {"Type", "lbType"},
    {"Meas Cycle Time", "lbMeasTime"},  {"Frequecy Range", "lbFreqRange"}, {"Maximum Sweep Time", "lbSweepTime"},
    {"ACM Data File", "lbCopyFile"},
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TRemoteModuleTestForm::TRemoteModuleTestForm(TRemoteModuleTest& logic, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), logic_(logic) {
  setWindowTitle(Tr(TRemoteModuleTest::kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // The busy picture: an indicator without end that the style animates.
  auto* busy = new QProgressBar(this);
  busy->setObjectName("Image1");
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setFixedWidth(48);
  top->addWidget(busy);
  auto* caption = new QLabel(this);
  caption->setObjectName("lbCaption");
  top->addWidget(caption, 1);
  layout->addLayout(top);
  auto* grid = new QGridLayout;
  int r = 0;
  // The names in kRows are the keys Refresh looks up and dereferences without a null test, so a
  // row renamed or removed here must change there too.
  for (const Row& row : kRows) {
    grid->addWidget(new QLabel(Tr(row.caption), this), r, 0);
    auto* value = new QLabel(this);
    value->setObjectName(row.name);
    grid->addWidget(value, r++, 1);
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* restart = new QPushButton(Tr("Restart"), this);
  restart->setObjectName("btRestart");
  connect(restart, &QPushButton::clicked, this, [this] { logic_.RestartClick(); });
  auto* close = new QPushButton(Tr("Close"), this);
  close->setObjectName("btClose");
  // Connecting to reject, which is virtual, sends this button and the Escape key through the
  // override below, so the logic hears of both.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addStretch();
  buttons->addWidget(restart);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  // The hooks and the first Refresh come last because Refresh needs the labels and the Restart
  // button to exist.
  logic_.OnChange = [this] { Refresh(); };
  // Calls done and not reject, since the override of reject would report the close back to the
  // logic that has just asked for it.
  logic_.OnClose = [this] { done(QDialog::Rejected); };
  Refresh();
  if (parent) move(parent->geometry().center() - rect().center());
}

TRemoteModuleTestForm::~TRemoteModuleTestForm() {
  logic_.OnChange = nullptr;
  logic_.OnClose = nullptr;
}

QLabel* TRemoteModuleTestForm::Value(const char* name) const { return findChild<QLabel*>(name); }
QPushButton* TRemoteModuleTestForm::Button(const char* name) const { return findChild<QPushButton*>(name); }
QProgressBar* TRemoteModuleTestForm::BusyPicture() const { return findChild<QProgressBar*>("Image1"); }

// The logic is told first, while the dialog is still open; the base call then ends it with the
// Rejected result.
void TRemoteModuleTestForm::reject() {
  logic_.CloseClick();
  QDialog::reject();
}

void TRemoteModuleTestForm::Refresh() {
  BusyPicture()->setVisible(logic_.BusyShown());
  Value("lbCaption")->setText(Q(logic_.CaptionText()));
  // Visibility and text are set separately, so a hidden result label already carries the current
  // text when it is shown again.
  Value("lbDetectResult")->setVisible(logic_.DetectResultShown());
  Value("lbDetectResult")->setText(Q(logic_.DetectResultText()));
  Value("lbSerial")->setText(Q(logic_.SerialText()));
  Value("lbOrientation")->setText(Q(logic_.OrientationText()));
  Value("lbTemperature")->setText(Q(logic_.TemperatureText()));
  Value("lbStateTime")->setText(Q(logic_.StateTimeText()));
  const RemoteImageLabels& image = logic_.ImageLabels();
  Value("lbType")->setText(Q(image.type));
  Value("lbMeasTime")->setText(Q(image.measTime));
  Value("lbFreqRange")->setText(Q(image.freqRange));
  Value("lbSweepTime")->setText(Q(image.sweepTime));
  Value("lbCopyFile")->setText(Q(logic_.CopyFileText()));
  Button("btRestart")->setEnabled(logic_.RestartEnabled());
}

}  // namespace orbel
