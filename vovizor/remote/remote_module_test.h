#pragma once
// The remote module test window ("Detect Remote ACM..."): the active channel set up as the
// synchronization channel (10000 points at its centre frequency, zero span, 10 kHz IF
// bandwidth, hold, one trace of the remote port's reflection), the front end's remote
// detection run on it, the announcement's serial, facing port, temperature and state duration
// shown, and the registered image of that serial checked ("Ok" with the type, the
// characterization's range and the timing, else "Not Found"). The channel's own settings go
// to a store in memory first and come back on every path. A 10 ms one-shot main-loop timer
// starts a detection; a 10 ms main-loop poll goes on at its completion. The logic; the
// presenter shows it (modules/module_forms.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/event_loop.h"

namespace orbel {

struct AnalyzerContext;
struct RemoteDetection;
class ECalFormPresenter;
class TChannel;
class TECalFrontEnd;
class TFastIni;

// What the window shows of a registered module's image; every text empty and imageFound
// false when the serial has no section with "ID" in "ACMList.dat", its ".acm" file is missing,
// or its identity record or factory header does not read with its CRC-32.
struct RemoteImageLabels {
  bool imageFound = false;
  std::string type, measTime, freqRange, sweepTime;
};
RemoteImageLabels ReadRemoteImageLabels(std::uint32_t serial, int dwellMs);

class TRemoteModuleTest {
public:
  static constexpr std::chrono::milliseconds kRestartDelay{10};
  static constexpr std::chrono::milliseconds kPoll{10};
  static constexpr const char* kCaption = "Detect Remote ACM";
  // The section of the memory store holding the channel's settings.
  static constexpr const char* kSection = "Remote Test";

  // The front end that detects and the session's context (the channels, the engine).
  TRemoteModuleTest(TECalFrontEnd& ecal, const AnalyzerContext* context);
  ~TRemoteModuleTest();
  TRemoteModuleTest(const TRemoteModuleTest&) = delete;
  TRemoteModuleTest& operator=(const TRemoteModuleTest&) = delete;

  // Shows the window modally with the restart timer on. A detection still running when it
  // has closed is waited for (nested, as the keys wait), so the channel is back on return.
  void Run(ECalFormPresenter* forms);
  void RestartTimerTimer();
  // "Restart" (only while enabled) and "Close" (the running detection cancelled).
  void RestartClick();
  void CloseClick();

  bool Closed() const { return closed_; }
  bool Detecting() const { return channel_ != nullptr; }
  bool BusyShown() const { return busyShown_; }              // Image1
  bool DetectResultShown() const { return resultShown_; }    // lbDetectResult
  bool RestartEnabled() const { return restartEnabled_; }
  const std::string& CaptionText() const { return caption_; }  // lbCaption
  const std::string& DetectResultText() const { return detectResult_; }
  const std::string& SerialText() const { return serial_; }
  const std::string& OrientationText() const { return orientation_; }
  const std::string& TemperatureText() const { return temperature_; }
  const std::string& StateTimeText() const { return stateTime_; }
  const RemoteImageLabels& ImageLabels() const { return image_; }
  // lbCopyFile: "Ok", "Not Found", or empty before a detection found a module.
  const std::string& CopyFileText() const { return copyFile_; }
  std::function<void()> OnChange;
  std::function<void()> OnClose;

private:
  void ResetLabels();
  void StartRestartTimer();
  void StopTimers();
  // The synchronization channel from the channel's defaults; the settings saved before.
  void SetUpChannel(TChannel& channel);
  void PollDetection();
  // The detection's completion: the labels of a module found, then the channel back.
  void Complete();
  void RestoreChannel();
  void Changed() const;

  TECalFrontEnd& ecal_;
  const AnalyzerContext* context_;
  platform::TimerId restartTimer_ = 0, pollTimer_ = 0;
  // The channel under detection (null while none runs), its saved settings and the result.
  TChannel* channel_ = nullptr;
  std::unique_ptr<TFastIni> saved_;
  std::unique_ptr<RemoteDetection> detection_;
  bool engineUpdating_ = false;
  bool closed_ = false;
  bool busyShown_ = true, resultShown_ = false, restartEnabled_ = false;
  std::string caption_, detectResult_, serial_, orientation_, temperature_, stateTime_, copyFile_;
  RemoteImageLabels image_;
};

}  // namespace orbel
