// Calibrations computed from the channel's data store and installed on its scan range: each
// method gives back a known device (or its closed form), failed solves keep the previous
// calibration and report as the call asks, and port lists the tables cannot hold are refused.
#include "calsolve/channel_calibration.h"

#include "foundation/alerts/message_boxes.h"

namespace orbel::test {
namespace {

constexpr double kTolerance = 1e-9;

class ApplyCalibrationTest : public ChannelCalibrationTest {
protected:
  // A reflection at port 0 and another at port 1, measured through the installed calibration.
  std::vector<std::array<Complex, 2>> CorrectedReflections() {
    Range().SetCorrectionEnabled(true);
    FeedReflections(ReflectionA, ReflectionB);
    std::vector<std::array<Complex, 2>> out;
    for (int i = 0; i < Points(); ++i)
      out.push_back({Range().ScanPoint(i)->Data[0][0], Range().ScanPoint(i)->Data[1][1]});
    return out;
  }
  static Complex ReflectionA(int i) { return Polar(0.4, 0.3 - 0.1 * i); }
  static Complex ReflectionB(int i) { return Polar(0.7, -2.0 + 0.2 * i); }
};

TEST_F(ApplyCalibrationTest, FullOnePortAtEitherPortCorrectsItsReflection) {
  for (int port : {0, 1}) {
    SCOPED_TRACE(port);
    Kit().Reset();
    Prepare(21, true);
    MeasureOnePortStandards();
    EXPECT_EQ(Apply(3, {port}), "");
    const TCorrRange* t = Range().Corrections().GetCorrRange(port, port);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Type, 3);
    const auto got = CorrectedReflections();
    for (int i = 0; i < Points(); ++i) {
      const Complex want = port == 0 ? ReflectionA(i) : ReflectionB(i);
      EXPECT_LT(Abs(got[static_cast<std::size_t>(i)][static_cast<std::size_t>(port)] - want), kTolerance) << i;
    }
    EXPECT_FALSE(Store().IsOpenMeasured(port));
    EXPECT_TRUE(Store().IsOpenMeasured(1 - port));  // the other port's standards stay
    Range().Corrections().ClearCorrections();
  }
}

// The same solve given back instead of installed: the terms the install then puts into the
// table, nothing changed on the channel meanwhile; a missing standard gives the message.
TEST_F(ApplyCalibrationTest, OnePortTermsGivenBackAreThoseInstalled) {
  Prepare(11, true);
  MeasureOnePortStandards();
  std::vector<OnePortErrorTerms> terms;
  EXPECT_EQ(SolveOnePortCalibration(CalibrationRecord{}, *channel, 1, terms), "");
  ASSERT_EQ(terms.size(), static_cast<std::size_t>(Points()));
  EXPECT_EQ(Range().Corrections().GetCorrRange(1, 1), nullptr);
  EXPECT_TRUE(Store().IsOpenMeasured(1));
  EXPECT_EQ(Apply(3, {1}), "");
  const TCorrRange* t = Range().Corrections().GetCorrRange(1, 1);
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < Points(); ++i) {
    const TCorrPoint& p = t->Points[static_cast<std::size_t>(i)];
    const OnePortErrorTerms& e = terms[static_cast<std::size_t>(i)];
    EXPECT_EQ(p.Directivity, e.ed);
    EXPECT_EQ(p.Tracking, e.er);
    EXPECT_EQ(p.Match, e.es);
  }
  std::vector<OnePortErrorTerms> none;
  EXPECT_EQ(SolveOnePortCalibration(CalibrationRecord{}, *channel, 1, none),
            "SOL Cal: Not Complete Set of the Standard Measurements at Port 2");
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(ErrorOf([&] { SolveOnePortCalibration(CalibrationRecord{}, *channel, 2, none); }), 221);
}

