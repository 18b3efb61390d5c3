#pragma once
// The extender information window ("VXT3267 Info") as logic: which frequency-extension unit is
// configured and the temperature that each port's extender last reported. While shown it owns
// the engine's one extender-temperature event; a second window takes the event over, and a
// window that goes removes it only while it is still its own, so the other keeps updating.
// "Update" and a 60 s main-loop timer ask the engine again; its widget (qt/) shows it.
#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "platform/event_loop.h"

namespace orbel {

class TScanner;

class TVXT3267_Temperature {
public:
  static constexpr int kPorts = 4;
  static constexpr std::chrono::milliseconds kUpdateInterval{60000};

  // The session's engine (null: no analyzer; nothing is asked, the cells stay "N/A").
  explicit TVXT3267_Temperature(TScanner* engine) : engine_(engine) {}
  ~TVXT3267_Temperature() { FormHide(); }
  TVXT3267_Temperature(const TVXT3267_Temperature&) = delete;
  TVXT3267_Temperature& operator=(const TVXT3267_Temperature&) = delete;

  // Takes the engine's event, sets the model line, starts the timer and asks at once.
  void FormShow();
  // Gives the event back while it is still this window's; stops the timer.
  void FormHide();
  // "Update" (and the timer): disabled until the engine's answer arrives.
  void UpdateClick();
  // The engine's answer: the cells of the ports with an extender block, then "Update" enabled.
  void ShowTemperatures();

  const std::string& VersionText() const { return version_; }
  // Port 0..3; another reads "N/A".
  const std::string& Cell(int port) const;
  bool UpdateEnabled() const { return updateEnabled_; }
  // Runs after every change of the texts or of "Update": the widget's refresh.
  void SetView(std::function<void()> view) { view_ = std::move(view); }

private:
  // The event as installed: the engine's slot holds it while it is this window's.
  struct Event {
    TVXT3267_Temperature* window;
    void operator()() const { window->ShowTemperatures(); }
  };
  bool OwnsEvent() const;
  void Changed() const;

  TScanner* engine_;
  std::string version_ = "Model: --";
  std::array<std::string, kPorts> cells_{"N/A", "N/A", "N/A", "N/A"};
  bool updateEnabled_ = true;
  platform::TimerId timer_ = 0;
  std::function<void()> view_;
};

}  // namespace orbel
