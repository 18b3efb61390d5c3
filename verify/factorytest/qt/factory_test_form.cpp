/*
 * Builds a dialog over the test logic and keeps the two in step. The constructor makes one tab per
 * page, and the page builders add closures to refreshes_ that copy the current texts from the
 * logic into the widgets. Handlers for tabs, items and page buttons pass the action to the logic
 * and then call ShowState, which selects the logic's page, runs those closures and repaints the
 * grids. The flag following_ tells tab changes made by the form from those made by the user. The
 * presenter runs the dialog modally and lets the logic end it.
 */
#include "verify/factorytest/qt/factory_test_form.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <string>

#include "controls/qt/table_grid_widget.h"

namespace orbel {
namespace {

QString FactoryText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TFactoryTestForm::TFactoryTestForm(TFactoryTest& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setObjectName("FactoryTest");
  setWindowTitle(FactoryText(TFactoryTest::kCaption));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  layout->addWidget(tabs_);
  following_ = true;  // adding the tabs selects one: no user's choice
  // One tab per page in the table's order, so a page's tab is its index.
  for (const FactoryPageInfo& info : kFactoryPages) {
    QWidget* page = info.page == FactoryPage::Protocol ? ProtocolPage() : TestPage(info);
    page->setObjectName(info.name);
    tabs_->addTab(page, FactoryText(info.caption));
  }
  following_ = false;
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (following_ || index < 0) return;
    // The logic has the last word on the page: ShowState moves the tab to whatever ActivePage
    // reports after this call, even if that is not the tab clicked.
    logic_.UserSelectPage(kFactoryPages[static_cast<std::size_t>(index)].page);
    ShowState();
  });
  resize(1000, 700);
  ShowState();
}

QWidget* TFactoryTestForm::ProtocolPage() {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  auto* panel = new QWidget(page);
  panel->setObjectName("pnProtocol");
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addWidget(new QLabel(FactoryText(TFactoryTest::kProtocolTitle), panel));
  auto* header = new QHBoxLayout;
  header->addWidget(new QLabel("Серийный номер прибора: ", panel));
  auto* serial = new QLabel(panel);
  serial->setObjectName("lbSerial");
  header->addWidget(serial);
  header->addWidget(new QLabel("Дата испытаний: ", panel));
  auto* date = new QLineEdit(panel);
  date->setObjectName("edDate");
  // textEdited fires for the user's edits but not for setText, so the refresh below can't feed its
  // own text back into SetDate.
  connect(date, &QLineEdit::textEdited, date, [this](const QString& t) { logic_.SetDate(t.toStdString()); });
  header->addWidget(date);
  auto* model = new QLabel(panel);
  model->setObjectName("lbModel");
  header->addWidget(model);
  header->addStretch(1);
  panelLayout->addLayout(header);
  auto* protocol = new TTableGridWidget(logic_.Protocol().Grid(), panel);
  protocol->setObjectName("grProtocol");
  WatchGrid(*protocol);
  panelLayout->addWidget(protocol, 1);
  grid->addWidget(panel, 0, 0);
  grid->setColumnStretch(0, 1);

  // "Выполнить" of each item that has one (items 12 to 15 sit on page 11-15 with item 11).
  auto* keys = new QWidget(page);
  auto* keyColumn = new QVBoxLayout(keys);
  for (int item = 0; item < kFactoryItemCount; ++item) {
    // item counts from 0, so the indices 11 to 14 left out here are items 12 to 15. Names and
    // captions carry item + 1, while ExecuteClick gets the index itself: bt11 runs index 10.
    if (item > 10 && item < 15) continue;
    auto* key = new QPushButton(QString("%1 Выполнить").arg(item + 1), keys);
    key->setObjectName(QString("bt%1").arg(item + 1));
    connect(key, &QPushButton::clicked, this, [this, item] {
      logic_.ExecuteClick(item);
      ShowState();
    });
    keyColumn->addWidget(key);
  }
  keyColumn->addStretch(1);
  auto* print = new QPushButton("Печать", keys);
  print->setObjectName("btPrint");
  connect(print, &QPushButton::clicked, this, [this] { logic_.PrintClick(); });
  keyColumn->addWidget(print);
  auto* close = new QPushButton("Закрыть", keys);
  close->setObjectName("btClose");
  connect(close, &QPushButton::clicked, this, [this] { logic_.CloseClick(); });
  keyColumn->addWidget(close);
  grid->addWidget(keys, 0, 1);

  refreshes_.push_back([this, serial, date, model] {
    serial->setText(FactoryText(logic_.ReportSerial()));
    // setText moves the cursor to the end, so the edit is written only when its text differs.
    // Otherwise each refresh would disturb a user who is typing in the middle of the date.
    if (date->text().toStdString() != logic_.Date()) date->setText(FactoryText(logic_.Date()));
    model->setText(FactoryText(logic_.ModelName()));
  });
  return page;
}

