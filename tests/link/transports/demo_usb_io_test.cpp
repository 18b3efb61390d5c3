/*
 * Checks the simulated module, first directly through its transport and then under a real link
 * with both threads. A written command is turned into one reply, computed from a table of wave
 * values and the sweep point published on the board, and queued until a read takes it. Writer and
 * reader meet in that bounded queue: a full queue holds the writer back, an empty one the reader,
 * and an abort must release them. Measuring time goes through a replaceable Sleep, so the tests
 * record it instead of waiting. Points must be published before a command that depends on their
 * frequency or bandwidth is written.
 */
#include "link/transports/demo_usb_io.h"
#include "link/device.h"
#include "link/threads/in_thread.h"
#include "link/transports/point_info.h"
#include "link/threads/scanner_threads.h"
#include "support/link/link_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace orbel::test {
namespace {

// A two-line table: the frequencies run from the model's minimum to its maximum.
std::string TwoLineTable() {
  // The eight numbers of a line are four pairs, V0 to V7. An even source answers from V0 to V3 and
  // an odd one from V4 to V7, so the halves differ here to show which was used. The middle line
  // must be skipped without ending the load.
  return "+1.00000000000E+00 +0.00000000000E+00 +1.00000000000E-01 +0.00000000000E+00 "
         "+2.00000000000E-01 +0.00000000000E+00 +9.00000000000E-01 +0.00000000000E+00\r\n"
         "not a line of eight numbers\r\n"
         "+3.00000000000E+00 +1.00000000000E+00 +3.00000000000E-01 +0.00000000000E+00 "
         "+4.00000000000E-01 +0.00000000000E+00 +7.00000000000E-01 +0.00000000000E+00\r\n";
}

class Simulation : public ::testing::Test {
protected:
  Simulation() {
    env.resources["Emulation"] = TwoLineTable();
    TDemoSimulation::TConfig config;
    config.Device = &device;
    config.Environment = &env;
    config.Points = &board;
    // Sleeping is only recorded, which keeps the tests fast and lets a test act at the very moment
    // a point is being measured.
    config.Sleep = [this](std::chrono::milliseconds ms) {
      sleeps.push_back(ms);
      if (duringSleep) duringSleep();
    };
    sim = std::make_shared<TDemoSimulation>(config);
    io = std::make_unique<TDemoUsbIO>(sim);
    int h = -1;
    EXPECT_TRUE(io->Open(h, "Sim112", true));
    EXPECT_EQ(h, 0);
  }

  void Publish(double frequency, double ifbw, double delay = 0, std::size_t points = 4) {
    auto entry = std::make_shared<TSweepEntrySnapshot>();
    // All points of the entry are alike, so a test may use any index below `points`. The order of
    // the members is delay, bandwidth, frequency.
    for (std::size_t i = 0; i < points; ++i) entry->Points.push_back({delay, ifbw, frequency});
    board.Publish(entry);
  }

  // Writes one command and reads its reply.
  TReply RoundTrip(const TCmdRequest& c) {
    // This works on one thread because the reply is queued before the write returns. It suits only
    // commands that find room in the queue, as a full one would block here with nobody reading.
    EXPECT_EQ(io->BulkWrite(0, c.Bytes.data(), 32), TBulkWriteResult::Done);
    TReply r;
    std::size_t got = 0;
    EXPECT_TRUE(io->BulkRead(0, r.Bytes.data(), 48, got));
    EXPECT_EQ(got, 48u);
    return r;
  }

