// The power tools in-process on emulated modules (a recording world: output, sleeps, finder,
// library and resource table injected), and the built programs once each as children.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/files/resource_file.h"
#include "foundation/instance/running_mutex.h"
#include "link/transports/pxi_fpga_steps.h"
#include "platform/fpga/analyzer_module.h"
#include "powertools/power_tools.h"
#include "resources/pellow_resource_table.h"
#include "support/child_process.h"
#include "support/platform/emulated_module_client.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;
using namespace platform::fpga;

// The lines of a call log that begin with prefix.
std::vector<std::string> Lines(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(log);
  for (std::string l; std::getline(in, l);)
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

// The firmware as the resource holds it: one "0xHH" line per byte.
std::string FirmwareText(std::size_t bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes; ++i) {
    char line[8];
    std::snprintf(line, sizeof line, "0x%02X\r\n", static_cast<unsigned>(i * 7 & 0xFF));
    text += line;
  }
  return text;
}

// A resource table of the test's own texts, sorted as lookups expect.
class TestTable {
public:
  TestTable& Add(const std::string& name, std::string bytes) {
    items_.push_back({name, Lower(name), std::move(bytes)});
    return *this;
  }
  TestTable& AddFrom(std::span<const resources::ResourceEntry> table, const char* name) {
    const auto* e = FindResource(name, table);
    return Add(name, e ? std::string(reinterpret_cast<const char*>(e->begin), e->size()) : std::string());
  }
  std::span<const resources::ResourceEntry> Entries() {
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) { return a.lower < b.lower; });
    entries_.clear();
    for (const auto& i : items_) {
      const auto* p = reinterpret_cast<const unsigned char*>(i.bytes.data());
      entries_.push_back({i.name.c_str(), i.lower.c_str(), p, p + i.bytes.size()});
    }
    return entries_;
  }

private:
  struct Item {
    std::string name, lower, bytes;
  };
  static std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
  std::vector<Item> items_;
  std::vector<resources::ResourceEntry> entries_;
};

class PowerToolsTest : public ::testing::Test {
public:  // the failure rows set the fixture up
  PowerToolsTest() {
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "data");
    world.out = [this](std::string_view t) { output += t; };
    world.sleep = [this](unsigned ms) { sleeps.push_back(ms); };
    world.findModules = platform::FindPxiModules;
    world.loadFpga = [this]() -> const NiFpgaEntryPoints* {
      if (!library) library = NiFpgaLibrary::Load(libraryPath).library;
      return library ? &library->api() : nullptr;
    };
    world.resources = resources::ResourceTable();
  }

  // Module names of their own per test (the emulated modules live as long as the process).
  std::string Name(const std::string& suffix) const {
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + suffix;
  }
  void Emulate(const std::vector<std::string>& names) {
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ",") + n;
    modules.emplace(kEmulatedModulesEnv, list);
  }
  std::vector<std::string> WorkingFolderFiles() const {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "data" / "Stellwicktech", ec)) files.push_back(e.path().string());
    return files;
  }
  static std::string PowerOnBanner(int count) {
    return "ZEL PXI VNA power on utility\nSearching for ZEL PXI VNA modules...\n" + std::to_string(count) +
           " ZEL PXI VNA module(s) found";
  }
  static std::vector<std::string> WholeImagePieces() {
    std::vector<std::string> pieces;
    for (int i = 0; i < 39; ++i) pieces.push_back("dsp piece " + std::to_string(i * 1024) + " 1024");
    pieces.push_back("dsp piece 39936 924");
    return pieces;
  }

  TempDir dir{"orbel-powertools"};
  ScopedEnv dataDir{"ORBEL_DATA_DIR", (dir / "data").string()};
  ScopedEnv lockDir{"XDG_RUNTIME_DIR", (dir / "run").string()};
  std::optional<ScopedEnv> modules;
  std::string libraryPath = EmulatorLibraryPath();
  std::unique_ptr<NiFpgaLibrary> library;
  TPowerToolWorld world;
  std::string output;
  std::vector<unsigned> sleeps;
};

