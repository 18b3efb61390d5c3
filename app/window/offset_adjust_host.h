#pragma once
// The frequency-offset adjustment's host in the program: the sweep engine's part comes from the
// engine's host, the busy state is the main window's offset-adjustment lock.
#include "sweep/adjust/offset_adjust.h"

namespace orbel {

class TMain;

class MainWindowOffsetAdjustHost final : public OffsetAdjustHost {
public:
  // The engine's host outlives this one.
  explicit MainWindowOffsetAdjustHost(OffsetAdjustHost& engine) : engine_(engine) {}
  // The main window comes after the channel parts that hand this host out; null while there is
  // none (the busy state then only switches screen updating).
  void SetMainWindow(TMain* main) { main_ = main; }

  bool EngineStarted() const override { return engine_.EngineStarted(); }
  void BeginEngineUpdate() override { engine_.BeginEngineUpdate(); }
  void EndEngineUpdate() override { engine_.EndEngineUpdate(); }
  bool DisplayUpdate() const override;
  void EnterBusy() override;
  void LeaveBusy(bool displayUpdate) override;

private:
  OffsetAdjustHost& engine_;
  TMain* main_ = nullptr;
};

}  // namespace orbel
