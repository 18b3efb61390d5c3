// Pulse measurement over the link: on the pulse-capable model the set-up blocks reach the
// instrument as control requests and a profile channel's programme measures one point per
// port pass with its point count in the step records; on the PXI module nothing is sent.
#include "sweep/options/pulse_meas.h"

#include "support/sweep/swept_channels.h"

#include <gtest/gtest.h>

#include <cstring>

namespace orbel::test {
namespace {

constexpr int kPulseModel = 54;
constexpr std::uint16_t kMark = 0xFF01;

std::int32_t I32(const std::vector<std::uint8_t>& b, std::size_t at) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

class PulseOnLink : public ::testing::Test {
protected:
  void Make(int modelType) {
    sc = std::make_unique<SweptChannels>(SweepBackend::ScriptedModule, modelType);
    sc->AddMeasuringChannel(5);
    pulse = std::make_unique<TPulseMeas>(sc->device);
    pulse->AttachChannels(sc->views.get());
    pulse->Install();
    sc->scanner->AttachPulseMeas(pulse.get());
  }
  void TearDown() override {
    if (sc) sc->scanner->AttachPulseMeas(nullptr);
    pulse.reset();
    sc.reset();
  }
  // Waits until the module got everything pushed so far (the out thread writes in order).
  bool Flush() {
    const auto marks = [&] {
      std::size_t n = 0;
      for (const TCmdRequest& c : sc->scripted->Commands()) n += c.Code() == kMark;
      return n;
    };
    const std::size_t before = marks();
    sc->scanner->Threads()->PushCommands(std::make_shared<const TCommandList>(1, TCmdRequest(kMark)));
    return PollUntil([&] { return marks() > before; });
  }
  std::vector<TControlRecord> Requests(std::uint8_t request) const {
    std::vector<TControlRecord> out;
    for (const TControlRecord& r : sc->scripted->ControlRecords())
      if (r.Request == request) out.push_back(r);
    return out;
  }