  TDevice device;
  TTestEnvironment env;
  TPointInfoBoard board;
  std::vector<std::chrono::milliseconds> sleeps;
  std::function<void()> duringSleep;  // on the writing thread, while a point takes its time
  std::shared_ptr<TDemoSimulation> sim;
  std::unique_ptr<TDemoUsbIO> io;
};

TEST_F(Simulation, TableSkipsMalformedLines) { EXPECT_EQ(sim->TableSize(), 2u); }

TEST_F(Simulation, ControlCodesAnswerWithTheirFields) {
  TCmdRequest m(cmd::MeasuredValues);
  m.SetU16(30, 0x4321);
  TReply r = RoundTrip(m);
  EXPECT_EQ(r.Code(), cmd::MeasuredValues);
  // The word a command carries at byte 30 comes back at byte 2 of the reply, so the sender can
  // match the two.
  EXPECT_EQ(r.U16(2), 0x4321);
  EXPECT_EQ(r.U16(4), 45);
  EXPECT_EQ(r.U16(8), 44);

  // The round stays pending from this request until a marker is written, and the marker's reply
  // returns the round number at byte 4.
  EXPECT_TRUE(io->ControlTransfer(0, request::StartResync, 7, 0, 0, nullptr, 0, nullptr));
  EXPECT_TRUE(sim->ResyncPending());
  r = RoundTrip(MakeResyncMarker(7));
  EXPECT_FALSE(sim->ResyncPending());
  EXPECT_EQ(r.U16(4), 7);

  r = RoundTrip(TCmdRequest(cmd::SourceOutput));
  // Fields that a control reply does not use must be zero, not left over from the reply before it.
  for (std::size_t i = 4; i < 48; ++i) EXPECT_EQ(r.Bytes[i], 0) << i;
}

TEST_F(Simulation, PointRepliesInterpolateTheTable) {
  const double fmin = device.MinFrequency, fmax = device.MaxFrequency;
  struct Case { double f; int source; double a0, a2, b0; };
  // Half way between the lines, V0 is (1.0 + 3.0) / 2 = 2.0 and V2 is (0.1 + 0.3) / 2 = 0.2. For
  // the odd source V4 gives (0.2 + 0.4) / 2 = 0.3 and V6 gives (0.9 + 0.7) / 2 = 0.8. Outside the
  // range the nearest line is used as it is, without extrapolation.
  const Case cases[] = {
      {fmin - 1e6, 0, 1.0, 0.1, 1.0},             // below the table: first line
      {fmax + 1e6, 0, 3.0, 0.3, 1.0},             // above: last line
      {(fmin + fmax) / 2, 0, 2.0, 0.2, 1.0},      // half way
      {(fmin + fmax) / 2, 1, 0.3, 0.8, 1.0},      // odd source: V4..V7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.f);
    Publish(c.f, 0);  // no noise at 0 Hz IF bandwidth
    // The low byte is the point index, 2, inside the four published points; the high byte is the
    // source. An index outside the entry would have no frequency to interpolate at.
    TCmdRequest p(static_cast<std::uint16_t>(0x0002 | (c.source << 8)));
    const TReply r = RoundTrip(p);
    EXPECT_NEAR(r.F32(4), c.a0, 1e-6);
    EXPECT_NEAR(r.F32(12), c.a2, 1e-6);
    EXPECT_NEAR(r.F32(20), c.b0, 1e-6);
    EXPECT_NEAR(r.F32(28), 1.0, 1e-6);
    EXPECT_NEAR(r.F32(32), 0.0, 1e-6);
  }
}

TEST_F(Simulation, NoiseGrowsWithTheIfBandwidth) {
  auto spread = [&](double ifbw) {
    Publish(device.MinFrequency, ifbw);
    double sum2 = 0;
    for (int i = 0; i < 200; ++i) {
      // Without noise this field is exactly 1.0 at the lowest frequency, so the difference is the
      // noise alone.
      const double d = RoundTrip(TCmdRequest(1)).F32(4) - 1.0;
      sum2 += d * d;
    }
    return std::sqrt(sum2 / 200);
  };
  const double at10 = spread(10);
  const double at1M = spread(1e6);
  // Ten uniform terms have a standard deviation of sqrt(10/12).
  EXPECT_NEAR(at10 / (std::sqrt(10.0) * 1e-6), std::sqrt(10.0 / 12), 0.25);
  // The noise scales with the square root of the bandwidth: sqrt(1e6) * 1e-6 = 1e-3 here against
  // about 3.2e-6 at 10 Hz. The ratio is near 316, so the factor of 100 below leaves room for
  // random spread.
  EXPECT_NEAR(at1M / 1e-3, std::sqrt(10.0 / 12), 0.25);
  EXPECT_GT(at1M, at10 * 100);
}

TEST_F(Simulation, SimulatedTimeIsSleptInChunks) {
  Publish(device.MinFrequency, 100);
  for (int i = 0; i < 4; ++i) RoundTrip(TCmdRequest(1));
  ASSERT_EQ(sleeps.size(), 2u);  // 0.0119 s per point: every second point sleeps
  // One point's 11.9 ms is too short to sleep and is carried over. The second brings the sum to
  // 23.8 ms, slept as 23 whole milliseconds.
  EXPECT_EQ(sleeps[0], std::chrono::milliseconds(23));
  sleeps.clear();
  Publish(device.MinFrequency, 1);
  RoundTrip(TCmdRequest(1));
  // One slow point is enough to sleep on its own, and the sleep it asks for is exactly 1000 ms.
  EXPECT_EQ(sleeps, (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(1000)}));
  // Points outside the entry are not looked up and take no time.
  sleeps.clear();
  // Index 255 lies beyond the four published points. The command is still answered, so the reader
  // never misses a reply.
  RoundTrip(TCmdRequest(0x00FF));
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(Simulation, PartialCommandBytesAreIgnoredAndEachCommandGetsOneReply) {
  std::uint8_t buf[100] = {};
  // Three commands fill 96 of the 100 bytes; the last 4 are no command and must not be answered.
  for (int i = 0; i < 3; ++i) wire::PutU16(buf + 32 * i, static_cast<std::uint16_t>(0xFFF0 + i));
  auto writer = std::async(std::launch::async, [&] { return io->BulkWrite(0, buf, sizeof buf); });
  for (int i = 0; i < 3; ++i) {
    TReply r;
    std::size_t got = 0;
    ASSERT_TRUE(io->BulkRead(0, r.Bytes.data(), 48, got));
    EXPECT_EQ(r.Code(), 0xFFF0 + i);
  }
  EXPECT_EQ(writer.get(), TBulkWriteResult::Done);
  // A read too small for a record fails at once and takes nothing.
  std::uint8_t small[47];
  std::size_t got = 5;
  // The starting value 5 shows that a failing read resets the count. The queue is empty here, so
  // the size has to be checked before waiting for a record.
  EXPECT_FALSE(io->BulkRead(0, small, sizeof small, got));
  EXPECT_EQ(got, 0u);
}

// Reads up to `records` replies in one read; the codes and point indices in arrival order.
std::vector<std::uint32_t> ReadBatch(TDemoUsbIO& io, std::size_t records) {
  std::vector<std::uint8_t> buf(records * TReply::kSize);
  std::size_t got = 0;
  EXPECT_TRUE(io.BulkRead(0, buf.data(), buf.size(), got));
  EXPECT_EQ(got % TReply::kSize, 0u);
  std::vector<std::uint32_t> indices;
  for (std::size_t at = 0; at < got; at += TReply::kSize) {
    TReply r;
    std::copy_n(buf.begin() + static_cast<std::ptrdiff_t>(at), TReply::kSize, r.Bytes.begin());
    // A control reply is shown by its code and a point reply by its index. The indices used in
    // these tests stay far below the control codes, so one list can hold both.
    indices.push_back(r.Code() >= cmd::kFirstControl ? r.Code() : r.PointIndex());
  }
  return indices;
}

TEST_F(Simulation, ReadTakesEveryMeasuredRecordThatFitsInOrder) {
  Publish(device.MinFrequency, 1e5, 0, 300);  // quick points: no measurement time slept
  std::vector<TCmdRequest> cmds = PointCommands(0, 10);
  cmds.push_back(TCmdRequest(cmd::MeasuredValues));
  ASSERT_EQ(io->BulkWrite(0, cmds.data(), cmds.size() * TCmdRequest::kSize), TBulkWriteResult::Done);
  // Eleven replies are waiting. The first read is limited by its buffer to four; the second has
  // room for 100 but returns the seven there are and does not wait for more.
  EXPECT_EQ(ReadBatch(*io, 4), (std::vector<std::uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(ReadBatch(*io, 100), (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 9, cmd::MeasuredValues}));
  EXPECT_TRUE(sleeps.empty());
}

TEST_F(Simulation, RecordsMeasuredBeforeAPointsTimeAreReadableWhileItIsTaken) {
  Publish(device.MinFrequency, 100, 0, 300);  // 0.0119 s a point: the second one sleeps
  std::vector<std::vector<std::uint32_t>> seen;
  // This runs inside BulkWrite, on the writing thread. The read can finish only if the simulation
  // holds no lock that it needs while sleeping, and only if earlier replies are queued before the
  // sleep; otherwise the test would hang.
  duringSleep = [&] { seen.push_back(ReadBatch(*io, 100)); };
  const std::vector<TCmdRequest> cmds = PointCommands(0, 4);
  ASSERT_EQ(io->BulkWrite(0, cmds.data(), cmds.size() * TCmdRequest::kSize), TBulkWriteResult::Done);
  // Point 1 takes its time, then point 3; each time what was measured before it is there.
  EXPECT_EQ(seen, (std::vector<std::vector<std::uint32_t>>{{0}, {1, 2}}));
  EXPECT_EQ(ReadBatch(*io, 100), (std::vector<std::uint32_t>{3}));
}

TEST_F(Simulation, AFullQueueWaitsForTheReaderAndLosesNothing) {
  Publish(device.MinFrequency, 1e5, 0, 4000);
  const std::vector<TCmdRequest> cmds = PointCommands(0, 3000);  // more than the queue holds
  // The write cannot finish until replies are taken, so it needs a thread of its own while this
  // one reads.
  auto writer = std::async(std::launch::async, [&] {
    return io->BulkWrite(0, cmds.data(), cmds.size() * TCmdRequest::kSize);
  });
  std::vector<std::uint32_t> all;
  while (all.size() < cmds.size()) {
    // Reads use the same length as the in thread, so the batches are as large as those of a real
    // link.
    const auto batch = ReadBatch(*io, TInThread::kReadLength / TReply::kSize);
    ASSERT_FALSE(batch.empty());
    ASSERT_LE(batch.size(), TInThread::kReadLength / TReply::kSize);
    all.insert(all.end(), batch.begin(), batch.end());
  }
  EXPECT_EQ(writer.get(), TBulkWriteResult::Done);
  for (std::uint32_t i = 0; i < all.size(); ++i) ASSERT_EQ(all[i], i);
}

TEST_F(Simulation, MarkerAnswersWithTheRoundItWasWrittenIn) {
  io->ControlTransfer(0, request::StartResync, 7, 0, 0, nullptr, 0, nullptr);
  const TCmdRequest marker = MakeResyncMarker(7);
  ASSERT_EQ(io->BulkWrite(0, marker.Bytes.data(), 32), TBulkWriteResult::Done);
  io->ControlTransfer(0, request::StartResync, 8, 0, 0, nullptr, 0, nullptr);  // a later round
  TReply r;
  std::size_t got = 0;
  ASSERT_TRUE(io->BulkRead(0, r.Bytes.data(), 48, got));
  // The reply holds the round as it was when the marker was written. If it were looked up at read
  // time it would say 8, and a late reply would pass for the answer to the newer round.
  EXPECT_EQ(r.U16(4), 7);
  EXPECT_TRUE(sim->ResyncPending());  // round 8 still waits for its marker
}

TEST_F(Simulation, AbortReleasesBothWaitingSidesWhateverTheEngineState) {
  board.SetStarted(true);
  TCmdRequest c(1);
  ASSERT_EQ(io->BulkWrite(0, c.Bytes.data(), 32), TBulkWriteResult::Done);  // the slot is now taken
  auto writer = std::async(std::launch::async, [&] { return io->BulkWrite(0, c.Bytes.data(), 32); });
  TReply r;
  std::size_t got = 0;
  ASSERT_TRUE(io->BulkRead(0, r.Bytes.data(), 48, got));
  writer.get();
  auto reader = std::async(std::launch::async, [&] {
    std::size_t n = 0;
    TReply x;
    io->BulkRead(0, x.Bytes.data(), 48, n);  // the second reply
    io->BulkRead(0, x.Bytes.data(), 48, n);  // waits: no command
    return n;
  });
  // Nothing makes sure that the reader is already waiting at this point. The abort has to work for
  // a read that begins after it as well, or the reader would wait for ever.
  io->AbortPipe(0, 1);
  ASSERT_EQ(reader.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_EQ(reader.get(), 0u);
}

TEST_F(Simulation, SerialNumberAndIds) {
  // Only the digits of the name count: 1, 1 and 2 are padded on the left to eight places. Of more
  // than eight digits the first eight are used.
  EXPECT_EQ(SimulatedSerialNumber("a1b1c2"), "00000112");
  EXPECT_EQ(SimulatedSerialNumber("none"), "00000000");
  EXPECT_EQ(SimulatedSerialNumber("1234567890123"), "12345678");
  char buf[8];
  int n = 0;
  io->ControlTransfer(0, request::ReadMemory, 0x7FC8, 0xF, 1, buf, 8, &n);
  EXPECT_EQ(n, 8);
  // The transfer fills all 8 bytes and leaves no terminator, so the length has to be given.
  EXPECT_EQ(std::string(buf, 8), "00000112");
  device.ModelType = 44;
  std::uint16_t v, p, rev;
  ASSERT_TRUE(io->GetIds(0, v, p, rev));
  EXPECT_EQ(v, 0x5C1D);
  EXPECT_EQ(p, 0x46);
  EXPECT_EQ(rev, 0x201);
}

TEST(PointInfoBoard, SnapshotLookUp) {
  TPointInfoBoard board;
  TPointInfo info;
  EXPECT_FALSE(board.GetPointInfo(1, 0, info));
  auto entry = std::make_shared<TSweepEntrySnapshot>();
  entry->Points.resize(300);
  entry->Points[0x105] = {0.5, 1000, 2e9};
  board.Publish(entry);
  entry.reset();  // the board keeps its snapshot
  // The index is built from both arguments: 0x01 is its high byte and the low byte of 0x0305 the
  // rest, giving 0x105 = 261. The high byte of the code, 3, is the source port.
  ASSERT_TRUE(board.GetPointInfo(0x0305, 0x01, info));
  EXPECT_EQ(info.SourcePort, 3);
  EXPECT_DOUBLE_EQ(info.Frequency, 2e9);
  EXPECT_FALSE(board.GetPointInfo(0x0000, 0x02, info));  // index 512 beyond the entry
  // Index 0 exists in the entry, yet the look-up fails: a code with high byte 0xFF is a control
  // code, not a point of source 255.
  EXPECT_FALSE(board.GetPointInfo(0xFF00, 0, info));
  board.Clear();
  EXPECT_FALSE(board.GetPointInfo(0x0305, 0x01, info));
}

// The searched open on the simulation, both threads running through it.
class SearchedOpen : public ::testing::Test {
protected:
  SearchedOpen() {
    device.DemoMode = true;
    device.ModelType = 44;
    device.LoadModelRow();
    env.resourceName = "Sim112";
    TDemoSimulation::TConfig config;
    config.Device = &device;
    config.Environment = &env;
    config.Points = &board;
    config.Sleep = [](std::chrono::milliseconds) {};
    sim = std::make_shared<TDemoSimulation>(config);
  }

  std::unique_ptr<TScannerThreads> MakeLink() {
    TLinkContext ctx;
    ctx.Device = &device;
    ctx.Environment = &env;
    ctx.Poster = loop.Poster();
    // Each call makes a new transport, but all of them share one simulation. That is how a command
    // written by the out thread is answered to the in thread.
    ctx.Transports = [s = sim] { return std::make_unique<TDemoUsbIO>(s); };
    return std::make_unique<TScannerThreads>(std::move(ctx));
  }

  TDevice device;
  TTestEnvironment env;
  TTestLoop loop;
  TPointInfoBoard board;
  std::shared_ptr<TDemoSimulation> sim;
};

TEST_F(SearchedOpen, SimulatedModuleConnectsAndStreamsInOrder) {
  auto link = MakeLink();
  std::vector<TReply> got;
  link->OnData = [&] {
    if (link->LockReplies()) {
      got.insert(got.end(), link->Replies().begin(), link->Replies().end());
      link->ConsumeReplies();
    }
  };
  ASSERT_TRUE(link->Open());
  ASSERT_TRUE(link->Connected());
  EXPECT_EQ(link->SerialNumber(), "00000112");
  // The running mutex is named after the resource in capitals. It is held from the open until
  // Close, as the last check of this test shows.
  EXPECT_TRUE(env.MutexHeld("DemoKivarRunningMutex-SIM112"));
  EXPECT_EQ(env.instanceLog, (std::vector<std::string>{"register Sim112 sim"}));
  std::vector<TCmdRequest> cmds;
  for (std::uint32_t i = 0; i < 1500; ++i) cmds.push_back(PointCommand(i));
  auto list = std::make_shared<const TCommandList>(cmds);
  link->PushCommands(list);
  link->PushCommands(std::make_shared<const TCommandList>(TCommandList{TCmdRequest(cmd::End)}));
  ASSERT_TRUE(loop.RunUntil([&] { return got.size() == 1501; }));
  // No sweep entry was published, so the points have no frequency or time, but they are still
  // answered one for one and in order.
  for (std::uint32_t i = 0; i < 1500; ++i) ASSERT_EQ(got[i].PointIndex(), i);
  EXPECT_EQ(got.back().Code(), cmd::End);
  link->Resync();
  EXPECT_TRUE(link->Connected());
  auto done = std::async(std::launch::async, [&] { link->Close(); });
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(env.MutexHeld("DemoKivarRunningMutex-SIM112"));
}

TEST_F(SearchedOpen, CloseWhileTheSimulationIsBusyEndsBothThreads) {
  board.SetStarted(true);
  auto link = MakeLink();
  link->OnData = [] {};  // nobody takes the replies
  ASSERT_TRUE(link->Open());
  // 5000 commands take several writes, so Close can find the out thread in the middle of one, with
  // commands still unsent.
  link->PushCommands(std::make_shared<const TCommandList>(TCommandList(5000, PointCommand(1))));
  auto done = std::async(std::launch::async, [&] { link->Close(); });
  ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

TEST_F(SearchedOpen, WrongSerialOrBusyNameFindsNothing) {
  device.AnalyzerSerial = 12345678;
  auto link = MakeLink();
  EXPECT_FALSE(link->Open());
  EXPECT_FALSE(env.MutexHeld("DemoKivarRunningMutex-SIM112"));
  // The simulated serial number 00000112 matches 112 as a number. The same link object can be
  // opened again after a search that found nothing.
  device.AnalyzerSerial = 112;
  EXPECT_TRUE(link->Open());
  auto second = MakeLink();
  EXPECT_FALSE(second->Open());
  // Only the busy name is reported: the list holds one entry, so the earlier search with the wrong
  // serial number failed without an error message.
  EXPECT_EQ(env.errors, (std::vector<std::string>{"Error -- PXI resource is busy: Sim112"}));
}

TEST_F(SearchedOpen, RemoteUsbTakesNoMutex) {
  env.remoteUsb = true;
  auto link = MakeLink();
  ASSERT_TRUE(link->Open());
  EXPECT_FALSE(link->HoldsRunningMutex());
  EXPECT_FALSE(env.MutexHeld("DemoKivarRunningMutex-SIM112"));
}

TEST_F(SearchedOpen, ServiceModelOfAnotherFamilyFindsNothing) {
  // The fixture's device has model type 44, outside that family, so the search passes the
  // simulated module over although its name is free.
  device.AnalyzerModel = 22;  // family of model types 43 and 45
  auto link = MakeLink();
  EXPECT_FALSE(link->Open());
}

}  // namespace
}  // namespace orbel::test
