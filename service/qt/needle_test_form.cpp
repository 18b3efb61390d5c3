/*
 * Connects the search dialog's edits, buttons and result grid to TNeedleTest, which holds the
 * texts, the rows and the result. User actions go to the logic, and the logic calls back through
 * its view into ShowState, which brings the widgets up to date. The form does not close itself on
 * "Exit" or Esc: both go to ExitClick, and the dialog ends when ShowState finds a result while it
 * is visible.
 */
#include "service/qt/needle_test_form.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "controls/qt/translated_text.h"
#include "service/needle_test.h"
#include "service/qt/freq_cal_form.h"

namespace orbel {

namespace {
// Indexed by the same number that is cast to TNeedleTest::Edit, so the names must stay in the
// order of that enumeration.
constexpr const char* kNeedleEditNames[TNeedleTest::kEditCount] = {"edHLevel", "edLLevel",  "edFbeg",
                                                             "edFend",   "edHL_IFBW", "edLL_IFBW"};
}

TNeedleTestForm::TNeedleTestForm(TNeedleTest& logic, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), logic_(logic) {
  setWindowTitle(TranslatedText(TNeedleTest::Caption()));
  auto* layout = new QGridLayout(this);
  for (int e = 0; e < TNeedleTest::kEditCount; ++e) {
    const auto edit = static_cast<TNeedleTest::Edit>(e);
    layout->addWidget(new QLabel(TranslatedText(TNeedleTest::EditLabel(edit)), this), e, 0);
    QLineEdit*& line = edits_[static_cast<std::size_t>(e)];
    line = new QLineEdit(this);
    line->setObjectName(kNeedleEditNames[e]);
    layout->addWidget(line, e, 1);
    // textEdited is emitted for the user's typing and not for setText, so the texts ShowState
    // writes are not sent back to the logic.
    connect(line, &QLineEdit::textEdited, this,
            [this, edit](const QString& text) { logic_.SetEditText(edit, text.toStdString()); });
  }
  // Takes the pointer by reference, so each call fills in the member that ShowState and the
  // connections below use.
  const auto button = [this, layout](QPushButton*& b, const char* caption, const char* name, int row) {
    b = new QPushButton(TranslatedText(caption), this);
    b->setObjectName(name);
    layout->addWidget(b, row, 2);
  };
  button(hlStart_, "High Level Search", "btHLStart", 0);
  button(llStart_, "Low Level Search", "btLLStart", 1);
  button(stop_, "Stop Search", "btStop", 2);
  button(clear_, "Clear", "btClear", 3);
  button(exit_, "Exit", "btExit", 5);
  grid_ = new QTableWidget(0, TNeedleTest::kColumns, this);
  grid_->setObjectName("sgNeddles");
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->verticalHeader()->hide();
  for (int c = 0; c < TNeedleTest::kColumns; ++c) {
    grid_->setHorizontalHeaderItem(c, new QTableWidgetItem(TranslatedText(TNeedleTest::ColumnTitles()[c])));
    grid_->setColumnWidth(c, TNeedleTest::ColumnWidths()[static_cast<std::size_t>(c)]);
  }
  grid_->setMinimumSize(560, 240);
  // The row below the last edit, across the columns of labels, edits and buttons.
  layout->addWidget(grid_, TNeedleTest::kEditCount, 0, 1, 3);
  connect(hlStart_, &QPushButton::clicked, this, [this] { logic_.btHLStartClick(); });
  connect(llStart_, &QPushButton::clicked, this, [this] { logic_.btLLStartClick(); });
  connect(stop_, &QPushButton::clicked, this, [this] { logic_.btStopClick(); });
  connect(clear_, &QPushButton::clicked, this, [this] { logic_.btClearClick(); });
  connect(exit_, &QPushButton::clicked, this, [this] { logic_.ExitClick(); });
  connect(grid_, &QTableWidget::cellClicked, this, [this](int row, int) { logic_.SelectRow(row); });
  logic_.SetView([this] { ShowState(); });
  ShowState();
}

// The logic outlives the form, so the view must be removed or a later callback would reach a
// destroyed object.
TNeedleTestForm::~TNeedleTestForm() { logic_.SetView(nullptr); }

void TNeedleTestForm::reject() { logic_.ExitClick(); }

void TNeedleTestForm::ShowState() {
  for (int e = 0; e < TNeedleTest::kEditCount; ++e) {
    QLineEdit& line = *edits_[static_cast<std::size_t>(e)];
    const QString text = QString::fromStdString(logic_.EditText(static_cast<TNeedleTest::Edit>(e)));
    // An equal text is left alone because setText moves the cursor to the end, which would disturb
    // typing in the middle of a field.
    if (line.text() != text) {
      const QSignalBlocker quiet(&line);
      line.setText(text);
    }
  }
  // Only the rows added since the last refresh are filled (a long search adds thousands).
  const auto& rows = logic_.Rows();
  // A shorter list is taken as a new one and filled from the top: after 120 rows shown, a list of
  // 3 resets the count and fills rows 0 to 2.
  if (static_cast<int>(rows.size()) < rowsShown_) rowsShown_ = 0;
  grid_->setRowCount(static_cast<int>(rows.size()));
  for (int r = rowsShown_; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < TNeedleTest::kColumns; ++c)
      grid_->setItem(r, c, new QTableWidgetItem(QString::fromStdString(rows[static_cast<std::size_t>(r)][c])));
  rowsShown_ = static_cast<int>(rows.size());
  const bool idle = !logic_.Searching();
  hlStart_->setEnabled(idle);
  llStart_->setEnabled(idle);
  // The constructor also comes through here before the window is shown, when there is no dialog to
  // end yet. Calling done directly avoids reject, which would only lead back to ExitClick.
  if (logic_.Result() && isVisible()) done(*logic_.Result() == ModalResult::Ok ? Accepted : Rejected);
}

void QtServiceFormPresenter::ShowNeedleTest(TNeedleTest& form) {
  TNeedleTestForm dialog(form);
  // A result already present after construction could not close the hidden form, so exec is
  // skipped; otherwise the dialog would open with its work already finished.
  if (!form.Result()) dialog.exec();
}

}  // namespace orbel
