#pragma once
// A caption or label of a form in the program's language, as Qt shows it.
#include <QString>

#include <string>

#include "foundation/localisation/translate_hook.h"

namespace orbel {

inline QString TranslatedText(const std::string& text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace orbel