// Standards measured by a calibration module: every subclass enters the least-squares fit.
TEST_F(ApplyCalibrationTest, ModuleMeasuredStandardsAreFittedTogether) {
  Prepare(11, true);
  MeasureOnePortStandards();
  Store().SetModuleMeasured(true);
  std::string message;
  EXPECT_EQ(ErrorOf([&] { Apply(3, {0}); }, &message), 238);  // three standards are too few
  EXPECT_EQ(message, "Overdetermined SOL: Not Complete Set of the Standard Measurements at Port 1");
  // A second short and open in subclass 1.
  const int short2 = AddStd(kStdShort), open2 = AddStd(kStdOpen);
  Kit().GetStd(short2).SetOffsetDelay(40e-12);
  Kit().GetStd(open2).SetOffsetDelay(55e-12);
  Kit().SetShortStd(0, 1, short2);
  Kit().SetOpenStd(0, 1, open2);
  FeedReflections([&](int i) { return Model(short2, 0, i); }, ReflectionB);
  Store().StoreShort(0, Range(), 1);
  FeedReflections([&](int i) { return Model(open2, 0, i); }, ReflectionB);
  Store().StoreOpen(0, Range(), 1);
  EXPECT_EQ(Apply(3, {0}), "");
  const auto got = CorrectedReflections();
  for (int i = 0; i < Points(); ++i)
    EXPECT_LT(Abs(got[static_cast<std::size_t>(i)][0] - ReflectionA(i)), kTolerance) << i;
}

// Methods over both ports and standard sets: the device comes back within the tolerance.
TEST_F(ApplyCalibrationTest, TwoPortMethodsGiveBackTheDevice) {
  const struct Row {
    const char* name;
    int method;
    int thruType;
    double delay;
    bool isolation;
    std::vector<int> ports;
    const char* calTypeEx;
    std::vector<double> moreLines = {};  // multiline TRL
  } rows[] = {
      {"SOLT flush thru, isolation", 5, kStdThru, 0, true, {0, 1}, "SOLT"},
      {"SOLT thru with delay, isolation", 5, kStdThru, 35e-12, true, {0, 1}, "SOLT"},
      {"SOLT ports reversed", 5, kStdThru, 35e-12, true, {1, 0}, "SOLT"},
      {"SOLR unknown thru", 5, kStdUnknownThru, 40e-12, false, {0, 1}, "SOLR"},
      {"TRL flush thru", 6, kStdThru, 0, false, {0, 1}, "TRL/LRL"},
      {"LRL thru with delay", 6, kStdThru, 30e-12, false, {0, 1}, "TRL/LRL"},
      {"TRL ports reversed", 6, kStdThru, 0, false, {1, 0}, "TRL/LRL"},
      {"multiline TRL, thru and three lines", 6, kStdThru, 0, false, {0, 1}, "TRL/LRL", {45e-12, 90e-12}},
      {"multiline TRL, thru and four lines", 6, kStdThru, 0, false, {0, 1}, "TRL/LRL", {45e-12, 90e-12, 140e-12}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Kit().Reset();
    Prepare(21, row.isolation, row.thruType, row.delay);
    std::vector<std::string> labels;
    if (row.method == 5) {
      MeasureOnePortStandards();
      MeasureThru();
      if (row.isolation) MeasureIsolation();
    } else {
      PrepareTrl(row.delay);
      MeasureTrlStandards([&](int i) { return ExampleLine(i); });
      if (!row.moreLines.empty()) MeasureMoreLines(row.moreLines);
    }
    CalibrationRecord record;
    record.LabelTable = [&](TCorrRange&, const std::string& text, int port) {
      labels.push_back(text + "@" + std::to_string(port));
    };
    EXPECT_EQ(ApplyCalibration(record, *channel, static_cast<CalMethod>(row.method), row.ports, false), "");
    const int a = row.ports[0], b = row.ports[1];
    const std::string ex = row.calTypeEx;
    EXPECT_EQ(labels, (std::vector<std::string>{"@" + std::to_string(a), ex + "@" + std::to_string(a),
                                                ex + "@" + std::to_string(b), "@" + std::to_string(b)}));
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        ASSERT_NE(Range().Corrections().GetCorrRange(r, s), nullptr);
        EXPECT_EQ(Range().Corrections().GetCorrRange(r, s)->Type, 5);
        // Isolation belongs to the transmission tables only.
        EXPECT_EQ(Range().Corrections().GetCorrRange(r, s)->Isol, r != s && row.isolation);
        EXPECT_EQ(Range().Corrections().GetCorrRange(r, s)->Count(), Points());
      }
    const auto got = MeasureCorrected(ExampleDevice);
    for (int i = 0; i < Points(); ++i)
      ExpectNear(got[static_cast<std::size_t>(i)], ExampleDevice(i), kTolerance, "point " + std::to_string(i));
    EXPECT_FALSE(Store().IsThruMeasured(0, 1));
    EXPECT_FALSE(Store().IsLoadMeasured(0));
    EXPECT_FALSE(Store().IsTRLLineMeasured(1, 0));
    Range().Corrections().ClearCorrections();
  }
}

