#pragma once
// The frequency extender kinds: their names, default drive settings, and the limits a kind
// puts on the model row it is applied to.
#include "link/extender_rules.h"

#include <optional>
#include <string>
#include <string_view>

namespace orbel {

inline constexpr int kExtenderKindCount = 6;  // NONE, EXU15, EXU12, EXU10, VXT3267, CUST

// "NONE" for a kind outside 0..5.
std::string FreqExtTypeName(int kind);
// The first kind name the text begins with, ignoring case.
std::optional<int> FreqExtTypeOfName(std::string_view text);
// Two kinds share drive settings when the new one is 0, the old one is 0, both are among
// 1..3, or they are equal.
bool ShareDriveSettings(int oldKind, int newKind);

class TFreqExtenderRules final : public TExtenderRules {
public:
  TExtenderDrive DefaultDrive(int kind) const override;
  void ApplyKind(TDevice& device) const override;
};

}  // namespace orbel
