/*
 * Translates Qt's key, modifier and mouse button values into the controls' own, keeping no state
 * between calls. A key without a counterpart gives kKeyNone, and such a button gives an empty
 * optional.
 */
#include "controls/qt/input_mapping.h"

#include "controls/key_codes.h"

namespace orbel {

int ToKeyCode(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Key_Backtab; it gets Tab's code, so only the shift state tells the
    // two apart.
    case Qt::Key_Backtab: return kKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_Escape: return kKeyEscape;
    case Qt::Key_Space: return kKeySpace;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    default: break;
  }
  // Qt numbers its function keys in sequence, so the distance from F1 carries over: Key_F5 gives
  // kKeyF1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return kKeyF1 + (qtKey - Qt::Key_F1);
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return qtKey;  // the same ASCII codes
  return kKeyNone;
}

TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s;
  s.shift = modifiers.testFlag(Qt::ShiftModifier);
  s.alt = modifiers.testFlag(Qt::AltModifier);
  s.ctrl = modifiers.testFlag(Qt::ControlModifier);
  s.left = buttons.testFlag(Qt::LeftButton);
  s.right = buttons.testFlag(Qt::RightButton);
  s.middle = buttons.testFlag(Qt::MiddleButton);
  return s;
}

std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return TMouseButton::Left;
    case Qt::RightButton: return TMouseButton::Right;
    case Qt::MiddleButton: return TMouseButton::Middle;
    // NoButton and extra buttons such as back and forward end here.
    default: return std::nullopt;
  }
}

}  // namespace orbel
