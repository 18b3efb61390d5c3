// The calibration module forms on the offscreen platform, over the collection on the emulated
// modules: the serial editor worked through its widgets (Assign writes the identity, Close
// leaves the memory alone), and the progress form shown while a recovery runs.
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/vovizor/module_fixture.h"
#include "vovizor/qt/ecal_backup_form.h"
#include "vovizor/qt/ecal_form_presenter.h"
#include "vovizor/qt/ecal_serial_form.h"

namespace orbel::test {
namespace {

class ECalForms : public ModuleCollectionFixture, public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(emu.plug("forms", 1, "FM000001"));
    modules->RefreshModules();
    ASSERT_TRUE(modules->IsIdentified(0));
  }
  std::vector<std::uint8_t> Identity() {
    std::vector<std::uint8_t> bytes(128);
    std::uint32_t address = 0;
    EXPECT_TRUE(modules->ReadMemory(0, address, bytes.data(), 128));
    return bytes;
  }
  QtECalFormPresenter forms;
  RecordingBoxes boxes;
  std::unique_ptr<TECalModuleCollection> modules = MakeCollection(&forms);
};

TEST_F(ECalForms, TheSerialEditorAssignsWhatItsWidgetsHoldAndCloseLeavesTheModule) {
  const auto before = Identity();
  forms.QueueAction([](TECalSerialForm& form) {
    EXPECT_EQ(form.SerialEdit()->text(), "FM000001");
    EXPECT_TRUE(form.DeviceButton(1)->isChecked());
    EXPECT_TRUE(form.AssignButton()->isEnabled());
    form.SerialEdit()->setText("xy12");
    form.CloseButton()->click();
  });
  modules->EditSerialNumber(0);
  EXPECT_EQ(Identity(), before);
  forms.QueueAction([](TECalSerialForm& form) {
    form.SerialEdit()->setText(" XY12 ");
    form.DeviceButton(3)->click();
    EXPECT_TRUE(form.DeviceButton(3)->isChecked());
    form.AssignButton()->click();
  });
  modules->EditSerialNumber(0);
  EXPECT_EQ(modules->GetSerialNumber(0), "0000XY12");
  EXPECT_EQ(modules->GetModuleType(0), 3);
  EXPECT_TRUE(boxes.shown.empty());
  // Without a queued action the editor answers Close.
  modules->EditSerialNumber(0);
  EXPECT_EQ(modules->GetSerialNumber(0), "0000XY12");
}

TEST_F(ECalForms, TheProgressFormIsUpWhileARecoveryRunsAndGoneAfter) {
  TempDir dir;
  const std::string file = (dir.path() / "image.acm").string();
  ASSERT_TRUE(modules->BackupToFile(0, file));
  EXPECT_EQ(forms.BackupForm(), nullptr);
  int seen = 0, last = 0;
  hook = [&](const ModuleRequest& r) {
    if (r.request != 6) return;  // the busy polls of the writes
    TECalBackupForm* form = forms.BackupForm();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->Operation()->text(), "Recovery");
    EXPECT_EQ(form->Bar()->maximum(), 16);
    EXPECT_GE(form->Bar()->value(), last);
    last = form->Bar()->value();
    ++seen;
  };
  ASSERT_TRUE(modules->RestoreFromFile(0, file));
  hook = nullptr;
  EXPECT_GT(seen, 0);
  EXPECT_EQ(last, 16);
  EXPECT_EQ(forms.BackupForm(), nullptr);
}

}  // namespace
}  // namespace orbel::test
