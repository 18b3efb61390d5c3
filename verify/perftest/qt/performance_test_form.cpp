/*
 * Shows the performance test as a modal dialog with one tab per entry of kPerfPages and keeps it
 * in step with the logic. The constructor builds the two record pages itself, takes the others
 * from MakePerfPageWidget, and collects refreshes on the way. User actions go to the logic first;
 * ShowState then reads back the caption, the tabs and the refreshed widgets. While ShowState moves
 * the tabs, following_ marks the change as the program's own, so that it is not reported as the
 * user's choice.
 */
#include "verify/perftest/qt/performance_test_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "controls/qt/table_grid_widget.h"
#include "controls/qt/translated_text.h"
#include "verify/perftest/qt/perf_page_widgets.h"

namespace orbel {
namespace {

QString FormText(const std::string& text) { return QString::fromStdString(text); }

// A line edit bound to a text of the logic: typing writes it; a refresh shows it when it changed.
QLineEdit* BoundEdit(TPerformanceTestForm& form, QWidget* parent, std::function<std::string&()> text) {
  // The text is fetched through the function on each use instead of keeping a reference, so the
  // edit follows the logic if the string moves. Comparing before setText keeps the cursor in place
  // while the user types.
  auto* edit = new QLineEdit(parent);
  QObject::connect(edit, &QLineEdit::textEdited, edit, [text](const QString& t) { text() = t.toStdString(); });
  form.AddRefresh([edit, text] {
    if (edit->text().toStdString() != text()) edit->setText(FormText(text()));
  });
  return edit;
}

}  // namespace

TPerformanceTestForm::TPerformanceTestForm(TPerformanceTest& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setObjectName("PerformanceTest");
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  following_ = true;  // adding the tabs selects one: no user's choice
  // One tab per page in the table's order, so a page's tab is its index.
  for (const PerfPageInfo& info : kPerfPages) {
    QWidget* page = info.page == PerfPage::Primary  ? RecordPage(true)
                    : info.page == PerfPage::Period ? RecordPage(false)
                                                    : MakePerfPageWidget(*this, info.page, logic_.TestPage(info.page));
    page->setObjectName(info.name);
    tabs_->addTab(page, FormText(logic_.PageCaption(info.page)));
  }
  following_ = false;
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (following_ || index < 0) return;
    // The index can be used directly because a hidden tab keeps its index. The ShowState that
    // follows puts the tab back if the logic has kept another page active.
    logic_.UserSelectPage(kPerfPages[static_cast<std::size_t>(index)].page);
    ShowState();
  });
  resize(900, 640);
  // The refreshes registered above have not run yet; this first call fills in the texts, captions
  // and key states.
  ShowState();
}

