// The token tables of the trace's and the markers' coded settings: every code's text selects
// that code again (no token is hidden behind an earlier one it begins with), in any case, and
// the text forms of the setters and getters read the same tables.
#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "support/setting_tokens_check.h"
#include "trace/markers/marker_set_settings.h"
#include "trace/trace_settings.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

TEST(SettingTokens, EveryCodesTextSelectsItAgain) {
  const test::TokenTable tables[] = {
      {"conversion", kConvFunctionTokens},      {"transform unit", kTransformUnitTokens},
      {"reflection", kReflectionTypeTokens},    {"gating shape", kGatingShapeTokens},
      {"gating type", kGatingTypeTokens},       {"hold", kHoldTypeTokens},
      {"media", kEDMediaTokens},                {"distance unit", kEDDistUnitsTokens},
      {"bandwidth type", kBandwidthTypeTokens}, {"bandwidth reference", kBandwidthRefTokens},
      {"transition", kTransitionTokens},
  };
  for (const test::TokenTable& t : tables) test::ExpectEveryCodeSelectsItself(t);
  // The search types: the largest-peak search shares the plain peak search's text.
  for (const SettingToken& token : kMarkerSearchTokens) {
    const auto code = TokenCode(TokenText(token.code, kMarkerSearchTokens), kMarkerSearchTokens);
    EXPECT_EQ(code, token.code == kSearchLargestPeak ? kSearchPeak : token.code) << token.text;
  }
}

TEST(SettingTokens, TheTraceTextFormsReadTheTables) {
  test::TraceFixture f(11);
  TTrace& t = f.Trace();
  t.TimeDomain().SetGatingShapeText("wide");
  EXPECT_EQ(t.Settings().GatingShape, 2);
  EXPECT_EQ(t.TimeDomain().GetGatingShapeText(), "WIDE");
  t.Response().SetConvFunctionText("ZTSH");
  EXPECT_EQ(t.Settings().ConvFunction, 5);
  EXPECT_EQ(t.Response().GetConvFunctionText(), "ZTSH");
  EXPECT_THROW(t.Response().SetConvFunctionText("ZT"), EAbort);
  EXPECT_EQ(t.Settings().ConvFunction, 5);
  TMarkers& m = t.Markers();
  m.SetBandwidthTypeText("NOTCH");
  EXPECT_EQ(m.GetBandwidthTypeText(), "NOTC");
  m.SetBandwidthTypeText("bpas");
  EXPECT_EQ(m.BandwidthType, kBandwidthBandPass);
  m.Marker(0).SetSearchTypeText("LTAR");
  EXPECT_EQ(m.Marker(0).MarkerSearch, kSearchTargetLeft);
  EXPECT_EQ(m.Marker(0).GetSearchTypeText(), "LTAR");
}

}  // namespace
}  // namespace orbel
