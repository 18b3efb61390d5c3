// The token tables of the sweep engine's coded settings: every code's text selects that code
// again, in any case (no token is hidden behind an earlier one it begins with).
#include <gtest/gtest.h>

#include "support/setting_tokens_check.h"
#include "sweep/scanner/scanner_settings.h"

namespace orbel {
namespace {

TEST(ScannerTokens, EveryCodesTextSelectsItAgain) {
  const test::TokenTable tables[] = {
      {"trigger source", kTriggerSourceTokens},     {"trigger scope", kTriggerScopeTokens},
      {"trigger polarity", kTriggerPolarityTokens}, {"trigger position", kTriggerPositionTokens},
      {"output function", kOutTrigFunctionTokens},  {"route", kTriggerRouteTokens},
      {"reference", kReferenceSourceTokens},        {"reference route", kExtRefRouteTokens},
      {"cycle time", kCycleTimeMethodTokens},
  };
  for (const test::TokenTable& t : tables) test::ExpectEveryCodeSelectsItself(t);
}

}  // namespace
}  // namespace orbel
