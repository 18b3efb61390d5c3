#pragma once
// The key of the encrypted settings files. An installation replaces the built-in key with a
// key file: the file that $ORBEL_SETTINGS_KEY_FILE names, else /etc/orbel/settings.key when
// that exists. A key file holds the 16 key bytes as 32 hexadecimal digits; blanks and line
// ends around them are allowed. An unusable key file is reported on stderr (never its
// contents) and the built-in key is used.
#include "foundation/settings/rc5_simple.h"

namespace orbel {

inline constexpr const char* kSettingsKeyFileVariable = "ORBEL_SETTINGS_KEY_FILE";
inline constexpr const char* kSettingsKeyFileDefaultPath = "/etc/orbel/settings.key";

// Read at every call, so a changed key file takes effect at the next load or save.
RC5Key SettingsKey();

}  // namespace orbel