// The response calibrations against their closed forms on the raw data.
TEST_F(ApplyCalibrationTest, ResponseCalibrationsFollowTheirClosedForms) {
  Prepare(7, true);
  MeasureOnePortStandards();
  MeasureThru();
  const auto measured = [&](int standard, int i) {
    return MeasureReflection(boxes[static_cast<std::size_t>(i)], false, Model(standard, 0, i));
  };

  // Response open with the load measured: directivity from the load.
  EXPECT_EQ(Apply(1, {0}), "");
  const TCorrRange* open = Range().Corrections().GetCorrRange(0, 0);
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->Isol);
  for (int i = 0; i < Points(); ++i) {
    const Complex m = measured(openStd, i), l = measured(loadStd, i), g = Model(openStd, 0, i),
                  gl = Model(loadStd, 0, i);
    const Complex ed = (l * g - m * gl) / (g - gl);
    EXPECT_LT(Abs(open->Points[static_cast<std::size_t>(i)].Directivity - ed), kTolerance);
    EXPECT_LT(Abs(open->Points[static_cast<std::size_t>(i)].Tracking - (m - ed) / g), kTolerance);
    EXPECT_EQ(open->Points[static_cast<std::size_t>(i)].Match, Complex{});
  }
  EXPECT_FALSE(Store().IsOpenMeasured(0));
  EXPECT_FALSE(Store().IsLoadMeasured(0));

  // Response short without a load: no directivity, tracking M / G.
  EXPECT_EQ(Apply(2, {0}), "");
  const TCorrRange* sh = Range().Corrections().GetCorrRange(0, 0);
  ASSERT_NE(sh, nullptr);
  EXPECT_EQ(sh->Type, 2);
  EXPECT_FALSE(sh->Isol);
  EXPECT_EQ(sh->Points[3].Directivity, Complex{});
  EXPECT_LT(Abs(sh->Points[3].Tracking - measured(shortStd, 3) / Model(shortStd, 0, 3)), kTolerance);

  // Response thru into 1 from 0 without isolation data: the raw transmission over the thru's.
  EXPECT_EQ(Apply(0, {1, 0}), "");
  const TCorrRange* thru = Range().Corrections().GetCorrRange(1, 0);
  ASSERT_NE(thru, nullptr);
  EXPECT_FALSE(thru->Isol);
  const RawTwoPort raw = Raw(3, ThruModel(3));
  EXPECT_LT(Abs(thru->Points[3].Tracking - raw.s21 / ThruModel(3).m10), kTolerance);
  EXPECT_EQ(thru->Points[3].Directivity, Complex{});
  EXPECT_FALSE(Store().IsThruMeasured(1, 0));
  EXPECT_TRUE(Store().IsThruMeasured(0, 1));
}

TEST_F(ApplyCalibrationTest, EnhancedResponseGivesTheTwelveTermForwardTracking) {
  Prepare(9, true);
  MeasureOnePortStandards();
  MeasureThru();
  MeasureIsolation();
  EXPECT_EQ(Apply(4, {1, 0}), "");
  const TCorrRange* source = Range().Corrections().GetCorrRange(0, 0);
  const TCorrRange* forward = Range().Corrections().GetCorrRange(1, 0);
  ASSERT_NE(source, nullptr);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(forward->Type, 4);
  EXPECT_TRUE(forward->Isol);
  for (int i = 0; i < Points(); ++i) {
    // With a flush thru the one-path tracking takes the load match's effect out exactly.
    const TwoPortErrorTerms want = TwelveTerms(boxes[static_cast<std::size_t>(i)]);
    const TCorrPoint& s = source->Points[static_cast<std::size_t>(i)];
    const TCorrPoint& f = forward->Points[static_cast<std::size_t>(i)];
    EXPECT_LT(Abs(s.Directivity - want.a.ed) + Abs(s.Tracking - want.a.er) + Abs(s.Match - want.a.es), kTolerance);
    EXPECT_LT(Abs(f.Tracking - want.forward.et), kTolerance) << i;
    EXPECT_EQ(f.Directivity, want.forward.ex);
    EXPECT_EQ(f.Match, Complex{});
  }
  EXPECT_FALSE(Store().IsThruMeasured(1, 0));
  EXPECT_FALSE(Store().IsShortMeasured(0));
  EXPECT_TRUE(Store().IsShortMeasured(1));
}

}  // namespace
}  // namespace orbel::test
