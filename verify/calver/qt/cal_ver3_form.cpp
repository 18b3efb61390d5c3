/*
 * Builds the modeless verification dialog over a logic object that the form owns, together with a
 * small tool window that has a single button. Clicks and selections go straight to the logic, as
 * method calls or as plain field writes. The way back is ShowState, which the logic and its stub
 * reach through their OnChange hooks; these are set once the widgets exist and cleared before the
 * form closes or dies. Handlers that may alter the drawing also ask the chart for a repaint
 * themselves.
 */
#include "verify/calver/qt/cal_ver3_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls/qt/translated_text.h"
#include "verify/calver/cal_ver3.h"
#include "verify/calver/qt/cal_and_ver_dates_form.h"
#include "verify/calver/qt/cal_ver_view_widget.h"

namespace orbel {
namespace {

// The order of the items matters, since the handlers pass the bare index to the logic. A selected
// value of -1 leaves the box without a choice. The selection is made before a caller can connect
// to the box, so it triggers no handler.
QComboBox* Combo(QWidget* parent, std::initializer_list<const char*> items, int selected) {
  auto* box = new QComboBox(parent);
  for (const char* item : items) box->addItem(TranslatedText(item));
  box->setCurrentIndex(selected);
  return box;
}

QLabel* Lamp(QWidget* parent) {
  auto* lamp = new QLabel(parent);
  lamp->setFixedSize(12, 13);
  return lamp;
}

void ShowLamp(QLabel& lamp, bool lit) {
  lamp.setStyleSheet(lit ? "background: #00e000; border: 1px solid #004000;"
                         : "background: #204020; border: 1px solid #004000;");
}

}  // namespace

// A translucent window (192 / 255, about 75 % opaque) that stays on top and asks for a title bar
// but no close button. The button's slot holds a reference to the logic, so the logic must live as
// long as clicks can arrive.
TCalVerStubForm::TCalVerStubForm(TCalVer3& logic, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(TranslatedText("Calibration Verification"));
  setWindowOpacity(192.0 / 255.0);
  auto* layout = new QVBoxLayout(this);
  return_ = new QPushButton(TranslatedText("Return"), this);
  layout->addWidget(return_);
  connect(return_, &QPushButton::clicked, this, [&logic] { logic.Stub().Button1Click(); });
}

// The order matters here: the widgets come first, then the hooks, then the logic's Show. ShowState
// uses the lamps, memos, edits, chart and stub without checking them, so a hook set earlier could
// reach a widget not yet made.
TCalVer3Form::TCalVer3Form(std::unique_ptr<TCalVer3> logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      logic_(std::move(logic)) {
  setWindowTitle(TranslatedText("Calibration Verification"));
  setModal(false);
  // An accepted close deletes the form, and the logic with it, so the form has to be created with
  // new.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  grid->addWidget(ChartButtons(), 0, 0, 1, 2);
  grid->addWidget(CalibrationGroup(false), 1, 0);
  grid->addWidget(CalibrationGroup(true), 2, 0);
  grid->addWidget(new QLabel(TranslatedText("Display"), this), 3, 0);
  grid->addWidget(DisplayPages(), 4, 0);
  // The program's dialog draws on the panel; another chart (a test's) gets an empty place.
  if (auto* panel = dynamic_cast<CalVerPanelChart*>(&logic_->Chart())) chart_ = new TCalVerViewWidget(panel->View(), this);
  else chart_ = new QWidget(this);
  chart_->setMinimumSize(420, 300);
  grid->addWidget(chart_, 1, 1, 4, 1);
  grid->setColumnStretch(1, 1);
  stub_ = new TCalVerStubForm(*logic_, this);
  // Set before Show, so that a change reported from within it already reaches the widgets.
  logic_->OnChange = [this] { ShowState(); };
  logic_->Stub().OnChange = [this] { ShowState(); };
  // The keyboard starts on the verified calibration's pages (arrows switch them).
  verPages_->setFocus();
  logic_->Show();
}

// The logic is destroyed after this body and the child widgets later still, in the base class.
// With the hooks cleared, a late notification cannot run ShowState on a form that is partly gone.
TCalVer3Form::~TCalVer3Form() {
  logic_->OnChange = nullptr;
  logic_->Stub().OnChange = nullptr;
}

// The hooks go first, because a change reported during FormClose would otherwise refresh a closing
// form and might show it or the stub again. Accepting the event then lets the delete-on-close
// attribute take effect.
void TCalVer3Form::closeEvent(QCloseEvent* event) {
  logic_->OnChange = nullptr;
  logic_->Stub().OnChange = nullptr;
  stub_->hide();
  logic_->FormClose();
  event->accept();
}

QWidget* TCalVer3Form::ChartButtons() {
  auto* row = new QWidget(this);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  // The slots below capture this local reference by reference, which binds them to the logic
  // object itself, so they stay valid after the method returns.
  TCalVer3& l = *logic_;
  // The helper is used only during this call, but the slot it connects lives on and therefore
  // keeps its own copy of click. The repaint follows each click, whether or not the logic reports
  // a change.
  const auto button = [&](const char* caption, auto click) {
    auto* b = new QPushButton(TranslatedText(caption), row);
    connect(b, &QPushButton::clicked, this, [this, click] {
      click();
      chart_->update();
    });
    layout->addWidget(b);
  };
  button("-", [&l] { l.btChartZoomOutClick(); });
  button("Up", [&l] { l.btChartRefUpClick(); });
  button("Down", [&l] { l.btChartRefDownClick(); });
  button("+", [&l] { l.btChartZoomInClick(); });
  button("Auto Scale", [&l] { l.btAutoScaleClick(); });
  button("Clear Trace", [&l] { l.btClearTraceClick(); });
  auto* accumulate = new QCheckBox(TranslatedText("Accumulate Traces"), row);
  connect(accumulate, &QCheckBox::toggled, this, [&l](bool on) { l.accumulateTraces = on; });
  layout->addWidget(accumulate);
  button("Clear All", [&l] { l.btClearAllClick(); });
  return row;
}

// Builds the same three pages for either calibration; the flag picks the members that are filled
// and the logic methods that are called. The second-tier boxes exist only in the reference group.
QWidget* TCalVer3Form::CalibrationGroup(bool reference) {
  TCalVer3& l = *logic_;
  auto* group = new QWidget(this);
  auto* layout = new QGridLayout(group);
  layout->setContentsMargins(0, 0, 0, 0);
  // A reference to the member pointer, so the assignment below stores the label in refLamp_ or
  // verLamp_, where ShowState finds it. The same is done for pages.
  QLabel*& lamp = reference ? refLamp_ : verLamp_;
  lamp = Lamp(group);
  layout->addWidget(lamp, 0, 0);
  layout->addWidget(new QLabel(TranslatedText(reference ? "Reference Calibration" : "Verified Calibration"), group), 0, 1);
  QTabWidget*& pages = reference ? refPages_ : verPages_;
  pages = new QTabWidget(group);
  layout->addWidget(pages, 1, 0, 1, 2);
  // First index of this group's memos: 0 to 2 belong to the verified calibration, 3 to 5 to the
  // reference. The reference group's second page thus gets memos_[4], which ShowState fills from
  // Comment(4).
  const int base = reference ? 3 : 0;

  auto* file = new QWidget(pages);
  auto* fileLayout = new QGridLayout(file);
  auto* open = new QPushButton(TranslatedText("..."), file);
  (reference ? refFile_ : verFile_) = new QLabel(file);
  fileLayout->addWidget(open, 0, 0);
  fileLayout->addWidget(reference ? refFile_ : verFile_, 0, 1);
  memos_[base] = new QPlainTextEdit(file);
  fileLayout->addWidget(memos_[base], 1, 0, 1, 2);
  connect(open, &QPushButton::clicked, this, [&l, reference] {
    reference ? l.btRefCalFileClick() : l.btVerCalFileClick();
  });
  pages->addTab(file, TranslatedText("State File"));

  auto* automatic = new QWidget(pages);
  auto* autoLayout = new QGridLayout(automatic);
  auto* start = new QPushButton(TranslatedText("Start"), automatic);
  auto* setup = new QPushButton(TranslatedText("Setup..."), automatic);
  if (!reference) verSetup_ = setup;
  autoLayout->addWidget(start, 0, 0);
  autoLayout->addWidget(setup, 0, 1);
  if (reference) {
    auto* second = new QCheckBox(TranslatedText("Second") + TranslatedText("-Tier"), automatic);
    connect(second, &QCheckBox::toggled, this, [&l](bool on) { l.autoSecondTier = on; });
    autoLayout->addWidget(second, 0, 2);
  }
  memos_[base + 1] = new QPlainTextEdit(automatic);
  autoLayout->addWidget(memos_[base + 1], 1, 0, 1, 3);
  connect(start, &QPushButton::clicked, this, [&l, reference] {
    reference ? l.btRefAutoStartClick() : l.btVerAutoStartClick();
  });
  // Both groups open the setup through the same method, so the flag is not captured here.
  connect(setup, &QPushButton::clicked, this, [&l] { l.btVerCalSetupClick(); });
  pages->addTab(automatic, TranslatedText("VoviZor"));

  auto* mech = new QWidget(pages);
  auto* mechLayout = new QGridLayout(mech);
  auto* calibrate = new QPushButton(TranslatedText("Calibrate..."), mech);
  mechLayout->addWidget(calibrate, 0, 0);
  if (reference) {
    auto* second = new QCheckBox(TranslatedText("Second-Tier"), mech);
    connect(second, &QCheckBox::toggled, this, [&l](bool on) { l.secondMech = on; });
    mechLayout->addWidget(second, 0, 1);
  }
  memos_[base + 2] = new QPlainTextEdit(mech);
  mechLayout->addWidget(memos_[base + 2], 1, 0, 1, 2);
  connect(calibrate, &QPushButton::clicked, this, [&l, reference] {
    reference ? l.btRefMechCalClick() : l.btVerMechCalClick();
  });
  pages->addTab(mech, TranslatedText("Mech. Kit Cal"));

  for (int i = 0; i < 3; ++i) {
    memos_[base + i]->setReadOnly(true);
    memos_[base + i]->setFrameShape(QFrame::NoFrame);
  }
  // Connected after the pages are added: the first addTab makes its page current and emits
  // currentChanged, which would otherwise call the logic while the form is still being built.
  connect(pages, &QTabWidget::currentChanged, this, [&l, reference](int page) {
    reference ? l.SetRefPage(page) : l.SetVerPage(page);
  });
  return group;
}

QWidget* TCalVer3Form::DisplayPages() {
  TCalVer3& l = *logic_;
  display_ = new QTabWidget(this);
  // Reads chart_ when it runs, not now: the constructor creates the chart only after this method
  // returns. Nothing in here may therefore trigger it during the build.
  const auto plotted = [this] { chart_->update(); };

  auto* bounds = new QWidget(display_);
  auto* b = new QGridLayout(bounds);
  auto* detailed = Combo(bounds, {"max | Sij - Sij' |", "S11 & S22", "S21 & S12", "S11", "S21", "S12", "S22", "All"}, 0);
  auto* dutClass = Combo(bounds,
                         {"General", "Matched Line", "Reflection RL=0 dB", "Reflection RL=-10 dB", "Reflection RL=-15 dB",
                          "Reflection RL=-25 dB", "Reflection RL=-35 dB", "Reflection RL=-40 dB", "User Defined"},
                         0);
  b->addWidget(new QLabel(TranslatedText("Error Bound:"), bounds), 0, 0);
  b->addWidget(detailed, 0, 1);
  b->addWidget(new QLabel(TranslatedText("DUT Class:"), bounds), 1, 0);
  b->addWidget(dutClass, 1, 1);
  // Addresses of the members, so that the loop can store each new edit in its own. The order S11,
  // S22, S21 is also that of dutLabels_, which ShowState fills by index.
  QLineEdit** edits[] = {&s11_, &s22_, &s21_};
  for (int i = 0; i < 3; ++i) {
    dutLabels_[i] = new QLabel(bounds);
    *edits[i] = new QLineEdit(bounds);
    b->addWidget(dutLabels_[i], 2 + i, 0);
    b->addWidget(*edits[i], 2 + i, 1);
    connect(*edits[i], &QLineEdit::textEdited, this, [this] { ReadEdits(); });
  }
  auto* toDb = new QCheckBox(TranslatedText("Bounds to dB"), bounds);
  b->addWidget(toDb, 5, 0, 1, 2);
  auto* compare = new QPushButton(TranslatedText("Compare Cal"), bounds);
  b->addWidget(compare, 6, 0, 1, 2);
  // Only stores the index (0 for the maximum, 7 for "All"); no repaint is asked for here.
  connect(detailed, &QComboBox::currentIndexChanged, this, [&l](int i) { l.detailedParameter = i; });
  connect(dutClass, &QComboBox::currentIndexChanged, this, [&l](int i) { l.SetDutClass(i); });
  connect(toDb, &QCheckBox::toggled, this, [&l](bool on) { l.SetBoundsToDb(on); });
  connect(compare, &QPushButton::clicked, this, [&l, plotted] {
    l.btCalcMaxDiffClick();
    plotted();
  });
  display_->addTab(bounds, TranslatedText("Error Bounds"));

  auto* terms = new QWidget(display_);
  auto* t = new QGridLayout(terms);
  auto* term = Combo(terms, {"Directivity", "Source Match", "Reflection Tracking", "Transmission Tracking", "Load Match", "All"}, 0);
  auto* termDb = new QCheckBox(TranslatedText("dB"), terms);
  // Ticked before the connection below, so the logic is not told. A different start value here
  // needs the same one in the logic's effParameterDb.
  termDb->setChecked(true);
  auto* compareTerms = new QPushButton(TranslatedText("Compare Cal"), terms);
  t->addWidget(new QLabel(TranslatedText("Term:"), terms), 0, 0);
  t->addWidget(term, 0, 1);
  t->addWidget(termDb, 1, 0, 1, 2);
  t->addWidget(compareTerms, 2, 0, 1, 2);
  connect(term, &QComboBox::currentIndexChanged, this, [&l](int i) { l.effParameter = i; });
  connect(termDb, &QCheckBox::toggled, this, [&l](bool on) { l.effParameterDb = on; });
  connect(compareTerms, &QPushButton::clicked, this, [&l, plotted] {
    l.btCalcMaxDiffClick();
    plotted();
  });
  display_->addTab(terms, TranslatedText("Cal Terms"));

  auto* measure = new QWidget(display_);
  auto* m = new QGridLayout(measure);
  // Starts without a choice, so setVoviZor keeps the logic's own value until the user picks an
  // entry.
  auto* acm = Combo(measure, {"None", "Short", "Open", "Load", "Thru"}, -1);
  auto* spar = Combo(measure, {"S11", "S21", "S12", "S22", ""}, 0);
  auto* fmt = Combo(measure, {"Log Mag", "Lin Mag", "Phase"}, 1);
  m->addWidget(new QLabel(TranslatedText("Use ACM State:"), measure), 0, 0);
  m->addWidget(acm, 0, 1);
  m->addWidget(new QLabel(TranslatedText("Parameter:"), measure), 1, 0);
  m->addWidget(spar, 1, 1);
  m->addWidget(new QLabel(TranslatedText("Format:"), measure), 2, 0);
  m->addWidget(fmt, 2, 1);
  m->addWidget(new QLabel(TranslatedText("Chart:"), measure), 3, 0);
  auto* kinds = new QButtonGroup(measure);
  // The position becomes the button's id and is cast to CalVerChartKind on a click, so the order
  // must match that enumeration: "Uncertainty Tube" is sent as 2.
  const char* kindNames[] = {"Trace Pair", "Trace Difference", "Uncertainty Tube", "DUT Error Bounds"};
  for (int i = 0; i < 4; ++i) {
    auto* rb = new QRadioButton(TranslatedText(kindNames[i]), measure);
    rb->setChecked(i == 0);
    kinds->addButton(rb, i);
    m->addWidget(rb, 4 + i, 0, 1, 2);
  }
  auto* update = new QPushButton(TranslatedText("Update Display"), measure);
  auto* measureDut = new QPushButton(TranslatedText("Measure DUT"), measure);
  dutLamp_ = Lamp(measure);
  m->addWidget(update, 8, 0, 1, 2);
  m->addWidget(measureDut, 9, 0);
  m->addWidget(dutLamp_, 9, 1);
  connect(acm, &QComboBox::currentIndexChanged, this, [&l](int i) { l.setVoviZor = i; });
  connect(spar, &QComboBox::currentIndexChanged, this, [&l](int i) { l.sparSelect = i; });
  connect(fmt, &QComboBox::currentIndexChanged, this, [&l](int i) { l.format = i; });
  connect(kinds, &QButtonGroup::idClicked, this, [&l, plotted](int id) {
    l.rbTracePairClick(static_cast<CalVerChartKind>(id));
    plotted();
  });
  connect(update, &QPushButton::clicked, this, [&l, plotted] {
    l.btUpdateDisplayClick();
    plotted();
  });
  connect(measureDut, &QPushButton::clicked, this, [&l, plotted] {
    l.btMeasDUTClick();
    plotted();
  });
  display_->addTab(measure, TranslatedText("Measure"));
  // Must come after the pages are added, as an index without a page is ignored, and before the
  // connection below, which would repaint a chart that does not exist yet.
  display_->setCurrentIndex(kDisplayMeasure);
  connect(display_, &QTabWidget::currentChanged, this, [&l, plotted](int page) {
    l.SetDisplayPage(page);
    plotted();
  });
  return display_;
}

// Copies all three texts whichever edit was typed in. They are passed on as typed; nothing is
// parsed here.
void TCalVer3Form::ReadEdits() {
  logic_->edDUTS11 = s11_->text().toStdString();
  logic_->edDUTS22 = s22_->text().toStdString();
  logic_->edDUTS21 = s21_->text().toStdString();
}

void TCalVer3Form::ShowState() {
  // A show or hide below may come back here through the logic.
  if (showing_) return;
  // Until the flag is cleared at the end, a nested call is dropped, not queued. A return added in
  // between would have to clear it too, or the form would stop refreshing for good.
  showing_ = true;
  const TCalVer3& l = *logic_;
  ShowLamp(*verLamp_, l.llVerCalReady().Lit());
  ShowLamp(*refLamp_, l.llRefCalReady().Lit());
  ShowLamp(*dutLamp_, l.llDUTMeas().Lit());
  verFile_->setText(QString::fromStdString(l.flVerCalFile().FileName()));
  refFile_->setText(QString::fromStdString(l.flRefCalFile().FileName()));
  for (int i = 0; i < 6; ++i) {
    const QString text = QString::fromStdString(l.Comment(i));
    // Setting a text resets the memo's cursor and scroll position, so an unchanged comment is left
    // alone.
    if (memos_[i]->toPlainText() != text) memos_[i]->setPlainText(text);
  }
  const QSignalBlocker b1(s11_), b2(s22_), b3(s21_);
  s11_->setText(QString::fromStdString(l.edDUTS11));
  s22_->setText(QString::fromStdString(l.edDUTS22));
  s21_->setText(QString::fromStdString(l.edDUTS21));
  // Expected in the order of the edits beside them: S11, S22, S21.
  const std::array<std::string, 3> labels = l.DutLabels();
  for (int i = 0; i < 3; ++i) dutLabels_[i]->setText(TranslatedText(labels[static_cast<std::size_t>(i)]));
  for (QLineEdit* e : {s11_, s22_, s21_}) e->setEnabled(l.DutEditsEnabled());
  // The logic decides on visibility and the window follows, only where the two differ. Hiding this
  // way is not a close: closeEvent does not run and the form is not deleted, so it can be shown
  // again.
  if (l.Visible() != isVisible()) setVisible(l.Visible());
  if (logic_->Stub().Visible() != stub_->isVisible()) stub_->setVisible(logic_->Stub().Visible());
  chart_->update();
  showing_ = false;
}

// Takes over the logic and returns at once, with the dialog still open. The pointer is not kept,
// since the form deletes itself on closing. The show call changes nothing if the constructor's
// refresh has already made the form visible.
void QtVerifyFormPresenter::ShowCalVer3(std::unique_ptr<TCalVer3> dialog) {
  auto* form = new TCalVer3Form(std::move(dialog));
  form->show();
}

}  // namespace orbel
