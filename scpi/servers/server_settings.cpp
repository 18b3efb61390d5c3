/*
 * Moves one section of the settings file to and from a value set that runs parallel to the
 * caller's key table. Loading starts from the defaults and overlays what the file holds; saving
 * writes just the differences, so both must be given the same table.
 */
#include "scpi/servers/server_settings.h"

#include <exception>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "platform/tcp_socket.h"

namespace orbel {

std::string UsableListenAddress(const std::string& text) {
  return platform::isIpv4Address(text) ? text : kLoopbackAddress;
}

ServerSettingValues LoadServerSettings(const char* section, const std::vector<ServerSettingKey>& keys) {
  ServerSettingValues values;
  // Both vectors get an entry per key whatever its kind, so index i fits either; a null default
  // text becomes empty.
  for (const auto& k : keys) {
    values.numbers.push_back(k.defaultNumber);
    values.texts.emplace_back(k.defaultText ? k.defaultText : "");
  }
  // A throw midway keeps the values already read and leaves defaults for the rest.
  try {
    const TFastIni ini(GetSetupFilePath(false));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto& k = keys[i];
      switch (k.kind) {
        case ServerSettingKey::Kind::Bool: values.numbers[i] = ini.ReadBool(section, k.key, k.defaultNumber != 0); break;
        case ServerSettingKey::Kind::Integer: values.numbers[i] = ini.ReadInteger(section, k.key, k.defaultNumber); break;
        case ServerSettingKey::Kind::Text: values.texts[i] = ini.ReadString(section, k.key, values.texts[i]); break;
      }
    }
  } catch (const std::exception&) {
    // An unreadable file leaves the defaults.
  }
  return values;
}

void SaveServerSettings(const char* section, const std::vector<ServerSettingKey>& keys,
                        const ServerSettingValues& values) {
  try {
    TFastIni ini(GetSetupFilePath(true));
    // Without this, a value set back to its default would be skipped below and its old entry would
    // load again.
    ini.EraseEverySection(section);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto& k = keys[i];
      switch (k.kind) {
        case ServerSettingKey::Kind::Bool:
          if (values.numbers[i] != k.defaultNumber) ini.WriteBool(section, k.key, values.numbers[i] != 0);
          break;
        case ServerSettingKey::Kind::Integer:
          if (values.numbers[i] != k.defaultNumber) ini.WriteInteger(section, k.key, values.numbers[i]);
          break;
        case ServerSettingKey::Kind::Text:
          if (values.texts[i] != (k.defaultText ? k.defaultText : "")) ini.WriteString(section, k.key, values.texts[i]);
          break;
      }
    }
    // Reached only if nothing above threw.
    ini.Save();
  } catch (const std::exception&) {
  }
}

}  // namespace orbel
