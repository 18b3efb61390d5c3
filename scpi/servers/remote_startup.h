#pragma once
// The global status registers and the remote servers of the program: created in that order
// from the command line and "Setup.dat", the HiSLIP resource hook set for the instrument link,
// saved and closed in order at shut-down. The registers' notifications reach every connection
// of both servers.
#include <functional>
#include <memory>
#include <vector>

#include "app/startup/startup_options.h"
#include "scpi/status/gpib.h"
#include "scpi/servers/hislip_server.h"
#include "scpi/servers/socket_server.h"

namespace orbel {

struct AnalyzerContext;

class TProgramLinkEnvironment;

class RemoteStartup {
public:
  // The link environment (optional) answers the HiSLIP resource through this object's server.
  RemoteStartup(platform::EventLoop& loop, const StartupOptions& options,
                std::vector<std::uint16_t> hislipFallbackPorts = THislipSvr::DefaultFallbackPorts(),
                TProgramLinkEnvironment* linkEnvironment = nullptr, GlobalStatusSources statusSources = {});
  ~RemoteStartup();
  RemoteStartup(const RemoteStartup&) = delete;
  RemoteStartup& operator=(const RemoteStartup&) = delete;

  TGPIB& GlobalRegisters() { return *gpib_; }
  TSocketSvr& SocketServer() { return *socket_; }
  THislipSvr& HislipServer() { return *hislip_; }
  // Both servers' clients are held (accepted, not read) until the program's start-up has ended.
  void SetClientInputHeld(bool held) {
    socket_->SetInputHeld(held);
    hislip_->SetInputHeld(held);
  }
  // The analyzer session of both servers' connections, those open and those to come; a HiSLIP
  // client's remote and local control reaches its main window.
  void SetContext(const AnalyzerContext* context);
  // The global status notifications go to the parsers of both servers.
  void ForEachParser(const std::function<void(CScpiParser&)>& fn);
  // The shut-down's save: registers, raw socket, then HiSLIP; each closes its server. Runs once.
  void SaveAndClose();

private:
  std::unique_ptr<TGPIB> gpib_;
  std::unique_ptr<TSocketSvr> socket_;
  std::unique_ptr<THislipSvr> hislip_;
  TProgramLinkEnvironment* link_;
  const AnalyzerContext* context_ = nullptr;
  bool saved_ = false;
};

}  // namespace orbel
