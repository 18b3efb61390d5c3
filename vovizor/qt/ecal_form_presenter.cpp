/*
 * Runs the module forms for the program and returns whether the user accepted them. Modal forms
 * all pass through RunModal, which either executes the dialog or, offscreen, hands it to an action
 * queued for that kind of form. Progress forms are held in members: a Show call creates or updates
 * them and the matching Hide call destroys them. The characterization and manage forms do both,
 * staying alive after an accepted run until they are hidden.
 */
#include "vovizor/qt/ecal_form_presenter.h"

#include <QGuiApplication>

#include <cstdio>

#include "vovizor/drift/ecal_temperature.h"
#include "vovizor/drift/vovizor_save.h"
#include "vovizor/qt/cal_ver_stat_form.h"
#include "vovizor/qt/characterization_info_form.h"
#include "vovizor/qt/ecal_backup_form.h"
#include "vovizor/qt/ecal_erase_form.h"
#include "vovizor/qt/ecal_exchange_form.h"
#include "vovizor/qt/ecal_serial_form.h"
#include "vovizor/qt/ecal_temperature_form.h"
#include "vovizor/qt/user_characterization_form.h"
#include "vovizor/qt/remote_module_test_form.h"
#include "vovizor/qt/vovizor_save_form.h"
#include "vovizor/remote/remote_module_test.h"

namespace orbel {
namespace {

bool OffscreenPlatform() { return QGuiApplication::platformName() == "offscreen"; }

// Offscreen the next queued action works the form; without one it is closed unanswered.
template <typename Form, typename Actions>
bool RunModal(Form& form, Actions& actions, const char* caption, const char* unanswered) {
  if (!OffscreenPlatform()) return form.exec() == QDialog::Accepted;
  if (actions.empty()) {
    std::fprintf(stderr, "%s: %s\n", caption, unanswered);
    return false;
  }
  // Taken off the queue before it runs, so an action that opens another form of the same kind
  // meets the next action and not itself.
  const auto action = std::move(actions.front());
  actions.pop_front();
  action(form);
  // An action that neither accepts nor rejects leaves the result at its initial 0, which is
  // Rejected, so the answer is false.
  return form.result() == QDialog::Accepted;
}

}  // namespace

// Defined here, where the form types are complete, because the unique_ptr members need that to
// destroy their forms.
QtECalFormPresenter::QtECalFormPresenter() = default;
QtECalFormPresenter::~QtECalFormPresenter() = default;

bool QtECalFormPresenter::RunSerialEditor(ECalSerialEditor& editor) {
  TECalSerialForm form(editor);
  return RunModal(form, actions_, ECalSerialEditor::kCaption, "Close");
}

void QtECalFormPresenter::ShowBackupProgress(const ECalBackupProgress& progress) {
  // Created on the first update and reused until HideBackupProgress, so repeated updates move one
  // window.
  if (!backup_) backup_ = std::make_unique<TECalBackupForm>();
  backup_->Show(progress);
}

void QtECalFormPresenter::HideBackupProgress() { backup_.reset(); }

bool QtECalFormPresenter::RunUserCharacterization(UserCharacterizationDialog& dialog) {
  // The same form stays up, without modality, for the progress of the write.
  characterization_ = std::make_unique<TUserCharactInfo>(dialog);
  const bool write = RunModal(*characterization_, characterizationActions_, UserCharacterizationDialog::kCaption, "Cancel");
  // A refused form is dropped at once, so a later progress call finds null and does nothing.
  if (!write) characterization_.reset();
  return write;
}

void QtECalFormPresenter::ShowUserCharacterizationProgress(const UserCharacterizationDialog& dialog) {
  // Without an accepted run before it there is no form to update, and the call is ignored.
  if (characterization_) characterization_->ShowProgress(dialog);
}

void QtECalFormPresenter::HideUserCharacterization() { characterization_.reset(); }

void QtECalFormPresenter::ShowEraseProgress(const ECalEraseProgress& progress) {
  if (!erase_) erase_ = std::make_unique<TECalEraseChar>();
  erase_->Show(progress);
}

void QtECalFormPresenter::HideEraseProgress() { erase_.reset(); }

void QtECalFormPresenter::RunCharacterizationInfo(const CharacterizationInfoForm& info) {
  TCharacterizationInfo form(info);
  RunModal(form, infoActions_, CharacterizationInfoForm::kCaption, "Close");
}

bool QtECalFormPresenter::RunManageCharacterizations(ManageCharacterizationForm& form) {
  // Replaces any dialog left from an earlier run. The new one keeps a reference to form, which
  // must therefore live until HideManageCharacterizations.
  manage_ = std::make_unique<TECalExchange>(form);
  const bool act = RunModal(*manage_, manageActions_, ManageCharacterizationForm::kCaption, "Close");
  if (!act) manage_.reset();
  return act;
}

void QtECalFormPresenter::ShowManageProgress(const ManageCharacterizationForm& form) {
  if (manage_) manage_->ShowProgress(form);
}

void QtECalFormPresenter::HideManageCharacterizations() { manage_.reset(); }

void QtECalFormPresenter::RunCalVerStat(TCalVerStat& logic) {
  // The form lives for this call only, and its destructor detaches it from logic. The answer is
  // not needed, as the buttons have already worked on logic directly.
  TCalVerStatForm form(logic);
  RunModal(form, calVerStatActions_, TCalVerStatForm::kCaption, "Close");
}

void QtECalFormPresenter::RunECalTemperature(TECalTemperature& logic) {
  TECalTemperatureForm form(logic);
  RunModal(form, thermoDataActions_, TECalTemperature::kCaption, "Cancel");
}

void QtECalFormPresenter::RunVoviZorSave(TVoviZorSave& logic) {
  TVoviZorSaveForm form(logic);
  RunModal(form, repeatSaveActions_, TVoviZorSave::kCaption, "Cancel");
}

void QtECalFormPresenter::RunRemoteModuleTest(TRemoteModuleTest& logic) {
  TRemoteModuleTestForm form(logic);
  RunModal(form, remoteTestActions_, TRemoteModuleTest::kCaption, "Close");
}

}  // namespace orbel
