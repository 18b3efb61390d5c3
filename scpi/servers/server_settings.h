#pragma once
// The servers' keys in "Setup.dat": each server declares its keys once in a table that drives
// loading and the write-unless-default save. A save erases the section first, so every key of
// the section is written back.
#include <cstdint>
#include <string>
#include <vector>

namespace orbel {

class TFastIni;

// "ListenAddress": 127.0.0.1 unless the text is a usable IPv4 address; "0.0.0.0" listens on
// every interface.
inline constexpr const char* kListenAddressKey = "ListenAddress";
inline constexpr const char* kLoopbackAddress = "127.0.0.1";
std::string UsableListenAddress(const std::string& text);

struct ServerSettingKey {
  enum class Kind { Bool, Integer, Text };
  const char* key;
  Kind kind;
  std::int32_t defaultNumber;
  const char* defaultText;
};

// Values of one section in table order (bools and integers as numbers).
struct ServerSettingValues {
  std::vector<std::int32_t> numbers;
  std::vector<std::string> texts;
};

// Reads the section of "Setup.dat"; defaults when the file or a key is missing or unreadable.
ServerSettingValues LoadServerSettings(const char* section, const std::vector<ServerSettingKey>& keys);
// Erases the section and writes the values that differ from their defaults; failures of the
// file are ignored (they are reported nowhere: the shut-down goes on).
void SaveServerSettings(const char* section, const std::vector<ServerSettingKey>& keys,
                        const ServerSettingValues& values);

}  // namespace orbel
