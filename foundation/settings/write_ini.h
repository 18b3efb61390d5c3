#pragma once
// The writes through which settings owners save their keys: a value equal to the owner's
// default erases the key (its last line), any other value appends it. Files thus hold only
// what differs from the defaults, and a missing key reads back as the default. Each returns
// true when it wrote the key.
#include "foundation/settings/fast_ini.h"

#include <cstdint>
#include <string_view>

namespace orbel {

// Equal means IsSameDouble.
bool WriteIniDouble(TFastIni& ini, std::string_view section, std::string_view key, double defaultValue, double value);
bool WriteIniInteger(TFastIni& ini, std::string_view section, std::string_view key, std::int32_t defaultValue,
                     std::int32_t value);
// Written as the same 32 bits read as signed: values from 2^31 up appear negative in the file
// and come back whole through ReadInteger.
bool WriteIniInteger(TFastIni& ini, std::string_view section, std::string_view key, std::uint32_t defaultValue,
                     std::uint32_t value);
bool WriteIniBool(TFastIni& ini, std::string_view section, std::string_view key, bool defaultValue, bool value);
// Equal means the same text, letter case included.
bool WriteIniString(TFastIni& ini, std::string_view section, std::string_view key, std::string_view defaultValue,
                    std::string_view value);

}  // namespace orbel
