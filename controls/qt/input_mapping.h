#pragma once
// Qt's keys, buttons and modifiers as the controls see them.
#include "controls/control.h"

#include <Qt>

#include <optional>

namespace orbel {

// The control key code of a Qt key (key_codes.h); kKeyNone for keys the controls don't use.
int ToKeyCode(int qtKey);
TShiftState ToShiftState(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button);

}  // namespace orbel
