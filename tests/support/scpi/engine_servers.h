#pragma once
// The raw-socket and HiSLIP servers on free loopback ports with the engine's status registers,
// the servers' own settings that other tests of this process left erased first.
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/files/data_folders.h"
#include "foundation/settings/fast_ini.h"
#include "scpi/servers/remote_startup.h"
#include "scpi/status/sweep_status_sources.h"
#include "support/free_loopback_port.h"

namespace orbel::test {

inline std::unique_ptr<RemoteStartup> StartEngineServers(platform::EventLoop& loop, TScanner& scanner) {
  TFastIni setup(GetSetupFilePath(true));
  setup.EraseSection("SocketSvrSetup");
  setup.EraseSection("HislipSvrSetup");
  setup.Save();
  StartupOptions options;
  options.socketServerGiven = options.socketServerOn = true;
  options.socketPortGiven = true;
  options.socketPort = FreeLoopbackPort();
  options.hislipPortGiven = true;
  options.hislipPort = FreeLoopbackPort();
  return std::make_unique<RemoteStartup>(loop, options, std::vector<std::uint16_t>{}, nullptr,
                                         SweepEngineStatusSources(scanner));
}

}  // namespace orbel::test
