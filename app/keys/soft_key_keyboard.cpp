// The main window's keyboard: every key reaches the window before the focused control; the
// front-panel state decides what may act, then Alt+F-keys press soft keys and Ctrl+Alt+letters
// bring the main pages to the front.
#include "app/keys/soft_key_controller.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/key_codes.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"

#include <array>

namespace orbel {
namespace soft_key_keyboard {
namespace {

constexpr int kFunctionKeys = 12;

// The main pages of Ctrl+Alt+A onwards.
constexpr std::array<PageId, 13> kLetterPages = {
    PageId::bbActiveChanTrace, PageId::bbStimulus, PageId::bbMeas,     PageId::bbFormat,  PageId::bbScale,
    PageId::bbAverage,         PageId::bbDisplay,  PageId::bbCalibration, PageId::bbState, PageId::bbMarkers,
    PageId::bbAnalysis,        PageId::bbSystem,   PageId::bbPreset};

// Exactly these modifiers, no other modifier and no mouse button.
bool Exactly(const TShiftState& s, bool ctrl, bool alt) {
  return s.alt == alt && s.ctrl == ctrl && !s.shift && !s.left && !s.right && !s.middle;
}

}  // namespace
}  // namespace soft_key_keyboard

bool SoftKeyController::KeyDown(int key, TShiftState shift) {
  using namespace soft_key_keyboard;
  const bool alt = Exactly(shift, false, true);
  const int function = key - kKeyF1;  // 0 for F1
  const int lockState = main_.Controllers().Locks().LockState();
  if (lockState == 2) return true;
  if (lockState == 1 && !(alt && function == 1)) return true;
  if (alt && function >= 0 && function < kFunctionKeys) {
    Press(function);
    return true;
  }
  if (Exactly(shift, true, true) && key >= 'A' && key < 'A' + static_cast<int>(kLetterPages.size())) {
    pages_->Page(kLetterPages[static_cast<std::size_t>(key - 'A')]).SetTopmost(true);
    return true;
  }
  return false;
}

void SoftKeyController::Press(int number) {
  TKivButtonBar* page = FrontPage();
  if (!page || number < 0) return;
  if (number == 0) return page->TopButton().Click();
  if (TKivSpeedButton* key = page->GetButtonAtPos(number)) key->Execute();
}

}  // namespace orbel
