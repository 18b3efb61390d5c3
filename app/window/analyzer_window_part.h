#pragma once
// The main window's side of the analyzer session (AnalyzerWindow): the layout and active-channel
// requests arranged by the window's channel views, the window's keys of a state (screen
// updating, the maximised channel window) and its own section (the marker presentation), and the
// keys that show the security level and the export options. Owned by the main window, which
// attaches it to its analyzer (held in TMain::Controllers()).
#include "instrument/analyzer.h"

namespace orbel {

class TMain;
class ChannelArrangementController;
class DisplaySetupController;
class TFastIni;
struct MainWindowModules;

class AnalyzerWindowPart final : public AnalyzerWindow {
public:
  AnalyzerWindowPart(TMain& main, const MainWindowModules& modules, ChannelViews& views,
                     DisplaySetupController& displaySetup, ChannelArrangementController& arrangement)
      : main_(main), modules_(modules), views_(views), displaySetup_(displaySetup), arrangement_(arrangement) {}
  AnalyzerWindowPart(const AnalyzerWindowPart&) = delete;
  AnalyzerWindowPart& operator=(const AnalyzerWindowPart&) = delete;

  void SetActiveChannel(int channel) override { views_.SetActiveChannel(channel); }
  void ChangeChannelLayout(int layout) override { views_.ChangeChannelLayout(layout); }
  bool StateDisplayUpdate() const override;
  void SetStateDisplayUpdate(bool on) override;
  bool StateChannelMaximized() const override;
  void SetStateChannelMaximize(bool on) override;
  void ShowSecurityLevel(int level, bool changed) override;
  void ShowCsvOptions() override;
  void SaveStatePart(TFastIni& store) const override;
  void LoadStatePart(TFastIni& store) override;

private:
  TMain& main_;
  const MainWindowModules& modules_;
  ChannelViews& views_;
  DisplaySetupController& displaySetup_;
  ChannelArrangementController& arrangement_;
};

}  // namespace orbel
