// The emulated power sensor library on its own: what it refuses, its control file, and the
// emulated module's port power it reads.
#include "platform/fpga/emulator_control.h"
#include "platform/powersensor/emulator_control.h"
#include "support/platform/emulated_module_client.h"
#include "support/platform/emulated_sensor.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace orbel {
namespace {

namespace sensor_api = platform::powersensor;
namespace visa_api = platform::visa;

// Readings go through the library's exported C functions, looked up by name through sensor, so a
// test sees what a program using the real driver would see. Tests set the emulated state with
// sensor.Run or sensor.Command and then compare a reading in watts.
class PowerSensorEmulator : public ::testing::Test {
protected:
  // The NRP-Z driver's reading at a frequency, in watts; NaN when a call fails.
  double NrpzReading(double frequency) {
    auto init = sensor.Symbol<sensor_api::RsnrpzInitFn>("rsnrpz_init");
    auto setFrequency = sensor.Symbol<sensor_api::RsnrpzChanSetCorrectionFrequencyFn>("rsnrpz_chan_setCorrectionFrequency");
    auto fetch = sensor.Symbol<sensor_api::RsnrpzMeassFetchMeasurementFn>("rsnrpz_meass_fetchMeasurement");
    auto close = sensor.Symbol<sensor_api::RsnrpzCloseFn>("rsnrpz_close");
    sensor_api::RsSession session = 0;
    double watts = NAN;
    // A negative status is a failure. No session was opened then, so this return comes before
    // close.
    if (init("USB::0x0aad::*::*", 1, 1, &session) < 0) return NAN;
    // The || stops at the first failure, so nothing is fetched after a refused frequency. Both
    // outcomes go on to close, which keeps a failed call from leaving the session open.
    if (setFrequency(session, 1, frequency) < 0 || fetch(session, 1, &watts) < 0) watts = NAN;
    close(session);
    return watts;
  }
  std::string NrpzType() {
    auto init = sensor.Symbol<sensor_api::RsnrpzInitFn>("rsnrpz_init");
    auto info = sensor.Symbol<sensor_api::RsnrpzChanInfoFn>("rsnrpz_chan_info");
    auto close = sensor.Symbol<sensor_api::RsnrpzCloseFn>("rsnrpz_close");
    sensor_api::RsSession session = 0;
    // The placeholder differs from the type names the tests expect, so a failed init shows up in
    // the comparison.
    if (init("USB::0x0aad::*::*", 1, 1, &session) < 0) return "(none)";
    char text[64] = {};
    info(session, 1, "Type", sizeof text, text);
    close(session);
    return text;
  }

