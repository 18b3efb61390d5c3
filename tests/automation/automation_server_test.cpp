// The automation server in process on the emulated module: the class entries, the
// application members over the bridge, handles per connection, the quit rule, the peer checks,
// hostile frames, and a parked call that holds nothing else.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>

#include "app/main_window_services.h"
#include "automation/application_classes.h"
#include "automation/application_objects.h"
#include "automation/automation_server.h"
#include "automation/com_text.h"
#include "automation/pending_completion.h"
#include "automation_fixture.h"
#include "automation/type_library.h"
#include "link/device.h"
#include "platform/com/class_entries.h"
#include "platform/com/com_object.h"
#include "platform/ipc/named_mutex.h"
#include "support/remote_clients/automation_client.h"
#include "support/scoped_install.h"
#include "support/scpi/sweep_host.h"

namespace orbel::automation {
namespace automation_server_test {
namespace {

using orbel::test::AutomationClient;
using orbel::test::RemoteResult;

// The main window's rows as the methods reach them.
class RecordedWindow final : public MainWindowServices {
public:
  explicit RecordedWindow(std::vector<std::string>& calls) : calls_(calls) {}
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
  void Terminate() override { calls_.push_back("terminate"); }
  void SetMainWindowVisible(bool visible) override { calls_.push_back(visible ? "show" : "hide"); }

private:
  std::vector<std::string>& calls_;
};

class AutomationServing : public orbel::test::SweepHost {
protected:
  AutomationServing() {
    TDevice::Install(&swept.device);
    baseLocks = com::ModuleLockCount();
  }
  ~AutomationServing() override {
    server.reset();
    TDevice::Install(nullptr);
  }

  void Serve(bool automationStarted) {
    context.window = &window;
    server = std::make_unique<AutomationServer>(loop, automationStarted, [this] { ++shutdowns; }, &context);
    ASSERT_TRUE(server->Publish());
  }

  AutomationClient Attach(const com::Guid& clsid = IOrbel::kClsid) {
    com::HRESULT hr = com::S_OK;
    std::string why;
    auto client = AutomationClient::ConnectClass(clsid, hr, why);
    EXPECT_TRUE(client.has_value()) << why;
    if (!client) throw std::runtime_error(why);
    client->SetIdle([this] { loop.processEvents(std::chrono::milliseconds(1)); });
    return std::move(*client);
  }

  std::string Identification() {
    auto line = Client();
    return line->Query("*IDN?").value_or("(none)");
  }

