#include "foundation/settings/write_ini.h"

#include "foundation/numerics/numeric.h"

namespace orbel {

namespace {

// Erases the key when the value is the default, else has `write` append it.
template <typename Write>
bool WriteUnlessDefault(TFastIni& ini, std::string_view section, std::string_view key, bool isDefault, Write&& write) {
  if (isDefault) {
    ini.EraseKey(section, key);
    return false;
  }
  write();
  return true;
}

}  // namespace

bool WriteIniDouble(TFastIni& ini, std::string_view section, std::string_view key, double defaultValue, double value) {
  return WriteUnlessDefault(ini, section, key, IsSameDouble(defaultValue, value),
                            [&] { ini.WriteFloat(section, key, value); });
}

bool WriteIniInteger(TFastIni& ini, std::string_view section, std::string_view key, std::int32_t defaultValue,
                     std::int32_t value) {
  return WriteUnlessDefault(ini, section, key, value == defaultValue, [&] { ini.WriteInteger(section, key, value); });
}

bool WriteIniInteger(TFastIni& ini, std::string_view section, std::string_view key, std::uint32_t defaultValue,
                     std::uint32_t value) {
  return WriteUnlessDefault(ini, section, key, value == defaultValue,
                            [&] { ini.WriteInteger(section, key, static_cast<std::int32_t>(value)); });
}

bool WriteIniBool(TFastIni& ini, std::string_view section, std::string_view key, bool defaultValue, bool value) {
  return WriteUnlessDefault(ini, section, key, value == defaultValue, [&] { ini.WriteBool(section, key, value); });
}

bool WriteIniString(TFastIni& ini, std::string_view section, std::string_view key, std::string_view defaultValue,
                    std::string_view value) {
  return WriteUnlessDefault(ini, section, key, value == defaultValue, [&] { ini.WriteString(section, key, value); });
}

}  // namespace orbel
