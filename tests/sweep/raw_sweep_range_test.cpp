// A channel's scan range under the engine: its point list built with the engine's
// synthesizer model and factory tables, programmes read from its points in place, records
// handed to its arrival forms, and requested sweeps routed both ways.
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "link/device.h"
#include "model/scan_range.h"
#include "sweep/points/pxi_point_commands.h"
#include "sweep/raw_sweep_range.h"
#include "sweep/scanner/scanner.h"
#include "sweep/sweep_services_impl.h"
#include "support/sweep/scanner_test_access.h"

namespace orbel {
namespace {

class RawSweepRangeTest : public ::testing::Test {
protected:
  RawSweepRangeTest() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}) {
    device.FrequencyTolerance = 1;
    services = InstallScannerSweepServices(scanner);
    range = std::make_unique<TScanRange>();
    range->Plan().BeginUpdate();
    range->Plan().SetPoints(5);
    range->Plan().SetStartFrequency(1e9);
    range->Plan().SetStopFrequency(1.4e9);
    const int needs[2][2] = {{kMeasSParameter, 0}, {0, 0}};
    range->Raw().SetMeasurementRequests(needs);
    range->Plan().EndUpdate();
    adapter = std::make_unique<TRawSweepRange>(*range, scanner);
  }
  ~RawSweepRangeTest() override {
    adapter.reset();
    range.reset();
  }

  TDevice device;
  TScanner scanner;
  std::unique_ptr<TEngineSweepServices> services;
  std::unique_ptr<TScanRange> range;
  std::unique_ptr<TRawSweepRange> adapter;
};

TEST_F(RawSweepRangeTest, TheProgrammeCarriesTheWordsThePointListSearched) {
  ASSERT_EQ(scanner.Ranges().size(), 1u);
  EXPECT_EQ(scanner.Ranges()[0], adapter.get());
  scanner.BuildSweepList();
  ASSERT_EQ(scanner.SweepList().size(), 1u);
  const TCommandList& list = *scanner.SweepList()[0].Commands;
  std::size_t seen = 0;
  for (const TCmdRequest& r : list) {
    if (r.IsControl()) continue;
    const std::uint32_t i = PointIndexOf(r.Code(), r.U16(30));
    ASSERT_LT(i, 5u);
    const TRawScanPoint& p = *range->Raw().RawPoint(static_cast<int>(i));
    // The synthesizer words of the engine's model, as the point holds them.
    EXPECT_NEAR(TSyntU7312::WordFrequency(p.RfWords[0]), range->Plan().GetPointFrequency(static_cast<int>(i)), 1);
    for (std::size_t b = 0; b < 10; ++b) {
      EXPECT_EQ(r.U8(2 + b), p.LoWords[0][b]);
      EXPECT_EQ(r.U8(12 + b), p.RfWords[0][b]);
    }
    EXPECT_EQ(r.U16(22), static_cast<std::uint16_t>(~p.PowerWord[0][1]));
    ++seen;
  }
  EXPECT_EQ(seen, 5u);
  // The view reads the point where it lies.
  const TProgrammePointView v = adapter->Point(3);
  EXPECT_EQ(v.RfWords, range->Raw().RawPoint(3)->RfWords);
  EXPECT_EQ(v.PortFrequency, range->Raw().RawPoint(3)->PortFrequency);
}

TEST_F(RawSweepRangeTest, RecordsReachTheArrivalFormsAndPassesEndThroughTheRange) {
  range->Raw().SetAveragingEnabled(true);
  range->Raw().SetAveragingFactor(2);
  TReply rec;
  rec.SetF32(4, 0.5f);   // test wave of receiver 0
  rec.SetF32(20, 2.0f);  // reference wave of receiver 0, real
  adapter->StoreWaves(0, 2, rec);
  EXPECT_EQ(range->Raw().RawPoint(2)->TestWave[0][0], (Complex{0.5, 0}));
  EXPECT_EQ(range->GetReadyPoints(kMeasSParameter, 0, 0), std::vector<int>{2});
  adapter->RefreshTraceRequests();
  EXPECT_TRUE(range->GetReadyPoints(kMeasSParameter, 0, 0).empty());
  adapter->NotifySweepEnd();
  EXPECT_EQ(adapter->AveragingCount(), 1);
  adapter->ResetAveraging();
  EXPECT_EQ(range->Raw().AveragingCount, 0);
  adapter->SetTriggerModeQuietly(kTriggerHold);
  EXPECT_EQ(range->Raw().TriggerMode, kTriggerHold);
}

