// The thru addition over two installed one-port calibrations: an asymmetric reciprocal thru
// completes a two-port set that gives back a device; ports without a full one-port table are
// refused by number and nothing changes.
#include "calsolve/channel_calibration.h"

#include "calsolve/solvers/thru_addition.h"

#include <numbers>

namespace orbel::test {
namespace {

constexpr double kThruDelay = 60e-12;

class ThruAdditionTest : public ChannelCalibrationTest {
protected:
  void SetUp() override {
    ChannelCalibrationTest::SetUp();
    Prepare(21, false);
  }
  TComplexMatrix2x2 AsymmetricThru(int i) const {
    const Complex t = Polar(0.92, -2 * std::numbers::pi * Frequency(i) * kThruDelay);
    return {Polar(0.15, 0.7), t, t, Polar(0.3, -1.9)};
  }
  void MeasureAdditionThru() {
    Range().SetCorrectionEnabled(false);  // as the calibration sweep measures
    FeedTwoPort([&](int i) { return AsymmetricThru(i); });
    Store().StoreAdditionThruCorrected(0, 1, Range());
    Store().SetAdapterDelay(kThruDelay);
  }
};

TEST_F(ThruAdditionTest, AnAsymmetricThruCompletesTheTwoPortSet) {
  MeasureOnePortStandards();
  Apply(3, {0});
  MeasureOnePortStandards();
  Apply(3, {1});
  MeasureAdditionThru();
  EXPECT_EQ(ApplyTwoPortThruAddition(*channel, 1, 0), "");
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      const TCorrRange* t = Range().Corrections().GetCorrRange(r, s);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->Type, 5);
      EXPECT_EQ(t->CalPorts[0], 0);
      EXPECT_EQ(t->CalPorts[1], 1);
    }
  const auto got = MeasureCorrected(ExampleDevice);
  for (int i = 0; i < Points(); ++i)
    ExpectNear(got[static_cast<std::size_t>(i)], ExampleDevice(i), 1e-9, "point " + std::to_string(i));
  // The completed set is a full two-port one, so the addition runs again on it.
  MeasureAdditionThru();
  EXPECT_EQ(ApplyTwoPortThruAddition(*channel, 0, 1), "");
}

TEST_F(ThruAdditionTest, PortsWithoutAFullOnePortTableAreRefused) {
  MeasureOnePortStandards();
  Apply(3, {0});
  MeasureOnePortStandards();
  Apply(2, {1});  // a response calibration at port 1
  MeasureAdditionThru();
  const TCorrRange* own = Range().Corrections().GetCorrRange(0, 0);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { ApplyTwoPortThruAddition(*channel, 0, 1); }, &message), 200);
  EXPECT_EQ(message, "Port 2 is not calibrated");
  Range().Corrections().RemoveCorrRange(1, 1);
  EXPECT_EQ(ErrorOf([&] { ApplyTwoPortThruAddition(*channel, 0, 1); }, &message), 200);
  EXPECT_EQ(ErrorOf([&] { ApplyTwoPortThruAddition(*channel, 1, 1); }), 221);
  EXPECT_EQ(ErrorOf([&] { ApplyTwoPortThruAddition(*channel, 0, 2); }), 221);
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), own);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);

  MeasureOnePortStandards();
  Apply(3, {1});
  Store().Vectors().Get(PairKey(CalVector::AdditionThruTrans, 0, 1)).pop_back();  // thru data of another length
  EXPECT_EQ(ErrorOf([&] { ApplyTwoPortThruAddition(*channel, 0, 1); }), 238);
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
}

}  // namespace
}  // namespace orbel::test