TEST_F(PowerToolsTest, PowerOnSkipsTheHeldModuleAndPowerOffClosesTheOthers) {
  const std::string a = Name("A"), b = Name("B"), c = Name("C");
  Emulate({a, b, c});
  const TRunningMutex held = CreateRunningMutex(b);
  ASSERT_TRUE(held);
  EmulatedModuleClient ma(a), mb(b), mc(c);

  EXPECT_EQ(PowerOnMain(world), 0);
  EXPECT_EQ(output, PowerOnBanner(3) + "\n" + a + ": power on - success\n" + b + ": module already running\n" + c +
                        ": power on - success");
  EXPECT_EQ(sleeps, (std::vector<unsigned>{100, 100, 2000}));
  for (auto* m : {&ma, &mc}) {
    const std::string log = m->callLog();
    EXPECT_TRUE(LogHasInOrder(log, {"open main rev 1", "reset", "run", "power off", "power on", "dsp piece 0 1024",
                              "dsp piece 39936 924", "dsp image started"}))
        << log;
    EXPECT_EQ(Lines(log, "dsp piece"), WholeImagePieces());
  }
  EXPECT_EQ(mb.callLog(), "");
  EXPECT_TRUE(WorkingFolderFiles().empty());

  output.clear();
  sleeps.clear();
  world.resources = resources::PellowResourceTable();
  EXPECT_EQ(PowerOffMain(world), 0);
  EXPECT_EQ(output, "ZEL PXI VNA power off utility\nSearching for ZEL PXI VNA modules...\n3 ZEL PXI VNA module(s) found\n" +
                        a + ": power off\n" + b + ": module already running\n" + c + ": power off");
  EXPECT_EQ(sleeps, (std::vector<unsigned>{3000}));
  for (auto* m : {&ma, &mc}) {
    const std::string log = m->callLog();
    // Its own build replaces the running design, and the resetting close ends it.
    EXPECT_TRUE(LogHasInOrder(log, {"dsp image started", "open main rev 1", "close (reset)"})) << log;
  }
  EXPECT_EQ(mb.callLog(), "");
  EXPECT_TRUE(WorkingFolderFiles().empty());
}

// Each row faults the first of two modules (or the whole run); the second goes on.
struct FailureRow {
  const char* what;
  std::function<void(PowerToolsTest&, EmulatedModuleClient& first, TestTable& table)> setup;
  std::string firstText;  // "%" stands for the first module's name
  int exitCode;
  bool secondPowered = true;
  std::vector<std::string> firstLog = {};  // lines expected in order in the first module's log
};

class PowerToolsFailureTest : public PowerToolsTest {
protected:
  void Run(const FailureRow& row) {
    SCOPED_TRACE(row.what);
    const std::string first = Name(row.what + std::string("_1")), second = Name(row.what + std::string("_2"));
    Emulate({first, second});
    EmulatedModuleClient m1(first), m2(second);
    TestTable table;
    output.clear();
    sleeps.clear();
    library.reset();
    libraryPath = EmulatorLibraryPath();
    world.resources = resources::ResourceTable();
    world.findModules = platform::FindPxiModules;
    row.setup(*this, m1, table);
    const int code = PowerOnMain(world);
    std::string text = row.firstText;
    for (std::size_t at; (at = text.find('%')) != std::string::npos;) text.replace(at, 1, first);
    EXPECT_NE(output.find(text), std::string::npos) << output;
    EXPECT_EQ(code, row.exitCode) << output;
    EXPECT_EQ(output.find(second + ": power on - success") != std::string::npos, row.secondPowered) << output;
    EXPECT_TRUE(LogHasInOrder(m1.callLog(), row.firstLog)) << m1.callLog();
    EXPECT_TRUE(WorkingFolderFiles().empty());
    EXPECT_EQ(sleeps.empty() ? 0u : sleeps.back(), row.exitCode == -1 ? 3000u : 2000u);
  }
};

