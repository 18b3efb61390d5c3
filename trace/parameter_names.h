#pragma once
// The names and remote texts of what a trace measures: measurement parameters, the balanced
// parameters of the four balanced topologies with their impedance factors, and data math.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orbel {

// Data math of a trace with its active memory ("DataMath").
enum DataMathCodes { kMathDivide = 0, kMathMultiply = 1, kMathSubtract = 2, kMathAdd = 3, kMathOff = 4 };

// "S21", "R1(2)", "B(1)", "Power Sensor(1)", "V1(2)", "V2(1)"; empty for another kind. Ports
// are 0-based.
std::string GetParameterName(int kind, int receiver, int source);

// The balanced parameter's name and impedance factor in a topology's list (0 "SBAL", 1
// "BBAL", 2 "SSB", 3 "BAL"): empty and 1 outside the lists.
std::string GetBalancedParameterName(int topology, int index);
double GetBalancedImpedanceFactor(int topology, int index);
int BalancedParameterCount(int topology);
// The indices, in list order, of every name of the topology's list that the text begins
// with, any case; none for a text that matches no name or a topology outside the lists.
std::vector<int> MatchBalancedParameters(int topology, std::string_view text);

// A measurement parameter selected by text, upper-cased and compared whole: "S11".."S44",
// "R1".."R4", "A".."D", "T1".."T4", "AUX1"/"V1", "AUX2"/"V2". Ports come 0-based; where the
// text names none, the given ones are kept. Nothing when no text matches.
struct MeasParameter {
  int kind;
  int receiver;
  int source;
};
std::optional<MeasParameter> ParseMeasParameter(std::string_view text, int receiver, int source);

// Data math by prefix, any case: "NORM"/"OFF" off, "DIV", "MULT", "SUBT", "ADD".
std::optional<int> ParseDataMath(std::string_view text);
// "DIV", "MULT", "SUBT", "ADD", "OFF"; empty otherwise.
std::string GetDataMathText(int code);

}  // namespace orbel
