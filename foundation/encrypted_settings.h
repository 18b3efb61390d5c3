#pragma once
// The encrypted form of a settings file: a 4-byte signature, then the file's text as UTF-16LE
// encrypted by RC5Simple under the installation's settings key.
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

inline constexpr std::string_view kEncryptedSettingsSignature{"\x53\x54\x35\x01", 4};

bool HasEncryptedSettingsSignature(std::string_view fileStart);

// The encrypted data that follow the signature, for a UTF-8 text, under SettingsKey().
std::string EncryptSettingsText(std::string_view text);

// The UTF-8 text of the encrypted data that follow the signature, or nothing when they don't
// decode (damaged, truncated, another key).
std::optional<std::string> DecryptSettingsText(const std::string& cipherData);

}  // namespace orbel
