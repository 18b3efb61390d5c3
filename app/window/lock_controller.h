#pragma once
// The main window's locks: the measurement lock (its page in front, the left part disabled),
// the frequency-offset adjustment's lock, the remote states, and the power-sensor zeroing that
// disables the whole window. They set what the front end enables (the left part, the soft
// keys, the window) and the lock state the keyboard follows. Owned by the main window
// (TMain::Controllers().Locks()); the remote services, the service procedures and the keys call it.
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace orbel {

class TMain;
struct MainWindowModules;
class MeasurementLock;
class TKivButtonBar;

class LockController {
public:
  // `panelsChanged` tells the front end to place and enable its panels again.
  LockController(TMain& main, const MainWindowModules& modules, std::function<void()> panelsChanged)
      : main_(main), modules_(modules), panelsChanged_(std::move(panelsChanged)) {}
  LockController(const LockController&) = delete;
  LockController& operator=(const LockController&) = delete;

  // The measurement lock: the page in front is remembered, the lock page shows the caption and
  // sub-caption, the left part of the window is disabled and LockState is 1. The object owns
  // the cancel flag and ends the lock when it goes, however its caller ends.
  std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string& subCaption);
  // The left part enabled again, LockState 0, the remembered page (or the main page) in front.
  void EndMeasurementLock();
  // The lock page's "Cancel": sets the running lock's flag; nothing without a lock.
  void CancelMeasurementLock();
  bool MeasurementLockRunning() const { return measurementLock_ != nullptr; }

  // The power-sensor zeroing around `zero`: RF output off and the window (left part and soft
  // keys with it) disabled for it; the window enabled and the RF output state restored however
  // `zero` ends.
  void RunPowerSensorZeroing(const std::function<void()>& zero);
  // The program's power meter zeroed that way; EAbort "No power meter" (200) without one.
  void ZeroPowerSensor();

  // The frequency-offset adjustment's lock: the left part of the window and the soft keys
  // disabled (so it cannot be cancelled from the keys), screen updating off and the "Offset
  // Adjust" progress shown. The end sets screen updating to the flag given (the value the
  // adjustment saw before the lock).
  void BeginOffsetAdjustLock();
  void EndOffsetAdjustLock(bool displayUpdate);

  // 0 local (the root page in front, the left part enabled), 1 remote (the remote page in front
  // with "Return To Local" enabled, the left part disabled), 2 remote with local lockout (the
  // same with "Return To Local" disabled); kept in LockState. Nothing happens when it already
  // holds the state asked for (so a measurement lock also ignores a request for 1), nor for
  // any other value.
  void SetRemoteState(int state);

  // 0 free, 1 measurement lock or remote, 2 offset-adjustment lock or remote with local lockout.
  int LockState() const { return lockState_; }
  bool LeftPartEnabled() const { return leftPartEnabled_; }
  bool SoftKeysEnabled() const { return softKeysEnabled_; }
  bool WindowEnabled() const { return windowEnabled_; }
  bool OffsetAdjustProgressShown() const { return offsetAdjustProgressShown_; }

private:
  void PanelsChanged() const;

  TMain& main_;
  const MainWindowModules& modules_;
  std::function<void()> panelsChanged_;
  int lockState_ = 0;
  bool leftPartEnabled_ = true;
  bool softKeysEnabled_ = true;
  bool windowEnabled_ = true;
  bool offsetAdjustProgressShown_ = false;
  MeasurementLock* measurementLock_ = nullptr;
  TKivButtonBar* lockReturnPage_ = nullptr;
};

}  // namespace orbel
