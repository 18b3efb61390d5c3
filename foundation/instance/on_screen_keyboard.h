#pragma once
// The system's on-screen keyboard for touch operation (Debian's "onboard"), started as a
// program of its own and ended by its process id. Main thread only.
#include "platform/ipc/process.h"

#include <optional>
#include <string>
#include <vector>

namespace orbel {

// Positions: 0 top of the screen, 1 bottom, 2 where the keyboard places itself.
class OnScreenKeyboard {
public:
  explicit OnScreenKeyboard(std::string program = "onboard") : program_(std::move(program)) {}

  // Starts the keyboard unless it is shown already (then nothing changes, not even its place).
  // A keyboard that fails to start leaves nothing shown, without a message.
  void Show(int position);
  void Close();
  void Toggle(int position);
  // Whether the keyboard started here still runs (the user may have closed it).
  bool IsShown();

private:
  std::string program_;
  std::optional<platform::ChildProcess> process_;
  std::vector<platform::ChildProcess> ending_;  // asked to end, reaped once they have
};

void ShowOnScreenKeyboard(int position);
void CloseOnScreenKeyboard();
void ToggleOnScreenKeyboard(int position);

}  // namespace orbel
