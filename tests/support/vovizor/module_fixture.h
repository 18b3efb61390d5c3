#pragma once
// The calibration module collection on the emulated modules, on the manual clock: the busy
// poll's pauses move the clock, so a ten-second limit passes without sleeping. A hook sees
// every control request before it goes out (to arm an emulator fault at one request), and the
// forms and boxes are scripted and recorded.
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/alerts/message_boxes.h"
#include "platform/poll_event_loop.h"
#include "support/link/usb_emulator_client.h"
#include "vovizor/modules/module_collection.h"
#include "vovizor/front_end/characterization_info.h"
#include "vovizor/front_end/characterization_manager.h"
#include "vovizor/front_end/user_characterization_dialog.h"
#include "vovizor/modules/module_forms.h"

namespace orbel::test {

// The comma-separated fields of a characterization's description (a trailing comma: an empty last).
inline std::vector<std::string> DescriptionFields(const std::string& text) {
  std::vector<std::string> fields;
  std::stringstream in(text);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!text.empty() && text.back() == ',') fields.push_back("");
  return fields;
}

struct RecordedBox {
  std::string text, caption;
};

class RecordingBoxes final : public MessageBoxPresenter {
public:
  RecordingBoxes() { SetMessageBoxPresenter(this); }
  ~RecordingBoxes() override { SetMessageBoxPresenter(nullptr); }
  int Show(const std::string& text, const std::string& caption, int) override {
    shown.push_back({text, caption});
    return IDOK;
  }
  std::vector<RecordedBox> shown;
};

// The serial editor answers as scripted (edit runs on the editor first); the progress form
// records each position it shows.
class ScriptedForms final : public ECalFormPresenter {
public:
  bool RunSerialEditor(ECalSerialEditor& editor) override {
    editorsShown.push_back({editor.Serial(), editor.DeviceId()});
    if (edit) edit(editor);
    return assign;
  }
  void ShowBackupProgress(const ECalBackupProgress& progress) override {
    positions.push_back(progress.position);
    operation = progress.operation;
    shown = true;
  }
  void HideBackupProgress() override { shown = false; }
  // The user characterization dialog: `fill` works it and answers Write (true) or Cancel;
  // without one it is cancelled. The progress positions it showed are kept.
  bool RunUserCharacterization(UserCharacterizationDialog& dialog) override {
    ++dialogsShown;
    return fill && fill(dialog);
  }
  void ShowUserCharacterizationProgress(const UserCharacterizationDialog& dialog) override;
  void HideUserCharacterization() override { dialogHidden = true; }
  void ShowEraseProgress(const ECalEraseProgress& progress) override {
    erasePositions.push_back(progress.position);
    eraseName = progress.name;
  }
  void HideEraseProgress() override { eraseHidden = true; }
  void RunCharacterizationInfo(const CharacterizationInfoForm& form) override;
  // The manage form: `manage` chooses the page and items and answers its action (true) or
  // Close; the last progress position shown is kept.
  bool RunManageCharacterizations(ManageCharacterizationForm& form) override { return manage && manage(form); }
  void ShowManageProgress(const ManageCharacterizationForm& form) override;
  void HideManageCharacterizations() override { manageHidden = true; }
  // The timer forms: `thermoData` and `voviZorSave` drive the loops until the form closes.
  void RunECalTemperature(TECalTemperature& form) override {
    if (thermoData) thermoData(form);
  }
  void RunVoviZorSave(TVoviZorSave& form) override {
    if (voviZorSave) voviZorSave(form);
  }
  void RunRemoteModuleTest(TRemoteModuleTest& form) override {
    if (remoteTest) remoteTest(form);
  }

  struct Shown {
    std::string serial;
    int deviceId;
  };
  std::function<void(ECalSerialEditor&)> edit;
  bool assign = true;
  std::vector<Shown> editorsShown;
  std::vector<int> positions;
  std::string operation;
  bool shown = false;
  std::function<bool(UserCharacterizationDialog&)> fill;
  int dialogsShown = 0;
  bool dialogHidden = false;
  int progressMaximum = 0;
  std::vector<int> dialogPositions, erasePositions;
  std::string eraseName;
  bool eraseHidden = false;
  std::vector<CharacterizationInfoForm> infoForms;
  std::function<bool(ManageCharacterizationForm&)> manage;
  int manageMaximum = 0, managePosition = 0;
  bool manageHidden = false;
  std::function<void(TECalTemperature&)> thermoData;
  std::function<void(TVoviZorSave&)> voviZorSave;
  std::function<void(TRemoteModuleTest&)> remoteTest;
};

// The control request as the hook sees it.
struct ModuleRequest {
  std::uint8_t request;
  std::uint16_t value, index, length;
  std::uint8_t direction;
};

class ModuleCollectionFixture {
public:
  ModuleCollectionFixture();
  ~ModuleCollectionFixture();
  ModuleCollectionFixture(const ModuleCollectionFixture&) = delete;
  ModuleCollectionFixture& operator=(const ModuleCollectionFixture&) = delete;

  // The collection over the emulated modules; the hook (when set) runs before each request.
  std::unique_ptr<TECalModuleCollection> MakeCollection(ECalFormPresenter* forms = nullptr);
  // Seconds the manual clock moved since the fixture was made.
  double ElapsedSeconds() const;

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  UsbEmulatorClient emu;
  std::function<void(const ModuleRequest&)> hook;
  platform::TimePoint start;
};

}  // namespace orbel::test
