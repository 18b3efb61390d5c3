// The marker presentation settings fill the readout digits that the traces read.
#include <gtest/gtest.h>

#include "display/marker_properties.h"

namespace orbel {
namespace {

TEST(MarkerReadoutDigits, FollowThePresentationSettingsAndKeepAnEarlierHandler) {
  TMarkerProperties p;
  int earlier = 0;
  p.OnChange = [&](TMarkerProperties&) { ++earlier; };
  p.SetResponsePrecision(7);
  MarkerReadoutDigits digits;
  digits.StimulusPrecision = 1;
  BindReadoutDigits(p, digits);
  EXPECT_EQ(digits.StimulusPrecision, 8) << "filled at once";
  EXPECT_EQ(digits.ResponsePrecision, 7);
  p.SetStimulusPrecision(11);
  p.SetResponsePrecision(3);
  EXPECT_EQ(digits.StimulusPrecision, 11);
  EXPECT_EQ(digits.ResponsePrecision, 3);
  EXPECT_EQ(earlier, 3);
}

}  // namespace
}  // namespace orbel
