// The remote module test window on the procedure bench, on the main loop's manual clock as the
// bench clock: the module registered over USB (serial "01234567", type 10) then announcing
// itself at the far end of port 1; the window shows its serial, facing port, temperature and
// timing and whether its image is on file, and the active channel's settings are back after
// a detection that found it and after one cancelled by "Close".
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calkit/ecal_front_end.h"
#include "model/channel/channel.h"
#include "model/channel/channel_trace.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "support/vovizor/procedure_bench.h"
#include "vovizor/modules/module_types.h"
#include "vovizor/remote/remote_module_test.h"
#include "vovizor/remote/remote_registration.h"

namespace orbel::test {
namespace {

// What the window must give back of the channel.
struct ChannelLook {
  int points;
  double span, ifbw;
  int trigger;
  std::vector<std::pair<int, int>> traces;  // receiver, source
  bool operator==(const ChannelLook&) const = default;
};

class RemoteModuleTestWindow : public ProcedureBench, public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Plug({.type = kRemoteModuleType, .serial = "01234567"}));
    ASSERT_TRUE(ecal->RegisterRemoteModule()) << ecal->LastError().message;
    ASSERT_TRUE(UseLoopClockOnBench());
    // The user's channel: two traces, another IF bandwidth, continuous.
    TStimulusRange& plan = h.Range().Plan();
    plan.BeginUpdate();
    plan.SetIFBW(3000);
    plan.EndUpdate();
    h.Channel().SetTraceCount(2);
    h.Channel().SetTraceMeasurement(0, kMeasSParameter, 1, 0);
    h.Channel().SetTraceMeasurement(1, kMeasSParameter, 1, 1);
    before = Look();
  }
  ChannelLook Look() {
    TScanRange& r = h.Range();
    ChannelLook look{r.Plan().GetPointCount(), r.Plan().GetSpanFrequency(), r.Plan().IFBW, r.Raw().TriggerMode, {}};
    for (int i = 0; i < h.Channel().TraceCount(); ++i)
      look.traces.push_back({h.Channel().Trace(i).Receiver(), h.Channel().Trace(i).Source()});
    return look;
  }
  bool Announce(const std::string& extra) {
    return Command("remote port=1 type=10 standards=" + (h.files.path() / "bench-standards.txt").string() +
                   " serial=1234567 temperature=23.4 " + extra);
  }
  // Opens the window and works it with `script` until it closes.
  void Open(TRemoteModuleTest& window, const std::function<void(TRemoteModuleTest&)>& script) {
    forms.remoteTest = script;
    window.Run(&forms);
    EXPECT_TRUE(window.Closed());
    EXPECT_FALSE(window.Detecting());
  }
  ChannelLook before;
};

// The example of a 1000 ms state on a type of three standards settling in 500 ms; what the
// channel showed during the detection, and the channel back afterwards.
TEST_F(RemoteModuleTestWindow, AFoundModuleShowsItsTimingAndTheChannelComesBack) {
  ASSERT_TRUE(Announce("dwell=1000 facing=b"));
  TRemoteModuleTest window(*ecal, &context);
  std::optional<ChannelLook> during;
  Open(window, [&](TRemoteModuleTest& w) {
    EXPECT_EQ(w.CaptionText(), "Detect remote ACM at port: 1");
    ASSERT_TRUE(DriveUntil([&] {
      if (w.Detecting() && !during) during = Look();
      return !w.Detecting() && w.DetectResultShown();
    }));
    w.CloseClick();
  });
  ASSERT_TRUE(during.has_value());
  EXPECT_EQ(*during, (ChannelLook{10000, 0, 10000, 0, {{0, 0}}}));
  EXPECT_FALSE(window.BusyShown());
  EXPECT_TRUE(window.RestartEnabled());
  EXPECT_EQ(window.DetectResultText(), "Ok");
  EXPECT_EQ(window.SerialText(), "1234567");
  EXPECT_EQ(window.OrientationText(), "Port B");
  EXPECT_EQ(window.TemperatureText(), "23°C");
  EXPECT_EQ(window.StateTimeText(), "1 s");
  EXPECT_EQ(window.ImageLabels().type, "ACMB3319.1");
  EXPECT_EQ(window.ImageLabels().measTime, "3.16 s");
  // Str_Mult writes values from 0.1 to 1 without a prefix.
  EXPECT_EQ(window.ImageLabels().sweepTime, "0.49 s");
  EXPECT_FALSE(window.ImageLabels().freqRange.empty());
  EXPECT_EQ(window.CopyFileText(), "Ok");
  EXPECT_EQ(Look(), before);
  EXPECT_EQ(ecal->LastError().number, 0);
}

