#pragma once
// The service object on the bench: the engine on the emulated PXI module (noise off) sweeping
// the channels of trace parts over calibration data, the active channel in use, the service
// object the session's and its manual settings the engine's overrides.
#include <memory>

#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "service/service.h"

#include "support/scpi/sweep_host.h"
#include "trace_cal_parts.h"

namespace orbel::test {

class ServiceBenchHost : private TraceAndCalParts, public SweepHost {
protected:
  explicit ServiceBenchHost(PowerSensorMeter* meter = nullptr,
                            platform::PollEventLoop::ClockKind clock = platform::PollEventLoop::ClockKind::Steady)
      : SweepHost(clock) {
    TDevice::Install(&swept.device);
    service = std::make_unique<TService>(meter, &context);
    context.service = service.get();
    context.engine = module.get();
    swept.serviceOverrides = [this] { return service->Overrides(); };
    Command("noise 0");
    // In use, as the program's active channel is: its traces decide what the range measures.
    GetActiveChannel(*swept.views).SetEnabled(true);
  }
  ~ServiceBenchHost() override {
    swept.serviceOverrides = nullptr;
    context.service = nullptr;
    service.reset();
    TDevice::Install(nullptr);
  }

  std::unique_ptr<TService> service;
};

}  // namespace orbel::test
