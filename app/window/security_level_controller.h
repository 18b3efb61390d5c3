#pragma once
// The security level as the main window shows it: the question before the level that hides
// the frequency values, and the keys and menu items that show the level (locked once High,
// the file keys only at None), with the channel windows repainted when it changed. Owned by
// the main window (TMain::Controllers().Security()); the level itself is the analyzer's.
namespace orbel {

class TMain;

class SecurityLevelController {
public:
  explicit SecurityLevelController(TMain& main) : main_(main) {}
  SecurityLevelController(const SecurityLevelController&) = delete;
  SecurityLevelController& operator=(const SecurityLevelController&) = delete;

  // High (2) asks first; every other level is agreed at once.
  bool Confirm(int level) const;
  // The keys always show the level (also the first time, when it did not change); a change
  // repaints the channel windows and refreshes the soft keys.
  void Show(int level, bool changed);

private:
  TMain& main_;
};

}  // namespace orbel
