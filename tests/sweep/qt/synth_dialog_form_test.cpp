/*
 * Runs the synthesizer dialogs through their Qt form, from a model made for a hardware family to
 * the form description, the dialog and its widgets. FormShow runs on the dialog before a form is
 * built or the presenter shows it. Typed text goes to the dialog, and the apply button hands it to
 * the field that the tests read back. The last test lets the presenter answer with no user, then
 * with a queued action.
 */
#include "sweep/qt/synth_dialog_form.h"

#include "sweep/synth/synt_617.h"
#include "sweep/synth/synt_7368.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace orbel {
namespace {

struct TFormCase {
  int Family, Revision, ModelType;
  const char* Title;
  const char* Edit;   // typed "0,05" and taken by the form's apply button
  const char* Apply;  // that button
  const char* Label;  // a label the form shows
};

std::unique_ptr<TSynthModel> MakeModel(const TFormCase& c) {
  TSynthHardware hw;
  hw.IfFrequency = c.Family == 23 ? 109.75e6 : 6.04e6;
  hw.HardwareRevision = c.Revision;
  hw.ModelType = c.ModelType;
  hw.DelayStep = 1e-7;
  return CreateSynthModel(c.Family, hw);
}

bool ShowsLabel(const QWidget& form, const QString& text) {
  // The search is recursive, so labels on nested pages count too; the text must match exactly,
  // units included.
  for (const QLabel* l : form.findChildren<QLabel*>())
    if (l->text() == text) return true;
  return false;
}

TEST(SynthDialogForm, EveryDialogLaysOutItsTableAndTakesATypedDecimalComma) {
  const TFormCase cases[] = {
      {8, 1, 20, "Synt7397", "edDelay2", "btApply", "Tagc < 10 MHz, ms"},
      {6, 1, 13, "Synt2694", "edDelay2", "btApply", "Tagc < 100 MHz, ms"},
      {12, 2, 25, "Synt7426", "edDelay2", "btApply", "Tagc < 1.0 MHz, ms"},
      {26, 2, 50, "Synt8156", "edDelay2", "Button2", "Down Mixer, ms"},
      {27, 2, 51, "SyntX7312", "edARMDelay", "btApply", "Tagc < 10 MHz, ms"},
      {21, 1, 44, "SyntU7312", "edCommonDelay", "btApply", "Div switching < 350 M, ms"},
      {16, 2, 42, "Synt7312", "edCommonDelay", "btApply", "LO LMX Power"},
      {23, 2, 52, "Synt7614", "edCommonDelay", "Button2", "IF1, MHz"},
      {1, 1, 2, "Parameters of Synthesizer 617 ", "edDelay1", "btApply", "DDS Reference, MHz"},
      {3, 1, 7, "Synt7368", "edDelay3", "btApply", "Tau > 10 MHz, ms"},
      {5, 1, 10, "Parameters of Synthesizer 2683", "edDelay1", "btApply", "Tagc < 6.8 MHz, ms"},
  };
  for (const TFormCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto model = MakeModel(c);
    TSynthDialog dialog(SynthFormOf(*model));
    dialog.FormShow();
    TSynthDialogForm form(dialog);
    EXPECT_EQ(form.windowTitle().toStdString(), c.Title);
    EXPECT_TRUE(ShowsLabel(form, c.Label));
    // The tab order is the table's.
    const std::vector<QWidget*> order = form.TabOrder();
    ASSERT_FALSE(order.empty());
    // A radio field has one control per choice, named with a slash and its index, so the first
    // stop is choice 0.
    EXPECT_EQ(order.front()->objectName().toStdString(),
              dialog.Table().Fields.front().Kind == TSynthFieldKind::Radio ? dialog.Table().Fields.front().Name + "/0"
                                                                           : dialog.Table().Fields.front().Name);
    // Tab from each control reaches the next one (the controls' own parts in between).
    for (std::size_t i = 1; i < order.size(); ++i) {
      QWidget* next = order[i - 1]->nextInFocusChain();
      // The focus chain is a ring: coming back to the start ends the walk, and the check below
      // then fails instead of looping forever.
      while (next != order[i - 1] && std::find(order.begin(), order.end(), next) == order.end())
        next = next->nextInFocusChain();
      EXPECT_EQ(next, order[i]) << i;
    }

    auto* edit = qobject_cast<QLineEdit*>(form.Control(c.Edit));
    ASSERT_NE(edit, nullptr);
    edit->setText("0,05");
    // setText alone does not emit textEdited, so without this the dialog would not hear of the new
    // text.
    emit edit->textEdited(edit->text());
    ASSERT_NE(form.Button(c.Apply), nullptr);
    form.Button(c.Apply)->click();
    // Some apply buttons may leave the dialog open; it is then finished with Cancel, and the
    // applied value must survive that as well.
    dialog.Finish(dialog.Closed() ? dialog.Result() : ModalResult::Cancel);
    // Stays 0 if no field has the name, so a wrong table entry fails the comparison.
    double value = 0;
    for (const TSynthField& f : dialog.Table().Fields)
      if (f.Name == c.Edit) value = f.Get();
    EXPECT_DOUBLE_EQ(value, 0.05);
  }
}

TEST(SynthDialogForm, The7368HasSixTabsAndADoubleClickTogglesARow) {
  TSynt7368 model(TSynthHardware{10.7e6, 1, 0, 7, {}, {}});
  TSynthDialog dialog(SynthFormOf(model));
  dialog.FormShow();
  TSynthDialogForm form(dialog);
  ASSERT_NE(form.Tabs(), nullptr);
  ASSERT_EQ(form.Tabs()->count(), 6);
  EXPECT_EQ(form.Tabs()->tabText(0).toStdString(), "General");
  QTableWidget* grid = form.Grid(0);
  EXPECT_EQ(grid->item(0, 0)->text().toStdString(), "00  ADDR_0");
  EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "1");
  // Row 0 is bit 0 of the register shown on the first tab; the signal stands in for a mouse double
  // click.
  emit grid->cellDoubleClicked(0, 1);
  EXPECT_EQ(grid->item(0, 1)->text().toStdString(), "0");
  form.Button("btSendR1")->click();
  // The toggle shows in the sent word: bit 0 is now clear, so it ends in 28 where the untouched
  // row would have given 29.
  EXPECT_EQ(model.Register(T7368Register::R1), 0x70300028u);
}

