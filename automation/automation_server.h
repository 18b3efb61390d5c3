#pragma once
// The automation server module of the program: the bridge's listener in the lock folder, the
// class entries of the eight application classes (published all or none, once the start-up
// has made the engine, the device and the channels), the class factories behind them, and the
// quit rule of a program that an activation started (/Automation): when its last object goes,
// it posts the program's normal shut-down. A program started by a user never ends that way.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/com/bridge_server.h"
#include "platform/event_loop.h"

namespace orbel {
struct AnalyzerContext;
}

namespace orbel::automation {

class AutomationServer {
public:
  // `shutdown` is the program's normal shut-down, run from the loop. The objects the clients
  // create act on `context` (null: the installed modules); it must outlive the server.
  AutomationServer(platform::EventLoop& loop, bool automationStarted, std::function<void()> shutdown,
                   const AnalyzerContext* context = nullptr, com::BridgeLimits limits = {});
  // Answers parked calls "Finalized", withdraws the entries and closes every connection.
  ~AutomationServer();
  AutomationServer(const AutomationServer&) = delete;
  AutomationServer& operator=(const AutomationServer&) = delete;

  // The start-up step: fills the type-library lookup from the registry, listens and publishes
  // the class entries. False (the reason logged) when nothing was published: no private lock
  // folder, another program's live entries, a socket or entry that could not be made. The
  // program goes on starting either way.
  bool Publish();
  bool Published() const { return published_; }

  com::BridgeServer& Bridge() { return bridge_; }
  // The peer check (tests stand in for another user).
  void SetPeerCheck(std::function<bool(uid_t)> accept);

private:
  void Withdraw();

  platform::EventLoop& loop_;
  bool automationStarted_;
  std::function<void()> shutdown_;
  com::BridgeServer bridge_;
  std::optional<std::string> folder_;
  bool published_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The class factory of the eight classes: a new object of the class for iid on that session
// (null: the installed modules), or REGDB_E_CLASSNOTREG for a CLSID that is not one of them.
com::HRESULT CreateApplicationInstance(const AnalyzerContext* context, const com::Guid& clsid, const com::Guid& iid,
                                       void** object);

}  // namespace orbel::automation
