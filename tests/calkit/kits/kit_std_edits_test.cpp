// Remote edits of a kit's standards by number: a refused number, type or data list leaves the
// kit as it was; an accepted one appends the standards up to its number first.
#include "calkit/kits/kit_std_edits.h"
#include "calkit/calkit_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace orbel::test {
namespace {

TEST(KitStdEdits, RefusedSettingsAppendNothingAndAcceptedOnesAppendUpToTheirNumber) {
  const int intMin = std::numeric_limits<int>::min();
  const struct {
    const char* what;
    std::function<void(TCalKit&)> edit;
    int error;  // -1: accepted
    int count;  // standards afterwards (the kit starts with 2)
  } rows[] = {
      {"type of 5", [](TCalKit& k) { SetKitStdType(k, 5, "SHORt"); }, -1, 5},
      {"type NONE of 3", [](TCalKit& k) { SetKitStdType(k, 3, "NONE"); }, -1, 3},
      {"unknown type of 5", [](TCalKit& k) { SetKitStdType(k, 5, "BANANA"); }, 216, 2},
      {"data of 4", [](TCalKit& k) { SetKitStdData(k, 4, {1, 1e9, 0.5, 0}); }, -1, 4},
      {"data, bad first element", [](TCalKit& k) { SetKitStdData(k, 4, {3, 1e9, 0.5, 0}); }, 200, 2},
      {"data, bad size", [](TCalKit& k) { SetKitStdData(k, 4, {2, 1, 2, 3}); }, 200, 2},
      {"data, NaN frequency", [](TCalKit& k) { SetKitStdData(k, 4, {1, NAN, 0.5, 0}); }, 200, 2},
      {"data, falling frequencies", [](TCalKit& k) { SetKitStdData(k, 4, {1, 2e9, 0, 0, 1e9, 0, 0}); }, 200, 2},
      {"field of 30", [](TCalKit& k) { KitStdForSetting(k, 30).SetOffsetZ0(75); }, -1, 30},
      {"field of 31", [](TCalKit& k) { KitStdForSetting(k, 31); }, 114, 2},
      {"type of 31", [](TCalKit& k) { SetKitStdType(k, 31, "OPEN"); }, 114, 2},
      {"field of 0", [](TCalKit& k) { KitStdForSetting(k, 0); }, 114, 2},
      {"field of the most negative", [&](TCalKit& k) { KitStdForSetting(k, intMin); }, 114, 2},
      {"query of 3", [](TCalKit& k) { KitStdForQuery(k, 3); }, 200, 2},
      {"query of 31", [](TCalKit& k) { KitStdForQuery(k, 31); }, 200, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    auto kit = CreateFObject<TCalKit>(nullptr);
    kit->AddStd(0);
    kit->AddStd(1);
    kit->Modified = false;
    EXPECT_EQ(ErrorOf([&] { row.edit(*kit); }), row.error);
    EXPECT_EQ(kit->StdCount(), row.count);
    EXPECT_EQ(kit->Modified, row.error < 0);
  }
}

}  // namespace
}  // namespace orbel::test
