/*
 * Drives TPowerMeter through the real library wrappers against an emulated sensor that takes text
 * commands and keeps a log. The meter waits by running the event loop, whose manual clock makes
 * waits of 20 s pass at once and lets timers call the meter in the middle of an operation. An
 * operation returns true or false and leaves a status text; settings can change only while the
 * meter is disconnected. The later tests need no sensor: they cover type names, conversions,
 * adapter correction and the setup file.
 */
#include "link/power_meter/power_meter.h"

#include "foundation/abort.h"
#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/alerts/message_boxes.h"
#include "support/platform/emulated_sensor.h"
#include "platform/event_loop.h"
#include "platform/poll_event_loop.h"
#include "support/expect_abort.h"
#include "support/temp_dir.h"
#include "support/link/meter_over_libraries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace orbel {
namespace {

using namespace std::chrono_literals;

class RecordedBoxes : public MessageBoxPresenter {
public:
  // Keeps the text and answers as an unattended program would, so a load failure cannot block the
  // test on a dialog.
  int Show(const std::string& text, const std::string&, int flags) override {
    texts.push_back(text);
    return UnattendedMessageBoxAnswer(flags);
  }
  std::vector<std::string> texts;
};

// The meter over fresh wrappers on the emulated sensors, on a manual clock.
class PowerMeterOnEmulator : public ::testing::Test {
protected:
  // The loop and the presenter are global, so the previous presenter is kept to be put back at the
  // end.
  PowerMeterOnEmulator() {
    platform::installMainLoop(&loop);
    previousBoxes = InstalledMessageBoxPresenter();
    SetMessageBoxPresenter(&boxes);
    meter.OnChange = [this](TPowerMeter&) { ++changes; };
  }
  ~PowerMeterOnEmulator() override {
    // Disconnecting comes first, while the loop and the presenter that the meter may need are
    // still installed.
    meter.Disconnect();
    SetMessageBoxPresenter(previousBoxes);
    platform::installMainLoop(nullptr);
  }
  // Time on the manual clock since the fixture began; it moves only as the loop advances it, which
  // is why waits can be compared to the nanosecond.
  double ElapsedSeconds() const { return std::chrono::duration<double>(loop.now() - started).count(); }
  // The added line end stops a match on a longer number, such as 640 for a wanted 64.
  bool LogHas(const std::string& line) const { return sensor.Log().find(line + "\n") != std::string::npos; }