TEST_F(PowerToolsFailureTest, EachFailureGivesItsLineAndTheOthersGoOn) {
  using T = PowerToolsTest;
  auto fault = [](const std::string& f) {
    return [f](T&, EmulatedModuleClient& m, TestTable&) { ASSERT_TRUE(m.command(f)); };
  };
  // A table with the program's bitfile and the given firmware text.
  auto firmware = [](std::string text) {
    return [text](T& t, EmulatedModuleClient&, TestTable& table) {
      table.AddFrom(resources::ResourceTable(), kMainBitfile);
      if (!text.empty()) table.Add(kDspImage, text);
      t.world.resources = table.Entries();
    };
  };
  auto bitfile = [](std::string text) {
    return [text](T& t, EmulatedModuleClient&, TestTable& table) {
      table.AddFrom(resources::ResourceTable(), kDspImage).Add(kMainBitfile, text);
      t.world.resources = table.Entries();
    };
  };
  const std::string loadError = "\nError loading dynamic link library: NiFpga.dll";
  const std::string firmwareError = "\n%: power on\n%: error loading firmware";
  const std::vector<std::string> started = {"open main rev 1", "reset", "run", "power off", "power on"};
  const FailureRow rows[] = {
      {"LibraryMissing", [](T& t, auto&, auto&) { t.libraryPath = (t.dir / "none.so").string(); }, loadError, 1,
       false},
      {"EntryPointMissing", [](T& t, auto&, auto&) { t.libraryPath = EmulatorLibraryPath(true); }, loadError, 1,
       false},
      {"SignatureMismatch", fault("fault wrong-signature 1"), "\n%: error open module", 1},
      {"FifoTimeout", fault("fault instant-timeout on"), firmwareError, 1, true, started},
      {"ExtraReplyAfterImagePiece", fault("fault extra-reply 1"), "\n%: power on - success", 0, true,
       {"dsp piece 0 1024", "fault extra-reply", "dsp image started"}},
      {"FiveBytePayload", firmware(FirmwareText(5)), "\n%: power on - success", 0, true, {"dsp piece 0 5"}},
      {"FirmwareMissing", firmware(""), firmwareError, 1, false, started},
      {"ImageOverOffsetRange", firmware(FirmwareText(65537)), firmwareError, 1, false, started},
      {"ImageOf100000Lines", firmware(FirmwareText(100000)), firmwareError, 1, false, started},
      {"FirmwareLineWithoutDigits", firmware("0x12\r\n0x\r\n"), firmwareError, 1, false, started},
      {"FirmwareLineNotHex", firmware("0x12\r\nzz\r\n"), firmwareError, 1, false, started},
      {"BitfileEmpty", bitfile(""), "\n%: error open module", 1, false},
      {"BitfileDamaged", bitfile("<Bitfile><Design>main"), "\n%: error open module", 1, false},
      {"EnumerationFails",
       [](T& t, auto&, auto&) { t.world.findModules = [](auto*, int, int& count, auto&) {
         count = 0;
         return false;
       }; },
       "\nSearching for ZEL PXI VNA modules...\nNo ZEL PXI VNA modules found", 1, false},
      {"NoneFound",
       [](T& t, auto&, auto&) { t.world.findModules = [](auto*, int, int& count, auto&) {
         count = 0;
         return true;
       }; },
       "\nSearching for ZEL PXI VNA modules...\nNo ZEL PXI VNA modules found", 0, false},
      {"WorkingFolderBlocked",
       [](T& t, auto&, auto&) {
         fs::remove_all(t.dir / "data" / "Stellwicktech");
         writeFile(t.dir / "data" / "Stellwicktech", "in the way");
       },
       "ZEL PXI VNA power on utility\nCannot create directory: ", -1, false},
  };
  for (const auto& row : rows) {
    Run(row);
    std::error_code ec;
    if (fs::is_regular_file(dir / "data" / "Stellwicktech", ec)) fs::remove(dir / "data" / "Stellwicktech", ec);
  }
  // The folder path ends the working-folder line (the last row's).
  EXPECT_NE(output.find("Cannot create directory: " + (dir / "data").string() + "/Stellwicktech/"), std::string::npos);
}