// Page content comes entirely from the lists the page's logic returns. Without a logic object the
// tab still gets its title and the button back to the protocol, so the user can leave it.
QWidget* TFactoryTestForm::TestPage(const FactoryPageInfo& info) {
  auto* page = new QWidget(this);
  auto* column = new QVBoxLayout(page);
  column->addWidget(new QLabel(FactoryText(info.title), page));
  TFactoryTestPage* logic = logic_.TestPage(info.page);
  auto* keys = new QHBoxLayout;
  if (logic) {
    for (const FactoryGridRef& ref : logic->Grids()) {
      auto* grid = new TTableGridWidget(*ref.grid, page);
      grid->setObjectName(ref.name);
      WatchGrid(*grid);
      column->addWidget(grid, 1);
    }
    auto* labels = new QHBoxLayout;
    for (const FactoryLabel& label : logic->Labels()) {
      if (label.caption[0]) labels->addWidget(new QLabel(FactoryText(label.caption), page));
      auto* text = new QLabel(page);
      text->setObjectName(label.name);
      labels->addWidget(text);
      const std::string name = label.name;
      // The labels are asked for again at each refresh and matched by name, to show the present
      // text. The name is held as a copy because the loop's label no longer exists when the
      // closure runs.
      refreshes_.push_back([logic, text, name] {
        for (const FactoryLabel& now : logic->Labels())
          if (name == now.name) text->setText(FactoryText(now.text));
      });
    }
    labels->addStretch(1);
    column->addLayout(labels);
    for (const FactoryButton& button : logic->Buttons()) {
      auto* key = new QPushButton(FactoryText(button.caption), page);
      key->setObjectName(button.name);
      const std::string name = button.name;
      // The page's button list is asked again at the press: its handlers belong to the page.
      connect(key, &QPushButton::clicked, this, [this, logic, name] {
        // The returned list lives until the loop ends, so now.click stays valid while the
        // measurement it starts is running.
        for (const FactoryButton& now : logic->Buttons())
          if (name == now.name) logic_.RunGuarded(now.click);
        ShowState();
      });
      keys->addWidget(key);
    }
  }
  keys->addStretch(1);
  auto* main = new QPushButton("На Главную", page);
  main->setObjectName(QString("bt%1_Main").arg(info.caption));
  connect(main, &QPushButton::clicked, this, [this] {
    logic_.MainPageClick();
    ShowState();
  });
  keys->addWidget(main);
  column->addLayout(keys);
  return page;
}

void TFactoryTestForm::WatchGrid(TTableGridWidget& grid) { grid.installEventFilter(this); }

// The filter sees an event before the grid does, so a direct ShowState would show the state before
// the entry. The zero timer runs it from the event loop instead, and with this as context the call
// is dropped if the form is destroyed first. The event itself is passed on, not consumed.
bool TFactoryTestForm::eventFilter(QObject* watched, QEvent* event) {
  // After the grid has taken the event: its entry may have been stored and evaluated.
  if (EndsGridInput(*event)) QTimer::singleShot(0, this, [this] { ShowState(); });
  return QDialog::eventFilter(watched, event);
}

// setCurrentIndex emits currentChanged before it returns. Without following_ set, that signal
// would reach UserSelectPage as if the user had chosen the tab.
void TFactoryTestForm::ShowState() {
  following_ = true;
  tabs_->setCurrentIndex(TabOf(logic_.ActivePage()));
  following_ = false;
  for (const auto& refresh : refreshes_) refresh();
  for (TTableGridWidget* grid : findChildren<TTableGridWidget*>()) grid->update();
}

void QtFactoryTestPresenter::ShowModal(TFactoryTest& form) {
  TFactoryTestForm dialog(form);
  // The handler refers to the local dialog, so it must be removed before this function returns; a
  // later call would reach a destroyed object. accept() makes exec() return, as does closing the
  // window by hand.
  form.SetModalEndHandler([&dialog] { dialog.accept(); });
  dialog.exec();
  form.SetModalEndHandler({});
}

}  // namespace orbel
