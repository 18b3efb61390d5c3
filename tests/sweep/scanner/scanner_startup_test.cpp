#include "support/sweep/scanner_fixture.h"

#include "sweep/points/gain_thresholds.h"

namespace orbel::test {
namespace {

// The four words of a logged 0xFFEF record ("control 0xffef b2 b3 ... b21").
std::array<std::uint32_t, 4> LoggedWords(const std::string& line, int& dynamic) {
  std::istringstream in(line.substr(std::string("control 0xffef").size()));
  std::array<int, 20> b{};
  for (int& v : b) in >> v;
  dynamic = b[0];
  std::array<std::uint32_t, 4> w{};
  for (std::size_t k = 0; k < 4; ++k)
    for (std::size_t i = 0; i < 4; ++i) w[k] |= static_cast<std::uint32_t>(b[2 + 4 * k + i]) << (8 * i);
  return w;
}

TEST_F(ScannerOnEmulator, StartUpReadsTheFactoryTablesAndSendsTheSetUp) {
  Command("tables factory");
  auto& s = MakeScanner();
  int started = 0;
  s.OnStarted = [&] { ++started; };
  EXPECT_EQ(s.GetSerialNumber(), "00000000");
  EXPECT_FALSE(s.HasSerialNumber());
  TFixedSweepRange range;
  range.Points.resize(3);
  for (std::size_t i = 0; i < 3; ++i) range.Points[i].IFBW = 1000, range.Points[i].Stimulus = 1e9 + 1e6 * i;
  s.Add(range);

  ASSERT_TRUE(s.Connect()) << (env.errors.empty() ? "" : env.errors[0]);
  EXPECT_TRUE(s.Started());
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(s.HasSerialNumber());
  EXPECT_TRUE(s.Status().Checks().FreqAlignOk);
  // 10 ms after t0, then the rest of 5 s, then 1.2 s after zeroing.
  EXPECT_EQ(sleeps, std::vector<int>{10});
  std::vector<int> long_waits;
  std::copy_if(waits.begin(), waits.end(), std::back_inserter(long_waits), [](int ms) { return ms > 0; });
  EXPECT_EQ(long_waits, (std::vector<int>{4990, 1200}));

  // The tables came from the module's memory through checked reads.
  EXPECT_TRUE(s.Power().AllRfPowerLoaded());
  EXPECT_TRUE(s.Power().AllSystemCalLoaded());
  EXPECT_TRUE(s.Power().RcvGainLoaded);
  EXPECT_FALSE(Logged("read memory 0x0 8").empty());

  // The gain switching words follow the thresholds and the tables just read.
  ASSERT_TRUE(PollUntil([&] { return !Logged("control 0xffef").empty(); }));
  const auto sent = Logged("control 0xffef");
  ASSERT_EQ(sent.size(), 1u);
  int dynamic = 0;
  EXPECT_EQ(LoggedWords(sent[0], dynamic),
            ComputeGainThresholdWords(-26, -29, s.Power(), device.MinFrequency, device.MaxFrequency));
  EXPECT_EQ(dynamic, 1);
  // Source off first, zeroing, then the set-up with the source on.
  const auto log = Log();
  auto at = [&](const std::string& prefix) {
    return std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }) -
           log.begin();
  };
  EXPECT_LT(at("control 0xfff2 0"), at("control 0xfffe"));
  EXPECT_LT(at("control 0xfffe"), at("control 0xfff2 1"));
  EXPECT_LT(at("control 0xfff2 1"), at("control 0xffef"));

  // The range's programme went out and its points came back.
  EXPECT_EQ(s.SweepList().size(), 1u);
  ASSERT_TRUE(loop.RunUntil([&] { return range.SweepEnds >= 2; }));
  EXPECT_GE(s.CycleCount(), 1);
  EXPECT_EQ(range.Stored.front(), (std::pair<int, std::size_t>{0, 0}));

  s.Disconnect();
  EXPECT_FALSE(s.Started());
  EXPECT_TRUE(s.SweepList().empty());
  EXPECT_FALSE(s.PointBoard()->Started());
}

TEST_F(ScannerOnEmulator, NeutralDefaultsWhenTheTablesAreDamaged) {
  Command("tables bad-crc");
  auto& s = MakeScanner();
  ASSERT_TRUE(s.Connect());
  EXPECT_TRUE(s.Started());
  EXPECT_FALSE(s.Power().AllRfPowerLoaded());
  EXPECT_EQ(s.Power().GetSourceAmplitudeFactor(0, 1e9), 1.0);
  // Without the receiver gain tables the switching is off.
  ASSERT_TRUE(PollUntil([&] { return !Logged("control 0xffef").empty(); }));
  const auto sent = Logged("control 0xffef");
  ASSERT_EQ(sent.size(), 1u);
  int dynamic = 1;
  LoggedWords(sent[0], dynamic);
  EXPECT_EQ(dynamic, s.Power().RcvGainLoaded ? 1 : 0) << sent[0];
}

TEST_F(ScannerOnEmulator, ALinkLostDuringTheWaitsEndsTheStartUpSilently) {
  // The first long wait sees the connection close.
  TScannerTiming timing;
  TScanner* raw = nullptr;
  timing.NowMs = [this] { return nowMs; };
  timing.Sleep = [](int) {};
  timing.WaitWithMessages = [&](int ms) {
    nowMs += ms;
    if (ms > 0 && raw->Threads()) raw->Threads()->Close();
  };
  scanner = std::make_unique<TScanner>(device, Context(), std::move(timing));
  raw = scanner.get();
  int started = 0;
  raw->OnStarted = [&] { ++started; };
  EXPECT_TRUE(raw->Connect());
  EXPECT_FALSE(raw->Started());
  EXPECT_EQ(started, 0);
  EXPECT_FALSE(raw->Threads()->OnData);
  EXPECT_EQ(raw->SweepState(), TSweepState::Hold);
}

TEST_F(ScannerOnEmulator, MemoryOperationsReachTheModule) {
  auto& s = MakeScanner();
  ASSERT_TRUE(s.Connect());
  // The worked example: 5000 bytes from 3000 in pieces that end at page boundaries.
  std::vector<std::uint8_t> block(5000);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
  std::uint32_t a = 0x20000 + 3000;
  ASSERT_TRUE(s.Memory().WriteDeviceMemory(a, block));
  Command("log clear");
  std::vector<std::uint8_t> back(5000);
  a = 0x20000 + 3000;
  ASSERT_TRUE(s.Memory().ReadDeviceMemory(a, back));
  EXPECT_EQ(back, block);
  EXPECT_EQ(Logged("read memory"),
            (std::vector<std::string>{"read memory 0x20bb8 1096", "read memory 0x21000 3000",
                                      "read memory 0x21bb8 904", "read memory 0x21f40 4"}));
  // The paged and selected memories keep their blocks; a block past their end is refused
  // before anything is sent, so the link stays up.
  std::uint16_t p = 100;
  ASSERT_TRUE(s.Memory().WritePagedMemory(1, p, std::span(block).first(300)));
  std::uint32_t sel = 0x8000;
  ASSERT_TRUE(s.Memory().WriteSelectedMemory(2, sel, std::span(block).first(5000)));
  Command("log clear");
  p = 0xFFF8;
  EXPECT_FALSE(s.Memory().ReadPagedMemory(1, p, std::span(back).first(16)));
  sel = 0xFFFFF8;
  EXPECT_FALSE(s.Memory().ReadSelectedMemory(2, sel, std::span(back).first(16)));
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(s.LinkUp());
}

}  // namespace
}  // namespace orbel::test
