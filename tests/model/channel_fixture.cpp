/*
 * Builds a two-port channel in a known state and feeds it repeatable waves. The sweep plan comes
 * first, because the calibration tables are made from it, and the remaining settings follow. Two
 * routes lead the same generated records into a range, one through its arrival call and one
 * straight into the points, and a comparison then checks the corrected data of two ranges against
 * each other. The fixture links a channel to its recording window for the channel's lifetime.
 */
#include "channel_fixture.h"

#include <random>

#include <gtest/gtest.h>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"
#include "support/temp_dir.h"

namespace orbel::test {

void RecordingCalData::Save(TFastIni& store, const std::string& section) const {
  WriteIniInteger(store, section, "RcvPowerOffset", 0, rcvPowerOffset);
}

void RecordingCalData::Load(const TFastIni& store, const std::string& section) {
  rcvPowerOffset = store.ReadInteger(section, "RcvPowerOffset", 0);
}

// Ownership goes to the caller; `made` keeps a bare pointer for the tests to look through, valid
// only while the channel's calibration data lives.
std::unique_ptr<ChannelCalData> RecordingParts::CreateCalData(TChannel&) const {
  auto c = std::make_unique<RecordingCalData>();
  made.push_back(c.get());
  return c;
}

namespace {
// Tables stamp the time they were made; a fixed stamp keeps saved files comparable.
void FixStamps(TSRange& t) {
  t.DateText = "2026/12/16";
  t.TimeText = "00:53:14";
  t.TemperatureText = "0 °C";
}
}  // namespace

void WriteLineNetwork(const std::string& name) {
  std::string text = "# MHz S MA R 50\n";
  // Eight rows from 500 to 4000 MHz enclose the 1.1 to 2.6 GHz sweep set up below. The
  // transmission angle falls by 0.2 degrees per MHz and is written unwrapped, from -100 to -800.
  for (int f = 500; f <= 4000; f += 500)
    text += std::to_string(f) + " 0.04 10 0.95 " + std::to_string(-0.2 * f) + " 0.95 " + std::to_string(-0.2 * f) +
            " 0.05 -30\n";
  writeFile(GetDataFolder(DataFolder::Fixture, true) + name + ".s2p", text);
}

void SetUpFullChannel(TChannel& c) {
  TScanRange& r = *c.ScanRange;
  r.Plan().BeginUpdate();
  r.Plan().SetSweepType(kSweepSegm);
  r.Plan().SetSegmentPoints(0, 9);
  r.Plan().SetSegmentStart(0, 1.1e9);
  r.Plan().SetSegmentStop(0, 1.9e9);
  // The new row goes in after row 0 and becomes row 1, so it must exist before its points and
  // limits are set. The two rows make 9 + 5 = 14 points.
  r.Plan().InsertSegment(0);
  r.Plan().SetSegmentPoints(1, 5);
  r.Plan().SetSegmentStart(1, 2.2e9);
  r.Plan().SetSegmentStop(1, 2.6e9);
  r.Plan().EndUpdate();
  // The fixed seed repeats the same error terms on every run; adding or reordering draws below
  // changes all the later ones.
  std::mt19937 g(11);
  std::uniform_real_distribution<double> u(-1, 1);
  const int ports[2] = {0, 1};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      auto t = std::make_unique<TCorrRange>(5, ports, r.Plan());
      for (TCorrPoint& p : t->Points) {
        // Tracking keeps a real part between 0.75 and 0.95, well away from zero, while the other
        // two terms stay small.
        p.Tracking = {0.85 + 0.1 * u(g), 0.1 * u(g)};
        p.Directivity = {0.02 * u(g), 0.02 * u(g)};
        p.Match = {0.08 * u(g), 0.08 * u(g)};
      }
      // The stamp has to be set before the move, which leaves `t` empty.
      FixStamps(*t);
      r.Corrections().SetCorrection(a, b, std::move(t));
    }
  r.SetCorrectionEnabled(true);
  r.SetPortExtensionsEnabled(true);
  r.SetPortExtension(0, 3.3e-11);
  r.SetExtSelectPort(1);
  r.SetExtLoss1Enabled(true);
  r.SetExtLoss1(0.4);
  r.SetExtFreq1(1.5e9);
  // The file must be on disk before LoadDmbFile asks for it by the same name.
  WriteLineNetwork("cable");
  r.SetSimulatorEnabled(true);
  r.SetDmbEnabled(true);
  r.LoadDmbFile(1, "cable");
  r.SetDmbEnabledPort(1, true);
  r.SetZConvEnabled(true);
  r.SetZConvValueRe(0, 75);