  test::RegisteredLibraryCopy library{kOrbelLibInfo, ORBEL_TYPE_LIBRARY};
  std::vector<std::string> windowCalls;
  RecordedWindow window{windowCalls};
  std::unique_ptr<AutomationServer> server;
  int shutdowns = 0;
  std::int32_t baseLocks = 0;
};

TEST_F(AutomationServing, PublishesPrivateEntriesAndServesTheApplicationMembers) {
  Serve(false);
  const auto folder = *platform::lockFolder();
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat(server->Bridge().SocketPath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  for (const ApplicationClass& c : ApplicationClasses()) {
    const auto entry = com::ReadClassEntry(folder, c.clsid);
    ASSERT_TRUE(entry.has_value()) << c.progId;
    EXPECT_EQ(entry->pid, ::getpid());
    EXPECT_EQ(entry->socket, server->Bridge().SocketPath());
  }

  AutomationClient client = Attach();
  const com::BridgeHandle app = client.Create(IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  const RemoteResult name = client.Get(app, u"NAME");
  ASSERT_EQ(name.hr, com::S_OK);
  EXPECT_EQ(automation::BstrToUtf8(name.value.TextValue()), Identification());

  // Ready: 0 until the engine has started on the module, then 1 (not -1).
  EXPECT_EQ(client.Get(app, u"Ready").value.IntValue(), 0);
  Connect();
  ASSERT_TRUE(RunUntil([&] { return client.Get(app, u"Ready").value.IntValue() == 1; }));

  // Two reads of SCPI give two root objects.
  const com::BridgeHandle root1 = AutomationClient::ObjectOf(client.Get(app, u"SCPI"));
  const com::BridgeHandle root2 = AutomationClient::ObjectOf(client.Get(app, u"SCPI"));
  ASSERT_NE(root1, 0u);
  ASSERT_NE(root2, 0u);
  EXPECT_NE(root1, root2);
  const std::int32_t locks = com::ModuleLockCount();

  // A node getter's refusal: its number, the interface's IID, the message and no source.
  const com::BridgeHandle source = AutomationClient::ObjectOf(client.Get(root1, u"SOURce", {com::Variant::I4(1)}));
  const com::BridgeHandle power = AutomationClient::ObjectOf(client.Get(source, u"POWer"));
  const RemoteResult port = client.Get(power, u"PORT", {com::Variant::I4(3)});
  EXPECT_EQ(port.hr, com::MakeHresult(0x80040272));
  ASSERT_TRUE(port.error.has_value());
  EXPECT_EQ(port.error->guid, ISCPI_SOURce_POWer::kIid);
  EXPECT_EQ(port.error->description, u"Port index out of range");
  EXPECT_EQ(port.error->source, u"");
  EXPECT_EQ(com::ModuleLockCount(), locks + 2);  // SOURce and POWer, nothing for the refused PORT

  // Releasing everything gives every object back.
  for (com::BridgeHandle h : {power, source, root2, root1, app}) EXPECT_EQ(client.Release(h), com::S_OK);
  EXPECT_EQ(server->Bridge().HandleCount(), 0u);
  EXPECT_EQ(com::ModuleLockCount(), baseLocks);
  EXPECT_EQ(shutdowns, 0);  // a program started by a user never ends by the quit rule
}

TEST_F(AutomationServing, ApplicationObjectsInProcessKeepTheirIdentityAndTheErrorConvention) {
  auto app = test::NewNode<TOrbelImpl, IOrbel>();
  IOrbel* same = nullptr;
  ASSERT_EQ(app->get_Application(&same), com::S_OK);
  EXPECT_EQ(same, app.Get());
  same->Release();
  ISCPI* a = nullptr;
  ISCPI* b = nullptr;
  ASSERT_EQ(app->get_SCPI(&a), com::S_OK);
  ASSERT_EQ(app->get_SCPI(&b), com::S_OK);
  EXPECT_NE(a, b);
  a->Release();
  b->Release();
  // A failing application member: the application interface and its ProgID as the source.
  auto* object = static_cast<TOrbelImpl*>(app.Get());
  const com::HRESULT hr = object->Guard([]() -> com::HRESULT { throw EAbort("Injected", 222); });
  EXPECT_EQ(hr, HresultOfAbortNumber(222));
  const auto info = com::TakeErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->guid, IOrbel::kIid);
  EXPECT_EQ(info->source, u"Orbel.Application");
  EXPECT_EQ(info->description, u"Injected");
}

TEST_F(AutomationServing, EveryClassActivatesAndOnlyOrbelHasTheWindowMethods) {
  Serve(false);
  AutomationClient client = Attach();
  for (const ApplicationClass& c : ApplicationClasses()) {
    SCOPED_TRACE(c.progId);
    const com::BridgeHandle app = client.Create(c.clsid);
    ASSERT_NE(app, 0u);
    EXPECT_EQ(client.Get(app, u"NAME").hr, com::S_OK);
    const bool main = c.clsid == IOrbel::kClsid;
    for (const char16_t* method : {u"HIDE", u"SHOW", u"TERMinate"})
      EXPECT_EQ(client.Method(app, method).hr, main ? com::S_OK : com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(client.Release(app), com::S_OK);
  }
  // The methods call the main window's rows, as SYSTem:HIDE, SHOW and TERMinate do.
  EXPECT_EQ(windowCalls, (std::vector<std::string>{"hide", "show", "terminate"}));
  com::HRESULT hr = com::S_OK;
  EXPECT_EQ(client.Create(com::kIidDispatch, &hr), 0u);
  EXPECT_EQ(hr, com::REGDB_E_CLASSNOTREG);
}

TEST_F(AutomationServing, HandlesBelongToTheirConnectionAndGoWithIt) {
  Serve(true);
  AutomationClient a = Attach();
  AutomationClient b = Attach(ITessel617::kClsid);
  const com::BridgeHandle appA = a.Create(IOrbel::kClsid);
  const com::BridgeHandle appB = b.Create(ITessel617::kClsid);
  ASSERT_NE(appA, 0u);
  ASSERT_NE(appB, 0u);
  // Each client its own application object; one connection's handle means nothing on the other.
  const com::BridgeHandle rootA = AutomationClient::ObjectOf(a.Get(appA, u"SCPI"));
  EXPECT_EQ(b.Get(rootA == appB ? rootA + 1 : rootA, u"ABORt").hr, com::E_HANDLE);
  EXPECT_EQ(a.Get(0, u"NAME").hr, com::E_HANDLE);
  EXPECT_EQ(a.Get(9999, u"NAME").hr, com::E_HANDLE);
  std::uint32_t count = 0;
  EXPECT_EQ(a.AddRef(rootA, &count), com::S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(a.Release(rootA, &count), com::S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(a.Release(rootA), com::S_OK);
  EXPECT_EQ(a.Release(rootA), com::E_HANDLE);  // released twice
  // A handle number is never given again on its connection.
  const com::BridgeHandle rootA2 = AutomationClient::ObjectOf(a.Get(appA, u"SCPI"));
  EXPECT_GT(rootA2, rootA);

  // A kept CALCulate node holds the program after its application object went.
  const com::BridgeHandle calc = AutomationClient::ObjectOf(a.Get(rootA2, u"CALCulate", {com::Variant::I4(1)}));
  ASSERT_NE(calc, 0u);
  EXPECT_EQ(a.Release(rootA2), com::S_OK);
  EXPECT_EQ(a.Release(appA), com::S_OK);
  EXPECT_EQ(b.Release(appB), com::S_OK);
  loop.processEvents(std::chrono::milliseconds(0));
  EXPECT_EQ(shutdowns, 0);
  // A client that goes away (however it ended) gives back all its handles: the quit rule then
  // posts the normal shut-down, once, from the loop.
  { AutomationClient gone = std::move(a); }
  ASSERT_TRUE(RunUntil([&] { return server->Bridge().HandleCount() == 0; }));
  EXPECT_EQ(com::ModuleLockCount(), baseLocks);
  ASSERT_TRUE(RunUntil([&] { return shutdowns == 1; }));
}

// The SENSe objects of a channel not in use over the bridge: every getter succeeds and each call
// is a new object holding one lock, the leaves refuse the channel (201); releasing them all,
// or the client's going, gives every lock back.
TEST_F(AutomationServing, SenseObjectsOfAChannelNotInUseGiveBackTheirLocks) {
  Serve(false);
  Connect();
  // The handles in the order of their getters; the two SWEep objects at 4 and 5.
  const auto tree = [](AutomationClient& client) {
    std::vector<com::BridgeHandle> handles{client.Create(IOrbel::kClsid)};
    const auto node = [&](com::BridgeHandle parent, const std::u16string& name, std::vector<com::Variant> args = {}) {
      const com::BridgeHandle h = AutomationClient::ObjectOf(client.Get(parent, name, std::move(args)));
      EXPECT_NE(h, 0u);
      handles.push_back(h);
      return h;
    };
    const com::BridgeHandle sense = node(node(handles[0], u"SCPI"), u"SENSe", {com::Variant::I4(5)});
    const com::BridgeHandle correction = node(sense, u"CORRection");
    for (const char16_t* name : {u"SWEep", u"SWEep", u"ROSCillator", u"OFFSet", u"DATA"}) node(sense, name);
    node(node(correction, u"IMPedance"), u"INPut");
    node(node(correction, u"COLLect"), u"ACQuire");
    return handles;
  };
  AutomationClient client = Attach();
  const std::int32_t before = com::ModuleLockCount();
  std::vector<com::BridgeHandle> handles = tree(client);
  EXPECT_EQ(std::set<com::BridgeHandle>(handles.begin(), handles.end()).size(), handles.size());
  EXPECT_EQ(com::ModuleLockCount(), before + static_cast<std::int32_t>(handles.size()));
  EXPECT_EQ(client.Get(handles[4], u"POINts").hr, HresultOfAbortNumber(201));
  for (const com::BridgeHandle h : handles) EXPECT_EQ(client.Release(h), com::S_OK);
  EXPECT_EQ(com::ModuleLockCount(), before);

  tree(client);
  EXPECT_GT(com::ModuleLockCount(), before);
  { AutomationClient gone = std::move(client); }
  ASSERT_TRUE(RunUntil([&] { return server->Bridge().HandleCount() == 0; }));
  EXPECT_EQ(com::ModuleLockCount(), before);
}

// The interface requests over the socket: QueryInterface gives a new handle of the same object
// or E_NOINTERFACE and none; GetTypeInfoCount and GetTypeInfo describe the object's interface
// from the type library, a sibling's without the window methods.
TEST_F(AutomationServing, InterfaceRequestsAnswerOverTheSocket) {
  Serve(false);
  AutomationClient client = Attach();
  const com::BridgeHandle app = client.Create(IOrbel::kClsid);
  const com::BridgeHandle sibling = client.Create(ITessel617::kClsid);
  ASSERT_NE(app, 0u);
  ASSERT_NE(sibling, 0u);
  const auto request = [](com::BridgeRequest kind, com::BridgeHandle handle, const com::Guid& iid = {}) {
    com::BridgeRequestFrame q;
    q.kind = kind;
    q.handle = handle;
    q.iid = iid;
    return q;
  };
  constexpr auto kQuery = com::BridgeRequest::QueryInterface;
  constexpr auto kCount = com::BridgeRequest::GetTypeInfoCount;
  constexpr auto kDescribe = com::BridgeRequest::GetTypeInfo;
  struct Case {
    const char* what;
    com::BridgeRequestFrame request;
    com::HRESULT hr;
    bool newHandle;
    std::uint32_t count;
  };
  const Case cases[] = {
      {"its own interface", request(kQuery, app, IOrbel::kIid), com::S_OK, true, 0},
      {"IDispatch", request(kQuery, sibling, com::kIidDispatch), com::S_OK, true, 0},
      {"a sibling's interface", request(kQuery, app, ITessel617::kIid), com::E_NOINTERFACE, false, 0},
      {"a query on no handle", request(kQuery, 0, com::kIidDispatch), com::E_HANDLE, false, 0},
      {"the type information count", request(kCount, app), com::S_OK, false, 1},
      {"a count on an unknown handle", request(kCount, 9999), com::E_HANDLE, false, 0},
      {"type information on an unknown handle", request(kDescribe, 9999), com::E_HANDLE, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = client.Raw(c.request);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->hr, c.hr);
    EXPECT_EQ(r->count, c.count);
    EXPECT_EQ(r->handle != 0, c.newHandle);
    if (r->handle == 0) continue;
    // A handle of its own on the same object: it serves, and goes without taking the first.
    EXPECT_NE(r->handle, c.request.handle);
    EXPECT_EQ(client.Get(r->handle, u"NAME").hr, com::S_OK);
    EXPECT_EQ(client.Release(r->handle), com::S_OK);
  }
  EXPECT_EQ(server->Bridge().HandleCount(), 2u);

  const auto members = [&](com::BridgeHandle h, const com::Guid& iid) {
    std::map<std::u16string, std::uint16_t> kinds;
    const auto r = client.Raw(request(kDescribe, h));
    EXPECT_TRUE(r.has_value() && r->hr == com::S_OK && r->iid == iid);
    for (const com::BridgeMember& m : r ? r->members : std::vector<com::BridgeMember>{}) kinds[m.name] = m.kind;
    return kinds;
  };
  const auto mainMembers = members(app, IOrbel::kIid);
  EXPECT_EQ(mainMembers.at(u"NAME"), com::kDispatchPropertyGet);
  EXPECT_EQ(mainMembers.at(u"SCPI"), com::kDispatchPropertyGet);
  EXPECT_EQ(mainMembers.at(u"TERMinate"), com::kDispatchMethod);
  const auto siblingMembers = members(sibling, ITessel617::kIid);
  EXPECT_EQ(siblingMembers.at(u"Ready"), com::kDispatchPropertyGet);
  EXPECT_EQ(siblingMembers.count(u"TERMinate"), 0u);
  EXPECT_EQ(siblingMembers.count(u"HIDE"), 0u);
}

TEST_F(AutomationServing, OtherUsersAndOpenFoldersAreRefused) {
  Serve(false);
  // A peer of another user (the check's seam: the tests do not run as two users) is closed
  // before any request is read.
  server->SetPeerCheck([](uid_t) { return false; });
  {
    AutomationClient client = Attach();
    EXPECT_EQ(client.Create(IOrbel::kClsid), 0u);
    EXPECT_FALSE(client.Open());
  }
  server->SetPeerCheck({});
  // A folder that others may write is not trusted by the client.
  const auto folder = *platform::lockFolder();
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const com::Activation refused = com::ConnectToClass(IOrbel::kClsid);
  ::chmod(folder.c_str(), 0700);
  EXPECT_FALSE(refused.connection.has_value());
  EXPECT_EQ(refused.hr, com::CO_E_SERVER_EXEC_FAILURE);
  // A second program finds live entries (here: entries naming another live process and this
  // server's socket), runs without publishing and leaves them in place.
  for (const ApplicationClass& c : ApplicationClasses()) {
    ::unlink(com::ClassEntryPath(folder, c.clsid).c_str());
    std::string why;
    const com::Guid one[] = {c.clsid};
    ASSERT_EQ(com::PublishClassEntries(folder, one, {server->Bridge().SocketPath(), ::getppid()}, why),
              com::PublishResult::Published);
  }
  AutomationServer second(loop, false, [] {});
  EXPECT_FALSE(second.Publish());
  EXPECT_EQ(com::ReadClassEntry(folder, IOrbel::kClsid)->pid, ::getppid());
  EXPECT_NE(Attach().Create(IOrbel::kClsid), 0u);
  // A stale entry (its process gone) is replaced.
  const com::Guid orbel[] = {IOrbel::kClsid};
  std::string why;
  ::unlink(com::ClassEntryPath(folder, IOrbel::kClsid).c_str());
  ASSERT_EQ(com::PublishClassEntries(folder, orbel, {folder / "gone.sock", 0x3FFFFFFF}, why),
            com::PublishResult::Published);
  EXPECT_EQ(com::PublishClassEntries(folder, orbel, {server->Bridge().SocketPath(), ::getpid()}, why),
            com::PublishResult::Published);
  EXPECT_EQ(com::ReadClassEntry(folder, IOrbel::kClsid)->pid, ::getpid());
}

// Publishing is all or none: a start-up that cannot publish one entry leaves none of the
// eight and no socket, logs why, and the program goes on without them.
TEST_F(AutomationServing, APublishThatFailsPartWayLeavesNoEntryAndSaysWhy) {
  const auto folder = *platform::lockFolder();
  for (const ApplicationClass& a : ApplicationClasses()) std::filesystem::remove(com::ClassEntryPath(folder, a.clsid));
  const std::filesystem::path blocked = com::ClassEntryPath(folder, ApplicationClasses()[3].clsid);
  struct Case {
    const char* what;
    std::function<void()> spoil, mend;
    const char* logged;
  };
  const Case cases[] = {
      {"a directory at the fourth entry's path", [&] { std::filesystem::create_directory(blocked); },
       [&] { std::filesystem::remove(blocked); }, "cannot create "},
      {"no private lock folder", [&] { ::chmod(folder.c_str(), 0777); }, [&] { ::chmod(folder.c_str(), 0700); },
       "no private lock folder: no class entry is published"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil();
    AutomationServer failing(loop, false, [] {});
    testing::internal::CaptureStderr();
    const bool published = failing.Publish();
    const std::string log = testing::internal::GetCapturedStderr();
    c.mend();
    EXPECT_FALSE(published);
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    for (const ApplicationClass& a : ApplicationClasses())
      EXPECT_FALSE(std::filesystem::exists(com::ClassEntryPath(folder, a.clsid))) << a.progId;
    EXPECT_FALSE(std::filesystem::exists(folder / ("automation-" + std::to_string(::getpid()) + ".sock")));
  }
  // Mended, the same program publishes all eight.
  Serve(false);
  for (const ApplicationClass& a : ApplicationClasses())
    EXPECT_TRUE(std::filesystem::exists(com::ClassEntryPath(folder, a.clsid))) << a.progId;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<unsigned> list) {
  std::vector<std::uint8_t> out;
  for (unsigned b : list) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// A frame with a valid header whose body is what the case gives.
std::vector<std::uint8_t> Framed(std::uint16_t code, std::vector<std::uint8_t> body) {
  std::vector<std::uint8_t> f(8);
  const std::uint32_t length = static_cast<std::uint32_t>(body.size() + 4);
  std::memcpy(f.data(), &length, 4);
  const std::uint16_t version = com::kBridgeVersion;
  std::memcpy(f.data() + 4, &version, 2);
  std::memcpy(f.data() + 6, &code, 2);
  f.insert(f.end(), body.begin(), body.end());
  return f;
}

// A frame whose header is no request closes its connection; a request whose body cannot be read
// is answered with what is wrong in it, and its connection goes on. Others are served throughout.
TEST_F(AutomationServing, HostileFramesAreAnsweredOrCloseTheirConnectionAndOthersAreServed) {
  Serve(false);
  AutomationClient good = Attach();
  const com::BridgeHandle app = good.Create(IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  std::mt19937 random(7);
  std::vector<std::uint8_t> noise(4096);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  struct Hostile {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::optional<com::HRESULT> answer = std::nullopt;  // nothing: the connection closes
  };
  constexpr com::HRESULT kUnreadable = com::E_INVALIDARG;
  const std::vector<Hostile> cases = {
      {"random bytes", noise},
      {"length 0", Bytes({0, 0, 0, 0})},
      {"length 2^32 - 1", Bytes({0xFF, 0xFF, 0xFF, 0xFF})},
      {"above the bound", Bytes({0x01, 0x00, 0x00, 0x04, 1, 0, 1, 0})},
      {"cut off", Bytes({40, 0, 0, 0, 1, 0, 1, 0, 1, 2, 3})},
      {"wrong version", Bytes({4, 0, 0, 0, 9, 0, 1, 0})},
      {"unknown code", Framed(77, {})},
      {"a reply code", Framed(0x8001, {})},
      {"trailing bytes", Framed(3, {1, 0, 0, 0, 9}), kUnreadable},
      // Invoke on handle 1 with one BSTR that claims 2^31 units.
      {"text beyond its bound", Framed(8, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 8, 0, 1, 0, 0, 0, 0x80}),
       kUnreadable},
      // An R8 array of 2^32 - 1 elements in a few bytes.
      {"array beyond its bound",
       Framed(8, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 5, 0x20, 1, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
       kUnreadable},
      {"too many names", Framed(7, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}), kUnreadable},
      {"an unknown value type", Framed(8, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0x30, 0, 0, 0, 0, 0}),
       com::DISP_E_BADVARTYPE},
      {"values nested too deep", [] {
         std::vector<std::uint8_t> body = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0};
         for (int i = 0; i < 12; ++i) body.insert(body.end(), {0x0C, 0x20, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0});
         return Framed(8, body);
       }(),
       kUnreadable},
  };
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    AutomationClient hostile = Attach();
    ASSERT_EQ(::send(hostile.Fd(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
    if (std::string(c.what) == "cut off") ::shutdown(hostile.Fd(), SHUT_WR);
    if (c.answer) {
      std::uint16_t code = 0;
      std::memcpy(&code, c.bytes.data() + 6, 2);
      const auto reply = hostile.Connection().Receive(static_cast<com::BridgeRequest>(code));
      ASSERT_TRUE(reply.has_value());
      EXPECT_EQ(reply->hr, *c.answer);
      ASSERT_TRUE(reply->error.has_value());
      EXPECT_EQ(reply->error->guid, com::kNullGuid);
      EXPECT_EQ(reply->error->description.rfind(u"The request cannot be read: ", 0), 0u);
      // The connection goes on: its next request is served.
      EXPECT_NE(hostile.Create(IOrbel::kClsid), 0u);
      EXPECT_EQ(server->Bridge().ConnectionCount(), 2u);
    } else {
      ASSERT_TRUE(RunUntil([&] { return server->Bridge().ConnectionCount() == 1; }));
    }
    // The well-behaved client is served throughout.
    EXPECT_EQ(good.Get(app, u"NAME").hr, com::S_OK);
  }
  // A flood of connections: those beyond the bound are closed, the first client is served.
  std::vector<AutomationClient> flood;
  for (int i = 0; i < 80; ++i) {
    flood.push_back(Attach());
    loop.processEvents(std::chrono::milliseconds(0));  // the server accepts (or refuses) it
  }
  loop.processEvents(std::chrono::milliseconds(5));
  EXPECT_LE(server->Bridge().ConnectionCount(), com::BridgeLimits{}.maxConnections);
  EXPECT_EQ(good.Get(app, u"NAME").hr, com::S_OK);
  flood.clear();
  // Too many handles: the bound answers E_OUTOFMEMORY and nothing more is held.
  com::BridgeLimits small;
  small.maxHandlesPerConnection = 3;
  server.reset();
  server = std::make_unique<AutomationServer>(loop, false, [] {}, nullptr, small);
  ASSERT_TRUE(server->Publish());
  AutomationClient c = Attach();
  const com::BridgeHandle a = c.Create(IOrbel::kClsid);
  ASSERT_NE(AutomationClient::ObjectOf(c.Get(a, u"SCPI")), 0u);
  ASSERT_NE(AutomationClient::ObjectOf(c.Get(a, u"SCPI")), 0u);
  EXPECT_EQ(c.Get(a, u"SCPI").hr, com::E_OUTOFMEMORY);
  EXPECT_EQ(server->Bridge().HandleCount(), 3u);
}

// An Invoke whose one argument is a null text as the document writes it, its flag alone, is the
// member's call with a null text; an earlier writer's form (the flag 0, then an empty text) is
// answered as unreadable. The connection serves each next call.
TEST_F(AutomationServing, ANullTextArgumentIsItsFlagAloneAndTheConnectionGoesOn) {
  Serve(false);
  // What SCPI.CALCulate answers a null text in process.
  auto inProcess = test::NewNode<TOrbelImpl, IOrbel>();
  ISCPI* scpi = nullptr;
  ASSERT_EQ(inProcess->get_SCPI(&scpi), com::S_OK);
  const auto root = com::ComPtr<ISCPI>::Adopt(scpi);
  com::Variant own;
  const com::HRESULT ownHr =
      test::CallByName(*root.Get(), u"CALCulate", com::kDispatchPropertyGet, {com::Variant::Text(com::Bstr())}, &own);
  const std::optional<com::ErrorInfo> ownError = com::TakeErrorInfo();

  AutomationClient client = Attach();
  const com::BridgeHandle app = client.Create(IOrbel::kClsid);
  const com::BridgeHandle remoteRoot = AutomationClient::ObjectOf(client.Get(app, u"SCPI"));
  ASSERT_NE(remoteRoot, 0u);
  const auto invoke = [&](std::initializer_list<unsigned> argument) {
    std::vector<std::uint8_t> body(4);
    std::memcpy(body.data(), &remoteRoot, 4);
    const auto rest = Bytes({2, 0, 0, 0, 2, 0, 1, 0, 0, 0});  // DISPID 2, a property get, one argument
    body.insert(body.end(), rest.begin(), rest.end());
    const auto value = Bytes(argument);
    body.insert(body.end(), value.begin(), value.end());
    body.insert(body.end(), {0, 0, 0, 0});  // no named arguments
    return Framed(8, body);
  };
  const std::vector<std::uint8_t> flagAlone = invoke({8, 0, 0});
  // The client's own frames write the same bytes.
  com::BridgeRequestFrame q;
  q.kind = com::BridgeRequest::Invoke;
  q.handle = remoteRoot;
  q.dispid = 2;
  q.flags = com::kDispatchPropertyGet;
  q.args = {com::Variant::Text(com::Bstr())};
  EXPECT_EQ(com::EncodeRequest(q), flagAlone);

  ASSERT_EQ(::send(client.Fd(), flagAlone.data(), flagAlone.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(flagAlone.size()));
  const auto reply = client.Connection().Receive(com::BridgeRequest::Invoke);
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->hr, ownHr);
  EXPECT_EQ(reply->result.Type(), own.Type());
  ASSERT_EQ(reply->error.has_value(), ownError.has_value());
  if (ownError) {
    EXPECT_EQ(reply->error->guid, ownError->guid);
    EXPECT_EQ(reply->error->description, ownError->description);
  }
  EXPECT_EQ(client.Get(app, u"NAME").hr, com::S_OK);

  const std::vector<std::uint8_t> earlierForm = invoke({8, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(::send(client.Fd(), earlierForm.data(), earlierForm.size(), MSG_NOSIGNAL),
            static_cast<ssize_t>(earlierForm.size()));
  const auto refused = client.Connection().Receive(com::BridgeRequest::Invoke);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(refused->hr, com::E_INVALIDARG);
  EXPECT_EQ(client.Get(app, u"NAME").hr, com::S_OK);
}

// A client that sends and never reads: once its replies fill the socket, the server reads no
// more of its requests, so what it holds for that client stays at one request and one reply;
// the others are served throughout, and everything goes with the connection.
TEST_F(AutomationServing, AClientThatNeverReadsHoldsOneReplyAndOthersAreServed) {
  Serve(false);
  AutomationClient good = Attach();
  AutomationClient mute = Attach();
  const com::BridgeHandle app = good.Create(IOrbel::kClsid);
  const com::BridgeHandle muteApp = mute.Create(IOrbel::kClsid);
  ASSERT_NE(app, 0u);
  ASSERT_NE(muteApp, 0u);
  // The member list: the longest reply of a small request.
  com::BridgeRequestFrame q;
  q.kind = com::BridgeRequest::GetTypeInfo;
  q.handle = muteApp;
  const std::vector<std::uint8_t> frame = com::EncodeRequest(q);
  const auto reply = mute.Raw(q);
  ASSERT_TRUE(reply.has_value());
  const std::size_t oneExchange = frame.size() + com::EncodeReply(*reply).size();

  // The same request again and again, never reading; a send that takes part of a frame goes
  // on from there, so the stream stays whole.
  std::size_t sent = 0;
  bool full = false;
  for (int round = 0; round < 1000000 && !full; ++round) {
    const std::size_t at = sent % frame.size();
    const ssize_t n = ::send(mute.Fd(), frame.data() + at, frame.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) sent += static_cast<std::size_t>(n);
    full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    ASSERT_TRUE(n > 0 || full) << std::strerror(errno);
    loop.processEvents(std::chrono::milliseconds(0));
  }
  ASSERT_TRUE(full);
  for (int pass = 0; pass < 10; ++pass) loop.processEvents(std::chrono::milliseconds(0));
  EXPECT_LE(server->Bridge().BufferedBytes(), 2 * oneExchange);
  EXPECT_EQ(server->Bridge().ConnectionCount(), 2u);
  EXPECT_EQ(good.Get(app, u"NAME").hr, com::S_OK);
  EXPECT_LE(server->Bridge().BufferedBytes(), 2 * oneExchange);
  { AutomationClient gone = std::move(mute); }
  ASSERT_TRUE(RunUntil([&] { return server->Bridge().ConnectionCount() == 1; }));
  EXPECT_LT(server->Bridge().BufferedBytes(), frame.size());
  EXPECT_EQ(server->Bridge().HandleCount(), 1u);
}

// A member that waits as a trigger wait does: its completion holds until the engine has
// measured one more cycle (with the bus trigger source, until *TRG has come).
class TWaiter final : public com::IDispatch, protected com::ComObjectBase {
public:
  explicit TWaiter(TScanner& engine) : engine_(engine) {}
  com::HRESULT QueryInterface(const com::Guid& iid, void** object) override {
    if (iid != com::kIidUnknown && iid != com::kIidDispatch) return com::E_NOINTERFACE;
    *object = static_cast<com::IDispatch*>(this);
    AddRef();
    return com::S_OK;
  }
  std::uint32_t AddRef() override { return AddReference(); }
  std::uint32_t Release() override { return ReleaseReference(); }
  com::HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return com::S_OK;
  }
  com::HRESULT GetTypeInfo(std::uint32_t, std::uint32_t, com::ITypeInfo**) override { return com::E_NOTIMPL; }
  com::HRESULT GetIDsOfNames(const com::Guid&, const std::u16string_view* names, std::uint32_t count, std::uint32_t,
                             com::DispId* ids) override {
    if (count != 1 || names[0] != u"SingleSweep") return com::DISP_E_UNKNOWNNAME;
    ids[0] = 1;
    return com::S_OK;
  }
  com::HRESULT Invoke(com::DispId, const com::Guid&, std::uint32_t, std::uint16_t, com::DispParams*,
                      com::Variant* result, com::ExcepInfo*, std::uint32_t*) override {
    const int noted = engine_.CycleCount();
    TScanner& engine = engine_;
    return ReturnPending(std::make_unique<PendingCompletion>(
                             com::kIidDispatch,
                             [&engine, noted] {
                               return engine.CycleCount() == noted;
                             },
                             [](com::Variant* value) {
                               *value = com::Variant::I4(42);
                               return com::S_OK;
                             }),
                         result);
  }

private:
  TScanner& engine_;
};

const com::Guid kWaiterClass{0x3A17E2A0, 0x1, 0x2, {3, 4, 5, 6, 7, 8, 9, 10}};

TEST_F(AutomationServing, AParkedCallHoldsNoOtherClientNoSweepAndEndsByTriggerOrFinalized) {
  Connect();
  auto line = Client();
  ASSERT_EQ(line->Query("TRIG:SOUR BUS;*OPC?"), "1");
  com::BridgeServer bridge(loop, {[this](const com::Guid& clsid, const com::Guid& iid, void** object) {
                                    if (clsid == kWaiterClass) {
                                      auto waiter = std::make_unique<TWaiter>(*scanner);
                                      const com::HRESULT hr = waiter->QueryInterface(iid, object);
                                      if (com::Succeeded(hr)) waiter.release();
                                      return hr;
                                    }
                                    return CreateApplicationInstance(nullptr, clsid, iid, object);
                                  },
                                  {},
                                  {}});
  const auto socket = *platform::lockFolder() / "waiter.sock";
  ASSERT_EQ(bridge.Listen(socket), std::nullopt);
  const auto attach = [&] {
    std::string why;
    auto c = com::BridgeConnection::Connect(socket, why);
    EXPECT_TRUE(c.has_value()) << why;
    AutomationClient client(std::move(*c));
    client.SetIdle([this] { loop.processEvents(std::chrono::milliseconds(1)); });
    return client;
  };
  AutomationClient a = attach();
  AutomationClient b = attach();
  const com::BridgeHandle waiter = a.Create(kWaiterClass);
  const com::BridgeHandle app = b.Create(IOrbel::kClsid);
  ASSERT_NE(waiter, 0u);
  ASSERT_NE(app, 0u);

  // A's call parks its connection: the trigger it fired waits for *TRG (source BUS).
  const auto waitRequest = [&] {
    com::BridgeRequestFrame q;
    q.kind = com::BridgeRequest::Invoke;
    q.handle = waiter;
    q.dispid = 1;
    q.flags = com::kDispatchMethod;
    return q;
  }();
  ASSERT_TRUE(a.Connection().Send(waitRequest));
  ASSERT_TRUE(RunUntil([&] { return bridge.ParkedCount() == 1; }));
  // B and a raw-socket client are answered meanwhile; the channels go on.
  EXPECT_EQ(b.Get(app, u"Ready").value.IntValue(), 1);
  auto other = Client();
  EXPECT_EQ(other->Query("*OPC?"), "1");
  EXPECT_EQ(bridge.ParkedCount(), 1u);
  // *TRG over the raw socket ends A's call.
  const int cycles = scanner->CycleCount();
  ASSERT_TRUE(other->Send("*TRG\n"));
  ASSERT_TRUE(RunUntil([&] { return bridge.ParkedCount() == 0 && scanner->CycleCount() > cycles; }));
  const auto reply = a.Connection().Receive(com::BridgeRequest::Invoke, std::chrono::seconds(5));
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->hr, com::S_OK);
  EXPECT_EQ(reply->result.IntValue(), 42);

  // Killing A while it is parked frees its handles and drops its call.
  ASSERT_TRUE(a.Connection().Send(waitRequest));
  ASSERT_TRUE(RunUntil([&] { return bridge.ParkedCount() == 1; }));
  const std::size_t handles = bridge.HandleCount();
  { AutomationClient gone = std::move(a); }
  ASSERT_TRUE(RunUntil([&] { return bridge.ParkedCount() == 0 && bridge.HandleCount() == handles - 1; }));

  // A second request while one is parked closes that connection: its call is dropped, its
  // handles go, and no reply comes to either request.
  {
    AutomationClient d = attach();
    com::BridgeRequestFrame q = waitRequest;
    q.handle = d.Create(kWaiterClass);
    ASSERT_TRUE(d.Connection().Send(q));
    ASSERT_TRUE(RunUntil([&] { return bridge.ParkedCount() == 1; }));
    const std::size_t connections = bridge.ConnectionCount();
    ASSERT_TRUE(d.Connection().Send(q));
    ASSERT_TRUE(RunUntil([&] { return bridge.ConnectionCount() == connections - 1; }));
    EXPECT_EQ(bridge.ParkedCount(), 0u);
    EXPECT_EQ(bridge.HandleCount(), handles - 1);
    EXPECT_FALSE(d.Connection().Receive(com::BridgeRequest::Invoke, std::chrono::seconds(5)).has_value());
  }

  // At shut-down a parked call is answered "Finalized" before the socket closes.
  AutomationClient c = attach();
  const com::BridgeHandle waiter2 = c.Create(kWaiterClass);
  com::BridgeRequestFrame q = waitRequest;
  q.handle = waiter2;
  ASSERT_TRUE(c.Connection().Send(q));
  ASSERT_TRUE(RunUntil([&] { return bridge.ParkedCount() == 1; }));
  bridge.Stop();
  c.SetIdle({});
  const auto finalized = c.Connection().Receive(com::BridgeRequest::Invoke, std::chrono::seconds(5));
  ASSERT_TRUE(finalized.has_value());
  EXPECT_EQ(finalized->hr, com::kFinalizedResult);
  ASSERT_TRUE(finalized->error.has_value());
  EXPECT_EQ(finalized->error->description, u"Finalized");
  ASSERT_EQ(line->Query("TRIG:SOUR INT;*OPC?"), "1");
}

}  // namespace
}  // namespace automation_server_test
}  // namespace orbel::automation
