#pragma once
// A channel of the trace folder's traces without an engine, for the service's point-by-point
// loops on the manual clock: each requested sweep completes from the main loop (after storing
// the R-receiver records a test scripts) unless the test holds the records back; a scripted
// meter answers each reading and records where it was read.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "instrument/analyzer_context.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/channel/channel_services.h"
#include "model/raw/raw_point_data.h"
#include "model/raw/raw_scan_range.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "service/power_sensor_meter.h"
#include "service/service.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {

// A meter that answers 1 mW per GHz of the frequency and records where it was read.
class ScriptedMeter final : public PowerSensorMeter {
public:
  bool Connect() override {
    ++connects;
    return connectable;
  }
  bool Measure(double& watts, double frequency) override {
    frequencies.push_back(frequency);
    if (onRead) onRead(frequencies.size());
    watts = nanAt == frequencies.size() ? std::numeric_limits<double>::quiet_NaN() : 1e-3 * frequency / 1e9;
    return failAt != frequencies.size();
  }
  void Disconnect() override { ++disconnects; }
  bool Connected() const override { return connects > disconnects; }
  std::string SensorModel() const override { return sensorModel; }
  std::string AdapterFileName() const override { return adapterFile; }
  bool connectable = true;
  std::size_t failAt = 0;  // 1-based reading that fails; 0 none
  std::size_t nanAt = 0;   // 1-based reading that answers NaN; 0 none
  std::function<void(std::size_t)> onRead;
  std::vector<double> frequencies;
  int connects = 0, disconnects = 0;
  std::string sensorModel, adapterFile = "None";
};

// The lock page: records captions and hands the test the lock it gave out.
class LockingWindow final : public MainWindowServices {
public:
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
  std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string& sub) override {
    ++*begins;
    *captions = caption + "/" + sub;
    auto lock = std::make_unique<MeasurementLock>([this] { EndMeasurementLock(); });
    *given = lock.get();
    return lock;
  }
  void EndMeasurementLock() {
    ++*ends;
    *given = nullptr;
  }
  int* begins;
  int* ends;
  std::string* captions;
  MeasurementLock** given;
};

struct PowerSensorTraceSeam : ::testing::Test {
  PowerSensorTraceSeam() : loop(platform::PollEventLoop::ClockKind::Manual) {
    platform::installMainLoop(&loop);
    InstallChannelParts(&parts);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    views = std::make_unique<ChannelsInUse>(std::vector<TChannel*>{channel.get()});
    InstallChannelViews(views.get());
    TScanRange& r = Range();
    r.Plan().BeginUpdate();
    r.Plan().SetStartFrequency(1e9);
    r.Plan().SetStopFrequency(3e9);
    r.Plan().SetPoints(201);
    r.Plan().EndUpdate();
    r.Raw().OnSweepRequest = [this](TRawScanRange& range, int) {
      ++requests;
      const bool fixed = Range().IsFixedPointMode();
      if (recordsArrive && (!fixed || fixedRecordsArrive)) loop.post([this, &range, fixed] {
          if (refMagnitude) StoreRefRecords(fixed);
          range.NotifySweepDone();
        });
    };
    window.begins = &begins;
    window.ends = &ends;
    window.captions = &captions;
    window.given = &lock;
    session.window = &window;
  }
  ~PowerSensorTraceSeam() override {
    InstallChannelViews(nullptr);
    channel.reset();
    InstallChannelParts(nullptr);
    platform::installMainLoop(nullptr);
  }
  TScanRange& Range() const { return *channel->ScanRange; }
  TTrace& ActiveTrace() const { return GetActiveTraceOfActiveChannel(); }
  double Reading(int port, int i) const {
    const double v = Range().GetPowerSensorValue(port, i);
    return v * v / 1000;
  }
  // Source port 0's records of the swept points: the R receivers read refMagnitude(i, fixed).
  void StoreRefRecords(bool fixed) {
    TScanRange& r = Range();
    const int first = fixed ? r.GetFixedPointIndex() : 0, last = fixed ? first : r.Plan().Count() - 1;
    for (int i = first; i <= last; ++i) {
      TRawPointData record;
      record.test[0] = record.test[1] = Complex{1, 0};
      record.ref[0] = record.ref[1] = Complex{refMagnitude(i, fixed), 0};
      r.PointArrived(0, i, record);
    }
  }

  platform::PollEventLoop loop;
  TraceChannelParts parts;
  FObjectPtr<TChannel> channel;
  std::unique_ptr<ChannelsInUse> views;
  ScriptedMeter meter;
  LockingWindow window;
  AnalyzerContext session;
  TService service{&meter, &session};
  bool recordsArrive = true, fixedRecordsArrive = true;
  std::function<double(int i, bool fixed)> refMagnitude;
  int requests = 0, begins = 0, ends = 0;
  std::string captions;
  MeasurementLock* lock = nullptr;
};

}  // namespace orbel::test
