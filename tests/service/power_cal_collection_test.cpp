// SOURce#:POWer:PORT#:CORRection:COLLect[:ACQuire] over the raw socket on the emulated module:
// the connection parks while the service's power-sensor sweep runs from the loop, the installed
// table is the set power minus the meter's power, and the failures answer in the command's form.
#include "calkit/cal_data_parts.h"
#include "calkit/cal_hosts.h"
#include "calkit/cal_measure.h"
#include "model/channel_services.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/scpi/sweep_host.h"
#include "trace_cal_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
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
  bool connectable = true;
  double watts = 0.25e-3;
  int readings = 0;
};

class PowerCalCollection : private TraceAndCalParts, public SweepHost {
protected:
  PowerCalCollection() {
    InstallCalMeasureState(&state);
    InstallCalService(&service);
    c = Client();
  }
  ~PowerCalCollection() override {
    c.reset();
    InstallCalService(nullptr);
    InstallCalMeasureState(nullptr);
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
  void ExpectTable(const std::string& query, double correction) {
    const std::vector<double> v = Reals(query);
    ASSERT_EQ(v.size(), 5u) << query;
    for (double x : v) EXPECT_NEAR(x, correction, 1e-6) << query;
  }
  std::string Error() { return c->Query("SYST:ERR?").value_or(""); }

  CalMeasureState state;
  FixedMeter meter;
  TService service{&meter};
  std::unique_ptr<LineClient> c;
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
  EXPECT_EQ(GetTCalData(0).PowerCalPort, 1) << "the measured port stays the power calibration port";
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

}  // namespace power_cal_collection_test
}  // namespace orbel::test
