// SOURce#:POWer:PORT#:CORRection:COLLect[:ACQuire] over the raw socket on the emulated module:
// the connection parks while the service's power-sensor sweep runs from the loop, the installed
// table is the set power minus the meter's power, and the failures answer in the command's form.
// With the emulated NRP-Z sensor reading the module's port 1 the table follows the port's
// tracking and the loss table, and a connection may close while the measurement runs.
#include "automation/root_object.h"
#include "automation/source_objects.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "link/power_meter/instrument_libraries.h"
#include "link/power_meter/power_meter.h"
#include "link/power_meter/power_meter_replies.h"
#include "model/channel/channel_services.h"
#include "platform/com/error_info.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/platform/emulated_sensor.h"
#include "support/scoped_field.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"
#include "trace_cal_parts.h"
#include "support/link/meter_over_libraries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace orbel::test {
namespace power_cal_collection_test {

// A meter that reads a fixed power, or none at all.
class FixedMeter final : public PowerSensorMeter {
public:
  bool Connect() override { return connectable; }
  bool Measure(double& w, double) override {
    ++readings;
    w = watts;
    return true;
  }
  void Disconnect() override {}
  bool Connected() const override { return false; }
  std::string SensorModel() const override { return ""; }
  std::string AdapterFileName() const override { return "None"; }
  bool connectable = true;
  double watts = 0.25e-3;
  int readings = 0;
};

// The channels, the calibration state, the service over a meter the fixture names, a client.
class CollectionHost : private TraceAndCalParts, public SweepHost {
protected:
  ~CollectionHost() override { c.reset(); }
  // The meter must outlive the service.
  void Serve(PowerSensorMeter& meter) {
    service = std::make_unique<TService>(&meter);
    serviceSeam = ScopedField<CalService*>(state.Service, service.get());
    state.Engine = module.get();
    state.Channels = swept.views.get();
    c = Client();
  }
  // The reals of a list reply.
  std::vector<double> Reals(const std::string& query) {
    const std::string text = c->Query(query).value_or("");
    std::vector<double> out;
    for (const char* p = text.c_str(); *p;) {
      char* end = nullptr;
      out.push_back(std::strtod(p, &end));
      if (end == p) break;
      p = *end == ',' ? end + 1 : end;
    }
    return out;
  }
  void ExpectTable(const std::string& query, double correction, double tolerance = 1e-6) {
    const std::vector<double> v = Reals(query);
    ASSERT_EQ(v.size(), 5u) << query;
    for (double x : v) EXPECT_NEAR(x, correction, tolerance) << query;
  }
  std::string Error() { return c->Query("SYST:ERR?").value_or(""); }

