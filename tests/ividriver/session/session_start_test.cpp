// Opening sessions in process: finding the analyzer registered for a name, or starting the
// stand-in analyzer program (support/driver_clients/fake_analyzer.h) as the library starts
// the real one, and what ends a program the library started. A recording HiSLIP server of
// this process stands in for a registered analyzer: the test enters it into the instance
// table itself and holds its running lock.
#include "ividriver/zelna.h"

#include "ividriver/session/driver_timing.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/ipc/named_mutex.h"
#include "support/descendants.h"
#include "support/free_loopback_port.h"
#include "support/driver_clients/fake_analyzer.h"
#include "support/platform/recording_hislip_server.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "ividriver/known_commands.h"
#include "ividriver/status_code.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace orbel::test {
namespace {

using platform::AnalyzerInstanceTable;
using std::chrono::milliseconds;

// A lock folder of its own, so an instance table of its own, removed with it.
class FreshLockFolder {
public:
  ~FreshLockFolder() {
    shm_unlink(platform::SharedMemoryName(platform::kInstanceTableName, *platform::lockFolder()).c_str());
  }

private:
  TempDir folder_{"orbel-driver-locks"};
  ScopedEnv env_{"XDG_RUNTIME_DIR", folder_.path().string()};
};

// A fresh lock folder (so a fresh instance table) and registry whose "Path" is the stand-in;
// opens wait 10 ms a pass and query the ready state without pause.
class SessionStartTest : public testing::Test {
protected:
  SessionStartTest() {
    writeFile(home / "machine.reg",
              "[Software\\Stellwicktech\\PXI Orbel]\n\"Path\"=\"" + std::string(ORBEL_FAKE_ANALYZER) + "\"\n");
    zelna::DriverTiming fast;
    fast.passInterval = milliseconds(10);
    fast.passes = 1000;
    fast.startPause = milliseconds(0);
    fast.readyInterval = milliseconds(0);
    zelna::SetDriverTiming(fast);
  }
  ~SessionStartTest() override {
    zelna::SetDriverTiming({});
    for (pid_t left : RunningChildren()) {
      ADD_FAILURE() << "a started program is left: " << left;
      ::kill(left, SIGKILL);
    }
    NextEndedChild();
  }

  void SetPasses(int passes) {
    zelna::DriverTiming t = zelna::CurrentDriverTiming();
    t.passes = passes;
    zelna::SetDriverTiming(t);
  }

  // The words of each start of the stand-in so far, its path left out.
  std::vector<std::vector<std::string>> Starts() const {
    std::vector<std::vector<std::string>> starts;
    std::istringstream lines(readFile(home / "record.txt"));
    std::string line;
    while (std::getline(lines, line)) {
      std::vector<std::string> words;
      std::istringstream fields(line);
      std::string word;
      while (std::getline(fields, word, '\t')) words.push_back(word);
      if (words.size() >= 2 && words[0] == "words") starts.emplace_back(words.begin() + 2, words.end());
    }
    return starts;
  }

