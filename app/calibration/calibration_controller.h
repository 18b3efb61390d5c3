#pragma once
// The main window's calibration keys: the state the last standard key left, which standard of
// the selected kit each standard key measures and where it leads, the subclass, TRL-match and
// sliding-load sub-pages, the keys of the kit, standard, class, limit and loss pages that follow
// their editors and the kit library, the channel calibration file keys, and the calibration
// progress cell of the standard measurements (the installed CalMainWindow). Owned by the main
// window (TMain::Controllers().Calibration()); the calibration key handlers and the refresh rules call it.
// Everything reads the model each time and does nothing while the window's start-up guard is
// set.
#include <string_view>

#include "calkit/cal_hosts.h"

namespace orbel {

class ChannelViews;
class TMain;
struct MainWindowModules;
class TCalKit;
class TCalStd;
class TKivButtonBar;
class TKivSpeedButton;

// What the last standard key pressed left for the sub-pages it leads to: the class (0 open,
// 1 short, 2 load, 3 thru, 4 isolation, 5 TRL thru, 6 TRL reflect, 7 TRL line), the source port
// and the receiving port, the thru direction (0 as given, 1 reversed, 2 both), the mixer
// context and the subclass being measured.
struct CalKeyState {
  int CalClass = 0;
  int CalPort = 0;
  int CalOtherPort = 0;
  int CalThruMode = 0;
  bool CalScalarMixer = false;
  bool CalVectorMixer = false;
  int CalSubclass = 0;
};

class CalibrationController final : public CalMainWindow {
public:
  CalibrationController(TMain& main, const MainWindowModules& modules) : main_(main), modules_(modules) {}
  CalibrationController(const CalibrationController&) = delete;
  CalibrationController& operator=(const CalibrationController&) = delete;

  CalKeyState& CalKeys() { return calKeys_; }
  const CalKeyState& CalKeys() const { return calKeys_; }
  // The kit of the kit list editor's current row and the standard of the standards editor's
  // current row in it; none when the row names no kit slot or no standard of the kit.
  TCalKit* SelectedKit() const;
  TCalStd* SelectedStandard() const;

  // ---- the standard keys and their sub-pages
  // The standard keys' dispatcher: stores the key state (a thru mode 1 swaps the ports), then
  // measures the standard on the active channel when the key leads nowhere, or prepares the
  // subclass, TRL-match or sliding-load page it leads to. No key: the state only.
  void CalStandardClick(TKivSpeedButton* key, int calClass, bool vectorMixer, bool scalarMixer, int thruMode,
                        int port, int otherPort);
  // Measures the standard the key state names at the sliding position (0 unless a position key).
  void MeasureCalKeyStandard(int slidingPosition);
  // The sub-pages a standard key leads to, their title keys returning to `from`; the sliding
  // load page is titled with the port number shown.
  void PrepareSubclassPage(TKivButtonBar* from);
  void PrepareTRLMatchPage(TKivButtonBar* from);
  void PrepareSlidingLoadPage(TKivButtonBar* from, int shownPort);
  // Every standard key: which standard of the selected kit it measures, and the sub-page it
  // leads to where the kit offers a choice.
  void SyncCalStandardKeys();
  // The check marks of the three sub-pages of a standard key.
  void SyncSubclassKeys();
  void SyncTRLMatchKeys();
  void SyncSlidingLoadKeys();

  // ---- the editors' keys and the kit library's
  void LimitEditRowChanged();
  void RippleLimitEditRowChanged();
  void LossCompenEditRowChanged();
  void StdDataEditRowChanged();
  void CalKitsChanged(TCalKit* changed);
  void SyncKitEditorKeys();
  void SyncStandardEditorKeys();
  void SyncStrictAssignKey();
  // Installed by the start-up, removed by the shut-down.
  void InstallCalEditorEvents();
  void RemoveCalEditorEvents();
  void InstallCalKitEvents();
  void RemoveCalKitEvents();

  // "Save Channel Calibration..." and "Recall Channel Calibration...": the active channel's
  // calibration into or from the file the dialog gives (Cancel changes nothing), whose folder
  // the next dialog opens in. A failure shows its text in a box.
  void SaveChannelCalibrationKey();
  void RecallChannelCalibrationKey();

  // ---- CalMainWindow: the calibration progress cell "Calibration in Progress..." shows while
  // any user is left; a surplus hide keeps the count at 0.
  void ShowCalProgress() override;
  void HideCalProgress() override;
  // The kit list, standards and class editors show the kit library again.
  void RefreshCalKits() override;
  bool CalProgressShown() const { return calProgressUsers_ > 0; }

private:
  // One standard key of each kind, at a port or a pair (source, receiver); `extra` must also
  // hold for the key to be enabled.
  void SyncShortKey(int port, std::string_view key, bool extra);
  void SyncOpenKey(int port, std::string_view key, bool extra);
  void SyncLoadKey(int port, std::string_view key, bool extra);
  void SyncThruKey(int port, int otherPort, std::string_view key);
  void SyncThru2PortKey(int port, int otherPort, std::string_view key);
  void SyncTRLThruKey(int port, int otherPort, std::string_view key);
  void SyncTRLLineKey(int port, int otherPort, std::string_view key);
  void SyncTRLReflectKey(int port, std::string_view key);
  void SyncOffsetUnitKeys();
  // The window's session's channels, whose active channel the keys work on.
  const ChannelViews& Channels() const;
  // The window's session's engine is made and ready: the standards' keys measure only then.
  bool EngineReady() const;

  TMain& main_;
  const MainWindowModules& modules_;
  CalKeyState calKeys_;
  int calProgressUsers_ = 0;
};

}  // namespace orbel