TEST_F(RawSweepRangeTest, RequestedSweepsGoToTheEngineAndTheirEndsComeBack) {
  int done = 0, aborted = 0;
  range->Raw().RequestSweep(0, [&] { ++done; }, [&] { ++aborted; });
  // The engine is not started: it starts nothing, and a later request ends this one.
  TScannerTestAccess::Request(scanner).Begin(*adapter, 0);
  range->Raw().RequestSweep(0);
  EXPECT_EQ(aborted, 1);
  EXPECT_FALSE(range->Raw().SweepAborted);  // cleared again by the new request
  adapter->NotifySweepDone();
  EXPECT_TRUE(range->Raw().SweepDone);
  adapter.reset();
  EXPECT_TRUE(scanner.Ranges().empty());
  EXPECT_FALSE(range->Raw().OnSweepRequest);
}

// The factory tables' indexes as the raw range asks for them.
TEST_F(RawSweepRangeTest, ServicesMapTheTablesIndexes) {
  EXPECT_EQ(&SweepServices(), services.get());
  scanner.Power().IfSwitchTerms[1][1][3] = {3, 0};
  scanner.Power().IfSwitchTerms[0][1][2] = {4, 0};
  scanner.Power().IfSwitchTerms[1][0][0] = {6, 0};  // high range, position 1, port 1's test receiver
  scanner.Power().IfSwitchTerms[0][2][1] = {5, 0};
  EXPECT_EQ(services->GetIfSwitchFactor(true, 2, 1, 1), (Complex{3, 0}));
  EXPECT_EQ(services->GetIfSwitchFactor(false, 2, 1, 0), (Complex{4, 0}));
  EXPECT_EQ(services->GetIfSwitchFactor(false, 3, 0, 1), (Complex{5, 0}));
  EXPECT_EQ(services->GetIfSwitchFactor(true, 1, 0, 0), (Complex{6, 0}));
  EXPECT_EQ(services->GetIfSwitchFactor(false, 0, 0, 1), (Complex{1, 0}));
  scanner.Power().VmValues = {1.5, 2.5, 3.5, 4.5, 0.1, 0.2, 0.3, 0.4};
  scanner.Power().VmLoaded = true;
  EXPECT_EQ(services->GetVoltGain(0, 1), 2.5);
  EXPECT_EQ(services->GetVoltGain(1, 0), 3.5);
  EXPECT_EQ(services->GetVoltOffset(0, 0), 0.1);
  EXPECT_EQ(services->GetVoltOffset(1, 1), 0.4);
  services.reset();
  EXPECT_EQ(&SweepServices(), &NeutralSweepServices());
}

// The point indexes of the one programme the engine builds for the range.
std::vector<std::uint32_t> ProgrammePoints(TScanner& scanner) {
  scanner.BuildSweepList();
  std::vector<std::uint32_t> points;
  if (scanner.SweepList().size() != 1) return points;
  for (const TCmdRequest& r : *scanner.SweepList()[0].Commands)
    if (!r.IsControl()) points.push_back(PointIndexOf(r.Code(), r.U16(30)));
  return points;
}

// A fixed point outside the plan is refused and changes nothing; a plan shortened under a fixed
// point has the programme measure its last point instead of reading past the points.
TEST_F(RawSweepRangeTest, AFixedPointOutsideThePlanIsRefusedAndAShortenedPlanMeasuresItsLast) {
  const struct {
    int port, point;
    ErrorKind error;
  } refused[] = {{0, 5, DataOutOfRange}, {1, -1, DataOutOfRange}, {2, 0, InvalidPortIndex}, {-1, 0, InvalidPortIndex}};
  for (const auto& c : refused) {
    SCOPED_TRACE(::testing::Message() << c.port << " " << c.point);
    try {
      range->SetFixedPoint(c.port, c.point);
      ADD_FAILURE() << "accepted";
    } catch (const EAbort& e) {
      EXPECT_STREQ(e.what(), c.error.text);
    }
    EXPECT_FALSE(range->IsFixedPointMode());
  }
  range->SetFixedPoint(1, 4);
  EXPECT_EQ(ProgrammePoints(scanner), std::vector<std::uint32_t>{4});
  range->Plan().SetPoints(3);
  EXPECT_EQ(ProgrammePoints(scanner), std::vector<std::uint32_t>{2});
}

}  // namespace
}  // namespace orbel
