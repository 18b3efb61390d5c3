#pragma once
// The collection's two forms as plain logic, and the presenter that shows them: the serial
// number and device ID editor (modal: Assign or Close) and the progress of a backup or a
// recovery. The program's front end gives the Qt presenter (vovizor/qt/); without one the
// editor answers Close and the log names it, and a copy runs without its progress shown.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orbel {

class ECalSerialEditor {
public:
  static constexpr const char* kCaption = "VoviZor Module Serial Number";
  static constexpr int kDeviceCount = 20;
  // The radio group's items in device-ID order (four differ from the type designators).
  static const std::array<const char*, kDeviceCount>& DeviceItems();

  // A device ID below 0 (the identity could not be read) selects nothing and disables Assign.
  ECalSerialEditor(std::string serial, int deviceId);

  const std::string& Serial() const { return serial_; }
  void SetSerial(std::string text) { serial_ = std::move(text); }
  int DeviceId() const { return deviceId_; }
  void SetDeviceId(int id);
  // A click on an item of the radio group selects it and enables Assign.
  void ClickDevice(int id);
  bool AssignEnabled() const { return assignEnabled_; }

private:
  std::string serial_;
  int deviceId_ = -1;
  bool assignEnabled_ = false;
};

// The identity record (124 bytes before its CRC) that assigns a serial text and a device ID:
// the text trimmed, left-padded with "0" to 8 and cut to its first 8 bytes. Nothing when those
// bytes hold anything but ASCII letters and digits, which the module could not read back.
inline constexpr std::size_t kIdentitySize = 124;
inline constexpr std::size_t kIdentitySerialOffset = 64;
inline constexpr std::size_t kIdentityDeviceOffset = 72;
inline constexpr std::size_t kSerialLength = 8;
std::optional<std::array<std::uint8_t, kIdentitySize>> AssignedIdentity(const std::string& text, int deviceId);

// What the progress form shows while a module's image is copied.
struct ECalBackupProgress {
  std::string caption = "VoviZor Module";
  std::string operation;  // "Copy VoviZor Module to File" or "Recovery"
  std::string fileName;
  int maximum = 0;
  int position = 0;
};

// What the erase progress form shows ("Wait") while a user area is filled with zeros.
struct ECalEraseProgress {
  std::string name;  // the characterization's caption
  int maximum = 0;
  int position = 0;
};

class UserCharacterizationDialog;
struct CharacterizationInfoForm;
struct ManageCharacterizationForm;
class TCalVerStat;
class TVoviZorSave;
class TECalTemperature;
class TRemoteModuleTest;

class ECalFormPresenter {
public:
  virtual ~ECalFormPresenter() = default;
  // Modal; true when the user chose Assign.
  virtual bool RunSerialEditor(ECalSerialEditor& editor) = 0;
  // Shows the form, or moves it to the progress given; Hide takes it away.
  virtual void ShowBackupProgress(const ECalBackupProgress& progress) = 0;
  virtual void HideBackupProgress() = 0;

  // The front end's forms. A presenter that lacks one logs "form not available" and answers
  // Cancel (or shows nothing).
  // The "User Characterization" dialog: modal, true for Write; then shown without modality
  // (its progress moving) until Hide.
  virtual bool RunUserCharacterization(UserCharacterizationDialog& dialog);
  virtual void ShowUserCharacterizationProgress(const UserCharacterizationDialog& dialog);
  virtual void HideUserCharacterization();
  virtual void ShowEraseProgress(const ECalEraseProgress& progress);
  virtual void HideEraseProgress();
  // The "Characterization Info" form, modal.
  virtual void RunCharacterizationInfo(const CharacterizationInfoForm& form);
  // The "Manage Characterization" form: modal, true for its page's action; then shown with its
  // progress moving until Hide.
  virtual bool RunManageCharacterizations(ManageCharacterizationForm& form);
  virtual void ShowManageProgress(const ManageCharacterizationForm& form);
  virtual void HideManageCharacterizations();
  // The drift and thermal tools, each modal until it closes; a timer form's ticks run on the
  // main loop meanwhile.
  virtual void RunCalVerStat(TCalVerStat& form);
  virtual void RunVoviZorSave(TVoviZorSave& form);
  virtual void RunECalTemperature(TECalTemperature& form);
  virtual void RunRemoteModuleTest(TRemoteModuleTest& form);
};

}  // namespace orbel
