#include "link/transports/link_transports.h"

#include "link/transports/demo_usb_io.h"
#include "link/device.h"
#include "link/transports/pxi_io.h"

namespace orbel {

TTransportFactory MakeLinkTransports(TDevice& device, TLinkEnvironment& environment,
                                     std::shared_ptr<TDemoSimulation> simulation) {
  return [&device, &environment, simulation = std::move(simulation)]() -> std::unique_ptr<TAbstractUsbIO> {
    if (device.DemoMode) return std::make_unique<TDemoUsbIO>(simulation);
    return std::make_unique<TPxiIO>(device, environment);
  };
}

}  // namespace orbel
