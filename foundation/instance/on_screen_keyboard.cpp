#include "foundation/instance/on_screen_keyboard.h"

#include <vector>

namespace orbel {
namespace {

OnScreenKeyboard& programKeyboard() {
  static OnScreenKeyboard keyboard;
  return keyboard;
}

}  // namespace

bool OnScreenKeyboard::IsShown() {
  std::erase_if(ending_, [](platform::ChildProcess& p) { return !p.running(); });
  if (process_ && !process_->running()) process_.reset();
  return process_.has_value();
}

void OnScreenKeyboard::Show(int position) {
  if (IsShown()) return;
  std::vector<std::string> argv{program_};
  // Top edge at y = 0 (also for unknown positions). The bottom needs the keyboard's own
  // height, which only the keyboard knows: it keeps its own place there, as with position 2.
  if (position != 1 && position != 2) {
    argv.push_back("-y");
    argv.push_back("0");
  }
  process_ = platform::ChildProcess::spawn(program_, argv, true);
}

void OnScreenKeyboard::Close() {
  if (!IsShown()) return;
  process_->terminate();
  ending_.push_back(*process_);
  process_.reset();
}

void OnScreenKeyboard::Toggle(int position) {
  if (IsShown()) Close();
  else Show(position);
}

void ShowOnScreenKeyboard(int position) { programKeyboard().Show(position); }
void CloseOnScreenKeyboard() { programKeyboard().Close(); }
void ToggleOnScreenKeyboard(int position) { programKeyboard().Toggle(position); }

}  // namespace orbel