  // An analyzer of this process in the table: the server's resource string, the running lock
  // held unless it is to be a slot that a crashed program left.
  struct Registered {
    std::optional<platform::NamedMutex> running;
    std::unique_ptr<AnalyzerInstanceTable> table;
    std::string name;
    void Leave() {
      table->UnregisterAnalyzerInstance(name);
      running.reset();
    }
  };
  static std::unique_ptr<Registered> Register(const std::string& name, bool simulate, const std::string& visaResource,
                                              bool live = true) {
    auto r = std::make_unique<Registered>();
    r->name = name;
    if (live) r->running = platform::NamedMutex::tryCreate(platform::RunningLockName(name, simulate));
    r->table = std::make_unique<AnalyzerInstanceTable>(platform::SystemInstanceTableHooks());
    EXPECT_TRUE(r->table->RegisterAnalyzerInstance(name, visaResource, simulate));
    return r;
  }
  // Every byte of the table the same: names and resource strings without terminator, every
  // slot in use, open counts of 255.
  static void FillTable(std::uint8_t byte) {
    AnalyzerInstanceTable(platform::SystemInstanceTableHooks()).Slots();  // the block exists
    WithTableBytes([byte](std::uint8_t* view) { std::memset(view, byte, platform::kInstanceTableSize); });
  }
  template <typename Change>
  static void WithTableBytes(Change change) {
    const std::string name = platform::SharedMemoryName(platform::kInstanceTableName, *platform::lockFolder());
    const int fd = shm_open(name.c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0);
    void* view = mmap(nullptr, platform::kInstanceTableSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    ASSERT_NE(view, MAP_FAILED);
    change(static_cast<std::uint8_t*>(view));
    munmap(view, platform::kInstanceTableSize);
  }
  static std::optional<platform::LiveInstanceSlot> Slot(const std::string& name) {
    return AnalyzerInstanceTable(platform::SystemInstanceTableHooks()).FindLive(name);
  }

  SubreaperScope subreaper;
  TempDir home{"orbel-driver-start"};
  FreshLockFolder locks;
  ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").string()};
  ScopedEnv machine{"ORBEL_MACHINE_REGISTRY", (home / "machine.reg").string()};
  ScopedEnv record{kFakeAnalyzerRecordEnv, (home / "record.txt").string()};
};

bool EndedBySigterm(std::optional<int> code) { return code == kFakeEndedBySigterm || code == 128 + SIGTERM; }

// Each case opens once (and closes what opened): what the table held before, what was started
// with which words, the status, and how the started stand-in ended.
TEST_F(SessionStartTest, StartAndFindCases) {
  enum class Before { Nothing, Live, Stale, OtherModeInUse, OtherModeUnused, NotServing, NoResource, Garbage };
  // An option past the first 255 characters does not count.
  const std::string longOptions = std::string(10000, 'x') + ",Simulate=true";
  struct Case {
    const char* what;
    Before before;
    const char* open;
    const char* options;
    const char* behaviour;
    int passes;
    std::uint32_t status;
    std::vector<std::string> words;  // of the one start; empty: nothing started
    std::optional<int> ended;        // how the started stand-in ended
    bool serverLinked;               // the table's analyzer of this process was reached
  };
  const Case cases[] = {
      {"started once with the exact words", Before::Nothing, "Simulator7", "Simulate=true,Visible=true", "register",
       1000, 0, {"Simulator7", "/simulate:on", "/visible:on"}, kFakeEndedByTerm, false},
      {"found ignoring case", Before::Live, "pxi1slot5", "", "register", 1000, 0, {}, std::nullopt, true},
      {"a stale slot skipped", Before::Stale, "PXI1Slot5", "", "register", 1000, 0,
       {"PXI1Slot5", "/simulate:off", "/visible:off"}, kFakeEndedByTerm, false},
      {"the other mode in use", Before::OtherModeInUse, "PXI1Slot5", "Simulate=true", "register", 1000, 0xBFFA0062,
       {}, std::nullopt, false},
      {"the other mode unused ended and replaced", Before::OtherModeUnused, "PXI1Slot5", "Simulate=true", "register",
       1000, 0, {"PXI1Slot5", "/simulate:on", "/visible:off"}, kFakeEndedByTerm, true},
      {"registered, never serving its link", Before::NotServing, "PXI1Slot5", "", "register", 20, 0xBFFA001D, {},
       std::nullopt, false},
      {"a slot whose resource string is no resource", Before::NoResource, "PXI1Slot5", "", "register", 20, 0xBFFF0012,
       {}, std::nullopt, false},
      {"a table of garbage", Before::Garbage, "PXI1Slot5", "", "register", 1000, 0,
       {"PXI1Slot5", "/simulate:off", "/visible:off"}, kFakeEndedByTerm, false},
      {"options of 10 KB", Before::Nothing, "PXI1Slot5", longOptions.c_str(), "register", 1000, 0,
       {"PXI1Slot5", "/simulate:off", "/visible:off"}, kFakeEndedByTerm, false},
      {"never registering", Before::Nothing, "PXI1Slot5", "", "never", 40, 0xBFFA001D,
       {"PXI1Slot5", "/simulate:off", "/visible:off"}, kFakeEndedBySigterm, false},
      {"an identification failure", Before::Nothing, "PXI1Slot5", "", "bad-identity", 1000, 0xBFFF003F,
       {"PXI1Slot5", "/simulate:off", "/visible:off"}, kFakeEndedByTerm, false},
      {"an identification that loses the link", Before::Nothing, "PXI1Slot5", "", "drop-identity", 1000, 0xBFFF00A6,
       {"PXI1Slot5", "/simulate:off", "/visible:off"}, kFakeEndedBySigterm, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreshLockFolder caseLocks;
    ScopedEnv behaviour(kFakeAnalyzerBehaviourEnv, c.behaviour);
    std::filesystem::remove(home / "record.txt");
    SetPasses(c.passes);
    RecordingHislipServer server;
    std::unique_ptr<Registered> registered;
    if (c.before == Before::Live || c.before == Before::Stale)
      registered = Register("PXI1Slot5", false, server.Resource(), c.before == Before::Live);
    if (c.before == Before::NoResource) registered = Register("PXI1Slot5", false, "GPIB0::5::INSTR");
    if (c.before == Before::Garbage) FillTable(0xFF);
    if (c.before == Before::NotServing) {
      const std::string closedPort = std::to_string(FreeLoopbackPort());
      registered = Register("PXI1Slot5", false, "TCPIP0::127.0.0.1::hislip0," + closedPort + "::INSTR");
    }
    if (c.before == Before::OtherModeInUse || c.before == Before::OtherModeUnused) {
      registered = Register("PXI1Slot5", false, server.Resource());
      if (c.before == Before::OtherModeInUse) registered->table->Attach("PXI1Slot5", false);
      // The program of the other mode leaves its slot when told to end.
      server.SetOnText([&](const std::string& text) {
        if (text == ":SYST:TERM\n") registered->Leave();
      });
    }

    ViSession vi = 77;
    const ViStatus status =
        ZelNA_InitWithOptions(const_cast<ViChar*>(c.open), VI_TRUE, VI_TRUE, c.options, &vi);
    EXPECT_EQ(StatusCode(status), c.status);
    EXPECT_EQ(vi == 0, status != 0);
    if (status == 0) {
      ViChar id[256] = {};
      EXPECT_EQ(ZelNA_Queryf(vi, "*IDN?\n", "%255[^\n]", id), 0);
      EXPECT_STREQ(id, "Stellwicktech,Orbel Test,1234,1.0");
      EXPECT_EQ(Slot(c.open)->openCount, 1);
      EXPECT_EQ(ZelNA_close(vi), 0);
    }
    const auto starts = Starts();
    if (c.words.empty()) {
      EXPECT_TRUE(starts.empty());
    } else {
      ASSERT_EQ(starts.size(), 1u);
      EXPECT_EQ(starts[0], c.words);
    }
    if (c.ended) {
      const auto ended = NextEndedChild();
      if (*c.ended == kFakeEndedBySigterm) EXPECT_TRUE(EndedBySigterm(ended)) << ended.value_or(-1);
      else EXPECT_EQ(ended, c.ended);
      EXPECT_FALSE(Slot(c.open));
    }
    EXPECT_EQ(server.Connections() > 0, c.serverLinked);
    for (const std::string& text : server.Texts()) EXPECT_TRUE(IsKnownProgramMessage(text));
    if (c.before == Before::Live) {
      // Nothing of this process started it: the close leaves it running.
      const auto texts = server.Texts();
      EXPECT_EQ(std::count(texts.begin(), texts.end(), ":SYST:TERM\n"), 0);
      EXPECT_EQ(texts.front(), ":SYSTem:READy?\n");
    }
    EXPECT_TRUE(RunningChildren().empty());
  }
}

// The ready state asked at most as often as the timing says, then the open goes on.
TEST_F(SessionStartTest, ReadyNeverOneGoesOnAfterTheLastQuery) {
  zelna::DriverTiming t = zelna::CurrentDriverTiming();
  t.readyQueries = 250;
  zelna::SetDriverTiming(t);
  RecordingHislipServer server([](const std::string& text) -> std::optional<HislipReply> {
    if (text == ":SYSTem:READy?\n") return HislipReply::Text("0\n");
    return std::nullopt;
  });
  const auto registered = Register("PXI1Slot5", false, server.Resource());
  ViSession vi = 0;
  ASSERT_EQ(ZelNA_init(const_cast<ViChar*>("PXI1Slot5"), VI_FALSE, VI_FALSE, &vi), 0);
  const auto texts = server.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), ":SYSTem:READy?\n"), 250);
  EXPECT_EQ(ZelNA_close(vi), 0);
}

