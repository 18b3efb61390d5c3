#pragma once
// The factory test form on the emulated module under the main window with the session's service
// object, as the program composes them: its overrides reach the engine's programmes, every
// preset resets its settings, and its meter is the emulated NRP-Z reading the port the test
// names. Test sizes for the long pages.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "link/power_meter/power_meter.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "factory_source_offset.h"
#include "main_window_on_module.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "support/link/meter_over_libraries.h"
#include "support/platform/emulated_sensor.h"
#include "support/sweep/swept_channels.h"
#include "verify/factorytest/factory_test.h"

namespace orbel::test {

// The program's meter with a hook before each reading, where a test changes the bench.
class HookedMeter final : public PowerSensorMeter {
public:
  explicit HookedMeter(TPowerMeter& meter) : meter_(meter) {}
  bool Connect() override { return meter_.Connect(); }
  bool Measure(double& watts, double frequency) override {
    if (beforeRead) beforeRead();
    return meter_.Measure(watts, frequency);
  }
  void Disconnect() override { meter_.Disconnect(); }
  bool Connected() const override { return meter_.Connected(); }
  std::string SensorModel() const override { return meter_.SensorModel(); }
  std::string AdapterFileName() const override { return meter_.AdapterFileName(); }

  std::function<void()> beforeRead;

private:
  TPowerMeterSensor meter_;
};

// A point command's source port, attenuator step and DAC code, from the module's call log.
struct LoggedPoint {
  int port = 0, att = 0, dac = 0;
};

class FactoryTestOnModule : public MainWindowOnModule {
protected:
  FactoryTestOnModule() {
    libraries.meter.SetPowerMeterType(PowerMeterKind::Nrpz);
    sensor.Run("nrpz NRP-Z21");
    SensorOn(0);
    service = std::make_unique<TService>(&meter, &context);
    context.service = service.get();
    swept->serviceOverrides = [this] { return service->Overrides(); };
    main->Analyzer().ResetServiceState = [this] { service->Reset(); };
    FactoryTestPacing pacing;
    pacing.settlePoints = 50;
    pacing.settleAveraging = 2;
    pacing.transientAveraging = pacing.transientRampAveraging = 20;
    form = std::make_unique<TFactoryTest>(PerfTestSession{&context, &waits, {}, nullptr, nullptr}, pacing, nullptr);
  }
  ~FactoryTestOnModule() override {
    form.reset();
    main->Analyzer().ResetServiceState = nullptr;
    swept->serviceOverrides = nullptr;
    context.service = nullptr;
    service.reset();
    libraries.meter.Disconnect();
  }

  // The sensor on port 0 or 1 of the module.
  void SensorOn(int port) { sensor.Run("source module " + swept->env.resourceName + " port" + std::to_string(port + 1)); }
  std::string Verdict(int item) const { return form->Protocol().Conclusion(item); }
  std::string PassOrFail(bool pass) const { return pass ? form->Protocol().PassText() : form->Protocol().FailText(); }

  // The bytes of each call-log line of the control word, least significant first.
  std::vector<std::vector<unsigned>> LoggedBytes(std::uint32_t word) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "control 0x%x ", static_cast<unsigned>(word));
    std::vector<std::vector<unsigned>> records;
    for (const std::string& line : swept->Logged(prefix)) {
      std::vector<unsigned> bytes;
      const char* p = line.c_str() + std::string(prefix).size();
      const char* end = line.c_str() + line.size();
      while (p < end) {
        while (p < end && *p == ' ') ++p;
        unsigned byte = 0;
        const auto r = std::from_chars(p, end, byte);
        if (r.ec != std::errc()) break;
        bytes.push_back(byte);
        p = r.ptr;
      }
      records.push_back(std::move(bytes));
    }
    return records;
  }
  // The settling delays (ticks of 100 ns) of the step records logged since the log was cleared:
  // bytes 2 to 5 of each record.
  std::set<std::uint32_t> StepDelays() {
    std::set<std::uint32_t> ticks;
    for (const auto& bytes : LoggedBytes(0xfffc)) {
      std::uint32_t value = 0;
      for (std::size_t b = 0; b < 4 && b < bytes.size(); ++b) value |= bytes[b] << (8 * b);
      ticks.insert(value);
    }
    return ticks;
  }

  // Port 0..1's source with the terms, offset (plus extra dB) so that the 10 dBm test level
  // needs attenuator step 0 and 1 dB of DAC at the top frequency.
  void OffsetSource(int port, double extra = 0, const std::string& terms = "") {
    offsets[port] = OffsetBenchSource([this](const std::string& c) { return swept->Command(c); }, *service,
                                      *GetActiveChannel(main->Analyzer()).ScanRange, waits,
                                      [this](int p, double& w, double& f) { return swept->BenchPortPower(p, w, f); },
                                      form->Limits().PowerTestLevel, port, extra, terms);
  }
  double offsets[2] = {0, 0};

  // The point commands logged since the log was cleared with "log points on".
  std::vector<LoggedPoint> LoggedPoints() {
    std::vector<LoggedPoint> points;
    for (const std::string& line : swept->Logged("point ")) {
      LoggedPoint p;
      if (std::sscanf(line.c_str(), "point port %d att %d dac %d", &p.port, &p.att, &p.dac) == 3) points.push_back(p);
    }
    return points;
  }

  EmulatedSensor sensor;
  MeterOverLibraries libraries;
  HookedMeter meter{libraries.meter};
  std::unique_ptr<TService> service;
  std::unique_ptr<TFactoryTest> form;
};

}  // namespace orbel::test
