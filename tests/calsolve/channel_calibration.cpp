/*
 * Simulates calibration measurements on a channel by feeding it computed receiver waves instead of
 * running hardware. Prepare sets the sweep, the error boxes and the kit's standards; the Measure
 * methods then pass each standard's model through the boxes, deliver the points to the scan range
 * and store them as calibration data. After a calibration is applied, MeasureCorrected sends a
 * device along the same path and returns what the correction makes of it. Boxes and plan points
 * share one index, so Prepare must come before any feed, and PrepareTrl before the TRL
 * measurements.
 */
#include "channel_calibration.h"

#include "calkit/kits/cal_std.h"
#include "foundation/alerts/message_boxes.h"

namespace orbel::test {

// Answers every message box with IDOK at once, so no test waits for a user, and keeps the texts
// for checking. It writes into the fixture's own vector, which must outlive it.
class ChannelCalibrationTest::RecordingPresenter : public MessageBoxPresenter {
public:
  explicit RecordingPresenter(std::vector<Box>& shown) : shown_(shown) {}
  int Show(const std::string& text, const std::string& caption, int flags) override {
    shown_.push_back({text, caption, flags});
    return IDOK;
  }

private:
  std::vector<Box>& shown_;
};

void ChannelCalibrationTest::SetUp() {
  CalDataTest::SetUp();
  InstallChannelParts(&parts);
  presenter_ = std::make_unique<RecordingPresenter>(boxes_shown);
  SetMessageBoxPresenter(presenter_.get());
  channel = CreateFObject<TChannel>(nullptr, nullptr);
}

// Undoes SetUp in reverse: the channel goes first, while the parts and the presenter it may use
// are still installed.
void ChannelCalibrationTest::TearDown() {
  channel.reset();
  SetMessageBoxPresenter(nullptr);
  InstallChannelParts(nullptr);
  CalDataTest::TearDown();
}

void ChannelCalibrationTest::Prepare(int n, bool isolation, int thruType, double thruDelay) {
  TScanRange& r = Range();
  r.Corrections().ClearCorrections();
  r.SetCorrectionEnabled(false);
  r.Plan().BeginUpdate();
  r.Plan().SetPoints(n);
  r.Plan().SetStartFrequency(1e9);
  r.Plan().SetStopFrequency(20e9);
  r.Plan().EndUpdate();
  // All four receiver and source pairs are requested, because the feeds deliver both drive
  // directions.
  const int req[2][2] = {{1, 1}, {1, 1}};
  r.Raw().SetMeasurementRequests(req);
  boxes.clear();
  for (int k = 0; k < n; ++k)
    boxes.push_back(ExampleBoxes(static_cast<std::size_t>(k), static_cast<std::size_t>(n), isolation));

  shortStd = AddStd(kStdShort);
  Kit().GetStd(shortStd).SetOffsetDelay(18e-12);
  openStd = AddStd(kStdOpen);
  Kit().GetStd(openStd).SetOffsetDelay(25e-12);
  loadStd = AddStd(kStdLoad);
  thruStd = AddStd(thruType);
  Kit().GetStd(thruStd).SetOffsetDelay(thruDelay);
  // Both ports share the same one-port standards, so the thru is the only one assigned to a pair
  // of ports.
  for (int p = 0; p < 2; ++p) {
    Kit().SetShortStd(p, 0, shortStd);
    Kit().SetOpenStd(p, 0, openStd);
    Kit().SetLoadStd(p, 0, loadStd);
  }
  Kit().SetThruStd(0, 1, 0, thruStd);
}

TComplexMatrix2x2 ChannelCalibrationTest::ThruModel(int i) const {
  const TStdSParams s = Kit().CalcTwoPortStdSParams(0, 1, Frequency(i), thruStd);
  return {s.S11, s.S12, s.S21, s.S22};
}

namespace {

TRawPointData Record(const Complex ref[2], const Complex test[2]) {
  TRawPointData rec;
  for (int p = 0; p < 2; ++p) {
    rec.ref[p] = ref[p];
    rec.test[p] = test[p];
  }
  return rec;
}

}  // namespace

// Delivers a whole sweep with port 0 driving, then one with port 1 driving. The driven reference
// wave is 1, so each test wave already equals its ratio; the idle port's test receiver sees only
// the leakage.
void ChannelCalibrationTest::FeedReflections(const std::function<Complex(int)>& gammaA,
                                             const std::function<Complex(int)>& gammaB) {
  for (int i = 0; i < Points(); ++i) {
    const ErrorBoxes& e = boxes[static_cast<std::size_t>(i)];
    const Complex refA[2] = {{1, 0}, {}}, testA[2] = {MeasureReflection(e, false, gammaA(i)), e.isolationFromA};
    Range().PointArrived(0, i, Record(refA, testA));
  }
  for (int i = 0; i < Points(); ++i) {
    const ErrorBoxes& e = boxes[static_cast<std::size_t>(i)];
    const Complex refB[2] = {{}, {1, 0}}, testB[2] = {e.isolationFromB, MeasureReflection(e, true, gammaB(i))};
    Range().PointArrived(1, i, Record(refB, testB));
  }
}

void ChannelCalibrationTest::FeedTwoPort(const std::function<TComplexMatrix2x2(int)>& device) {
  std::vector<RawTwoPort> raw;
  // The device is evaluated once per point, and both drive directions are then built from that
  // same result.
  for (int i = 0; i < Points(); ++i) raw.push_back(Raw(i, device(i)));
  for (int i = 0; i < Points(); ++i) {
    const RawTwoPort& m = raw[static_cast<std::size_t>(i)];
    const ErrorBoxes& e = boxes[static_cast<std::size_t>(i)];
    // The undriven port's reference receiver sees the termination's reflection of the wave
    // that came through the device (the crosstalk reaches the test receiver alone).
    const Complex ref[2] = {{1, 0}, m.switchFromA * (m.s21 - e.isolationFromA)};
    const Complex test[2] = {m.s11, m.s21};
    Range().PointArrived(0, i, Record(ref, test));
  }
  for (int i = 0; i < Points(); ++i) {
    const RawTwoPort& m = raw[static_cast<std::size_t>(i)];
    const ErrorBoxes& e = boxes[static_cast<std::size_t>(i)];
    // Port 1 drives here, so the idle port's wave takes index 0 and the unit reference index 1.
    const Complex ref[2] = {m.switchFromB * (m.s12 - e.isolationFromB), {1, 0}};
    const Complex test[2] = {m.s12, m.s22};
    Range().PointArrived(1, i, Record(ref, test));
  }
}

void ChannelCalibrationTest::MeasureOnePortStandards() {
  Range().SetCorrectionEnabled(false);  // as the calibration sweep measures
  const struct {
    int standard;
    void (TCalData::*store)(int, const TScanRange&, int);
  } reflections[] = {{shortStd, &TCalData::StoreShort}, {openStd, &TCalData::StoreOpen}};
  for (const auto& r : reflections) {
    FeedReflections([&](int i) { return Model(r.standard, 0, i); }, [&](int i) { return Model(r.standard, 1, i); });
    // Stored before the next standard is fed, since every feed delivers to the same scan points.
    for (int p = 0; p < 2; ++p) (Store().*r.store)(p, Range(), 0);
  }
  // The load is handled apart because StoreLoad takes one more argument and does not fit the
  // member pointer in the table.
  FeedReflections([&](int i) { return Model(loadStd, 0, i); }, [&](int i) { return Model(loadStd, 1, i); });
  for (int p = 0; p < 2; ++p) Store().StoreLoad(p, Range(), 0, 0);
}

void ChannelCalibrationTest::MeasureThru() {
  Range().SetCorrectionEnabled(false);
  FeedTwoPort([&](int i) { return ThruModel(i); });
  // One feed serves all three stores: the raw thru in each direction and the corrected one.
  Store().StoreThru(1, 0, 0, Range());
  Store().StoreThru(0, 1, 0, Range());
  Store().StoreThruCorrected(1, 0, 0, Range());
}

void ChannelCalibrationTest::PrepareTrl(double thruDelay) {
  trlThruStd = AddStd(kStdThru);
  Kit().GetStd(trlThruStd).SetOffsetDelay(thruDelay);
  trlLineStd = AddStd(kStdThru);
  // The line is 20 ps longer than the thru, which is 7.2 degrees at 1 GHz and 144 degrees at 20
  // GHz. TRL needs this difference to stay away from 0 and 180 degrees over the whole sweep.
  Kit().GetStd(trlLineStd).SetOffsetDelay(thruDelay + 20e-12);
  Kit().SetTRLThruStd(0, 1, 0, trlThruStd);
  Kit().SetTRLLineStd(0, 1, 0, trlLineStd);
  for (int p = 0; p < 2; ++p) Kit().SetTRLReflStd(p, 0, shortStd);
}

TComplexMatrix2x2 ChannelCalibrationTest::TrlThruModel(int i) const {
  const TStdSParams s = Kit().CalcTwoPortStdSParams(0, 1, Frequency(i), trlThruStd);
  return {s.S11, s.S12, s.S21, s.S22};
}

TComplexMatrix2x2 ChannelCalibrationTest::ExampleLine(int i) const {
  // A lossless extension of the thru: only the phase of its transmission changes, by -72 degrees
  // at 10 GHz.
  return MatchedLine(TrlThruModel(i).m10 * Polar(1.0, -2 * 3.141592653589793 * Frequency(i) * 20e-12));
}

void ChannelCalibrationTest::MeasureTrlStandards(const std::function<TComplexMatrix2x2(int)>& line) {
  Range().SetCorrectionEnabled(false);
  FeedTwoPort([&](int i) { return TrlThruModel(i); });
  Store().StoreTRLThru(1, 0, false, 0, Range());
  Store().StoreTRLThruRaw(1, 0, 0, Range());
  Store().StoreTRLThruRaw(0, 1, 0, Range());
  FeedReflections([&](int i) { return Model(shortStd, 0, i); }, [&](int i) { return Model(shortStd, 1, i); });
  for (int p = 0; p < 2; ++p) Store().StoreTRLRefl(p, Range(), 0);
  FeedTwoPort(line);
  Store().StoreTRLLine(1, 0, false, 0, Range());
}

void ChannelCalibrationTest::MeasureMoreLines(const std::vector<double>& delays) {
  Range().SetCorrectionEnabled(false);
  Store().SetMultilineTRL(true);
  // Subclass 0 already holds the line from MeasureTrlStandards, so further lines start at 1.
  int subclass = 1;
  for (double delay : delays) {
    const int line = AddStd(kStdThru);
    Kit().GetStd(line).SetOffsetDelay(delay);
    Kit().SetTRLLineStd(0, 1, subclass, line);
    FeedTwoPort([&](int i) {
      return MatchedLine(TrlThruModel(i).m10 * Polar(1.0, -2 * 3.141592653589793 * Frequency(i) * delay));
    });
    // The increment comes last, so the kit's line and its stored measurement share one subclass.
    Store().StoreTRLLine(1, 0, false, subclass++, Range());
  }
}

void ChannelCalibrationTest::MeasureIsolation() {
  DataVector fromA, fromB;
  for (const ErrorBoxes& e : boxes) {
    fromA.push_back(e.isolationFromA);
    fromB.push_back(e.isolationFromB);
  }
  // Written straight into the store without a sweep, replacing whatever was there. Leakage while
  // port 0 drives is received at port 1, hence (1, 0).
  Store().GetIsolationVector(1, 0) = fromA;
  Store().GetIsolationVector(0, 1) = fromB;
}

std::vector<TComplexMatrix2x2> ChannelCalibrationTest::MeasureCorrected(
    const std::function<TComplexMatrix2x2(int)>& device) {
  // Switched on before the feed so that the arriving points are corrected. It stays on afterwards,
  // which is why the methods that sweep standards switch it off first.
  Range().SetCorrectionEnabled(true);
  FeedTwoPort(device);
  std::vector<TComplexMatrix2x2> out;
  for (int i = 0; i < Points(); ++i) {
    const TScanPoint* p = Range().ScanPoint(i);
    out.push_back({p->Data[0][0], p->Data[0][1], p->Data[1][0], p->Data[1][1]});
  }
  return out;
}

// The two transmissions differ in size and phase, as do the two reflections, so swapped ports or
// directions cannot pass unnoticed.
TComplexMatrix2x2 ExampleDevice(int i) {
  const double x = 0.05 * i;
  return {Polar(0.3, 0.4 - x), Polar(0.6, -1.2 - 3 * x), Polar(0.55, -1.1 - 3 * x), Polar(0.2, 2.0 + x)};
}

void ExpectNear(const TComplexMatrix2x2& got, const TComplexMatrix2x2& want, double tolerance,
                const std::string& what) {
  const Complex g[4] = {got.m00, got.m01, got.m10, got.m11}, w[4] = {want.m00, want.m01, want.m10, want.m11};
  for (int k = 0; k < 4; ++k) EXPECT_LT(Abs(g[k] - w[k]), tolerance) << what << " element " << k;
}

}  // namespace orbel::test
