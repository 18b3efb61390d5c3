#pragma once
// The process-wide security level that the user chooses in the main window. The settings
// store reads it at every save: at High every settings file is written encrypted.
namespace orbel {

enum class Security : int { None = 0, Low = 1, High = 2 };

// Shown in place of a frequency value while the security level is not None.
inline constexpr const char* HiddenValueText = "******";

Security SecurityLevel();
// Set by the main window from its security keys and from recalled states.
void SetSecurityLevel(Security level);

}  // namespace orbel
