/*
 * Translates between the numeric codes of what a trace measures and their texts. Plain parameters
 * are formatted and parsed by rule, while balanced ones come from one fixed table, where topology
 * and list position together identify an entry. Name, impedance factor, count and text matching
 * all read that table, so an index found by matching can be passed straight to the lookups.
 * Unknown input yields an empty or neutral result instead of an error.
 */
#include "trace/parameter_names.h"

#include <array>
#include <vector>

#include "foundation/text/ascii_case.h"
#include "model/measurement_kind.h"

namespace orbel {

namespace {

struct BalancedEntry {
  const char* name;
  double factor;
};

// The outer position is the topology and the inner one the parameter index. Reordering or
// inserting entries changes what an index held by a caller means.
const std::array<std::vector<BalancedEntry>, 4>& BalancedLists() {
  static const std::array<std::vector<BalancedEntry>, 4> lists = {{
      {{"Sss11", 1}, {"Sds21", 1}, {"Ssd12", 2}, {"Scs21", 1}, {"Ssc12", 0.5}, {"Sdd22", 2}, {"Scd22", 1},
       {"Sdc22", 0.5}, {"Scc22", 0.5}, {"Imb", 0.5}, {"CMRR1", 0.5}, {"CMRR2", 0.5}},
      {{"Sdd11", 2}, {"Sdd21", 2}, {"Sdd12", 2}, {"Sdd22", 2}, {"Scd11", 1}, {"Scd21", 1}, {"Scd12", 1},
       {"Scd22", 1}, {"Sdc11", 0.5}, {"Sdc21", 0.5}, {"Sdc12", 0.5}, {"Sdc22", 0.5}, {"Scc11", 0.5},
       {"Scc21", 0.5}, {"Scc12", 0.5}, {"Scc22", 0.5}, {"Imb1", 0.5}, {"Imb2", 0.5}, {"CMRR", 0.5}},
      {{"Sss11", 1}, {"Sss21", 1}, {"Sss12", 1}, {"Sss22", 1}, {"Sds31", 1}, {"Sds32", 1}, {"Ssd13", 2},
       {"Ssd23", 2}, {"Scs31", 1}, {"Scs32", 1}, {"Scs13", 0.5}, {"Ssc23", 0.5}, {"Sdd33", 2}, {"Scd33", 1},
       {"Sdc33", 0.5}, {"Scc33", 0.5}, {"Imb1", 0.5}, {"Imb2", 0.5}, {"Imb3", 0.5}, {"Imb4", 0.5},
       {"CMRR1", 0.5}, {"CMRR2", 0.5}},
      {{"Sdd11", 2}, {"Scd11", 1}, {"Sdc11", 0.5}, {"Scc11", 0.5}},
  }};
  return lists;
}

// Both indices are checked before use; null lets each caller choose its own neutral result. The
// pointer stays valid because the table is static and const.
const BalancedEntry* FindBalanced(int topology, int index) {
  if (topology < 0 || topology > 3) return nullptr;
  const auto& list = BalancedLists()[static_cast<size_t>(topology)];
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &list[static_cast<size_t>(index)];
}

std::string InParentheses(int source) { return "(" + std::to_string(source + 1) + ")"; }

}  // namespace

std::string GetParameterName(int kind, int receiver, int source) {
  switch (kind) {
    // Ports are counted from 0 and shown from 1, receiver first: receiver 1 and source 0 give
    // "S21".
    case kMeasSParameter: return "S" + std::to_string(receiver + 1) + std::to_string(source + 1);
    case kMeasRefWave: return "R" + std::to_string(receiver + 1) + InParentheses(source);
    // Receivers map to consecutive letters: 0 is "A", 1 is "B".
    case kMeasTestWave: return std::string(1, static_cast<char>('A' + receiver)) + InParentheses(source);
    case kMeasPowerSensor: return "Power Sensor" + InParentheses(source);
    case kMeasVoltmeter1: return "V1" + InParentheses(source);
    case kMeasVoltmeter2: return "V2" + InParentheses(source);
    default: return {};
  }
}

std::string GetBalancedParameterName(int topology, int index) {
  const BalancedEntry* e = FindBalanced(topology, index);
  return e ? e->name : std::string();
}

double GetBalancedImpedanceFactor(int topology, int index) {
  const BalancedEntry* e = FindBalanced(topology, index);
  return e ? e->factor : 1.0;
}

int BalancedParameterCount(int topology) {
  return topology < 0 || topology > 3 ? 0 : static_cast<int>(BalancedLists()[static_cast<size_t>(topology)].size());
}

// The text may be longer than the name: in topology 0, "Imb2" begins with "Imb" and gives index 9.
// A topology outside the lists has count 0, so the loop never reaches the table.
std::vector<int> MatchBalancedParameters(int topology, std::string_view text) {
  std::vector<int> matches;
  for (int i = 0; i < BalancedParameterCount(topology); ++i)
    if (StartsWithTextAscii(text, BalancedLists()[static_cast<size_t>(topology)][static_cast<size_t>(i)].name))
      matches.push_back(i);
  return matches;
}

// Each size test comes before the characters are read, so short or empty text is harmless. "s21"
// becomes receiver 1, source 0. Wave names with a source, such as "R1(2)" from GetParameterName,
// do not match, because the source comes from the argument.
std::optional<MeasParameter> ParseMeasParameter(std::string_view text, int receiver, int source) {
  std::string t(text);
  for (char& c : t)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (t.size() == 3 && t[0] == 'S' && t[1] >= '1' && t[1] <= '4' && t[2] >= '1' && t[2] <= '4')
    return MeasParameter{kMeasSParameter, t[1] - '1', t[2] - '1'};
  if (t.size() == 2 && t[0] == 'R' && t[1] >= '1' && t[1] <= '4') return MeasParameter{kMeasRefWave, t[1] - '1', source};
  if (t.size() == 1 && t[0] >= 'A' && t[0] <= 'D') return MeasParameter{kMeasTestWave, t[0] - 'A', source};
  // "T2" is another spelling of "B": both give receiver 1.
  if (t.size() == 2 && t[0] == 'T' && t[1] >= '1' && t[1] <= '4') return MeasParameter{kMeasTestWave, t[1] - '1', source};
  if (t == "AUX1" || t == "V1") return MeasParameter{kMeasVoltmeter1, receiver, source};
  if (t == "AUX2" || t == "V2") return MeasParameter{kMeasVoltmeter2, receiver, source};
  return std::nullopt;
}

std::optional<int> ParseDataMath(std::string_view text) {
  if (StartsWithTextAscii(text, "NORM") || StartsWithTextAscii(text, "OFF")) return kMathOff;
  if (StartsWithTextAscii(text, "DIV")) return kMathDivide;
  if (StartsWithTextAscii(text, "MULT")) return kMathMultiply;
  if (StartsWithTextAscii(text, "SUBT")) return kMathSubtract;
  if (StartsWithTextAscii(text, "ADD")) return kMathAdd;
  return std::nullopt;
}

std::string GetDataMathText(int code) {
  // The order must follow DataMathCodes, as the code is the array index: 2 gives "SUBT".
  static const char* texts[] = {"DIV", "MULT", "SUBT", "ADD", "OFF"};
  return code >= 0 && code <= 4 ? texts[code] : "";
}

}  // namespace orbel