TEST_F(SessionStartTest, ThirtyThreeSessionsOnOneThread) {
  RecordingHislipServer server;
  const auto registered = Register("PXI1Slot5", false, server.Resource());
  std::vector<ViSession> sessions(33);
  for (ViSession& vi : sessions) ASSERT_EQ(ZelNA_init(const_cast<ViChar*>("PXI1Slot5"), VI_FALSE, VI_FALSE, &vi), 0);
  EXPECT_EQ(Slot("PXI1Slot5")->openCount, 33);
  for (ViSession vi : sessions) EXPECT_EQ(ZelNA_close(vi), 0);
  EXPECT_EQ(Slot("PXI1Slot5")->openCount, 0);
}

// A thread that ends with its session open: the program its session started is told to end on
// that session's link, which then closes.
TEST_F(SessionStartTest, AThreadEndSendsTheEndOnTheLink) {
  std::thread([] {
    ViSession vi = 0;
    EXPECT_EQ(ZelNA_init(const_cast<ViChar*>("PXI1Slot5"), VI_FALSE, VI_FALSE, &vi), 0);
  }).join();
  EXPECT_EQ(Starts().size(), 1u);
  EXPECT_EQ(NextEndedChild(), kFakeEndedByTerm);
}

// A session closed by another thread than its own: its thread's end detaches nothing again.
TEST_F(SessionStartTest, ACloseFromAnotherThread) {
  RecordingHislipServer server;
  const auto registered = Register("PXI1Slot5", false, server.Resource());
  ViSession kept = 0;
  ASSERT_EQ(ZelNA_init(const_cast<ViChar*>("PXI1Slot5"), VI_FALSE, VI_FALSE, &kept), 0);
  std::mutex m;
  std::condition_variable changed;
  ViSession other = 0;
  bool closed = false;
  std::thread owner([&] {
    ViSession vi = 0;
    EXPECT_EQ(ZelNA_init(const_cast<ViChar*>("PXI1Slot5"), VI_FALSE, VI_FALSE, &vi), 0);
    std::unique_lock lock(m);
    other = vi;
    changed.notify_all();
    changed.wait(lock, [&] { return closed; });
  });
  {
    std::unique_lock lock(m);
    changed.wait(lock, [&] { return other != 0; });
    EXPECT_EQ(Slot("PXI1Slot5")->openCount, 2);
    EXPECT_EQ(ZelNA_close(other), 0);
    closed = true;
    changed.notify_all();
  }
  owner.join();
  EXPECT_EQ(Slot("PXI1Slot5")->openCount, 1);
  EXPECT_EQ(StatusCode(ZelNA_reset(other)), 0xBFFA1190u);
  EXPECT_EQ(ZelNA_close(kept), 0);
}

// A started mark that an earlier occupant left at an open count of 0 is not this session's:
// its close ends nothing.
TEST_F(SessionStartTest, TheFirstAttachSetsTheStartedMarkFromItself) {
  RecordingHislipServer server;
  const auto registered = Register("PXI1Slot5", false, server.Resource());
  const int index = Slot("PXI1Slot5")->slot.index;
  WithTableBytes([index](std::uint8_t* view) { view[32 + index] = 1; });
  ASSERT_TRUE(Slot("PXI1Slot5")->started);
  ViSession vi = 0;
  ASSERT_EQ(ZelNA_init(const_cast<ViChar*>("PXI1Slot5"), VI_FALSE, VI_FALSE, &vi), 0);
  EXPECT_FALSE(Slot("PXI1Slot5")->started);
  EXPECT_EQ(ZelNA_close(vi), 0);
  const auto texts = server.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), ":SYST:TERM\n"), 0);
}

}  // namespace
}  // namespace orbel::test
