#pragma once
// What a trace measures, as the analyzer names it in its answer to
// "CALCulate<n>:PARameter<m>:DEFine?": "S21" (type 0), "B(1)" or "T3(1)" (type 1, test
// receiver), "R1(2)" (type 2, reference receiver), "V1" or "V1(2)" (type 3). Ports are one
// digit each; for "V1" the source port is not named.
#include <optional>
#include <string_view>

namespace orbel::zelna {

struct MeasurementDefinition {
  int type = 0;
  int receiver = 0;
  std::optional<int> source;
};

// The definition an answer names, or nothing when the answer is none of the forms whole (a
// missing digit or parenthesis, an unknown first letter).
std::optional<MeasurementDefinition> ParseMeasurementAnswer(std::string_view answer);

}  // namespace orbel::zelna
