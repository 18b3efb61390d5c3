#include "foundation/encrypted_settings.h"

#include "foundation/rc5_simple.h"
#include "foundation/settings_key.h"
#include "foundation/text_encoding.h"

namespace orbel {

bool HasEncryptedSettingsSignature(std::string_view fileStart) {
  return fileStart.substr(0, kEncryptedSettingsSignature.size()) == kEncryptedSettingsSignature;
}

std::string EncryptSettingsText(std::string_view text) {
  RC5Simple cipher(SettingsKey());
  std::string encrypted;
  cipher.Encrypt(Utf8ToUtf16LeBytes(text), encrypted);
  return encrypted;
}

std::optional<std::string> DecryptSettingsText(const std::string& cipherData) {
  const RC5Simple cipher(SettingsKey());
  std::string plain;
  cipher.Decrypt(cipherData, plain);
  // A text that passed the length check is never empty: a saved file holds at least a header.
  if (plain.empty()) return std::nullopt;
  return Utf16BytesToUtf8(plain, false);
}

}  // namespace orbel
