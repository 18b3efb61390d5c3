#pragma once
// A text in the user's language for a widget.
#include <QString>

#include "foundation/localisation/translate_hook.h"

namespace orbel {

inline QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace orbel
