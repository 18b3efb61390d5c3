/*
 * Translates between switch state codes and the standards they put at the module ports. One
 * constant table, indexed by the code, answers the name queries directly and is searched backwards
 * when a standard is asked for. The functions keep no state, so the caller passes in the current
 * code.
 */
#include "vovizor/front_end/switch_states.h"

#include <array>

#include "foundation/text/ascii_case.h"
#include "vovizor/modules/module_types.h"

namespace orbel {
namespace {

constexpr int kUnknown = 0;
constexpr const char* kNames[] = {"UNKN", "SHOR", "OPEN", "LOAD", "THRU", "CHK", "LOAD2", "OPEN2"};
// The values index kNames, so both lists must keep the same order.
enum : int { U = 0, S, O, L, T, C, L2, O2 };

// The standard at ports A..D, and at any port the state does not name.
struct StateRow {
  std::array<int, 4> ports;
  int rest;
};

// The position is the state code: row 4 puts LOAD at port A and SHOR at the others.
constexpr std::array<StateRow, kSwitchStateCount> kStates{{
    {{S, S, S, S}, S},     {{O, O, O, O}, O},     {{L, L, L, L}, L},     {{T, T, U, U}, U},
    {{L, S, S, S}, S},     {{S, L, S, S}, S},     {{C, C, C, C}, C},     {{L2, L2, L2, L2}, L2},
    {{O2, O2, O2, O2}, O2}, {{S, S, L, S}, S},    {{S, S, S, L}, S},     {{T, U, T, U}, U},
    {{T, U, U, T}, U},     {{U, T, T, U}, U},     {{U, T, U, T}, U},     {{U, U, T, T}, U},
    {{O2, S, S, S}, S},    {{S, O2, S, S}, S},    {{O2, L, L, L}, L},    {{L, O2, L, L}, L},
    {{O, L, L, L}, L},     {{L, O, L, L}, L},     {{L, L2, L2, L2}, L2}, {{L2, L, L2, L2}, L2},
    {{L2, O, L2, L2}, L2}, {{O, L2, L2, L2}, L2},
}};

// Symmetric, so the order of the ports does not matter: B and D give 4 either way.
constexpr int kPairs[4][4] = {{0, 0, 1, 2}, {0, 0, 3, 4}, {1, 3, 0, 5}, {2, 4, 5, 0}};

}  // namespace

std::string SwitchStateName(int port, int code) {
  if (code < 0 || code >= kSwitchStateCount) return kNames[kUnknown];
  const StateRow& row = kStates[static_cast<std::size_t>(code)];
  return kNames[port >= 0 && port < 4 ? row.ports[static_cast<std::size_t>(port)] : row.rest];
}

int ModulePairIndex(int portA, int portB) {
  if (portA < 0 || portA > 3 || portB < 0 || portB > 3) return 0;
  return kPairs[portA][portB];
}

// On a two-port module the lowest valid code with both wanted names wins. In state 5 (SHOR at A,
// LOAD at B), asking for OPEN at port 0 looks for OPEN beside LOAD and finds state 20, if the type
// has it.
int StateForStandard(int type, int port, int current, const std::string& asked) {
  // The name as the table spells it; "SHORT" is the short too.
  std::string name = SameTextAscii(asked, "SHORT") ? "SHOR" : asked;
  for (const char* known : kNames)
    if (SameTextAscii(name, known)) name = known;
  if (ModulePortCount(type) <= 2) {
    const int other = port == 0 ? 1 : 0;
    const std::string otherName = SwitchStateName(other, current);
    for (int code = 0; code < kSwitchStateCount; ++code)
      if (IsSwitchStateValid(type, code) && SwitchStateName(port, code) == name &&
          SwitchStateName(other, code) == otherName)
        return code;
  }
  if (name == "LOAD2") return Load2StateForPort(type, port);
  if (name == "OPEN2") return Open2StateForPort(type, port);
  if (name == "SHOR") return ShortStateForPort(type, port);
  if (name == "LOAD") return LoadStateForPort(type, port);
  if (name == "OPEN") return OpenStateForPort(type, port);
  return -1;
}

}  // namespace orbel
