#pragma once
// The calibration module forms shown by the program (program/main.cpp hands it to the
// collection): the serial editor modal, the progress form for as long as a copy runs, the user
// characterization dialog and the manage form (modal, then their progress until hidden), the
// erase progress and the characterization information form. On the offscreen platform nobody
// answers: a modal form goes to the next action queued for it (a test's), else it answers Close
// or Cancel and the log names it.
#include <deque>
#include <functional>
#include <memory>

#include "vovizor/modules/module_forms.h"

namespace orbel {

class TCalVerStatForm;
class TECalTemperatureForm;
class TVoviZorSaveForm;
class TRemoteModuleTestForm;
class TCharacterizationInfo;
class TECalBackupForm;
class TECalEraseChar;
class TECalExchange;
class TECalSerialForm;
class TUserCharactInfo;

class QtECalFormPresenter final : public ECalFormPresenter {
public:
  // Works the form (clicks, edits); the answer is whether it was accepted.
  using Action = std::function<void(TECalSerialForm& form)>;
  using CharacterizationAction = std::function<void(TUserCharactInfo& form)>;
  using InfoAction = std::function<void(TCharacterizationInfo& form)>;
  using ManageAction = std::function<void(TECalExchange& form)>;
  using CalVerStatAction = std::function<void(TCalVerStatForm& form)>;
  using ThermoDataAction = std::function<void(TECalTemperatureForm& form)>;
  using RepeatSaveAction = std::function<void(TVoviZorSaveForm& form)>;
  using RemoteTestAction = std::function<void(TRemoteModuleTestForm& form)>;
  QtECalFormPresenter();
  ~QtECalFormPresenter() override;

  void QueueAction(Action action) { actions_.push_back(std::move(action)); }
  void QueueCharacterizationAction(CharacterizationAction action) { characterizationActions_.push_back(std::move(action)); }
  void QueueInfoAction(InfoAction action) { infoActions_.push_back(std::move(action)); }
  void QueueManageAction(ManageAction action) { manageActions_.push_back(std::move(action)); }
  void QueueCalVerStatAction(CalVerStatAction action) { calVerStatActions_.push_back(std::move(action)); }
  void QueueThermoDataAction(ThermoDataAction action) { thermoDataActions_.push_back(std::move(action)); }
  void QueueRepeatSaveAction(RepeatSaveAction action) { repeatSaveActions_.push_back(std::move(action)); }
  void QueueRemoteTestAction(RemoteTestAction action) { remoteTestActions_.push_back(std::move(action)); }
  bool RunSerialEditor(ECalSerialEditor& editor) override;
  void ShowBackupProgress(const ECalBackupProgress& progress) override;
  void HideBackupProgress() override;
  bool RunUserCharacterization(UserCharacterizationDialog& dialog) override;
  void ShowUserCharacterizationProgress(const UserCharacterizationDialog& dialog) override;
  void HideUserCharacterization() override;
  void ShowEraseProgress(const ECalEraseProgress& progress) override;
  void HideEraseProgress() override;
  void RunCharacterizationInfo(const CharacterizationInfoForm& form) override;
  bool RunManageCharacterizations(ManageCharacterizationForm& form) override;
  void ShowManageProgress(const ManageCharacterizationForm& form) override;
  void HideManageCharacterizations() override;
  void RunCalVerStat(TCalVerStat& form) override;
  void RunECalTemperature(TECalTemperature& form) override;
  void RunVoviZorSave(TVoviZorSave& form) override;
  void RunRemoteModuleTest(TRemoteModuleTest& form) override;
  // The progress forms while they are shown, else null.
  TECalBackupForm* BackupForm() const { return backup_.get(); }
  TUserCharactInfo* CharacterizationForm() const { return characterization_.get(); }
  TECalEraseChar* EraseForm() const { return erase_.get(); }
  TECalExchange* ManageForm() const { return manage_.get(); }

private:
  std::deque<Action> actions_;
  std::deque<CharacterizationAction> characterizationActions_;
  std::deque<InfoAction> infoActions_;
  std::deque<ManageAction> manageActions_;
  std::deque<CalVerStatAction> calVerStatActions_;
  std::deque<ThermoDataAction> thermoDataActions_;
  std::deque<RepeatSaveAction> repeatSaveActions_;
  std::deque<RemoteTestAction> remoteTestActions_;
  std::unique_ptr<TECalBackupForm> backup_;
  std::unique_ptr<TUserCharactInfo> characterization_;
  std::unique_ptr<TECalEraseChar> erase_;
  std::unique_ptr<TECalExchange> manage_;
};

}  // namespace orbel
