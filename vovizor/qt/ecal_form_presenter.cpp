#include "vovizor/qt/ecal_form_presenter.h"

#include <QGuiApplication>

#include <cstdio>

#include "vovizor/qt/ecal_backup_form.h"
#include "vovizor/qt/ecal_serial_form.h"

namespace orbel {

QtECalFormPresenter::QtECalFormPresenter() = default;
QtECalFormPresenter::~QtECalFormPresenter() = default;

bool QtECalFormPresenter::RunSerialEditor(ECalSerialEditor& editor) {
  if (QGuiApplication::platformName() == "offscreen") {
    if (actions_.empty()) {
      std::fprintf(stderr, "%s: Close\n", ECalSerialEditor::kCaption);
      return false;
    }
    TECalSerialForm form(editor);
    const Action action = std::move(actions_.front());
    actions_.pop_front();
    action(form);
    return form.result() == QDialog::Accepted;
  }
  TECalSerialForm form(editor);
  return form.exec() == QDialog::Accepted;
}

void QtECalFormPresenter::ShowBackupProgress(const ECalBackupProgress& progress) {
  if (!backup_) backup_ = std::make_unique<TECalBackupForm>();
  backup_->Show(progress);
}

void QtECalFormPresenter::HideBackupProgress() { backup_.reset(); }

}  // namespace orbel
