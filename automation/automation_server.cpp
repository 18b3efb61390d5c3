/*
 * Makes the application classes reachable from other processes and ends an activated program once
 * its last object is gone. Publish looks for a live server, opens the bridge's socket and then
 * writes the class entries that point to it; any failure leaves nothing published. A request that
 * comes over the bridge goes through CreateApplicationInstance to the creator of the matching
 * class. Withdraw undoes the entries, and the destructor calls it before it stops the bridge.
 */
#include "automation/automation_server.h"

#include <cstdio>
#include <unistd.h>
#include <vector>

#include "automation/application_classes.h"
#include "automation/server_registration.h"
#include "automation/type_library.h"
#include "platform/com/bridge_client.h"
#include "platform/com/class_entries.h"
#include "platform/com/com_object.h"
#include "platform/ipc/named_mutex.h"

namespace orbel::automation {
namespace {

std::vector<com::Guid> ApplicationClsids() {
  std::vector<com::Guid> ids;
  for (const ApplicationClass& c : ApplicationClasses()) ids.push_back(c.clsid);
  return ids;
}

// GetTypeInfo's member list over the bridge, from the interface's own table.
std::vector<com::BridgeMember> DescribeInterface(const com::Guid& iid) {
  // The list stays empty for an interface that is not in the library's table. Otherwise it has one
  // entry for each table row, in table order.
  std::vector<com::BridgeMember> members;
  for (std::size_t i = 0; i < kOrbelLibInterfaceCount; ++i) {
    const InterfaceInfo& info = *kAllOrbelLibInterfaces[i];
    if (!(info.iid == iid)) continue;
    for (int m = 0; m < info.memberCount; ++m) {
      const MemberInfo& member = info.members[m];
      const std::uint16_t kind = member.kind == typelib::MemberKind::Get   ? com::kDispatchPropertyGet
                                 : member.kind == typelib::MemberKind::Put ? com::kDispatchPropertyPut
                                                                           : com::kDispatchMethod;
      std::u16string name;
      // Widening char by char is right only for ASCII names; a multi-byte UTF-8 character would
      // become several wrong units.
      for (const char* c = member.name; *c; ++c) name.push_back(static_cast<char16_t>(*c));
      members.push_back({member.dispid, kind, std::move(name)});
    }
    break;
  }
  return members;
}

void LogServer(const std::string& text) { std::fprintf(stderr, "orbel automation server: %s\n", text.c_str()); }

}  // namespace

com::HRESULT CreateApplicationInstance(const AnalyzerContext* context, const com::Guid& clsid, const com::Guid& iid,
                                       void** object) {
  if (!object) return com::E_POINTER;
  *object = nullptr;
  // The out pointer is null by now, so an unknown class gives the caller null along with the error
  // code.
  const ApplicationClass* c = FindApplicationClass(clsid);
  if (!c) return com::REGDB_E_CLASSNOTREG;
  return c->create(context, iid, object);
}

AutomationServer::AutomationServer(platform::EventLoop& loop, bool automationStarted, std::function<void()> shutdown,
                                   const AnalyzerContext* context, com::BridgeLimits limits)
    : loop_(loop),
      automationStarted_(automationStarted),
      shutdown_(std::move(shutdown)),
      bridge_(loop, com::BridgeServer::Hooks{[context](const com::Guid& clsid, const com::Guid& iid, void** object) {
                                                   return CreateApplicationInstance(context, clsid, iid, object);
                                                 },
                                                 &DescribeInterface, {}}, limits) {
  // The quit rule: posted, never run inside the Release that let go of the last object.
  com::SetModuleUnlockedHandler([this, alive = alive_] {
    // A program that a user started stays open when its last object goes; so does one without a
    // shut-down function.
    if (!automationStarted_ || !shutdown_) return;
    loop_.post([shutdown = shutdown_, alive] {
      // The server may be destroyed between the post and this run, so the task holds its own copy
      // of the function and a share of the flag, and never touches the server.
      if (*alive) shutdown();
    });
  });
}

// The flag goes down first, so a shut-down already posted does nothing. The handler holds a bare
// pointer to this server and must be cleared before the members die. The entries go before the
// bridge stops, so they do not point to a closed socket.
AutomationServer::~AutomationServer() {
  *alive_ = false;
  com::SetModuleUnlockedHandler({});
  Withdraw();
  bridge_.Stop();
}

void AutomationServer::SetPeerCheck(std::function<bool(uid_t)> accept) {
  bridge_.SetPeerCheck(std::move(accept));
}

bool AutomationServer::Publish() {
  if (published_) return true;
  if (!LoadRegisteredTypeLibrary())
    LogServer("the type library is not registered (run the program with /regserver): late binding fails");
  const std::optional<std::filesystem::path> folder = platform::lockFolder();
  if (!folder) {
    LogServer("no private lock folder: no class entry is published");
    return false;
  }
  const std::vector<com::Guid> clsids = ApplicationClsids();
  // Another program that serves already keeps its socket: this one does not listen at all.
  for (const com::Guid& clsid : clsids) {
    const std::optional<com::ClassEntry> standing = com::ReadClassEntry(*folder, clsid);
    // An entry with this process's own id or one whose server is no longer live does not block
    // publishing.
    if (standing && standing->pid != ::getpid() && com::ClassEntryIsLive(*standing)) {
      LogServer("another program (process " + std::to_string(standing->pid) +
                ") serves the classes: this program runs without publishing them");
      return false;
    }
  }
  const std::filesystem::path socket = *folder / ("automation-" + std::to_string(::getpid()) + ".sock");
  // Listening comes before publishing, so a client that finds an entry finds a socket behind it.
  // Process 4711 would listen on automation-4711.sock.
  if (auto fault = bridge_.Listen(socket)) {
    LogServer(*fault + ": no class entry is published");
    return false;
  }
  std::string why;
  // Another program can publish between the check above and this call, hence the second OthersLive
  // outcome.
  switch (com::PublishClassEntries(*folder, clsids, com::ClassEntry{socket, ::getpid()}, why)) {
    case com::PublishResult::Published:
      folder_ = folder->string();
      published_ = true;
      return true;
    case com::PublishResult::OthersLive:
      LogServer(why + ": this program runs without publishing its classes");
      break;
    case com::PublishResult::Failed:
      LogServer(why + ": no class entry is published");
      break;
  }
  // Without entries the socket serves no purpose, so both failing cases close it again.
  bridge_.Stop();
  return false;
}

void AutomationServer::Withdraw() {
  // The folder is set only together with this flag, so the check also guards the dereference of
  // folder_ below.
  if (!published_) return;
  const std::vector<com::Guid> clsids = ApplicationClsids();
  com::WithdrawClassEntries(*folder_, clsids, ::getpid());
  published_ = false;
}

}  // namespace orbel::automation
