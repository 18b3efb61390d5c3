// The front end's forms on the offscreen platform: the "User Characterization" dialog worked
// through its widgets (its rows by port count, a number's stored header, the edits written
// back on Write, its progress until hidden), the erase progress up while an erase runs, and
// the information form's labels and segment grid.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

#include "link/transports/usb_io.h"
#include "support/vovizor/front_end_fixture.h"
#include "vovizor/qt/characterization_info_form.h"
#include "vovizor/qt/ecal_erase_form.h"
#include "vovizor/qt/ecal_exchange_form.h"
#include "vovizor/qt/ecal_form_presenter.h"
#include "vovizor/qt/user_characterization_form.h"

namespace orbel::test {
namespace {

// User2 holds a header; the others read as missing.
bool StoredHeader(int n, CharacterizationHeader& h) {
  // A false answer means that the number has no stored header; the dialog then shows empty texts
  // for it.
  if (n != 2) return false;
  h.operatorName = "Ann";
  h.location = "Lab 2";
  h.connectors = {2, 3, 4, 5};
  h.adapters = {"a", "b", "c", "d"};
  return true;
}

TEST(CharacterizationForms, TheDialogShowsItsRowsAndANumbersHeaderAndWritesItsEditsBack) {
  struct Case {
    int ports;
    bool rowsCD;
  };
  for (const Case c : {Case{2, false}, Case{4, true}}) {
    SCOPED_TRACE(c.ports);
    QtECalFormPresenter forms;
    UserCharacterizationDialog dialog(c.ports, 1, StoredHeader);
    // The action must be queued before the run: RunUserCharacterization carries it out on the form
    // it opens, and with an empty queue it answers Cancel.
    forms.QueueCharacterizationAction([&](TUserCharactInfo& form) {
      // Numbers count from 1 and list items from 0, so number 1 is item 0.
      EXPECT_EQ(form.NumberList()->currentIndex(), 0);
      EXPECT_EQ(form.OperatorEdit()->text(), "");
      EXPECT_FALSE(form.PortLabel(1)->isHidden());
      EXPECT_EQ(form.PortLabel(2)->isHidden(), !c.rowsCD);
      EXPECT_EQ(form.AdapterEdit(3)->isHidden(), !c.rowsCD);
      // Choosing item 1 asks StoredHeader for number 2 and refills the edits from its answer.
      form.NumberList()->setCurrentIndex(1);
      EXPECT_EQ(form.OperatorEdit()->text(), "Ann");
      EXPECT_EQ(form.ConnectorList(0)->currentText(), "3.5mm -M-");
      // With two ports the third adapter's text is not put into its hidden edit, though the header
      // holds "c".
      EXPECT_EQ(form.AdapterEdit(2)->text(), c.rowsCD ? "c" : "");
      form.OperatorEdit()->setText("Bob");
      form.ConnectorList(1)->setCurrentIndex(0);  // no connector
      form.AdapterEdit(0)->setText("N to 3.5");
      form.WriteButton()->click();
    });
    ASSERT_TRUE(forms.RunUserCharacterization(dialog));
    EXPECT_EQ(dialog.Number(), 2);
    EXPECT_EQ(dialog.Texts().operatorName, "Bob");
    // The location was not edited, so it shows that the whole header read for User2 comes back,
    // not just the changed edits.
    EXPECT_EQ(dialog.Texts().location, "Lab 2");
    EXPECT_EQ(dialog.Texts().connectors[0], 2);
    // Item 0 of the list comes back as -1, the header's value for no connector.
    EXPECT_EQ(dialog.Texts().connectors[1], -1);
    EXPECT_EQ(dialog.Texts().adapters[0], "N to 3.5");
    // After Write the same form shows the progress until it is hidden.
    dialog.StartProgress(18);
    dialog.StepProgress();
    forms.ShowUserCharacterizationProgress(dialog);
    // The presenter keeps the form after Write and answers null once it is hidden, so this pointer
    // must not be used after HideUserCharacterization.
    TUserCharactInfo* form = forms.CharacterizationForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Bar()->maximum(), 18);
    EXPECT_EQ(form->Bar()->value(), 1);
    // The edits are locked during the progress, as their texts have already been handed over.
    EXPECT_FALSE(form->OperatorEdit()->isEnabled());
    forms.HideUserCharacterization();
    EXPECT_EQ(forms.CharacterizationForm(), nullptr);
  }
}

TEST(CharacterizationForms, TheDialogCancelledOrUnansweredWritesNothing) {
  QtECalFormPresenter forms;
  UserCharacterizationDialog dialog(2, 3, StoredHeader);
  forms.QueueCharacterizationAction([](TUserCharactInfo& form) {
    EXPECT_EQ(form.NumberList()->currentIndex(), 2);
    form.OperatorEdit()->setText("Bob");
    form.CancelButton()->click();
  });
  EXPECT_FALSE(forms.RunUserCharacterization(dialog));
  // Cancel drops the typed "Bob", and number 3 has no stored header, so the text stays empty.
  EXPECT_EQ(dialog.Texts().operatorName, "");
  EXPECT_EQ(forms.CharacterizationForm(), nullptr);
  // Nothing queued: Cancel.
  EXPECT_FALSE(forms.RunUserCharacterization(dialog));
}

// Rebuilds the fixture's module collection and front end around a Qt presenter, so that an erase
// started through TECalFrontEnd shows a real form.
class EraseForm : public FrontEndFixture, public ::testing::Test {
protected:
  EraseForm() {
    // The front end is built on a reference to the collection, so it must go before the collection
    // is replaced.
    ecal.reset();
    modules = MakeCollection(&qtForms);
    ecal = std::make_unique<TECalFrontEnd>(*modules, &context);
  }
  ~EraseForm() override {
    // qtForms belongs to this class and is destroyed before the base's members, which were built
    // on a pointer to it. Both users are dropped here while it still exists, the front end first.
    ecal.reset();
    modules.reset();
  }
  QtECalFormPresenter qtForms;
  RecordingBoxes boxes;
};

TEST_F(EraseForm, TheEraseProgressIsUpWhileAnEraseRunsAndGoneAfter) {
  ASSERT_TRUE(emu.plug("erase", 1, "ER000001"));
  modules->RefreshModules();
  int seen = 0, last = 0;
  // The hook runs on the module's requests in the middle of the erase, which lets the test look at
  // the form while it is up.
  hook = [&](const ModuleRequest& r) {
    if (r.request != 6 || !qtForms.EraseForm()) return;  // the busy polls of the area's writes
    TECalEraseChar* form = qtForms.EraseForm();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Name()->text(), "User2");
    EXPECT_EQ(form->Bar()->maximum(), 16);
    // The bar may stand still between two polls but must not go back.
    EXPECT_GE(form->Bar()->value(), last);
    last = form->Bar()->value();
    ++seen;
  };
  ASSERT_TRUE(ecal->EraseCharacterizationNumber(2));
  // The hook captures seen and last by reference, so it is cleared before they go out of scope.
  hook = nullptr;
  // Without this check the expectations in the hook could pass by never running.
  EXPECT_GT(seen, 0);
  EXPECT_EQ(last, 15);  // the last poll is before the last piece is counted
  EXPECT_EQ(qtForms.EraseForm(), nullptr);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(CharacterizationForms, TheInformationFormShowsItsLabelsAndTheSegmentGrid) {
  CharacterizationInfoInput in;
  in.characterization = 1;
  in.portCount = 2;
  in.typeName = "ACM2509";
  in.serial = "IF000001";
  in.currentTemperature = 25;
  in.header.points = 201;
  in.header.operatorName = "Ann";
  in.header.connectors = {2, 3, -1, -1};
  in.header.sweepKind = kSweepSegments;
  in.header.segmentCount = 2;
  in.header.segments[0] = {101, 1e6, 1e9};
  in.header.segments[1] = {100, 1e9, 2e9};
  QtECalFormPresenter forms;
  bool worked = false;
  forms.QueueInfoAction([&](TCharacterizationInfo& form) {
    worked = true;
    EXPECT_EQ(form.windowTitle(), "Characterization Info");
    EXPECT_EQ(form.Value("lbSerial")->text(), "IF000001");
    EXPECT_EQ(form.Value("lbCharacterization")->text(), "User1");
    EXPECT_EQ(form.Value("lbPoints")->text(), "201");
    EXPECT_EQ(form.Value("lbOperator")->text(), "Ann");
    EXPECT_EQ(form.Value("lbConnectorB")->text(), "3.5mm -F-");
    // The header's temperature was not set and shows as an empty label, while the current 25
    // degrees do get a text.
    EXPECT_EQ(form.Value("lbCharTemperature")->text(), "");
    EXPECT_NE(form.Value("lbCurrentTemperature")->text(), "");
    EXPECT_EQ(form.Value("lbConnectorC"), nullptr);  // two ports: no rows C and D
    EXPECT_FALSE(form.SegmentButton()->isHidden());
    EXPECT_TRUE(form.SegmentGrid()->isHidden());
    form.SegmentButton()->click();
    EXPECT_FALSE(form.SegmentGrid()->isHidden());
    // Row 1, column 2 is the second segment's point count.
    EXPECT_EQ(form.SegmentGrid()->item(1, 2)->text(), "100");
    // The grid has a row past the two segments, with a blank item in it, so item() does not answer
    // null there.
    EXPECT_EQ(form.SegmentGrid()->item(2, 0)->text(), "");
    form.OkButton()->click();
  });
  forms.RunCharacterizationInfo(MakeCharacterizationInfoForm(in));
  EXPECT_TRUE(worked);
  // A linear characterization has no segment button.
  in.header.sweepKind = kSweepLinear;
  forms.QueueInfoAction([](TCharacterizationInfo& form) { EXPECT_TRUE(form.SegmentButton()->isHidden()); });
  forms.RunCharacterizationInfo(MakeCharacterizationInfoForm(in));
}

TEST(CharacterizationForms, TheManageFormWritesBackItsPageAndBoxesAndShowsItsProgress) {
  QtECalFormPresenter forms;
  ManageCharacterizationForm form;
  forms.QueueManageAction([](TECalExchange& f) {
    EXPECT_EQ(f.windowTitle(), "Manage Characterization");
    EXPECT_EQ(f.ExchangeSecond()->currentText(), "User3");
    EXPECT_EQ(f.CopyTo()->currentText(), "User1");
    EXPECT_EQ(f.Deleted()->currentText(), "User3");
    EXPECT_EQ(f.TemperatureEdit()->text(), "25");
    f.Pages()->setCurrentIndex(1);
    f.CopyFrom()->setCurrentIndex(2);
    f.CopyTo()->setCurrentIndex(4);  // the empty item
    // The form hands the temperature on as typed, without parsing it, so "nan" must arrive
    // unchanged.
    f.TemperatureEdit()->setText("nan");
    f.ActionButton(ManagePage::Copy)->click();
  });
  ASSERT_TRUE(forms.RunManageCharacterizations(form));
  // The page open when the button is pressed, index 1 here, tells the caller which action was
  // asked for.
  EXPECT_EQ(form.page, ManagePage::Copy);
  EXPECT_EQ(form.copyFrom, 2);
  EXPECT_EQ(form.copyTo, -1);
  EXPECT_EQ(form.temperature, "nan");
  form.progressMaximum = 38;
  form.progressPosition = 5;
  forms.ShowManageProgress(form);
  ASSERT_NE(forms.ManageForm(), nullptr);
  EXPECT_TRUE(forms.ManageForm()->isVisible());
  EXPECT_EQ(forms.ManageForm()->Bar()->value(), 5);
  forms.HideManageCharacterizations();
  EXPECT_EQ(forms.ManageForm(), nullptr);
  // Close, or nothing queued: no action.
  forms.QueueManageAction([](TECalExchange& f) { f.CloseButton()->click(); });
  EXPECT_FALSE(forms.RunManageCharacterizations(form));
  // The run before used up the queued Close, so this one finds an empty queue.
  EXPECT_FALSE(forms.RunManageCharacterizations(form));
  EXPECT_EQ(forms.ManageForm(), nullptr);
}

}  // namespace
}  // namespace orbel::test