// "Restart" runs a second detection; "Close" during it cancels: 230, nothing shown, the busy
// picture stays, and the channel is back.
TEST_F(RemoteModuleTestWindow, CloseDuringADetectionCancelsItAndGivesTheChannelBack) {
  ASSERT_TRUE(Announce("dwell=667"));
  TRemoteModuleTest window(*ecal, &context);
  Open(window, [&](TRemoteModuleTest& w) {
    ASSERT_TRUE(DriveUntil([&] { return w.RestartEnabled(); }));
    EXPECT_EQ(w.StateTimeText(), "0.667 s");
    ASSERT_TRUE(Announce("dwell=667 fault=check-byte"));
    w.RestartClick();
    ASSERT_TRUE(DriveUntil([&] { return w.Detecting() && h.Range().GetLastPointIndex() > 5000; }));
    EXPECT_TRUE(w.BusyShown());
    EXPECT_FALSE(w.RestartEnabled());
    EXPECT_TRUE(w.SerialText().empty());
    w.CloseClick();
    ASSERT_TRUE(DriveUntil([&] { return !w.Detecting(); }));
  });
  EXPECT_TRUE(window.BusyShown());
  EXPECT_FALSE(window.DetectResultShown());
  EXPECT_FALSE(window.RestartEnabled());
  EXPECT_TRUE(window.SerialText().empty());
  EXPECT_TRUE(window.CopyFileText().empty());
  EXPECT_EQ(ecal->LastError().number, 230);
  EXPECT_EQ(Look(), before);
  EXPECT_FALSE(ecal->ProcedureRunning());
}

// The image check alone: a registered module's image, then the list or the image gone or
// damaged; every label but "Not Found" stays empty.
TEST_F(RemoteModuleTestWindow, AMissingOrDamagedImageIsNotFound) {
  const std::string image = RemoteImagePath("1234567", false), list = RemoteListPath(false);
  const auto flipByte = [](const std::string& path, std::streamoff at) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(at);
    const char c = static_cast<char>(f.get() ^ 0x5A);
    f.seekp(at);
    f.put(c);
  };
  struct Case {
    const char* name;
    std::function<void()> damage;
  } cases[] = {
      {"another serial", [] {}},
      {"identity CRC", [&] { flipByte(image, 10); }},
      {"image missing", [&] { std::filesystem::remove(image); }},
      {"not in the list", [&] { std::filesystem::remove(list); }},
  };
  const std::filesystem::path keep = h.files.path() / "registered";
  std::filesystem::create_directories(keep);
  std::filesystem::copy_file(image, keep / "image");
  std::filesystem::copy_file(list, keep / "list");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case damages the registration as it was.
    std::filesystem::copy_file(keep / "image", image, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(keep / "list", list, std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(ReadRemoteImageLabels(1234567, 1000).imageFound);
    c.damage();
    const RemoteImageLabels labels = ReadRemoteImageLabels(std::string(c.name) == "another serial" ? 1234568 : 1234567, 1000);
    EXPECT_FALSE(labels.imageFound);
    EXPECT_TRUE(labels.type.empty() && labels.measTime.empty() && labels.freqRange.empty() && labels.sweepTime.empty());
  }
}

// The header's CRC damaged, and the window over it: "Not Found" beside the module's own fields.
TEST_F(RemoteModuleTestWindow, TheWindowShowsNotFoundForADamagedHeader) {
  const std::uint32_t header = CharacterizationAddress(kRemoteModuleType, 0);
  ASSERT_NE(header, 0u);
  {
    std::fstream f(RemoteImagePath("1234567", false), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(header + 20);
    f.put('\x7F');
  }
  ASSERT_TRUE(Announce("dwell=667"));
  TRemoteModuleTest window(*ecal, &context);
  Open(window, [&](TRemoteModuleTest& w) {
    ASSERT_TRUE(DriveUntil([&] { return w.DetectResultShown(); }));
    w.CloseClick();
  });
  EXPECT_EQ(window.SerialText(), "1234567");
  EXPECT_EQ(window.CopyFileText(), "Not Found");
  EXPECT_TRUE(window.ImageLabels().type.empty());
  EXPECT_EQ(Look(), before);
}

}  // namespace
}  // namespace orbel::test