  test::EmulatedSensor sensor;
};

TEST_F(PowerSensorEmulator, CommandsThatDoNotParseAreRefusedAndChangeNothing) {
  sensor.Run("nrpz NRP-Z21");
  // A known good state to hold the refusals against: -10 dBm at 1 GHz and -20 dBm at 2 GHz. A
  // refused line that was half applied would shift the readings below.
  sensor.Run("source table 1e9 -10 2e9 -20");
  const char* refused[] = {"",
                           "nonsense",
                           "source table 1e9",
                           "source table 2e9 -10 1e9 -20",
                           "source table 1e9 x",
                           "source module PXI1Slot2 port3",
                           "complete -1",
                           "complete soon",
                           "fault bogus on",
                           "fault refuse-setup maybe",
                           "floor loud",
                           "nrvs x 7 NRV",
                           "ladybug 1 two"};
  for (const char* line : refused) EXPECT_FALSE(sensor.Command(line)) << line;
  // 1.5 GHz lies halfway, so -15 dBm, about 3.16e-5 W. Interpolating in watts would give 5.5e-5 W,
  // far outside the tolerance.
  EXPECT_NEAR(NrpzReading(1.5e9), std::pow(10.0, -1.5) * 1e-3, 1e-12);  // linear in dBm
  EXPECT_NEAR(NrpzReading(0.5e9), 1e-4, 1e-12);                        // the ends held
  EXPECT_NEAR(NrpzReading(5e9), 1e-5, 1e-12);
}

TEST_F(PowerSensorEmulator, VisaUnderstandsOnlyWhatTheMeterUses) {
  sensor.Run("usb USB0::1::INSTR Keysight Technologies,U8481A,MY1,A1");
  auto openRm = sensor.Symbol<visa_api::ViOpenDefaultRMFn>("viOpenDefaultRM");
  auto find = sensor.Symbol<visa_api::ViFindRsrcFn>("viFindRsrc");
  auto open = sensor.Symbol<visa_api::ViOpenFn>("viOpen");
  auto queryf = sensor.Symbol<visa_api::ViQueryfFn>("viQueryf");
  auto print = sensor.Symbol<visa_api::ViPrintfFn>("viPrintf");
  auto close = sensor.Symbol<visa_api::ViCloseFn>("viClose");
  visa_api::ViSession rm = 0, session = 0;
  ASSERT_EQ(openRm(&rm), visa_api::VI_SUCCESS);
  visa_api::ViFindList list = 0;
  visa_api::ViUInt32 count = 0;
  char description[visa_api::VI_FIND_BUFLEN] = {};
  // VISA errors are negative, so comparing with 0 accepts whichever error the library picks.
  EXPECT_LT(find(rm, "GPIB?*INSTR", &list, &count, description), 0);
  ASSERT_EQ(find(rm, "USB?*INSTR", &list, &count, description), visa_api::VI_SUCCESS);
  EXPECT_EQ(count, 1u);
  EXPECT_STREQ(description, "USB0::1::INSTR");
  ASSERT_EQ(open(rm, description, 0, 0, &session), visa_api::VI_SUCCESS);
  char text[256] = {};
  long number = 0;
  EXPECT_LT(queryf(session, "*IDN?\n", "%s", text), 0);
  EXPECT_LT(queryf(session, "*ESR?\n", "%d", &number), 0);
  EXPECT_LT(print(session, "FREQ %le\n", 1e9), 0);
  // This same command fails after close(rm) below, so it must succeed here for that failure to be
  // down to the closed session.
  EXPECT_EQ(print(session, "INIT:CONT OFF\n"), visa_api::VI_SUCCESS);
  // Closing the resource manager closes the instrument opened on it.
  EXPECT_EQ(close(rm), visa_api::VI_SUCCESS);
  EXPECT_LT(print(session, "INIT:CONT OFF\n"), 0);
}

TEST_F(PowerSensorEmulator, TheControlFileIsAppliedAgainWhenItChanges) {
  test::TempDir dir;
  const auto file = test::writeFile(dir / "sensor.txt", "nrpz NRP-Z91\nsource table 1e9 -30\n");
  // Set after the fixture's sensor was constructed, so the calls that follow have to pick the file
  // up. Being declared after dir, it is also destroyed before it.
  test::ScopedEnv control(sensor_api::kPowerSensorEmuControlFileEnv, file.string());
  EXPECT_EQ(NrpzType(), "NRP-Z91");
  EXPECT_NEAR(NrpzReading(1e9), 1e-6, 1e-15);
  // The carriage return has to be dropped as well, since the type is compared exactly with
  // NRP-Z211.
  test::writeFile(file, "nrpz NRP-Z211\r\n");  // in full again: the table is gone
  EXPECT_EQ(NrpzType(), "NRP-Z211");
  EXPECT_NEAR(NrpzReading(1e9), 1e-12, 1e-18);  // the floor, -90 dBm
}

// The sensor on a port of the emulated module reads what that port delivers into a matched load.
class SensorOnEmulatedModule : public PowerSensorEmulator {
protected:
  void SetUp() override {
    // The module has to run before it takes commands. Noise is switched off because the tests
    // compare powers to within a few parts in a million.
    module.bootToRunning();
    ASSERT_TRUE(module.command("noise 0"));
  }
  // Members are built in this order: module needs the resource name, and the library path has to
  // be in the environment by the time module is constructed.
  std::string resource = "SENSOR-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name());
  test::ScopedEnv library{platform::fpga::kNiFpgaLibraryEnv, test::EmulatorLibraryPath()};
  test::EmulatedModuleClient module{resource};
};

TEST_F(SensorOnEmulatedModule, ReadsThePortPowerOfTheLastPointThroughTheTracking) {
  sensor.Run("nrpz NRP-Z21");
  // -80 dBm is 1e-11 W, which tells this floor from the -90 dBm one that applies when none is set.
  sensor.Run("floor -80");
  sensor.Run("source module " + resource + " port1");
  EXPECT_NEAR(NrpzReading(1e9), 1e-11, 1e-17);  // no point command yet: the floor
  ASSERT_TRUE(module.command("errors port1 0 0 0.5"));
  // Eleven points from 1 to 2 GHz are 100 MHz apart. Points count from 0, so point 3 is 1.3 GHz
  // and point 4 is 1.4 GHz.
  ASSERT_TRUE(module.command("sweep 1e9 2e9 11"));
  std::array<std::uint8_t, 48> record{};
  // A command without synthesizer words drives its port with unit power, 1 mW.
  ASSERT_TRUE(module.sendCommand(test::PointCommand(3, 0)));
  // Waiting for the record makes sure the point has been carried out before the sensor is read;
  // its contents are not looked at.
  ASSERT_TRUE(module.readRecord(record, platform::fpga::kInfiniteTimeout));
  // The tracking of 0.5 acts on the wave's amplitude, so the power is 0.25 of 1 mW: 10 log10(0.25)
  // = -6.0206 dBm.
  EXPECT_NEAR(10 * std::log10(NrpzReading(1.3e9) * 1e3), -6.0206, 1e-4);
  // The module's own answer: that power at the point's frequency.
  auto portPower = reinterpret_cast<platform::fpga::OrbelFpgaEmuPortPowerFn>(
      module.lib().FindSymbol(platform::fpga::kEmuPortPowerName));
  ASSERT_NE(portPower, nullptr);
  double watts = 0, frequency = 0;
  ASSERT_EQ(portPower(resource.c_str(), 1, &watts, &frequency), 0);
  EXPECT_NEAR(watts, 0.25e-3, 1e-12);
  EXPECT_DOUBLE_EQ(frequency, 1.3e9);
  // Ports count from 1 here. An undriven port 2 and a port 3 that the module does not have both
  // give -1.
  EXPECT_EQ(portPower(resource.c_str(), 2, &watts, &frequency), -1);
  EXPECT_EQ(portPower(resource.c_str(), 3, &watts, &frequency), -1);
  // Port 2 is not driven: its sensor reads the floor, until a command drives it.
  sensor.Run("source module " + resource + " port2");
  EXPECT_NEAR(NrpzReading(1.3e9), 1e-11, 1e-17);
  // The second argument picks the driven port counting from 0, so 1 drives port 2.
  ASSERT_TRUE(module.sendCommand(test::PointCommand(4, 1)));
  ASSERT_TRUE(module.readRecord(record, platform::fpga::kInfiniteTimeout));
  // A lower bound is enough: 1e-5 W is 60 dB above the floor.
  EXPECT_GT(NrpzReading(1.4e9), 1e-5);
}

}  // namespace
}  // namespace orbel
