// Adapter removal on a channel's installed calibration: an adapter fitted to a port and
// characterized at its far end disappears from the corrected device; refusals change nothing.
#include "calsolve/channel_calibration.h"

#include "calsolve/apply/apply_adapter_removal.h"

#include <numbers>

namespace orbel::test {
namespace {

// Used both for the modelled adapter's phase and as the delay given to the store, so the two
// agree.
constexpr double kAdapterDelay = 45e-12;

class AdapterRemovalTest : public ChannelCalibrationTest {
protected:
  void SetUp() override {
    ChannelCalibrationTest::SetUp();
    Prepare(21, true);
  }
  TComplexMatrix2x2 Adapter(int i) const {
    // One value serves both directions, so the adapter is reciprocal. The phase is -2*pi*f*delay:
    // at 1 GHz, 45 ps turns it by -16.2 degrees.
    const Complex t = Polar(0.97, -2 * std::numbers::pi * Frequency(i) * kAdapterDelay);
    // The two end reflections differ, so an adapter taken the wrong way round would show in the
    // result.
    return {Polar(0.05, 0.3), t, t, Polar(0.08, -0.7)};  // port 1 the calibrated side
  }
  // The adapter fitted to a port: that port's box now ends at the adapter's far side.
  void FitAdapter(int port) {
    for (int i = 0; i < Points(); ++i) {
      ErrorBoxes& e = boxes[static_cast<std::size_t>(i)];
      const TComplexMatrix2x2 a = Adapter(i);
      // Cascading is a product of T matrices in signal order. Port 0's box comes before the
      // adapter; port 1's box comes after it, so there the adapter is swapped to keep its
      // calibrated side towards the box. The box is overwritten, so a second call for the same
      // port would add a second adapter.
      if (port == 0)
        e.a = TToSMatrix(MulMatrix2x2(SToTMatrix(e.a), SToTMatrix(a)));
      else
        e.b = TToSMatrix(MulMatrix2x2(SToTMatrix(SwapPortsMatrix2x2(a)), SToTMatrix(e.b)));
    }
  }
  // A successful apply clears the standards it used, so tests measure them again before removing
  // an adapter.
  void InstallSolt() {
    MeasureOnePortStandards();
    MeasureThru();
    MeasureIsolation();
    Apply(5, {0, 1});
  }
};

TEST_F(AdapterRemovalTest, TheAdapterLeavesTheCorrectedDevice) {
  for (int port : {0, 1}) {
    SCOPED_TRACE(port);
    Kit().Reset();
    Prepare(21, true);
    InstallSolt();
    // Fitted only after the install, so the installed terms describe the port without the adapter.
    FitAdapter(port);
    MeasureOnePortStandards();  // at the adapter's far end
    Store().SetAdapterDelay(kAdapterDelay);
    ApplyAdapterRemoval(*channel, port);
    EXPECT_FALSE(Store().IsShortMeasured(port));
    EXPECT_EQ(Range().Corrections().GetCorrRange(1 - port, 1 - port)->Type, 5);
    // The adapter is still in the error boxes here, so the device comes back only if the new terms
    // account for it.
    const auto got = MeasureCorrected(ExampleDevice);
    for (int i = 0; i < Points(); ++i)
      ExpectNear(got[static_cast<std::size_t>(i)], ExampleDevice(i), 1e-9, "point " + std::to_string(i));
  }
}

TEST_F(AdapterRemovalTest, ModuleMeasuredStandardsAreFittedOverTheInstalledTerms) {
  InstallSolt();
  FitAdapter(1);
  MeasureOnePortStandards();
  Store().SetModuleMeasured(true);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { ApplyAdapterRemoval(*channel, 1); }, &message), 200);  // three are too few
  EXPECT_EQ(message, "ACM measurement error");
  // A fourth standard for port 1: its 40 ps offset makes it reflect differently from the first
  // short, and subclass 1 keeps both.
  const int short2 = AddStd(kStdShort);
  Kit().GetStd(short2).SetOffsetDelay(40e-12);
  Kit().SetShortStd(1, 1, short2);
  FeedReflections([&](int i) { return Model(short2, 0, i); }, [&](int i) { return Model(short2, 1, i); });
  Store().StoreShort(1, Range(), 1);
  Store().SetAdapterDelay(kAdapterDelay);
  ApplyAdapterRemoval(*channel, 1);
  const auto got = MeasureCorrected(ExampleDevice);
  for (int i = 0; i < Points(); ++i)
    ExpectNear(got[static_cast<std::size_t>(i)], ExampleDevice(i), 1e-9, "point " + std::to_string(i));
}

TEST_F(AdapterRemovalTest, RefusalsLeaveTheCalibrationWhole) {
  EXPECT_EQ(ErrorOf([&] { ApplyAdapterRemoval(*channel, 2); }), 221);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { ApplyAdapterRemoval(*channel, 0); }, &message), 200);
  EXPECT_EQ(message, "Calibration is missed");
  InstallSolt();
  const TCorrRange* own = Range().Corrections().GetCorrRange(0, 0);
  // A copy, since the table behind the pointer could be changed in place.
  const TCorrPoint before = own->Points[3];
  EXPECT_EQ(ErrorOf([&] { ApplyAdapterRemoval(*channel, 0); }, &message), 200);
  EXPECT_EQ(message, "Short is missed");
  MeasureOnePortStandards();
  Range().Corrections().RemoveCorrRange(0, 1);  // a partner table lost
  // Fetched again after the removal, so the identity check below covers the refused call alone.
  own = Range().Corrections().GetCorrRange(0, 0);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(ErrorOf([&] { ApplyAdapterRemoval(*channel, 0); }, &message), 200);
  EXPECT_EQ(message, "");
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), own);
  EXPECT_TRUE(own->Points[3].IsEqual(before));
  EXPECT_TRUE(Store().IsShortMeasured(0));
}

}  // namespace
}  // namespace orbel::test
