#pragma once
// The seam through which message boxes and other low-level texts reach the user's language.
// The localisation module installs its translator when it is created; until then (and in
// programs without it) texts pass unchanged.
#include <functional>
#include <string>

namespace orbel {

// Installs the translator; an empty function restores the identity.
void SetTextTranslator(std::function<std::string(const std::string&)> translator);

// The text in the user's language, or the text itself when there is no translation.
std::string TranslateText(const std::string& text);
// The translation with its first "%s" replaced by name (a message naming a file).
std::string TranslateWithName(const std::string& text, const std::string& name);

}  // namespace orbel
