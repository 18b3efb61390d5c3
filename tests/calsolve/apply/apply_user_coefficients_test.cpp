// Calibrations from user coefficients: the twelve terms of the boxes written as coefficients
// give back a device; a bad vector anywhere in the set refuses the whole set before anything
// is installed.
#include "calsolve/channel_calibration.h"

#include "calsolve/apply/apply_user_coefficients.h"

namespace orbel::test {
namespace {

// Runs on the base fixture's channel with a sweep of 11 points and boxes that include isolation,
// so a usable coefficient vector has 11 entries.
class UserCoefficientTest : public ChannelCalibrationTest {
protected:
  void SetUp() override {
    ChannelCalibrationTest::SetUp();
    Prepare(11, true);
  }
  // The boxes' twelve terms as the remote client writes them.
  void WriteTwelveTerms() {
    // The vectors are appended to, so they must be empty beforehand. Pair indices are receiver,
    // then source: the forward terms, with port 0 driving, belong at (1, 0) and the reverse ones
    // at (0, 1).
    TCalData& d = Store();
    for (const ErrorBoxes& e : boxes) {
      const TwoPortErrorTerms t = TwelveTerms(e);
      const OnePortErrorTerms port[2] = {t.a, t.b};
      for (int p = 0; p < 2; ++p) {
        d.GetCoefER(p).push_back(port[p].er);
        d.GetCoefED(p).push_back(port[p].ed);
        d.GetCoefES(p).push_back(port[p].es);
      }
      d.GetCoefET(1, 0).push_back(t.forward.et);
      d.GetCoefEL(1, 0).push_back(t.forward.el);
      d.GetCoefEX(1, 0).push_back(t.forward.ex);
      d.GetCoefET(0, 1).push_back(t.reverse.et);
      d.GetCoefEL(0, 1).push_back(t.reverse.el);
      d.GetCoefEX(0, 1).push_back(t.reverse.ex);
    }
  }
};

TEST_F(UserCoefficientTest, TheTwelveTermsGiveBackTheDevice) {
  WriteTwelveTerms();
  ApplyUserCoefficients(*channel, CalMethod::TwoPort, {0, 1});
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      ASSERT_NE(Range().Corrections().GetCorrRange(r, s), nullptr);
      EXPECT_EQ(Range().Corrections().GetCorrRange(r, s)->CalTypeEx, "COPY");
      EXPECT_EQ(Range().Corrections().GetCorrRange(r, s)->Type, 5);
    }
  const auto got = MeasureCorrected(ExampleDevice);
  for (int i = 0; i < Points(); ++i)
    ExpectNear(got[static_cast<std::size_t>(i)], ExampleDevice(i), 1e-9, "point " + std::to_string(i));
  EXPECT_TRUE(Store().GetCoefER(0).empty());
  // Consumed: the same save again has nothing of the sweep's length.
  EXPECT_EQ(ErrorOf([&] { ApplyUserCoefficients(*channel, CalMethod::TwoPort, {0, 1}); }), 200);
}

TEST_F(UserCoefficientTest, ABadVectorOfTheSecondPortKeepsThePreviousCalibration) {
  // A full one-port calibration of port 0 alone fills path (0, 0) and leaves the others null, so
  // both a replaced and a newly added correction would show below.
  MeasureOnePortStandards();
  Apply(3, {0});
  const TCorrRange* previous = Range().Corrections().GetCorrRange(0, 0);
  const struct Row {
    const char* name;
    int method;
    std::vector<int> ports;
    int error;
    // Applied to a complete set, so each row has a single defect. The last two rows spoil nothing:
    // there the port list is what gets refused.
    std::function<void(TCalData&)> spoil;
  } rows[] = {
      {"isolation of the reverse path too short", 5, {0, 1}, 200, [](TCalData& d) { d.GetCoefEX(0, 1).pop_back(); }},
      {"port 2 source match missing", 5, {0, 1}, 200, [](TCalData& d) { d.GetCoefES(1).clear(); }},
      {"enhanced response tracking too long", 4, {1, 0}, 200,
       [](TCalData& d) { d.GetCoefET(1, 0).push_back({}); }},
      {"three ports", 7, {0, 1, 2}, 221, [](TCalData&) {}},
      {"a port outside the tables", 3, {2}, 221, [](TCalData&) {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A refused set stays in the store. Without clearing, the second row would append to the first
    // row's data, giving 22 entries instead of 11, and fail for its length rather than for its own
    // defect.
    Store().ClearUserCoefficients();
    WriteTwelveTerms();
    row.spoil(Store());
    EXPECT_EQ(ErrorOf([&] { ApplyUserCoefficients(*channel, static_cast<CalMethod>(row.method), row.ports); }), row.error);
    // Comparing the pointer shows that the installed object itself survived, not an equal
    // replacement.
    EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
    EXPECT_EQ(Range().Corrections().GetCorrRange(1, 1), nullptr);
    EXPECT_EQ(Range().Corrections().GetCorrRange(1, 0), nullptr);
    EXPECT_FALSE(Store().GetCoefER(0).empty());
  }
  // TRL takes no coefficients: nothing changes.
  ApplyUserCoefficients(*channel, CalMethod::Trl, {0, 1});
  EXPECT_EQ(Range().Corrections().GetCorrRange(0, 0), previous);
  EXPECT_FALSE(Store().GetCoefER(0).empty());
}

TEST_F(UserCoefficientTest, AResponseOpenFromTrackingAlone) {
  WriteTwelveTerms();
  // Directivity is removed while tracking stays: the response must still install, with a
  // directivity of zero.
  Store().GetCoefED(1).clear();
  ApplyUserCoefficients(*channel, CalMethod::ResponseOpen, {1});
  const TCorrRange* t = Range().Corrections().GetCorrRange(1, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->Isol);
  EXPECT_EQ(t->Points[2].Directivity, Complex{});
  // Exact equality is intended, since the tracking is expected to arrive unchanged, with no
  // arithmetic on it.
  EXPECT_EQ(t->Points[2].Tracking, TwelveTerms(boxes[2]).b.er);
}

}  // namespace
}  // namespace orbel::test