  // Trace indices count from 0, so the count of 4 has to be set before trace 3 is addressed.
  c.SetTraceCount(4);
  c.SetTraceMeasurement(3, 4, 1, 1);
  c.SetActiveTrace(2);
  c.SetMarkersCoupled(false);
  c.SetCoaxLoss(0.3);
  c.SetCableCorrection(true);
  c.SetEnabled(true);
}

namespace {
TRawPointData FedRecord(int s, int i) {
  TRawPointData rec;
  // The reference falls slowly with the point index, to 0.9 - 0.26 = 0.64 at the last of 14
  // points, so no ratio divides by zero.
  rec.ref[0] = rec.ref[1] = Complex{0.9 - 0.02 * i, 0.05 + 0.1 * s};
  rec.test[0] = Complex{0.25 + 0.01 * i, -0.3 + 0.2 * s};
  rec.test[1] = Complex{0.6 - 0.03 * s, 0.1 - 0.01 * i};
  return rec;
}
}  // namespace

void FeedChannel(TScanRange& r) {
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < r.Plan().Count(); ++i) r.PointArrived(s, i, FedRecord(s, i));
}

void PlaceWaves(TScanRange& r) {
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < r.Plan().Count(); ++i) {
      const TRawPointData rec = FedRecord(s, i);
      TScanPoint* p = r.ScanPoint(i);
      for (int j = 0; j < 2; ++j) {
        p->TestWave[j][s] = rec.test[j];
        p->RefWave[j][s] = rec.ref[j];
      }
      // Runs once both receivers' waves for this source are in. Source 1 comes second, so its pass
      // finds the waves of both sources in place.
      r.ProcessPoint(s, i);
    }
}

void AddReceiverAndPowerTables(TScanRange& r) {
  auto rcv = std::make_unique<TRcvCorrRange>(r.Plan());
  // The factor changes from point to point, so one applied at a wrong index alters the result.
  for (int i = 0; i < rcv->Count(); ++i) rcv->Points[static_cast<size_t>(i)].Factor = 1.05 + 0.01 * i;
  FixStamps(*rcv);
  r.Corrections().SetTestRcvCorrection(1, std::move(rcv));
  auto power = std::make_unique<TPowerCorrRange>(std::vector<double>{0.5e9, 4e9}, std::vector<double>{0.5, 1.5});
  FixStamps(*power);
  r.Corrections().SetPowerCorrRange(0, std::move(power));
  r.SetRcvCorrEnabled(1, true);
  r.SetPowerCorrEnabled(0, true);
}

void ExpectSameCorrectedData(const TScanRange& want, const TScanRange& got, double tol) {
  // Points are read by index below, so a different count must end the comparison here. An assert
  // leaves only this function; the calling test runs on.
  ASSERT_EQ(got.Plan().Count(), want.Plan().Count());
  for (int i = 0; i < want.Plan().Count(); ++i) {
    ASSERT_EQ(got.Plan().Point(i)->Stimulus, want.Plan().Point(i)->Stimulus) << i;
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        const Complex x = want.ScanPoint(i)->Data[r][s], y = got.ScanPoint(i)->Data[r][s];
        ASSERT_FALSE(HasNaN(x));
        // The bound is absolute near zero and grows with the value: for |x| = 3 it is 4 * tol.
        EXPECT_NEAR(y.re, x.re, tol * (1 + Abs(x))) << i << " S" << r + 1 << s + 1;
        EXPECT_NEAR(y.im, x.im, tol * (1 + Abs(x))) << i << " S" << r + 1 << s + 1;
      }
  }
}

ChannelFixture::ChannelFixture(const CableTable* table) {
  // The parts member has already installed its factory by now, so the new channel gets recording
  // calibration data.
  channel = CreateFObject<TChannel>(nullptr, &window, ChannelSupply{.cables = table ? table : &cables});
  window.channel = channel.get();
}

ChannelFixture::~ChannelFixture() {
  // Unlinked first, so that a Save or Load reaching the window during teardown finds no channel
  // and does nothing.
  window.channel = nullptr;
  channel.reset();
}

}  // namespace orbel::test
