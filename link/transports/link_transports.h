#pragma once
// The transports of a connection and its two threads in the program: the simulation transport
// when the device is in simulation mode, the PXI transport otherwise.
#include "link/threads/custom_thread.h"

#include <memory>

namespace orbel {

class TDevice;
class TLinkEnvironment;
class TDemoSimulation;

TTransportFactory MakeLinkTransports(TDevice& device, TLinkEnvironment& environment,
                                     std::shared_ptr<TDemoSimulation> simulation);

}  // namespace orbel
