#pragma once
// THislipSvr: the HiSLIP server. It answers the two initialisation messages, makes one
// THislipClient per Initialize and pairs it with the connection whose AsyncInitialize names
// its session from the same peer address, and hands every later event to the session.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup/startup_options.h"
#include "platform/watched_socket.h"
#include "scpi/servers/hislip_session.h"
#include "scpi/servers/server_switch.h"

namespace orbel {

struct AnalyzerContext;

class THislipSvr final : private HislipSessionHost {
public:
  static constexpr std::uint16_t kDefaultPort = 4880;
  // Tried in order when the configured port is busy at start.
  static std::vector<std::uint16_t> DefaultFallbackPorts();

  explicit THislipSvr(platform::EventLoop& loop, std::vector<std::uint16_t> fallbackPorts = DefaultFallbackPorts(),
                      const CommandHandlerTable& handlers = CommandHandlers());
  ~THislipSvr() override;
  THislipSvr(const THislipSvr&) = delete;
  THislipSvr& operator=(const THislipSvr&) = delete;

  // Reads "Setup.dat" and the command line, then starts (unless the command line said off).
  void DataModuleCreate(const StartupOptions& options);
  // Opens on the configured port, else on the first free fallback port.
  void Start();
  // Switching on or changing the port opens on the configured port only, without fallback.
  void SetEnabled(bool on) { switch_.SetEnabled(on); }
  void SetPort(std::uint16_t port) { switch_.SetPort(port); }
  bool Enabled() const { return switch_.Enabled(); }
  std::uint16_t Port() const { return switch_.Port(); }
  bool Active() const { return listener_.isOpen(); }
  const std::string& ListenAddress() const { return listenAddress_; }
  void SaveSettings();
  void Close();

  // "TCPIP0::<address>::hislip0[,<port>]::INSTR".
  std::string GetVisaResource() const;
  std::string InfoText() const;
  void ShowInfo() const;
  std::function<void()> OnChange;
  // Before OnChange, at every change of the switch or the port: the VISA resource may differ.
  std::function<void()> OnResourceChange;
  // The main window's remote state (0 local, 1 remote, 2 remote with local lockout).
  std::function<void(int)> OnRemoteState;

  // While held, connections are accepted and the initialisation handshake is answered, but no
  // session reads its channels: the program's start-up runs first. Released, each session
  // handles what its peer sent meanwhile, in order.
  void SetInputHeld(bool held);
  bool InputHeld() const { return inputHeld_; }
  // The analyzer session of every connection's parser from now on (not owned).
  void SetContext(const AnalyzerContext* context) { context_ = context; }

  // Takes a connected descriptor as if the listener had accepted it (a socket pair fed as a
  // peer would, in the fuzz targets).
  void AdoptConnection(platform::UniqueFd fd) { Accept(std::move(fd)); }

  void ForEachParser(const std::function<void(CScpiParser&)>& fn);
  std::size_t SessionCount() const;
  std::size_t ConnectionCount() const { return channels_.size(); }
  // What the sessions' queues of received messages hold against their bound.
  std::size_t QueuedInputBytes() const;

private:
  bool Open();
  void Changed() {
    if (OnResourceChange) OnResourceChange();
    if (OnChange) OnChange();
  }
  std::string PortSuffix() const;
  void Accept(platform::UniqueFd fd);
  void OnChannelReady(HislipChannel& channel, platform::IoReady ready);
  void ReadInitialization(HislipChannel& channel);
  void HandleInitialize(HislipChannel& channel, const HislipHeader& header);
  void HandleAsyncInitialize(HislipChannel& channel, const HislipHeader& header);
  void EndChannel(HislipChannel& channel);
  void StopUnpairedTimer(HislipChannel& channel);
  // At a cap: closes the paired session idle longest, if one has been idle long enough.
  bool CloseIdleLongest();
  std::size_t OpenChannelCount() const;

  bool Lock(THislipClient& session) override;
  bool Unlock(THislipClient& session) override;
  bool LockHeld() const override { return lockOwner_ != nullptr; }
  void RemoteState(int state) override {
    if (OnRemoteState) OnRemoteState(state);
  }
  void SessionEnded(THislipClient& session) override;

  platform::EventLoop& loop_;
  const CommandHandlerTable& handlers_;
  std::vector<std::uint16_t> fallbackPorts_;
  platform::TcpListener listener_;
  std::vector<std::unique_ptr<HislipChannel>> channels_;
  std::vector<std::unique_ptr<THislipClient>> sessions_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  const THislipClient* lockOwner_ = nullptr;
  bool inputHeld_ = false;
  const AnalyzerContext* context_ = nullptr;
  std::uint16_t sessionCounter_ = 0;
  ServerSwitch switch_{kDefaultPort, [this] { Open(); }, [this] { Close(); }, [this] { Changed(); }};
  std::string listenAddress_ = "127.0.0.1";
  std::string listenAddressText_ = "127.0.0.1";
  StartupOptions options_;
};

}  // namespace orbel