TEST_F(PowerToolsTest, AnAliasNamesTheModuleInTheMessagesAndTheOpen) {
  const std::string alias = Name("Alias");
  Emulate({alias});
  EmulatedModuleClient m(alias);
  world.findModules = [&](platform::PxiModuleInfo* records, int limit, int& count, const platform::ModuleRunningTest&) {
    records[0] = {};
    std::snprintf(records[0].resourceName, sizeof records[0].resourceName, "PXI1Slot9");
    std::snprintf(records[0].userAlias, sizeof records[0].userAlias, "%s", alias.c_str());
    count = 1;
    return limit >= 1;
  };
  EXPECT_EQ(PowerOnMain(world), 0);
  EXPECT_EQ(output, PowerOnBanner(1) + "\n" + alias + ": power on - success");
  EXPECT_TRUE(LogHasInOrder(m.callLog(), {"open main rev 1", "dsp image started"})) << m.callLog();
}

TEST_F(PowerToolsTest, AModuleMarkedRunningByTheEnumerationIsNotOpened) {
  const std::string a = Name("A");
  Emulate({a});
  EmulatedModuleClient m(a);
  world.findModules = [&](platform::PxiModuleInfo* records, int, int& count, const platform::ModuleRunningTest&) {
    records[0] = {};
    std::snprintf(records[0].resourceName, sizeof records[0].resourceName, "%s", a.c_str());
    records[0].running = true;
    count = 1;
    return true;
  };
  EXPECT_EQ(PowerOnMain(world), 0);
  EXPECT_EQ(output, PowerOnBanner(1) + "\n" + a + ": module already running");
  EXPECT_EQ(m.callLog(), "");
  EXPECT_TRUE(WorkingFolderFiles().empty());
}

TEST(PellowResourceTableTest, HoldsItsOwnBuildOfTheMainDesignUnderTheProgramsName) {
  const auto table = resources::PellowResourceTable();
  ASSERT_EQ(table.size(), 1u);
  const TResourceFile own(kMainBitfile, table), program(kMainBitfile);
  const std::string bytes = readFile(std::filesystem::path(ORBEL_SOURCE_DIR) / "resources/pellow/voRazEvaVuveduvu.lvbitx");
  ASSERT_EQ(own.Size(), bytes.size());
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(own.Data())));
  const std::string text(reinterpret_cast<const char*>(own.Data()), own.Size());
  EXPECT_NE(text.find(kPowerOffBitfileSignature), std::string::npos);
  EXPECT_TRUE(program.Exists());
  EXPECT_NE(std::string(reinterpret_cast<const char*>(program.Data()), program.Size()), text);
}

// The exchange itself, on a recording stand-in of the FIFO calls.
struct FifoRecord {
  std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> writes;
  int reads = 0;
  std::size_t leftOver = 0;  // elements behind the reply
};
FifoRecord* gFifo = nullptr;

Status RecordWrite(Session, std::uint32_t fifo, const std::uint32_t* data, std::size_t count, std::uint32_t,
                   std::size_t*) {
  gFifo->writes.push_back({fifo, std::vector<std::uint32_t>(data, data + count)});
  return kStatusSuccess;
}
Status RecordRead(Session, std::uint32_t, std::uint32_t* data, std::size_t count, std::uint32_t, std::size_t* remaining) {
  ++gFifo->reads;
  std::fill_n(data, count, 0u);
  if (gFifo->reads > 1) gFifo->leftOver -= std::min(gFifo->leftOver, count);  // the drain
  if (remaining) *remaining = gFifo->leftOver;
  return kStatusSuccess;
}

