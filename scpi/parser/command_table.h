#pragma once
// The SCPI command table: every header pattern with its parameter description, the no-effect
// mark and the family that implements it. The rows come from scpi/commands.txt, turned into
// C++ at build time; a pattern's index is its command id, by which the executor dispatches.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scpi/command_ids.h"

namespace orbel {

enum class ParamKind : std::uint8_t {
  None = 0,
  Numeric = 1,
  Boolean = 2,
  CharData = 3,
  String = 4,
  Text = 5,
  List = 7,
};

// Unit kinds of numeric parameters (0 = no unit).
enum class UnitKind : std::uint8_t {
  None = 0, Volt, Ampere, Ohm, Watt, DBW, DBM, Joule, Farad, Henry, Hertz, Second, Kelvin,
  Celsius, Fahrenheit, Decibel, Unitless, Degree, Metre, Foot,
};

struct NumericSpec {
  std::uint8_t defaultUnit = 0;      // UnitKind
  std::uint32_t furtherUnits = 0;    // bit (1 << UnitKind) for each further unit accepted
  std::int8_t defaultExponent = 0;   // applied when no unit suffix is given
};

inline constexpr std::uint8_t kNoDefaultItem = 255;

// One parameter of a command. Lists accept non-integers and negative values and are not
// range checked: no command of the table asks otherwise.
struct ParameterEntry {
  bool optional = false;
  ParamKind kind = ParamKind::None;
  NumericSpec numeric{};
  const char* items = nullptr;  // character data: "INTernal|EXTernal|MANual|BUS"
  std::uint8_t defaultItem = kNoDefaultItem;
  ParamKind alternative = ParamKind::None;  // character data tried as this when no item matches
  NumericSpec alternativeNumeric{};
};

// The fixed description of a command's parameters; an entry of kind None ends it early.
struct ParameterSpec {
  std::array<ParameterEntry, 4> entries{};
};

struct CommandRow {
  const char* pattern;
  bool noEffect;
  CommandFamily family;
  ParameterSpec parameters;
};

extern const std::array<CommandRow, kCommandCount> kCommandRows;
extern const std::array<const char*, kCommandFamilyCount> kCommandFamilyNames;

inline const CommandRow& CommandRowOf(CommandId id) { return kCommandRows[static_cast<std::size_t>(id)]; }
inline std::string_view CommandPattern(CommandId id) { return CommandRowOf(id).pattern; }

}  // namespace orbel