TEST(SynthDialogForm, EnterMovesThe617sFocus) {
  TSynt617 model(1, TSynthHardware{10.7e6, 1, 0, 2, {}, {}});
  TSynthDialog dialog(SynthFormOf(model));
  dialog.FormShow();
  TSynthDialogForm form(dialog);
  EXPECT_EQ(dialog.Focused(), "edIFAccuracy");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Delivered straight to the form and handled before the call returns, so no visible window or
  // real keyboard focus is needed. The dialog keeps its own record of the focused field.
  QApplication::sendEvent(&form, &enter);
  EXPECT_EQ(dialog.Focused(), "edDDSReference");
  EXPECT_FALSE(dialog.Closed());
}

TEST(SynthDialogForm, UnattendedEachDialogAnswersCancelAndLogsIt) {
  QtSynthDialogPresenter presenter;
  for (int family : {8, 6, 12, 26, 27, 21, 16, 23, 1, 3, 5}) {
    // MakeModel reads only the three numbers, so the names stay empty.
    auto model = MakeModel({family, 2, family == 23 ? 52 : 7, "", "", "", ""});
    TSynthDialog dialog(SynthFormOf(*model));
    dialog.FormShow();
    // Capture starts anew for each family, so a line logged for an earlier dialog cannot satisfy
    // the search.
    testing::internal::CaptureStderr();
    EXPECT_EQ(presenter.ShowModal(dialog), ModalResult::Cancel);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(dialog.Caption() + ": Cancel"), std::string::npos);
  }
  // A queued action gets the form.
  auto model = MakeModel({8, 1, 20, "", "", "", ""});
  TSynthDialog dialog(SynthFormOf(*model));
  dialog.FormShow();
  // The action clicks Apply but returns Cancel; the expected Ok shows that the result set by the
  // click wins over the returned one.
  presenter.QueueAction([](TSynthDialogForm& form) {
    form.Button("btApply")->click();
    return ModalResult::Cancel;
  });
  EXPECT_EQ(presenter.ShowModal(dialog), ModalResult::Ok);
}

}  // namespace
}  // namespace orbel