TEST(SendControlCommandTest, PadsThePayloadSendsTheHeaderAloneWithAFlagAndJudgesLeftOvers) {
  NiFpgaEntryPoints api;
  api.writeFifoU32 = RecordWrite;
  api.readFifoU32 = RecordRead;
  const std::uint8_t five[] = {1, 2, 3, 4, 5};
  struct Case {
    std::uint8_t command, flag;
    std::uint16_t length;
    std::size_t leftOver;
    bool accepted;
    std::vector<std::uint32_t> payload;  // empty: no payload write
    int reads;
  } cases[] = {
      {8, 0, 5, 0, true, {0x04030201u, 0x00000005u}, 1},
      {8, 1, 5, 0, true, {}, 0},
      {8, 0, 0, 0, true, {}, 1},
      {8, 0, 4, 1, true, {0x04030201u}, 2},
      {6, 0, 4, 1, false, {0x04030201u}, 2},
  };
  for (const auto& c : cases) {
    FifoRecord record;
    record.leftOver = c.leftOver;
    gFifo = &record;
    EXPECT_EQ(SendControlCommand(api, 7, c.command, 0x1234, c.length, five, c.flag, c.length), c.accepted);
    ASSERT_FALSE(record.writes.empty());
    const auto header = PackControlHeader({c.flag, c.command, 0x1234, c.length, c.length});
    EXPECT_EQ(record.writes[0].second, std::vector<std::uint32_t>(header.begin(), header.end()));
    EXPECT_EQ(record.writes.size(), c.payload.empty() ? 1u : 2u);
    if (!c.payload.empty()) {
      EXPECT_EQ(record.writes[1].second, c.payload);
    }
    EXPECT_EQ(record.reads, c.reads);
  }
  gFifo = nullptr;
}

// The built programs, once each, with one module held by this process.
class PowerToolProgramTest : public PowerToolsTest {
protected:
  int RunProgram(const char* program, const std::string& libraryFile) {
    ScopedEnv lib(kNiFpgaLibraryEnv, libraryFile);
    return RunTo({program}, (dir / "out.txt").string());
  }
  std::string Printed() const { return readFile(dir / "out.txt"); }
};

TEST_F(PowerToolProgramTest, SorrelPowersTheIdleModulesOnAndFailsWithoutTheLibrary) {
  const std::string a = Name("A"), b = Name("B"), c = Name("C");
  Emulate({a, b, c});
  const TRunningMutex held = CreateRunningMutex(b);
  ASSERT_TRUE(held);
  EXPECT_EQ(RunProgram(SORREL_PROGRAM, EmulatorLibraryPath()), 0);
  EXPECT_EQ(Printed(), PowerOnBanner(3) + "\n" + a + ": power on - success\n" + b + ": module already running\n" + c +
                           ": power on - success");
  EXPECT_TRUE(WorkingFolderFiles().empty());
  EXPECT_EQ(RunProgram(SORREL_PROGRAM, (dir / "none.so").string()), 1);
  EXPECT_EQ(Printed(), "ZEL PXI VNA power on utility\nError loading dynamic link library: NiFpga.dll");
}

TEST_F(PowerToolProgramTest, PellowPowersTheIdleModulesOffAndFailsWithoutTheLibrary) {
  const std::string a = Name("A"), b = Name("B"), c = Name("C");
  Emulate({a, b, c});
  const TRunningMutex held = CreateRunningMutex(c);
  ASSERT_TRUE(held);
  EXPECT_EQ(RunProgram(PELLOW_PROGRAM, EmulatorLibraryPath()), 0);
  EXPECT_EQ(Printed(), "ZEL PXI VNA power off utility\nSearching for ZEL PXI VNA modules...\n3 ZEL PXI VNA module(s) found\n" +
                           a + ": power off\n" + b + ": power off\n" + c + ": module already running");
  EXPECT_TRUE(WorkingFolderFiles().empty());
  EXPECT_EQ(RunProgram(PELLOW_PROGRAM, EmulatorLibraryPath(true)), 1);
  EXPECT_EQ(Printed(), "ZEL PXI VNA power off utility\nError loading dynamic link library: NiFpga.dll");
}

}  // namespace
}  // namespace orbel::test