  std::unique_ptr<SweptChannels> sc;
  std::unique_ptr<TPulseMeas> pulse;
};

TEST_F(PulseOnLink, SetUpBlocksReachThePulseCapableModelAsLaidOut) {
  Make(kPulseModel);
  ASSERT_TRUE(sc->Connect());
  EXPECT_TRUE(Requests(kSyncPulseRequest).empty());  // off: the start-up sends nothing
  pulse->SetSyncPeriod(2e-3);
  pulse->SetSyncWidth(2.5e-4);
  pulse->SetPulseDelay(1e-6);
  pulse->SetTrigOutFunction(1);
  pulse->SetEnabled(true);
  const auto sync = Requests(kSyncPulseRequest);
  ASSERT_EQ(sync.size(), 1u);
  const TControlRecord& r = sync.back();
  EXPECT_EQ(r.Direction, 0);
  EXPECT_EQ(r.Value, 0);
  EXPECT_EQ(r.Index, 0);
  ASSERT_EQ(r.Data.size(), 36u);
  EXPECT_EQ(r.Data[0], 1);
  EXPECT_EQ(r.Data[2], 3);  // "Pulse 1 Out"
  EXPECT_EQ(r.Data[3], 0);
  EXPECT_EQ(I32(r.Data, 4), 20000);  // 100 ns ticks
  EXPECT_EQ(I32(r.Data, 8), 2500);
  EXPECT_EQ(I32(r.Data, 12), 10);
  EXPECT_EQ(r.Data, pulse->SyncPulseSetup());

  // Asynchronous mode sends its own block on its own request.
  pulse->SetAsyncPeriod(5e-5);
  pulse->SetSynchronous(false);
  const auto async = Requests(kAsyncPulseRequest);
  ASSERT_FALSE(async.empty());
  ASSERT_EQ(async.back().Data.size(), 12u);
  EXPECT_EQ(async.back().Data[0], 1);
  EXPECT_EQ(I32(async.back().Data, 4), 500);
  EXPECT_EQ(I32(async.back().Data, 8), 10);
}

TEST_F(PulseOnLink, EveryStartUpSendsTheSetUpAgain) {
  Make(kPulseModel);
  pulse->SetEnabled(true);  // not connected: stored only
  EXPECT_TRUE(sc->scripted->ControlRecords().empty());
  ASSERT_TRUE(sc->Connect());
  EXPECT_TRUE(pulse->Values().Enabled);
  const auto records = sc->scripted->ControlRecords();
  const auto startup = std::find_if(records.begin(), records.end(),
                                    [](const TControlRecord& c) { return c.Request == request::StartupRequest; });
  const auto sync = std::find_if(records.begin(), records.end(),
                                 [](const TControlRecord& c) { return c.Request == kSyncPulseRequest; });
  ASSERT_NE(startup, records.end());
  ASSERT_NE(sync, records.end());
  EXPECT_LT(startup - records.begin(), sync - records.begin());
  EXPECT_EQ(Requests(kSyncPulseRequest).size(), 1u);
  EXPECT_EQ(sync->Data, pulse->SyncPulseSetup());
}

TEST_F(PulseOnLink, AProfileChannelMeasuresOnePointPerPortWithItsCountInTheStepRecords) {
  Make(kPulseModel);
  ASSERT_TRUE(sc->Connect());
  pulse->SetChannelMode(0, 1);
  pulse->SetEnabled(true);
  ASSERT_TRUE(pulse->IsPulseProfile(0));
  const int points = sc->Range(0).Plan().Count();
  ASSERT_GT(points, 5);  // the profile's grid
  ASSERT_FALSE(sc->scanner->SweepList().empty());
  const TCommandList& programme = *sc->scanner->SweepList().front().Commands;
  std::vector<TCmdRequest> steps, pointCommands;
  for (const TCmdRequest& c : programme) {
    if (c.Code() == cmd::Step) steps.push_back(c);
    if (!c.IsControl()) pointCommands.push_back(c);
  }
  ASSERT_EQ(pointCommands.size(), 2u);  // the first point of each port pass
  ASSERT_FALSE(steps.empty());
  for (const TCmdRequest& s : steps) EXPECT_EQ(s.U32(14), static_cast<std::uint32_t>(points));
  EXPECT_EQ(programme.back().Code(), cmd::End);
  // The programme is what reached the module.
  ASSERT_TRUE(Flush());
  const auto sent = sc->scripted->Commands();
  const auto at = std::search(sent.begin(), sent.end(), programme.begin(), programme.end(),
                              [](const TCmdRequest& a, const TCmdRequest& b) { return a.Bytes == b.Bytes; });
  EXPECT_NE(at, sent.end());

  // Back to point-in-pulse: every point again, the count field 0.
  pulse->SetChannelMode(0, 0);
  const TCommandList& full = *sc->scanner->SweepList().front().Commands;
  std::size_t n = 0;
  for (const TCmdRequest& c : full) {
    if (!c.IsControl()) ++n;
    if (c.Code() == cmd::Step) {
      EXPECT_EQ(c.U32(14), 0u);
    }
  }
  EXPECT_EQ(n, 2u * static_cast<std::size_t>(sc->Range(0).Plan().Count()));
}

TEST_F(PulseOnLink, OnThePxiModuleNothingIsSent) {
  Make(44);
  ASSERT_TRUE(sc->Connect());
  pulse->SetChannelMode(0, 1);
  pulse->SetEnabled(true);
  pulse->SetSyncPeriod(2e-3);
  pulse->SetSynchronous(false);
  pulse->SetAsyncWidth(2e-6);
  EXPECT_TRUE(Requests(kSyncPulseRequest).empty());
  EXPECT_TRUE(Requests(kAsyncPulseRequest).empty());
  // The programme ignores the pulse modes: every point of both ports.
  const TCommandList& programme = *sc->scanner->SweepList().front().Commands;
  std::size_t n = 0;
  for (const TCmdRequest& c : programme) n += !c.IsControl();
  EXPECT_EQ(n, 2u * static_cast<std::size_t>(sc->Range(0).Plan().Count()));
}

}  // namespace
}  // namespace orbel::test