  CalMeasureState state;
  ScopedInstall stateSeam{InstallCalMeasureState, &state};
  std::unique_ptr<TService> service;
  ScopedField<CalService*> serviceSeam;
  std::unique_ptr<LineClient> c;
};

class PowerCalCollection : public CollectionHost {
protected:
  PowerCalCollection() { Serve(meter); }
  FixedMeter meter;
};

TEST_F(PowerCalCollection, TheConnectionParksAndTheTableIsSetPowerMinusTheMeter) {
  // Not connected: the analyzer is not ready.
  EXPECT_EQ(c->Query("SOUR:POW:PORT2:CORR:COLL;*OPC?"), "1");
  EXPECT_EQ(Error(), "-240,\"Analyzer not ready\"");
  EXPECT_EQ(meter.readings, 0);

  Connect();
  ASSERT_EQ(c->Query("SOUR:POW:PORT2 -5;:SOUR:POW:PORT2:CORR:COLL:ACQ;*OPC?"), "1");
  EXPECT_EQ(Error(), "0,\"No error\"");
  EXPECT_EQ(meter.readings, 5);
  EXPECT_EQ(GetTCalData(0).Setup().PowerCalPort, 1) << "the measured port stays the power calibration port";
  EXPECT_EQ(c->Query("SOUR:POW:PORT2:CORR?"), "1");
  const double expected = -5 - 10 * std::log10(0.25);
  ExpectTable("SOUR:POW:PORT2:CORR:DATA?", expected);

  // Another channel in use: measured as the active one for the meter sweep, then the active
  // channel is back.
  ASSERT_EQ(c->Query("SOUR2:POW:PORT1 -3;:SOUR2:POW:PORT1:CORR:COLL;*OPC?"), "1");
  EXPECT_EQ(Error(), "0,\"No error\"");
  EXPECT_EQ(InstalledChannelViews().ActiveView(), 0);
  ExpectTable("SOUR2:POW:PORT1:CORR:DATA?", -3 - 10 * std::log10(0.25));
  ExpectTable("SOUR:POW:PORT2:CORR:DATA?", expected);

  // No meter: "Power sensor error", and the table stays.
  meter.connectable = false;
  EXPECT_EQ(c->Query("SOUR:POW:PORT2:CORR:COLL;*OPC?"), "1");
  EXPECT_EQ(Error(), "-200,\"Power sensor error\"");
  ExpectTable("SOUR:POW:PORT2:CORR:DATA?", expected);
  EXPECT_EQ(c->Query("SOUR17:POW:PORT1:CORR:COLL;*OPC?"), "1");
  EXPECT_EQ(Error(), "-201,\"Channel index out of range\"");
}

// The automation member calls the same start: it returns once the measurement has ended (an
// in-process caller waits on the loop), with the SCPI command's numbers and texts.
TEST_F(PowerCalCollection, AutomationAcquireRunsTheSameCalibration) {
  using namespace automation;
  ISCPI* raw = nullptr;
  ASSERT_EQ(CreateRootObject(&context, &raw), com::S_OK);
  const auto root = com::ComPtr<ISCPI>::Adopt(raw);
  const auto collection = [&](std::int32_t ch, std::int32_t port) {
    ISCPI_SOURce* source = nullptr;
    ISCPI_SOURce_POWer* power = nullptr;
    ISCPI_SOURce_POWer_PORT* node = nullptr;
    ISCPI_SOURce_POWer_PORT_CORRection* correction = nullptr;
    ISCPI_SOURce_POWer_PORT_CORRection_COLLect* collect = nullptr;
    EXPECT_EQ(root->get_SOURce(ch, &source), com::S_OK);
    EXPECT_EQ(source->get_POWer(&power), com::S_OK);
    EXPECT_EQ(power->get_PORT(port, &node), com::S_OK);
    EXPECT_EQ(node->get_CORRection(&correction), com::S_OK);
    EXPECT_EQ(correction->get_COLLect(&collect), com::S_OK);
    for (com::IUnknown* u : std::initializer_list<com::IUnknown*>{source, power, node, correction}) u->Release();
    return com::ComPtr<ISCPI_SOURce_POWer_PORT_CORRection_COLLect>::Adopt(collect);
  };
  const auto description = [] {
    const auto error = com::TakeErrorInfo();
    return error ? std::string(error->description.begin(), error->description.end()) : std::string("<none>");
  };
  GetTCalData(0).SetPowerCalPort(0);
  // Not connected: the engine is not ready, and the port has not moved.
  EXPECT_EQ(collection(1, 2)->ACQuire(), com::MakeHresult(0x80040000u | (240 + 512)));
  EXPECT_EQ(description(), "Analyzer not ready");
  EXPECT_EQ(GetTCalData(0).Setup().PowerCalPort, 0);

  Connect();
  EXPECT_EQ(collection(17, 2)->ACQuire(), com::MakeHresult(0x80040000u | (201 + 512)));
  EXPECT_EQ(GetTCalData(0).Setup().PowerCalPort, 0);
  ASSERT_EQ(c->Query("SOUR:POW:PORT2 -5;*OPC?"), "1");
  EXPECT_EQ(collection(1, 2)->ACQuire(), com::S_OK);
  EXPECT_EQ(meter.readings, 5);
  EXPECT_EQ(GetTCalData(0).Setup().PowerCalPort, 1);
  EXPECT_EQ(c->Query("SOUR:POW:PORT2:CORR?"), "1");
  const double expected = -5 - 10 * std::log10(0.25);
  ExpectTable("SOUR:POW:PORT2:CORR:DATA?", expected);

  // No meter: "Power sensor error", the table stays; nothing reaches the SCPI queue.
  meter.connectable = false;
  EXPECT_EQ(collection(1, 2)->ACQuire(), com::MakeHresult(0x80040000u | (200 + 512)));
  EXPECT_EQ(description(), "Power sensor error");
  ExpectTable("SOUR:POW:PORT2:CORR:DATA?", expected);
  EXPECT_EQ(Error(), "0,\"No error\"");
}

// Port 1's tracking 0.5 (-6.02 dB), the emulated NRP-Z reading what port 1 delivers, the
// program's meter between them.
class SensorCollection : public CollectionHost {
protected:
  static constexpr double kTracking = 6.0206;  // dB the port loses
  SensorCollection() {
    sensor.Run("nrpz NRP-Z21");
    sensor.Run("source module " + swept.env.resourceName + " port1");
    for (const char* line : {"tables neutral", "noise 0", "errors identity", "errors port1 0 0 0.5"}) Command(line);
    meter.SetPowerMeterType(PowerMeterKind::Nrpz);
    Serve(sensorMeter);
  }
  ~SensorCollection() override {
    if (state.State == 1) EndCalSweep(state);
    meter.Disconnect();
  }
  // One power-sensor sweep of port 1 in the active channel: the sensor's readings in dBm.
  std::vector<double> SensorReadings() {
    EXPECT_TRUE(service->SetupPowerSensorTrace(0, 0));
    std::vector<double> dbm;
    for (int i = 0; i < Range(0).Plan().Count(); ++i)
      dbm.push_back(10 * std::log10(Range(0).ScanPoint(i)->PowerSensorReading[0] * 1000));
    return dbm;
  }