  // Declared first because started reads its clock, and destroyed last, after the meter and the
  // sensor.
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  platform::TimePoint started = loop.now();
  test::EmulatedSensor sensor;
  RecordedBoxes boxes;
  MessageBoxPresenter* previousBoxes = nullptr;
  test::MeterOverLibraries libraries;
  TPowerMeter& meter = libraries.meter;
  int changes = 0;
};

struct KindCase {
  int kind;
  const char* attach;
  const char* model;
  const char* frequencyLog;  // what the driver configures at 2 GHz, "" when it configures none
};

// The kinds with an empty last column are the four found over USB. They are not told the
// frequency, so they measure at the emulator's 1 GHz.
const KindCase kKindCases[] = {
    {PowerMeterKind::Nrpz, "nrpz NRP-Z21", "NRP-Z21", "frequency NRPZ 2000000000"},
    {PowerMeterKind::Nrvs, "nrvs 0 7 NRV-Z51 /100229", "NRV-Z51", "frequency NRVS 2.000000e+09"},
    {PowerMeterKind::U848x, "usb USB0::0x2A8D::0x1::MY1::INSTR Keysight Technologies,U8481A,MY1,A1", "U8481A", ""},
    {PowerMeterKind::Nrpxt, "usb USB0::0x0AAD::0x2::101::INSTR Rohde&Schwarz,NRP18S,101,1.0", "NRP18S", ""},
    {PowerMeterKind::U20xx, "usb USB0::0x2A8D::0x3::MY2::INSTR Keysight Technologies,U2002A,MY2,A1", "U2002A", ""},
    {PowerMeterKind::Lb59xx, "usb USB0::0x1A0D::0x4::77::INSTR LadyBug,LB5908A,77,1", "LB5908A", ""},
    {PowerMeterKind::Ni568x, "ni568x COM3 NI USB-5681", "NI USB-5681", "frequency NI568x 2000000000"},
    {PowerMeterKind::Lbxxx, "ladybug 2", "LB479A", "frequency LB 2000000000"},
};

TEST_F(PowerMeterOnEmulator, EveryKindConnectsZeroesAndMeasuresInWatts) {
  // -30 dBm at 1 GHz, -40 dBm at 3 GHz: -35 dBm at 2 GHz where the driver configures it, and
  // 1 GHz (-30 dBm, below the NRVS's zeroing bound) where it configures none.
  sensor.Run("source table 1e9 -30 3e9 -40");
  for (const KindCase& c : kKindCases) {
    SCOPED_TRACE(c.attach);
    sensor.Run("reset");
    // The signal table is given again after each reset, so every kind measures the same source.
    sensor.Run("source table 1e9 -30 3e9 -40");
    sensor.Run(c.attach);
    meter.SetPowerMeterType(c.kind);
    ASSERT_EQ(meter.PowerMeterType(), c.kind);

    // Zero on a disconnected meter makes its own connection and closes it again, leaving an empty
    // status after success.
    EXPECT_TRUE(meter.Zero());
    EXPECT_FALSE(meter.Connected());
    EXPECT_EQ(meter.StatusText(), "");
    EXPECT_TRUE(meter.LastOk());

    ASSERT_TRUE(meter.Connect());
    EXPECT_EQ(meter.SensorModel(), c.model);
    EXPECT_EQ(meter.StatusText(), "Ready");
    double watts = 0;
    ASSERT_TRUE(meter.Measure(watts, 2e9));
    // -35 dBm is 10^-3.5 mW, about 3.16e-7 W; -30 dBm is 1e-6 W. The check below uses the ratio,
    // so its tolerance is relative and does not depend on how small the reading is.
    const double expected = *c.frequencyLog ? std::pow(10.0, -3.5) * 1e-3 : 1e-6;
    EXPECT_NEAR(watts / expected, 1.0, 1e-6);
    EXPECT_EQ(meter.StatusText(), "Measuring");
    EXPECT_TRUE(meter.LastOk());
    if (*c.frequencyLog) {
      EXPECT_TRUE(LogHas(c.frequencyLog)) << sensor.Log();
    }
    double dbm = 0;
    ASSERT_TRUE(meter.MeasureDbm(dbm, 2e9));
    EXPECT_NEAR(dbm, *c.frequencyLog ? -35.0 : -30.0, 1e-5);
    meter.Disconnect();
    EXPECT_FALSE(meter.Connected());
    EXPECT_EQ(meter.StatusText(), "");
  }
  EXPECT_TRUE(boxes.texts.empty());
}

// Which sensor the bus lists first must not matter. The sensor of the other kind is recognised by
// its model and left untouched, which the missing set-up line in the log proves.
TEST_F(PowerMeterOnEmulator, UsbSensorsOfAnotherKindArePassedOverInEitherOrder) {
  const char* u2002 = "usb USB0::0x2A8D::0x3::MY2::INSTR Keysight Technologies,U2002A,MY2,A1";
  const char* u8481 = "usb USB0::0x2A8D::0x1::MY1::INSTR Keysight Technologies,U8481A,MY1,A1";
  for (bool u8481First : {false, true}) {
    sensor.Run("reset");
    // Clears earlier set-up lines, so that the negative check below sees this round alone.
    sensor.Run("log clear");
    sensor.Run(u8481First ? u8481 : u2002);
    sensor.Run(u8481First ? u2002 : u8481);
    meter.SetPowerMeterType(PowerMeterKind::U848x);
    ASSERT_TRUE(meter.Connect());
    EXPECT_EQ(meter.SensorModel(), "U8481A");
    EXPECT_TRUE(LogHas("setup U8481A SYST:PRES DEF"));
    EXPECT_FALSE(LogHas("setup U2002A SYST:PRES DEF"));
    meter.Disconnect();
  }
}

// The NRP pattern wants two or three digits followed by S or T: 18S, 33T and 110T pass, while 18X,
// Z51 and the four digits of 1100T fail. A kind that does not use USB accepts no USB model.
TEST(PowerMeterReplies, UsbModelsEachKindAccepts) {
  struct Case {
    int kind;
    const char* model;
    bool fits;
  };
  const Case cases[] = {
      {PowerMeterKind::Nrpxt, "NRP18S", true},   {PowerMeterKind::Nrpxt, "NRP33T", true},
      {PowerMeterKind::Nrpxt, "NRP110T", true},  {PowerMeterKind::Nrpxt, "NRP18X", false},
      {PowerMeterKind::Nrpxt, "NRPZ51", false},  {PowerMeterKind::Nrpxt, "NRP1100T", false},
      {PowerMeterKind::U848x, "U8481A", true},   {PowerMeterKind::U848x, "U2002A", false},
      {PowerMeterKind::U20xx, "U2002A", true},   {PowerMeterKind::Lb59xx, "LB5908A", true},
      {PowerMeterKind::Lb59xx, "LB479A", false}, {PowerMeterKind::Nrvs, "U8481A", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UsbModelFitsKind(c.kind, c.model), c.fits) << c.kind << " " << c.model;
}

// Each driver has its own bound for a sensor that never completes or reports an error. The seconds
// are manual clock time, so the 20 s case does not hold up the run.
TEST_F(PowerMeterOnEmulator, WaitsEndWhereTheDriversBoundThem) {
  struct Case {
    const char* name;
    int kind;
    const char* attach;
    const char* completion;
    bool zero;  // else measure
    double seconds;
  };
  const Case cases[] = {
      // No operation complete: the USB measurement polls for 10 s and fails.
      {"usb", PowerMeterKind::U848x, "usb USB0::1::INSTR Keysight Technologies,U8481A,MY1,A1", "never", false, 10.0},
      // The NRP-Z's zeroing never completes: given up after 20 s.
      {"nrpz zero", PowerMeterKind::Nrpz, "nrpz NRP-Z21", "never", true, 20.0},
      // An NI 568x completion status of -1 fails at once.
      {"ni568x", PowerMeterKind::Ni568x, "ni568x COM3 NI USB-5681", "fail", false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sensor.Run("reset");
    sensor.Run(c.attach);
    meter.SetPowerMeterType(c.kind);
    sensor.Run(std::string("complete ") + c.completion);
    const double before = ElapsedSeconds();
    double watts = 0;
    if (c.zero) {
      // A failed zeroing closes the connection it made, but keeps its error text.
      EXPECT_FALSE(meter.Zero());
      EXPECT_EQ(meter.StatusText(), "Zeroing Error");
      EXPECT_FALSE(meter.Connected());
    } else {
      ASSERT_TRUE(meter.Connect());
      EXPECT_FALSE(meter.Measure(watts, 1e9));
      EXPECT_EQ(meter.StatusText(), "Measuring Error");
      meter.Disconnect();
      EXPECT_EQ(meter.StatusText(), "Measuring Error");  // a failure text stays
    }
    EXPECT_FALSE(meter.LastOk());
    EXPECT_NEAR(ElapsedSeconds() - before, c.seconds, 0.05);
  }
}

// The sensor completes on the fourth query: in a quiet program the wait's own 15 ms beat asks
// again, messages that come sooner ask sooner.
TEST_F(PowerMeterOnEmulator, CompletionQueriesRepeatOnTheWaitsBeatAndAsMessagesArrive) {
  sensor.Run("nrpz NRP-Z21");
  sensor.Run("source table 1e9 -20");
  sensor.Run("complete 3");
  // No kind is set here: the default 0 is the NRP-Z.
  ASSERT_TRUE(meter.Connect());
  double watts = 0;
  double before = ElapsedSeconds();
  EXPECT_TRUE(meter.Measure(watts, 1e9)) << "no other message";
  EXPECT_NEAR(watts, 1e-5, 1e-12);
  // The first query is sent at once and three answers are not ready, so three beats of 15 ms pass:
  // 45 ms.
  EXPECT_NEAR(ElapsedSeconds() - before, 0.045, 1e-9);
  // The empty callback is enough, since any dispatched message ends the current pause and brings
  // the next query. Three pauses of 5 ms make the 15 ms expected below.
  const auto timer = loop.startPeriodic(5ms, [] {});
  before = ElapsedSeconds();
  EXPECT_TRUE(meter.Measure(watts, 1e9)) << "a message every 5 ms";
  EXPECT_NEAR(ElapsedSeconds() - before, 0.015, 1e-9);
  loop.stopTimer(timer);
}

// The stepped zeroing never waits itself: its caller asks again; meanwhile the meter is busy,
// and a disconnect asked meanwhile runs when the zeroing is finished.
TEST_F(PowerMeterOnEmulator, SteppedZeroingHoldsTheMeterUntilItIsFinished) {
  sensor.Run("nrpz NRP-Z21");
  sensor.Run("complete 2");
  meter.SetPowerMeterType(PowerMeterKind::Nrpz);
  ASSERT_TRUE(meter.StartZero());
  EXPECT_TRUE(meter.Connected());
  EXPECT_EQ(meter.StatusText(), "Zeroing");
  // From StartZero to FinishZero the meter is busy, and other operations are refused with false
  // instead of being queued.
  EXPECT_FALSE(meter.StartZero());
  EXPECT_FALSE(meter.Zero());
  double watts = 0;
  EXPECT_FALSE(meter.Measure(watts, 1e9));
  // Only remembered for now: closing the handle here would take it from the zeroing in progress,
  // so the meter still reports itself connected.
  meter.Disconnect();
  EXPECT_TRUE(meter.Connected());
  EXPECT_TRUE(meter.ZeroWaiting());   // the sensor's first two answers: still zeroing
  EXPECT_TRUE(meter.ZeroWaiting());
  EXPECT_FALSE(meter.ZeroWaiting());  // complete
  EXPECT_FALSE(meter.ZeroWaiting());  // and stays so, asking the sensor no more
  // Gives the result, closes the meter and clears the busy state. Every successful StartZero needs
  // this call, or the meter stays busy.
  EXPECT_TRUE(meter.FinishZero());
  EXPECT_FALSE(meter.Connected());
  EXPECT_FALSE(meter.Busy());
  EXPECT_EQ(meter.StatusText(), "");
  EXPECT_FALSE(meter.FinishZero());  // none started
  // Given up before its end (its caller went away): a failed zeroing, the meter closed.
  ASSERT_TRUE(meter.StartZero());
  EXPECT_FALSE(meter.FinishZero());
  EXPECT_EQ(meter.StatusText(), "Zeroing Error");
  EXPECT_FALSE(meter.Connected());
  EXPECT_FALSE(meter.Busy());
  // A meter that does not connect: finished at once, its connection error kept.
  sensor.Run("reset");
  // StartZero returns true although no sensor is attached. The failure shows in FinishZero, so a
  // caller has to check that result as well.
  ASSERT_TRUE(meter.StartZero());
  EXPECT_FALSE(meter.ZeroWaiting());
  EXPECT_FALSE(meter.FinishZero());
  EXPECT_EQ(meter.StatusText(), "Connection Error");
  // No step of the stepped form has advanced the clock, in the good run or in the failed ones.
  EXPECT_EQ(ElapsedSeconds(), 0.0);
}

TEST_F(PowerMeterOnEmulator, NrvsRefusesZeroingWithASignalAndReadsSensorTexts) {
  sensor.Run("nrvs 0 7 NRV-Z51 /100229");
  sensor.Run("source table 1e9 0");
  meter.SetPowerMeterType(PowerMeterKind::Nrvs);
  // The driver measures before it zeroes, and 0 dBm is 1e-3 W, a hundred times the bound. It gives
  // up before the command is sent, so the log has no zeroing line.
  EXPECT_FALSE(meter.Zero());  // 1 mW at 1 GHz, above 1e-5 W
  EXPECT_EQ(meter.StatusText(), "Zeroing Error");
  EXPECT_FALSE(LogHas("zero NRVS"));

  sensor.Run("reset");
  sensor.Run("nrvs 0 7 NRV-Z51");  // "SP" without " /"
  // A sensor text without the separator still connects; only the model name stays empty.
  EXPECT_TRUE(meter.Connect());
  EXPECT_EQ(meter.SensorModel(), "");
  meter.Disconnect();

  // Another address: nothing answers there.
  meter.SetGpibAddress(8);
  // The emulated meter answers at address 7, which is also the default. The address could be
  // changed only after the Disconnect above, because setters do nothing while connected.
  EXPECT_FALSE(meter.Connect());
  EXPECT_EQ(meter.StatusText(), "Connection Error");
}

TEST_F(PowerMeterOnEmulator, LadyBugModelCodesNameTheSensorAndSetItsAverages) {
  struct Case {
    const char* codes;
    const char* model;
    const char* averages;
  };
  // Code 2 names the LB479A, which gets 64 averages. Code 12 has no name but connects all the same
  // with 256, and "6 1" is the LB589A, also with 256.
  const Case cases[] = {{"2", "LB479A", "averages LB 64"}, {"12", "", "averages LB 256"}, {"6 1", "LB589A", "averages LB 256"}};
  meter.SetPowerMeterType(PowerMeterKind::Lbxxx);
  for (const Case& c : cases) {
    sensor.Run("reset");
    sensor.Run("log clear");
    sensor.Run(std::string("ladybug ") + c.codes);
    ASSERT_TRUE(meter.Connect()) << c.codes;
    EXPECT_EQ(meter.SensorModel(), c.model);
    EXPECT_TRUE(LogHas(c.averages)) << sensor.Log();
    EXPECT_TRUE(LogHas("units LB 6"));
    meter.Disconnect();
  }
  sensor.Run("ladybug none");
  EXPECT_FALSE(meter.Connect());
  EXPECT_EQ(meter.StatusText(), "Connection Error");
  // An absent sensor is an ordinary connection error and opens no box; boxes are kept for
  // libraries that cannot be loaded or started.
  EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(PowerMeterOnEmulator, LadyBugServerStartsOnTheSystemFolderAndAFailureIsALoadFailure) {
  sensor.Run("ladybug 2");
  meter.SetPowerMeterType(PowerMeterKind::Lbxxx);
  ASSERT_TRUE(meter.Connect());
  EXPECT_TRUE(LogHas("server " + Tlb_api2dll::ServerFolder() + " 27713")) << sensor.Log();
  meter.Disconnect();

  // A new wrapper is needed: the fixture's own has already started its server, so the fault would
  // no longer reach it.
  Tlb_api2dll refused;
  TPowerMeter other({nullptr, nullptr, nullptr, &refused});
  other.SetPowerMeterType(PowerMeterKind::Lbxxx);
  sensor.Run("fault server-fail on");
  EXPECT_FALSE(other.Connect());
  EXPECT_FALSE(other.Connect());
  EXPECT_FALSE(other.Zero());
  // Three operations fail but only one message appears, because the wrapper remembers the failed
  // start.
  EXPECT_EQ(boxes.texts, std::vector<std::string>{"Error starting LB server."});
}

TEST_F(PowerMeterOnEmulator, ALibraryWithoutOneEntryPointFailsWithItsMessageOnce) {
  // Set before the wrapper first loads its library, since the path is taken from the environment.
  // The guard restores the variable at the end of the test.
  test::ScopedEnv partial(platform::powersensor::kNi568xLibraryEnv, test::SensorLibraryPath(true));
  Tni568xDll incomplete;
  TPowerMeter other({nullptr, nullptr, &incomplete, nullptr});
  other.SetPowerMeterType(PowerMeterKind::Ni568x);
  EXPECT_FALSE(other.Connect());
  // Fails like Connect but adds no second box, as the comparison of the whole list below shows.
  EXPECT_FALSE(other.Zero());
  EXPECT_EQ(other.StatusText(), "Connection Error");
  EXPECT_EQ(boxes.texts,
            std::vector<std::string>{"Error loading module: ni568x.dll.\nEnsure the NI USB-568x driver is installed."});

  // A missing library is the same: VISA named by a path that does not exist.
  test::ScopedEnv missing(platform::visa::kVisaLibraryEnv, "/nonexistent/libvisa.so");
  TVisa absent;
  TPowerMeter third({&absent, nullptr, nullptr, nullptr});
  third.SetPowerMeterType(PowerMeterKind::Nrvs);
  EXPECT_FALSE(third.Connect());
  EXPECT_FALSE(third.Connect());
  // One box from each of the two wrappers. An assertion, because the next line indexes the second
  // entry.
  ASSERT_EQ(boxes.texts.size(), 2u);
  EXPECT_EQ(boxes.texts[1], "Error loading module: visa32.dll");
}

TEST_F(PowerMeterOnEmulator, ReadingsThatAreNoNumberFailTheMeasurement) {
  // Covers a value that is not a number, one too large for a double, the large values around
  // 9.9E37 of either sign, and plain text.
  const char* replies[] = {"nan", "1e999", "9.91E37", "-9.9E37", "9.9E37", "garbage"};
  for (const KindCase& c : kKindCases) {
    for (const char* reply : replies) {
      SCOPED_TRACE(std::string(c.attach) + " / " + reply);
      sensor.Run("reset");
      sensor.Run(c.attach);
      meter.SetPowerMeterType(c.kind);
      ASSERT_TRUE(meter.Connect());
      // Scripted only after Connect, so the set-up still gets the emulator's normal answers and
      // the measurement alone reads the bad one.
      sensor.Run(std::string("reply ") + reply);
      double watts = 12345;
      EXPECT_FALSE(meter.Measure(watts, 1e9));
      // The caller's variable is written only on success, so the marker value must survive.
      EXPECT_EQ(watts, 12345);
      EXPECT_EQ(meter.StatusText(), "Measuring Error");
      EXPECT_FALSE(meter.LastOk());
      // Needed in each round: a failed measurement leaves the meter connected, and the next change
      // of kind would be ignored.
      meter.Disconnect();
    }
  }
}

TEST_F(PowerMeterOnEmulator, RepliesLongerThanTheBuffersAreCut) {
  // The NRVS reads 256 bytes: the number at the start of a longer reply counts.
  sensor.Run("nrvs 0 7 NRV-Z51 /1");
  meter.SetPowerMeterType(PowerMeterKind::Nrvs);
  ASSERT_TRUE(meter.Connect());
  // The reply has 407 characters. Cut at the buffer's end it is still -20.000 with fewer zeros, so
  // the value is unchanged.
  sensor.Run("reply -20.000" + std::string(400, '0'));
  double dbm = 0;
  ASSERT_TRUE(meter.MeasureDbm(dbm, 1e9));
  EXPECT_NEAR(dbm, -20.0, 1e-9);
  meter.Disconnect();

  // "*IDN?" fields of more than 100 characters are cut there: such a model fits no kind.
  sensor.Run("reset");
  sensor.Run("usb USB0::9::INSTR Keysight," + std::string("U8481") + std::string(300, 'A') + ",MY1,A1");
  meter.SetPowerMeterType(PowerMeterKind::U848x);
  EXPECT_TRUE(meter.Connect());
  // The model field had 305 characters, of which the first 100 are kept.
  EXPECT_EQ(meter.SensorModel().size(), 100u);
  meter.Disconnect();
}

// The model matches the kind, but matching is not enough: the sensor must also accept its set-up.
// With no other sensor to try, the connection fails.
TEST_F(PowerMeterOnEmulator, ASensorThatRefusesItsSetUpIsPassedOver) {
  sensor.Run("usb USB0::1::INSTR Keysight Technologies,U8481A,MY1,A1");
  sensor.Run("fault refuse-setup on");
  meter.SetPowerMeterType(PowerMeterKind::U848x);
  EXPECT_FALSE(meter.Connect());
  EXPECT_EQ(meter.StatusText(), "Connection Error");
  EXPECT_FALSE(meter.Connected());
}

TEST_F(PowerMeterOnEmulator, FinalizedPassesThroughAMeasurementAndLeavesItsStatus) {
  sensor.Run("usb USB0::1::INSTR Keysight Technologies,U8481A,MY1,A1");
  sensor.Run("complete never");
  meter.SetPowerMeterType(PowerMeterKind::U848x);
  ASSERT_TRUE(meter.Connect());
  // 25 ms falls well inside the 10 s that the wait would last with a sensor that never completes.
  loop.startTimer(25ms, [this] { loop.setFinalizing(); });
  double watts = 0;
  test::ExpectAbort([&] { meter.Measure(watts, 1e9); }, 0, kFinalizedMessage);
  // The shutdown leaves as an exception and is not treated as a failed measurement, so the text is
  // not turned into an error. The busy state must still be cleared on the way out, or the
  // fixture's Disconnect would only be put off.
  EXPECT_EQ(meter.StatusText(), "Measuring");
  EXPECT_FALSE(meter.Busy());
}

TEST_F(PowerMeterOnEmulator, OperationsAskedDuringAWaitWaitForIt) {
  sensor.Run("usb USB0::1::INSTR Keysight Technologies,U8481A,MY1,A1");
  sensor.Run("source table 1e9 -10");
  sensor.Run("complete 5");
  meter.SetPowerMeterType(PowerMeterKind::U848x);
  ASSERT_TRUE(meter.Connect());
  // Both start as true, so a timer that never fired would fail the test as surely as an operation
  // that was let in.
  bool nestedMeasure = true, nestedZero = true;
  // Runs inside the outer measurement, whose wait dispatches the loop's timers. The nested
  // measurement and zeroing are refused, while the disconnect is held back until the outer call
  // ends.
  loop.startTimer(15ms, [&] {
    double w = 0;
    nestedMeasure = meter.Measure(w, 1e9);
    nestedZero = meter.Zero();
    meter.Disconnect();
    meter.SetPowerMeterType(PowerMeterKind::Nrpz);  // still connected: nothing changes
  });
  double watts = 0;
  EXPECT_TRUE(meter.Measure(watts, 1e9));  // its handle stayed open for every poll
  EXPECT_NEAR(watts, 1e-4, 1e-10);
  EXPECT_FALSE(nestedMeasure);
  EXPECT_FALSE(nestedZero);
  EXPECT_FALSE(meter.Connected());  // the disconnect ran after the measurement
  EXPECT_EQ(meter.PowerMeterType(), PowerMeterKind::U848x);
}

// An event needs a value that differs after clamping. The address 40 becomes 31 and the type 9
// becomes 7, which makes two events; the board -3 becomes the default 0, and COM3 is the default
// name, so neither counts.
TEST(PowerMeterSettings, SettersClampAndChangeNothingWhileConnected) {
  TPowerMeter meter;
  int changes = 0;
  meter.OnChange = [&](TPowerMeter&) { ++changes; };
  meter.SetGpibAddress(40);
  EXPECT_EQ(meter.GpibAddress(), 31);
  meter.SetGpibBoard(-3);
  EXPECT_EQ(meter.GpibBoard(), 0);  // the default: unchanged, no event
  meter.SetPowerMeterType(9);
  EXPECT_EQ(meter.PowerMeterType(), 7);
  meter.SetNiResourceName("COM3");
  EXPECT_EQ(changes, 2);
  meter.SetNiResourceName("PXI1Slot4");
  EXPECT_EQ(changes, 3);
}

TEST_F(PowerMeterOnEmulator, SettingsStandStillWhileConnected) {
  sensor.Run("nrpz NRP-Z21");
  ASSERT_TRUE(meter.Connect());
  // Connect has raised events of its own, so the count is compared with this value and not with
  // zero.
  const int before = changes;
  meter.SetPowerMeterType(3);
  meter.SetGpibAddress(3);
  meter.SetGpibBoard(3);
  meter.SetNiResourceName("X");
  EXPECT_EQ(meter.Settings().PowerMeterType, 0);
  EXPECT_EQ(meter.GpibAddress(), 7);
  EXPECT_EQ(meter.GpibBoard(), 0);
  EXPECT_EQ(meter.NiResourceName(), "COM3");
  EXPECT_EQ(changes, before);
  // Connect twice: the second answers at once and leaves the status.
  EXPECT_TRUE(meter.Connect());
  EXPECT_EQ(changes, before);
  // Measure while disconnected touches nothing.
  meter.Disconnect();
  const std::string status = meter.StatusText();
  double watts = 0;
  // Returns false without setting an error text, unlike a measurement that fails on a connected
  // meter.
  EXPECT_FALSE(meter.Measure(watts, 1e9));
  EXPECT_EQ(meter.StatusText(), status);
}

TEST(PowerMeterSettings, TypeTextsPickTheirKind) {
  struct Case {
    const char* text;
    int kind;  // -1: refused with 220
  };
  const Case cases[] = {{"u20xx", 4}, {"U200x", 4}, {"U20xxB", 4}, {"nrpxt", 3}, {"NRPZ", 0}, {"nrvs", 1},
                        {"U848x", 2}, {"lb59xx", 5}, {"NI568x", 6}, {"LBxxx", 7}, {"NRP", -1}, {"", -1},
                        // "x" stands for any character: the models' own names.
                        {"u2004", 4}, {"U8481A", 2}, {"LB5908A", 5}, {"lb479a", 7}, {"NI5681", 6}, {"U2X", -1}};
  for (const Case& c : cases) {
    TPowerMeter meter;
    // Starts each case from kind 1, so a refused text can be seen to leave the kind alone.
    meter.SetPowerMeterType(1);
    if (c.kind < 0) {
      test::ExpectAbort([&] { meter.SetTypeText(c.text); }, 220, "Invalid Power Sensor type");
      EXPECT_EQ(meter.PowerMeterType(), 1);
    } else {
      meter.SetTypeText(c.text);
      EXPECT_EQ(meter.PowerMeterType(), c.kind) << c.text;
      // The text given out for a kind must be accepted on the way in, so a stored or displayed
      // name can be read back.
      EXPECT_EQ(PowerMeterKindOfText(meter.GetTypeText()), c.kind);
    }
  }
  EXPECT_EQ(PowerMeterTypeName(6), "NI USB-568x");
  EXPECT_EQ(PowerMeterTypeText(8), "");
}

TEST(PowerMeterReplies, PowerConversions) {
  struct Case {
    double watts;
    double dbm;
  };
  // Zero and tiny powers stop at -3000 dBm: 1e-304 W would be -3010. The sign is ignored, so -1e-3
  // W gives 0 dBm like 1e-3 W.
  const Case cases[] = {{0.0, -3000.0}, {-1e-3, 0.0}, {1e-3, 0.0}, {1e-6, -30.0}, {1e-304, -3000.0}};
  for (const Case& c : cases) EXPECT_NEAR(WattsToDbm(c.watts), c.dbm, 1e-9) << c.watts;
  EXPECT_EQ(DbmToWatts(-3081), 0.0);
  // 3080 dBm is 10^308 mW, close to the largest double, and gives 1e305 W. At the other end -3081
  // dBm is already taken as no power.
  EXPECT_EQ(DbmToWatts(3080), 1e305);
  EXPECT_NEAR(DbmToWatts(-30), 1e-6, 1e-18);
  EXPECT_EQ(NrvsFrequencyCommand(1e9), "DF 1.000000e+09\n");
  EXPECT_EQ(NrvsFrequencyCommand(2.5e6), "DF 2.500000e+06\n");
}

// An adapter file the hook reads: the frequencies and the gains (|S21|^2) given.
class AdapterFiles : public ::testing::Test {
protected:
  void SetUp() override {
    // The file has to exist, because a missing one is refused, but its rows are never used: the
    // reader below supplies the numbers.
    file = test::writeFile(dir / "adapter.s2p", "# Hz S RI R 50\n");
    meter.SetAdapterFileReader([this](const std::string&, std::vector<double>& f, std::vector<std::complex<double>>& s21) {
      f = frequencies;
      s21.clear();
      // 0.6 and 0.8 square to 0.36 and 0.64, which add up to 1, so the squared magnitude is g.
      // Both parts are non-zero, so a gain taken from the real part alone would be wrong.
      for (double g : gains) s21.emplace_back(std::sqrt(g) * 0.6, std::sqrt(g) * 0.8);
      return true;
    });
    meter.OnChange = [this](TPowerMeter&) { ++changes; };
    meter.SetAdapterEnabled(true);
    // Set-up events are discarded, so the tests count only their own.
    changes = 0;
  }
  double Corrected(double watts, double frequency) {
    meter.ApplyAdapterCorrection(watts, frequency);
    return watts;
  }
  test::TempDir dir;
  std::filesystem::path file;
  std::vector<double> frequencies, gains;
  TPowerMeter meter;
  int changes = 0;
};

TEST_F(AdapterFiles, TheAdapterDividesByItsInterpolatedGain) {
  frequencies = {1e9, 2e9};
  gains = {0.5, 0.25};
  meter.LoadAdapterFile(file.string());
  EXPECT_EQ(meter.AdapterFileName(), "adapter.s2p");
  EXPECT_EQ(changes, 1);
  EXPECT_NEAR(Corrected(1e-3, 1.5e9), 1e-3 / 0.375, 1e-15);
  EXPECT_NEAR(Corrected(1e-3, 0.75e9), 1e-3 / 0.5625, 1e-15);  // the first segment extended
  meter.SetAdapterEnabled(false);
  EXPECT_EQ(Corrected(1e-3, 1.5e9), 1e-3);

  meter.SetAdapterEnabled(true);
  frequencies = {1e9};  // one point: its gain
  gains = {0.5};
  meter.LoadAdapterFile(file.string());
  EXPECT_NEAR(Corrected(1e-3, 7e9), 2e-3, 1e-15);

  frequencies = {1e9, 2e9};  // a gain that extends to zero or below leaves the reading
  gains = {0.5, 0.25};
  meter.LoadAdapterFile(file.string());
  // The slope is -0.25 per GHz, so the gain reaches 0 at 3 GHz and -0.25 at 4 GHz. Dividing by
  // either would give no usable power.
  EXPECT_EQ(Corrected(1e-3, 3e9), 1e-3);
  EXPECT_EQ(Corrected(1e-3, 4e9), 1e-3);
}

// Frequencies must be finite and strictly rising, since interpolation divides by the distance
// between neighbours; a repeated 1 GHz would make it zero.
TEST_F(AdapterFiles, FilesThatCannotServeLeaveAnEmptyTableNamedNone) {
  struct Case {
    const char* name;
    std::vector<double> f, g;
    bool exists;
  };
  const std::vector<Case> cases = {
      {"missing", {1e9, 2e9}, {0.5, 0.25}, false},
      {"no rows", {}, {}, true},
      {"falling", {2e9, 1e9}, {0.5, 0.25}, true},
      {"repeated", {1e9, 1e9, 2e9}, {0.5, 0.4, 0.25}, true},
      {"not finite", {1e9, NAN}, {0.5, 0.25}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frequencies = {1e9, 2e9};
    gains = {0.5, 0.25};
    // A good table is loaded first, so the empty one below shows that a refused file clears the
    // old data and does not leave it in use.
    meter.LoadAdapterFile(file.string());
    ASSERT_EQ(meter.AdapterGains().size(), 2u);
    frequencies = c.f;
    gains = c.g;
    changes = 0;
    meter.LoadAdapterFile(c.exists ? file.string() : (dir / "none.s2p").string());
    EXPECT_EQ(meter.AdapterFileName(), "None");
    EXPECT_TRUE(meter.AdapterFrequencies().empty());
    EXPECT_TRUE(meter.AdapterGains().empty());
    EXPECT_EQ(changes, 1);
    // With an empty table the correction passes the reading through, although the adapter is still
    // enabled.
    EXPECT_EQ(Corrected(1e-3, 1.5e9), 1e-3);
  }
  TPowerMeter noReader;
  noReader.LoadAdapterFile(file.string());
  EXPECT_EQ(noReader.AdapterFileName(), "None");
}

TEST(PowerMeterSettings, SetupSectionRoundTripsBesideOtherOwners) {
  const std::string path = GetSetupFilePath(true);
  {
    TFastIni ini(path);
    // A section that belongs to another owner; saving the meter must leave it in the file.
    ini.WriteString("Hardware", "AnalyzerModel", "21");
    ini.WriteString(kPowerMeterSection, "GpibBoard", "5");
    ini.Save();
  }
  TPowerMeter meter;
  meter.DataModuleCreate();
  EXPECT_EQ(meter.GpibBoard(), 5);
  // Going back to the default has to remove the stored 5. If the key were merely skipped on
  // saving, the next start would load the old board again.
  meter.SetGpibBoard(0);
  meter.SetPowerMeterType(3);
  meter.SetGpibAddress(12);
  meter.SetNiResourceName("PXI1Slot3");
  meter.SaveSettings();

  TFastIni ini(path);
  EXPECT_EQ(ini.ReadString("Hardware", "AnalyzerModel", ""), "21");
  EXPECT_FALSE(ini.ValueExists(kPowerMeterSection, "GpibBoard"));  // its default is not written
  TPowerMeter again;
  again.DataModuleCreate();
  EXPECT_EQ(again.Settings().PowerMeterType, 3);
  EXPECT_EQ(again.GpibAddress(), 12);
  EXPECT_EQ(again.GpibBoard(), 0);
  EXPECT_EQ(again.NiResourceName(), "PXI1Slot3");

  // Damaged values are clamped on the way in.
  TFastIni damaged(path);
  damaged.WriteString(kPowerMeterSection, "PowerMeterType", "99");
  damaged.WriteString(kPowerMeterSection, "GpibAddress", "-4");
  damaged.Save();
  TPowerMeter clamped;
  clamped.DataModuleCreate();
  // Loading clamps as the setters do: 99 becomes the highest kind 7, and -4 becomes address 0.
  EXPECT_EQ(clamped.PowerMeterType(), 7);
  EXPECT_EQ(clamped.GpibAddress(), 0);
  // The setup file is shared with other tests, which expect to start without it.
  std::filesystem::remove(path);
}

TEST(PowerMeterSettings, AFailedSaveIsLoggedNotRaised) {
  const std::string path = GetSetupFilePath(true);
  std::filesystem::remove(path);
  // Puts a directory with an entry in it where the file belongs, so the save cannot write or
  // replace it.
  std::filesystem::create_directories(std::filesystem::path(path) / "in the way");
  TPowerMeter meter;
  meter.SetGpibAddress(3);
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW(meter.SaveSettings());
  EXPECT_NE(testing::internal::GetCapturedStderr().find("power meter settings not saved"), std::string::npos);
  // Removes the directory with its content, so that later tests can create the setup file again.
  std::filesystem::remove_all(path);
}

}  // namespace
}  // namespace orbel