// Both records share this layout; the flag chooses header, grid, item keys and print section.
QWidget* TPerformanceTestForm::RecordPage(bool primary) {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  auto* title = new QLabel(page);
  grid->addWidget(title, 0, 0, 1, 3);
  auto* serial = new QLabel(page);
  serial->setObjectName("lbSerial");
  grid->addWidget(new QLabel(TranslatedText("S/N:"), page), 1, 0);
  grid->addWidget(serial, 1, 1);
  grid->addWidget(new QLabel(TranslatedText("Date:"), page), 2, 0);
  QLineEdit* date = BoundEdit(*this, page, [this, primary]() -> std::string& { return logic_.Header(primary).date; });
  date->setObjectName("edDate");
  grid->addWidget(date, 2, 1);
  auto* adapters = new QWidget(page);
  auto* adapterRow = new QHBoxLayout(adapters);
  adapterRow->setContentsMargins(0, 0, 0, 0);
  adapterRow->addWidget(new QLabel("Адаптеры:", adapters));
  for (std::size_t i = 0; i < 6; ++i) {
    // The index is captured by value, as the loop variable is gone when the edit calls back; the
    // explicit reference type lets typing write into the header.
    QLineEdit* edit = BoundEdit(*this, adapters, [this, primary, i]() -> std::string& {
      return logic_.Header(primary).adapters[i];
    });
    edit->setObjectName(QString("edAdapter%1").arg(i + 1));
    adapterRow->addWidget(edit);
  }
  grid->addWidget(adapters, 3, 0, 1, 3);
  TTableGrid& record = primary ? logic_.Record().Primary() : logic_.Record().Periodic();
  auto* recordGrid = new TTableGridWidget(record, page);
  recordGrid->setObjectName("grRecord");
  recordGrids_[primary ? 0 : 1] = recordGrid;
  WatchGrid(*recordGrid);
  grid->addWidget(recordGrid, 4, 0, 1, 2);
  grid->setRowStretch(4, 1);
  grid->setColumnStretch(1, 1);

  // The keys beside the record: the marks of the inspection items, the tests' pages.
  auto* keys = new QWidget(page);
  auto* keyColumn = new QVBoxLayout(keys);
  for (int item = 0; item < kRecordItemCount; ++item) {
    const RecordItem& row = kRecordItems[static_cast<std::size_t>(item)];
    // A negative row means the item is absent from this record. It gets no key, but numbering goes
    // by item, so the captions may have gaps.
    if ((primary ? row.primaryRow : row.periodicRow) < 0) continue;
    // Items below kInspectionItemCount are marked by hand, the rest open a test. Captions count
    // from one and names from zero: item 0 is captioned with 1 and its name ends in 0.
    const bool mark = item < kInspectionItemCount;
    auto* key = new QPushButton(QString("%1 %2").arg(item + 1).arg(TranslatedText(mark ? "Set/Clear" : "Execute")), keys);
    key->setObjectName(QString(mark ? "btMark%1" : "btExecute%1").arg(item));
    key->setToolTip(FormText(row.englishName));
    connect(key, &QPushButton::clicked, this, [this, item, mark] {
      if (mark)
        logic_.MarkClick(item);
      else
        logic_.ExecuteClick(item);
      ShowState();
    });
    keyColumn->addWidget(key);
  }
  keyColumn->addStretch(1);
  auto* print = new QPushButton(TranslatedText("Print"), keys);
  print->setObjectName("btPrint");
  connect(print, &QPushButton::clicked, this, [this, primary, recordGrid] { logic_.PrintPanel(primary ? PerfPage::Primary : PerfPage::Period, recordGrid->Grid()); });
  keyColumn->addWidget(print);
  auto* close = new QPushButton(TranslatedText("Close"), keys);
  close->setObjectName("btClose");
  connect(close, &QPushButton::clicked, this, [this] { logic_.CloseClick(); });
  keyColumn->addWidget(close);
  grid->addWidget(keys, 4, 2);

  AddRefresh([this, primary, title, serial, adapters] {
    title->setText(FormText(primary ? logic_.PrimaryTitle() : logic_.PeriodicTitle()));
    serial->setText(FormText(logic_.Header(primary).serial));
    adapters->setVisible(logic_.AdaptersShown());
  });
  return page;
}

void TPerformanceTestForm::WatchGrid(TTableGridWidget& grid) { grid.installEventFilter(this); }

// The filter sees an event before the grid does. The zero timer puts the refresh off until the
// grid has handled it; with the form as context, the call is dropped if the form goes first.
bool TPerformanceTestForm::eventFilter(QObject* watched, QEvent* event) {
  // After the grid has taken the event: its entry may have been stored and evaluated.
  if (EndsGridInput(*event)) QTimer::singleShot(0, this, [this] { ShowState(); });
  return QDialog::eventFilter(watched, event);
}

// Also run for pages that are not in front, so a page is up to date when its tab opens.
void TPerformanceTestForm::ShowState() {
  setWindowTitle(FormText(logic_.Caption()));
  following_ = true;
  // Hiding the current tab makes Qt select another one, so visibility is settled before the active
  // page is selected.
  for (const PerfPageInfo& info : kPerfPages) tabs_->setTabVisible(TabOf(info.page), logic_.PageShown(info.page));
  tabs_->setCurrentIndex(TabOf(logic_.ActivePage()));
  following_ = false;
  for (const auto& refresh : refreshes_) refresh();
}

void QtPerformanceTestPresenter::ShowModal(TPerformanceTest& form) {
  TPerformanceTestForm dialog(form);
  // Set before exec, which blocks until the dialog ends; this is how the logic can close it.
  form.SetModalEndHandler([&dialog] { dialog.accept(); });
  dialog.exec();
  // The handler refers to the local dialog, so it is cleared before that object is destroyed.
  form.SetModalEndHandler({});
}

}  // namespace orbel
