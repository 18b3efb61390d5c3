#pragma once
// TSocketSvr: SCPI over plain TCP, one CSocketClient per accepted connection. Off unless
// enabled; port, state and listen address come from "Setup.dat" and the command line.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/startup_options.h"
#include "platform/watched_socket.h"
#include "scpi/servers/kept_response_memory.h"
#include "scpi/servers/server_switch.h"
#include "scpi/servers/socket_client.h"

namespace orbel {

struct AnalyzerContext;

class TSocketSvr {
public:
  static constexpr std::uint16_t kDefaultPort = 5025;

  // The handler table is the program's unless a test gives its own.
  explicit TSocketSvr(platform::EventLoop& loop, const CommandHandlerTable& handlers = CommandHandlers());
  ~TSocketSvr();
  TSocketSvr(const TSocketSvr&) = delete;
  TSocketSvr& operator=(const TSocketSvr&) = delete;

  // Reads "Setup.dat", applies the command line's port and switch over it and opens when on.
  void DataModuleCreate(const StartupOptions& options);
  void SetEnabled(bool on) { switch_.SetEnabled(on); }
  // Ports below 1024 are ignored; a change while on reopens.
  void SetPort(std::uint16_t port) { switch_.SetPort(port); }
  bool Enabled() const { return switch_.Enabled(); }
  std::uint16_t Port() const { return switch_.Port(); }
  bool Active() const { return listener_.isOpen(); }
  const std::string& ListenAddress() const { return listenAddress_; }
  // Stores what was not given for this run only, then closes.
  void SaveSettings();
  void Close();

  std::string InfoText() const;
  void ShowInfo() const;
  std::function<void()> OnChange;

  // While held, connections are accepted but none is read: the program's start-up runs first.
  // Released, each runs what its peer sent meanwhile, in order.
  void SetInputHeld(bool held);
  bool InputHeld() const { return inputHeld_; }
  // The analyzer session of every connection's parser from now on (not owned).
  void SetContext(const AnalyzerContext* context) { context_ = context; }

  // The global status notifications reach every open connection's parser.
  void ForEachParser(const std::function<void(CScpiParser&)>& fn);
  std::size_t ConnectionCount() const;
  // Memory held for the connections' input (the memory bound of a peer's flood).
  std::size_t HeldInputBytes() const;
  // An ended connection's large response memory, kept for the next large response.
  std::size_t KeptResponseBytes() const { return keptResponse_.KeptBytes(); }

private:
  void Open();
  void Accept(platform::UniqueFd fd);
  // At the cap: closes the connection idle longest, if one has been idle long enough.
  bool CloseIdleLongest();
  void Ended(CSocketClient& client);

  platform::EventLoop& loop_;
  const CommandHandlerTable& handlers_;
  platform::TcpListener listener_;
  KeptResponseMemory keptResponse_{loop_};  // outlives the clients, whose memory it takes
  std::vector<std::unique_ptr<CSocketClient>> clients_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool inputHeld_ = false;
  const AnalyzerContext* context_ = nullptr;
  ServerSwitch switch_{kDefaultPort, [this] { Open(); }, [this] { Close(); }, [this] {
                         if (OnChange) OnChange();
                       }};
  std::string listenAddress_ = "127.0.0.1";
  std::string listenAddressText_ = "127.0.0.1";  // as stored, written back by the save
  StartupOptions options_;
};

}  // namespace orbel
