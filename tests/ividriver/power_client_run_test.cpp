// The Python power calibration client (support/driver_clients/zelna_power_client.py) through
// ctypes, its argument types from the generated table, against the built program on the
// emulated module with the emulated NRP-Z as its meter: port 1's tracking 0.5 makes it deliver
// 6.02 dB less than it is set to. One program start.
#include "built_program_fixture.h"

#include "support/emulated_module_env.h"
#include "support/emulated_sensor_env.h"

#include <sstream>

namespace orbel::test {
namespace {

using PowerClientRun = PythonClientTest;

TEST_F(PowerClientRun, PowerCalibrationLossTablesAndZeroing) {
  UseResource("PXI4Slot7");
  UseExactEmulatedModule(home.path(), resource, "connect dut\nerrors port1 0 0 0.5");
  const auto sensor = writeFile(home / "sensor.txt", EmulatedNrpzControl(resource));
  UseEmulatedPowerSensor(sensor);
  WriteNrpzMeter(std::filesystem::path(std::getenv("ORBEL_DATA_DIR")) / "Stellwicktech" / "PXI Orbel" / resource /
                 "System" / "Setup.dat");
  auto values = RunClient({"/usr/bin/python3", ORBEL_SOURCE_DIR "/tests/support/driver_clients/zelna_power_client.py",
                           ORBEL_BINARY_DIR "/lib/libzelna.so", ORBEL_BINARY_DIR "/generated/ividriver", resource,
                           "Simulate=false,QueryInstrStatus=true", sensor.string()});
  ASSERT_TRUE(values["failed"].empty()) << values["failed"].front();
  ASSERT_EQ(values["measured table"].size(), 1u);
  std::istringstream table(values["measured table"][0]);
  std::string dB;
  int count = 0;
  while (std::getline(table, dB, ',')) {
    EXPECT_NEAR(std::stod(dB), 6.0206, 0.05) << dB;
    ++count;
  }
  EXPECT_EQ(count, 11);
  EXPECT_EQ(values["power table"], std::vector<std::string>{"equal"});
  EXPECT_EQ(values["loss table 1"], std::vector<std::string>{"equal"});
  EXPECT_EQ(values["loss table 500"], std::vector<std::string>{"equal"});
  EXPECT_EQ(values["imported loss table"], std::vector<std::string>{"equal"});
  ASSERT_EQ(values["refused zeroing"].size(), 1u);
  EXPECT_EQ(values["refused zeroing"][0].substr(0, 10), "0xBFFA5200") << values["refused zeroing"][0];
  EXPECT_EQ(values["endless zeroing"], std::vector<std::string>{"0xBFFF0015"});
  EXPECT_EQ(values["after"], std::vector<std::string>{"equal"});
  ExpectProgramEnded();
}

}  // namespace
}  // namespace orbel::test
