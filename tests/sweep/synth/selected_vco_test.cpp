// The VCO that "Select VCO" forces: read and set on the five models that take one, held to
// 0..7 and truncated, and neither read nor set on any other model.
#include "sweep/synth/synth_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "sweep/synth/synt_7312.h"
#include "sweep/synth/synt_7426.h"
#include "sweep/synth/synt_8156.h"
#include "sweep/synth/synt_u7312.h"
#include "sweep/synth/synt_x7312.h"

namespace orbel {
namespace {

TEST(SelectedVco, TheFiveModelsTakeTheNumberHeldToItsRangeAndOthersReadZero) {
  TSynthHardware hardware;
  hardware.IfFrequency = 6.04e6;
  // Families 16 (TSynt7312), 12 (TSynt7426), 26 (TSynt8156), 21 (TSyntU7312), 27 (TSyntX7312).
  for (int family : {16, 12, 26, 21, 27}) {
    SCOPED_TRACE(family);
    std::unique_ptr<TSynthModel> model = CreateSynthModel(family, hardware);
    EXPECT_EQ(GetSelectedVco(model.get()), 0);
    const struct {
      double typed;
      int held;
    } cases[] = {{3.9, 3}, {300, 7}, {1e300, 7}, {std::numeric_limits<double>::quiet_NaN(), 7}, {-2, 0}};
    for (const auto& c : cases) {
      const bool taken = SetSelectedVco(model.get(), c.typed);
      EXPECT_EQ(taken, !std::isnan(c.typed)) << c.typed;
      EXPECT_EQ(GetSelectedVco(model.get()), c.held) << c.typed;
    }
  }
  auto synt7312 = CreateSynthModel(16, hardware);
  SetSelectedVco(synt7312.get(), 5);
  EXPECT_EQ(dynamic_cast<TSynt7312&>(*synt7312).ForcedVcoCore, 5);
  auto synt7426 = CreateSynthModel(12, hardware);
  SetSelectedVco(synt7426.get(), 4);
  EXPECT_EQ(dynamic_cast<TSynt7426&>(*synt7426).SelectedVco, 4);
  // A model without a forced VCO (family 23's, the DDS one) and no model at all.
  for (int family : {23, 0}) {
    auto other = CreateSynthModel(family, hardware);
    EXPECT_FALSE(SetSelectedVco(other.get(), 3)) << family;
    EXPECT_EQ(GetSelectedVco(other.get()), 0) << family;
  }
  EXPECT_FALSE(SetSelectedVco(nullptr, 3));
  EXPECT_EQ(GetSelectedVco(nullptr), 0);
}

}  // namespace
}  // namespace orbel
