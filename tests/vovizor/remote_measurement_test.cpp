// The remote measurement on the calibrating bench: a near-end SOLT through the bench's error
// boxes, a cable on port 1 ended by the remote module that was registered on USB, the bench
// clock the main loop's manual clock. The announcement is found, each standard measured inside
// its window of the module's cycle, and channel 1 holds the cable while channel 3 keeps its
// near-end calibration.
#include <cmath>
#include <complex>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/kits/cal_kit.h"
#include "support/calkit/table_file.h"
#include "platform/stopwatch.h"
#include "support/vovizor/calibrating_bench.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel::test {
namespace {

constexpr double kTolerance = 1e-5;

// A start or an end of a standard's measurement on the loop clock, in ms after the start timer.
struct Event {
  int stdClass, subclass;
  bool start;
  double ms;
};

// One registered module of the type at the far end, facing with the port given: its frame, each
// standard inside its window, the cable in channel 1, channel 3's near-end calibration kept.
struct Case {
  int type, dwellMs;
  std::string facing;
  int modulePort;
  std::vector<std::pair<int, int>> standards;  // (class, subclass) in the module's order
};

class RemoteMeasurement : public CalibratingBench {
protected:
  void SetUp() override {
    CalibratingBench::SetUp();
    // Channels 2 and 3 in use, as the window's layout of three makes them.
    h.swept.AddChannels(2);
    for (int c = 1; c <= 2; ++c) h.swept.channels.at(static_cast<std::size_t>(c))->SetEnabled(true);
    context.channels = h.swept.views.get();
  }
  // The module on USB registered (the cycle of 3 standards: dwell 667 ms; its serial named
  // without the leading zero); a near-end SOLT of ports 1 and 2 on channel 1.
  void RegisterAndCalibrate(int type) {
    ASSERT_TRUE(Plug({.type = type, .serial = "01234567"}));
    ASSERT_TRUE(ecal->RegisterRemoteModule()) << ecal->LastError().message;
    ManualSolt();
    // From here the engine runs with the main loop, whose clock the bench's points keep.
    ASSERT_TRUE(UseLoopClockOnBench());
  }
  std::complex<double> Cable(int k, double freq) const {
    const double g = freq / 1e9;
    switch (k) {
      case 0: return std::polar(0.04 + 0.01 * g, 0.9 * g);
      case 3: return std::polar(0.06, -1.3 * g);
      default: return std::polar(0.85 - 0.05 * g, -2 * 3.14159265358979 * freq * 0.2e-9);
    }
  }
  void ExpectCableMeasured(const Case& c);
  std::string RemoteLine(int type, int dwellMs, const std::string& extra) {
    std::vector<TableRow> rows;
    for (double freq : f) rows.push_back({freq, {Cable(0, freq), Cable(1, freq), Cable(2, freq), Cable(3, freq)}});
    const auto cable = WriteTableFile(h.files / "cable.txt", rows);
    return "remote port=1 type=" + std::to_string(type) + " standards=" +
           (h.files.path() / "bench-standards.txt").string() + " serial=1234567 dwell=" + std::to_string(dwellMs) + " temperature=23.4 cable=" +
           cable.string() + " " + extra;
  }
  // Runs the measurement to its end. Once the announcement is found, the drive goes in steps of
  // 1 ms (the engine keeps up with the standards' windows) and a 1-ms timer of the loop logs
  // each standard's start and end on the loop clock, in ms after the start timer.
  bool Measure(std::vector<Event>& events) {
    if (!ecal->StartRemoteMeasurement()) return false;
    int state = h.state.State;
    std::optional<platform::TimerId> sampler;
    const auto sample = [&] {
      if (h.state.State == state) return;
      state = h.state.State;
      const double ms = static_cast<double>(platform::stopwatchTicks() - ecal->LastRemoteDetection().startTimer) / 1e6;
      events.push_back({h.state.StdClass, h.state.Subclass, state == 1, ms});
    };
    const bool ended = DriveUntil([&] {
      if (!sampler && ecal->LastRemoteDetection().modulePort >= 0) {
        SetDriveStep(std::chrono::milliseconds(1));
        sampler = loop.startPeriodic(std::chrono::milliseconds(1), sample);
      }
      return !ecal->ProcedureRunning();
    });
    if (sampler) loop.stopTimer(*sampler);
    return ended && ecal->FinishProcedure();
  }
  TScanRange& Range(int c) { return h.swept.Range(c); }
};

void RemoteMeasurement::ExpectCableMeasured(const Case& c) {
  ASSERT_NO_FATAL_FAILURE(RegisterAndCalibrate(c.type));
  ASSERT_TRUE(Command(RemoteLine(c.type, c.dwellMs, "facing=" + c.facing)));
  const TCorrRange* nearEnd = Range(0).Corrections().GetCorrRange(1, 0);
  ASSERT_NE(nearEnd, nullptr);
  std::vector<Event> events;
  ASSERT_TRUE(Measure(events)) << ecal->LastError().message;

  const RemoteDetection& found = ecal->LastRemoteDetection();
  EXPECT_EQ(found.frame.serial, 1234567u);
  EXPECT_EQ(found.frame.dwellMs, c.dwellMs);
  EXPECT_EQ(found.frame.temperature, 23);
  EXPECT_EQ(found.modulePort, c.modulePort);
  // Standard i from 500 + i x dwell - 10 ms, complete by (i + 1) x dwell - 10 ms.
  ASSERT_EQ(events.size(), 2 * c.standards.size());
  for (std::size_t i = 0; i < c.standards.size(); ++i) {
    SCOPED_TRACE(i);
    const Event& start = events[2 * i];
    const Event& end = events[2 * i + 1];
    EXPECT_EQ(start.stdClass, c.standards[i].first);
    EXPECT_EQ(start.subclass, c.standards[i].second);
    EXPECT_TRUE(start.start);
    // Seen by the first tick of the logging timer after it started.
    const double at = 500.0 + c.dwellMs * static_cast<double>(i) - 10;
    EXPECT_GE(start.ms, at);
    EXPECT_LE(start.ms, at + 1);
    EXPECT_FALSE(end.start);
    EXPECT_LE(end.ms, c.dwellMs * static_cast<double>(i + 1) - 10);
  }
  // Channel 1 holds the cable on hold; channel 3 (index 2) kept its near-end calibration.
  EXPECT_EQ(Range(0).Raw().TriggerMode, kTriggerHold);
  for (int i = 0; i < static_cast<int>(f.size()); ++i) {
    SCOPED_TRACE(i);
    const double freq = f[static_cast<std::size_t>(i)];
    const std::complex<double> want[2][2] = {{Cable(0, freq), Cable(2, freq)}, {Cable(1, freq), Cable(3, freq)}};
    for (int r = 0; r < 2; ++r)
      for (int s = 0; s < 2; ++s) {
        const Complex got = Range(0).ScanPoint(i)->Data[r][s];
        EXPECT_LT(std::abs(std::complex<double>(got.re, got.im) - want[r][s]), kTolerance) << r << s;
      }
  }
  ASSERT_NE(Range(2).Corrections().GetCorrRange(1, 0), nullptr);
  EXPECT_EQ(Range(2).Corrections().GetCorrRange(1, 0)->Type, nearEnd->Type);
  // The registered module's kit was lent and given back, the lock and the sweep list too.
  EXPECT_EQ(h.kits->SelectedKitIndex, userKit);
  EXPECT_EQ(window.locks, 0);
  EXPECT_FALSE(h.swept.scanner->Run().Updating());
}

TEST_F(RemoteMeasurement, ThreeStandardsFacingPortAGiveTheCable) {
  ExpectCableMeasured({10, 667, "a", 0, {{kCalShort, 0}, {kCalOpen, 0}, {kCalLoad, 0}}});
}

// A type with a second open (3) shows four standards; port B's standards build the kit.
TEST_F(RemoteMeasurement, FourStandardsFacingPortBGiveTheCable) {
  ExpectCableMeasured({3, 625, "b", 1, {{kCalShort, 0}, {kCalOpen, 0}, {kCalLoad, 0}, {kCalOpen, 1}}});
}

// A module whose serial is not in the list stops before any kit is touched.
TEST_F(RemoteMeasurement, AnUnregisteredModuleStopsBeforeTheKit) {
  ASSERT_NO_FATAL_FAILURE(RegisterAndCalibrate(10));
  std::string line = RemoteLine(10, 667, "facing=a");
  line.replace(line.find("serial=1234567"), 14, "serial=7654321");
  ASSERT_TRUE(Command(line));
  const int kitStandards = h.kits->GetKit(kTemporaryKitSlot).StdCount();
  std::vector<Event> events;
  EXPECT_FALSE(Measure(events));
  EXPECT_EQ(ecal->LastError().number, 230);
  EXPECT_EQ(ecal->LastError().message, "ACM is not registered");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(h.kits->SelectedKitIndex, userKit);
  EXPECT_EQ(h.kits->GetKit(kTemporaryKitSlot).StdCount(), kitStandards);
  EXPECT_EQ(window.locks, 0);
}

}  // namespace
}  // namespace orbel::test
