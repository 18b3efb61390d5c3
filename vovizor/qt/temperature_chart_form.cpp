/*
 * Connects a stay-on-top window to a chart logic object that decides when the window is visible.
 * Clicks and check box changes are passed to the logic, and showing or hiding comes back through
 * OnVisibleChanged into SetShown. The Close button and the window's own close button therefore
 * only ask the logic to close.
 */
#include "vovizor/qt/temperature_chart_form.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/qt/translated_text.h"
#include "verify/calver/qt/cal_ver_view_widget.h"
#include "vovizor/temperature_chart.h"

namespace orbel {

TTemperatureChartForm::TTemperatureChartForm(TTemperatureChart& logic, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint), logic_(logic), owner_(owner) {
  setWindowTitle(TranslatedText("Chart"));
  setObjectName("TemperatureChart");
  auto* layout = new QVBoxLayout(this);
  panel_ = new TCalVerViewWidget(logic_.View(), this);
  panel_->setObjectName("WorstCase");
  panel_->setMinimumSize(480, 300);
  layout->addWidget(panel_, 1);
  auto* buttons = new QHBoxLayout;
  adjust_ = new QPushButton(TranslatedText("Auto"), this);
  adjust_->setObjectName("btAdjust");
  accumulate_ = new QCheckBox(TranslatedText("Accumulate Traces"), this);
  accumulate_->setObjectName("cbAccumulate");
  clear_ = new QPushButton(TranslatedText("Clear"), this);
  clear_->setObjectName("btClear");
  close_ = new QPushButton(TranslatedText("Close"), this);
  close_->setObjectName("btClose");
  freeze_ = new QCheckBox(TranslatedText("Freeze Scale"), this);
  freeze_->setObjectName("cbFreezeScale");
  for (QWidget* w : std::initializer_list<QWidget*>{adjust_, accumulate_, clear_, close_, freeze_}) buttons->addWidget(w);
  layout->addLayout(buttons);
  // The boxes take their state from the logic before the toggled signals are connected, so this
  // setup does not call the setters back.
  accumulate_->setChecked(logic_.Accumulate());
  freeze_->setChecked(logic_.FreezeScale());
  connect(adjust_, &QPushButton::clicked, this, [this] { logic_.btAdjustClick(); });
  connect(clear_, &QPushButton::clicked, this, [this] { logic_.btClearClick(); });
  connect(close_, &QPushButton::clicked, this, [this] { logic_.Close(); });
  connect(accumulate_, &QCheckBox::toggled, this, [this](bool on) { logic_.SetAccumulate(on); });
  connect(freeze_, &QCheckBox::toggled, this, [this](bool on) { logic_.SetFreezeScale(on); });
  logic_.OnVisibleChanged = [this](bool shown) { SetShown(shown); };
}

// The hook captures this form and must not stay in the logic, which lives longer.
TTemperatureChartForm::~TTemperatureChartForm() { logic_.OnVisibleChanged = nullptr; }

void TTemperatureChartForm::SetShown(bool shown) {
  if (!shown) {
    hide();
    return;
  }
  // Only a hidden window is sized and centred; one already on screen stays where the user put it
  // and is just raised. adjustSize comes first because the centring uses rect().
  if (!isVisible()) {
    adjustSize();
    if (owner_) move(owner_->frameGeometry().center() - rect().center());
    show();
  }
  raise();
}

void TTemperatureChartForm::closeEvent(QCloseEvent* event) {
  // Ignoring the event stops Qt from hiding the window by itself, so the logic's idea of
  // visibility stays in step with the screen.
  event->ignore();
  logic_.Close();
}

}  // namespace orbel
