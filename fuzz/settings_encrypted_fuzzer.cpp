// The encrypted form of a settings file. An input that starts with the signature is a damaged
// or foreign encrypted file and is read as it is; any other input is a text, encrypted under
// the installation key as a save would, which must load exactly as the same text stored plain.
#include <filesystem>
#include <string>
#include <string_view>

#include "foundation/settings/encrypted_settings.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/text/text_encoding.h"
#include "fuzz_support.h"
#include "settings_probe.h"

ORBEL_FUZZ_TARGET(settings_encrypted, data, size) {
  using namespace orbel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = fuzz::DataRoot() / "encrypted";
  std::filesystem::remove_all(folder);

  if (HasEncryptedSettingsSignature(input)) {
    TFastIni store(fuzz::WriteInput(folder / "input.ini", input));
    fuzz::ReadNamedValues(store, {});
    fuzz::CheckSaveRoundTrip(store);
    return;
  }

  const std::string cipher = EncryptSettingsText(input);
  const std::optional<std::string> back = DecryptSettingsText(cipher);
  fuzz::Check(input.empty() ? !back : back.has_value(), "an encrypted text decrypts");
  if (IsValidUtf8(input)) fuzz::Check(!back || *back == input, "an encrypted text decrypts to itself");

  TFastIni encrypted(fuzz::WriteInput(folder / "encrypted.ini", std::string(kEncryptedSettingsSignature) + cipher));
  fuzz::ReadNamedValues(encrypted, input);
  // Plain files may carry a byte-order mark of their own; the comparison needs a single one.
  if (IsValidUtf8(input) && !input.starts_with("\xEF\xBB\xBF")) {
    TFastIni plain(fuzz::WriteInput(folder / "plain.ini", "\xEF\xBB\xBF" + std::string(input)));
    fuzz::CheckSameText(fuzz::SavedPlainText(plain), fuzz::SavedPlainText(encrypted),
                        "a text loads the same encrypted and plain");
  }
}