  EmulatedSensor sensor;  // first: it points the libraries' switches at itself
  MeterOverLibraries libraries;
  TPowerMeter& meter = libraries.meter;
  TPowerMeterSensor sensorMeter{meter};
};

// A row with the loss table on, then one with it off: the second measurement must not see
// the first one's correction. After it the sensor reads the set power.
TEST_F(SensorCollection, TheTableMakesUpTheTrackingLessTheLossTable) {
  Connect();
  // The five points run from 1 to 1.4 GHz; the loss rises from 0.5 to 1.5 dB over them.
  ASSERT_EQ(c->Query("SOUR:POW:PORT1 -10;:SOUR:POW:PORT1:CORR:COLL:TABL:LOSS:DATA 2,1E9,0.5,1.4E9,1.5;*OPC?"), "1");
  const struct {
    const char* loss;
    double share;
  } rows[] = {{"ON", 1}, {"OFF", 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.loss);
    ASSERT_EQ(c->Query(std::string("SOUR:POW:PORT1:CORR:COLL:TABL:LOSS ") + row.loss + ";:SOUR:POW:PORT1:CORR:COLL;*OPC?"),
              "1");
    EXPECT_EQ(Error(), "0,\"No error\"");
    const std::vector<double> table = Reals("SOUR:POW:PORT1:CORR:DATA?");
    ASSERT_EQ(table.size(), 5u);
    for (std::size_t i = 0; i < table.size(); ++i)
      EXPECT_NEAR(table[i], kTracking - row.share * (0.5 + 0.25 * static_cast<double>(i)), 0.05) << i;
    EXPECT_EQ(c->Query("SOUR:POW:PORT1:CORR?"), "1");
    EXPECT_EQ(c->Query("SOUR:POW:PORT1:CORR:INT?"), "PC");
  }
  const std::vector<double> readings = SensorReadings();
  ASSERT_EQ(readings.size(), 5u);
  for (double dbm : readings) EXPECT_NEAR(dbm, -10, 0.1);
}

// The client goes while its COLLect runs: the measurement ends and installs its table, and the
// server serves the next connection.
TEST_F(SensorCollection, AConnectionClosedDuringCollectLeavesTheServerServing) {
  Connect();
  ASSERT_TRUE(c->Send("SOUR:POW:PORT1 -10;:SOUR:POW:PORT1:CORR:COLL\n"));
  ASSERT_TRUE(RunUntil([&] { return Waiting() == 1; }));
  c->Disconnect();
  ASSERT_TRUE(RunUntil([&] { return Range(0).Corrections().GetPowerCorrRange(0) != nullptr && state.State != 1; }));
  ASSERT_TRUE(RunUntil([&] { return Waiting() == 0; }));
  c = Client();
  EXPECT_EQ(c->Query("SOUR:POW:PORT1:CORR?"), "1");
  ExpectTable("SOUR:POW:PORT1:CORR:DATA?", kTracking, 0.05);
  EXPECT_EQ(Error(), "0,\"No error\"");
}

}  // namespace power_cal_collection_test
}  // namespace orbel::test
