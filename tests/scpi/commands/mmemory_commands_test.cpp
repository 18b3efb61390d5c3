// The MMEMory commands over the raw socket: every loader and saver of the tables lands in its
// folder with its extension and loads back; remote file names stay inside the data root (a
// sentinel outside it and a link pointing out are never touched); the plain file commands,
// the listing and the transfer of a file's bytes; the options of Touchstone and CSV files
// on the connection's analyzer session.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_services.h"
#include "app/touchstone_loads.h"
#include "calkit/data/cal_data.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kit.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/data/loss_compen.h"
#include "display/layout_cells.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "instrument/analyzer.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel_store.h"
#include "model/plan/model_limits.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/file_size_limit.h"
#include "support/instrument/analyzer_session.h"
#include "support/quiet_window.h"
#include "support/scoped_install.h"
#include "support/scpi/session_connection.h"
#include "support/scpi/sweep_host.h"
#include "support/temp_dir.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

const std::string kNoError = "0,\"No error\"";
const std::string kNotFound = "-256,\"File not found\"";
const std::string kRefused = "-200,\"Execution error; file name refused\"";

// Traces of the trace folder over the calibration data store, installed before the host
// makes its channels.
struct MmemoryParts {
  CalDataChannelParts calData;
  TraceChannelParts parts{&calData};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
};

// A main window that records where the screen images go.
class ImageWindow final : public MainWindowServices {
public:
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
  void SaveScreenImage(const std::string& path) override { saved = path; }
  std::string saved;
};

// Public, for the tables of cases whose rows are functions of the fixture.
class MmemoryTest : private MmemoryParts, public SweepHost {
public:
  using SweepHost::Range;

  MmemoryTest() {
    TDevice::Install(&swept.device);
    kits = std::make_unique<TCalKitsDM>();
    context.channelStore = &store;
    remote->SetContext(&context);
    root = fs::path(GetDataRoot());
    // Outside the root: a sentinel and a folder a link inside the root points to.
    outside = root.parent_path().parent_path().parent_path();
    sentinel = writeFile(outside / "sentinel.txt", "keep me");
    fs::create_directories(outside / "elsewhere");
    writeFile(outside / "elsewhere" / "secret.txt", "secret");
    fs::remove(root / "out");
    fs::create_directory_symlink(outside / "elsewhere", root / "out");
    client = Client();
  }
  ~MmemoryTest() override {
    client.reset();
    remote->SetContext(nullptr);
    kits.reset();
    fs::remove(root / "out");
  }

  // Sends a command and gives its first queued error (the queue then empty).
  std::string Run(const std::string& command) {
    EXPECT_TRUE(client->Send(command + "\n"));
    std::string error = *client->Query("SYST:ERR?");
    EXPECT_EQ(client->Query("SYST:ERR?"), kNoError) << command;
    return error;
  }
  std::string Ask(const std::string& query) { return client->Query(query).value_or("<none>"); }

  // Every file below the root with its bytes, to see that a refused name changed nothing.
  std::vector<std::pair<std::string, std::string>> RootFiles() {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_symlink()) continue;
      out.emplace_back(it->path().string(), it->is_regular_file() ? readFile(it->path()) : "<dir>");
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // The connection's analyzer session (without channels of its own: the commands reach the
  // host's channels as before); without it the analyzer's files and options are refused or
  // not kept.
  TAnalyzer& UseSession(TAnalyzer& analyzer) {
    context.analyzer = &analyzer;
    context.channels = swept.views.get();
    remote->SetContext(&context);
    return analyzer;
  }
  TAnalyzer& UseSession() { return UseSession(session); }

  TCalData& Cal() { return GetTCalData(*swept.channels[0]); }
  TTrace& ActiveTrace() { return GetActiveTraceOfActiveChannel(); }

  std::unique_ptr<TCalKitsDM> kits;
  TChannelStore store;
  TAnalyzer session{[] { return static_cast<TScanner*>(nullptr); }};
  AnalyzerContext context;
  fs::path root, outside, sentinel;
  std::unique_ptr<LineClient> client;
};

// ---- loaders and savers of every kind

struct RoundTrip {
  const char* store;     // the save with "%" for the name
  const char* load;      // the load
  const char* file;      // where the bare name lands, below the root
  std::function<void(MmemoryTest&, int)> set;         // one of two settings
  std::function<std::string(MmemoryTest&)> snapshot;  // what the file restores
};

std::string Join(const std::vector<double>& v) {
  std::string out;
  for (double x : v) out += std::to_string(x) + ",";
  return out;
}

std::string With(const char* pattern, const std::string& name) {
  std::string out = pattern;
  out.replace(out.find('%'), 1, name);
  return out;
}

TEST_F(MmemoryTest, EveryLoaderAndSaverLandsInItsFolderAndLoadsBack) {
  const std::vector<RoundTrip> cases = {
      {"MMEM:STOR:CKIT1 \"%\"", "MMEM:LOAD:CKIT1 \"%\"", "CalKit/kit.ckd",
       [](MmemoryTest& t, int v) { t.kits->GetKit(0).SetLabel(v ? "second" : "first"); },
       [](MmemoryTest& t) { return t.kits->GetKit(0).Label; }},
      {"MMEM:STOR:CKIT64 \"%\"", "MMEM:LOAD:CKIT64 \"%\"", "CalKit/kit.ckd",
       [](MmemoryTest& t, int v) { t.kits->GetKit(63).SetDescription(v ? "two" : "one"); },
       [](MmemoryTest& t) { return t.kits->GetKit(63).Description; }},
      {"MMEM:STOR:SEGM \"%\"", "MMEM:LOAD:SEGM \"%\"", "Segment/kit.seg",
       [](MmemoryTest& t, int v) {
         t.Range(0).Plan().SetSegmentDataList({5, 0, 0, 0, 0, 0, 1, v ? 2e9 : 1e9, 3e9, v ? 11.0 : 21.0});
       },
       [](MmemoryTest& t) {
         return std::to_string(t.Range(0).Plan().GetSegmentStart(0)) + "/" + std::to_string(t.Range(0).Plan().GetSegmentPoints(0));
       }},
      {"MMEM:STOR:LIM \"%\"", "MMEM:LOAD:LIM \"%\"", "Limit/kit.lim",
       [](MmemoryTest& t, int v) {
         t.ActiveTrace().Limits().GetLimitLine().SetRemoteList({1, 1, 1e9, 2e9, v ? -3.0 : -5.0, -4});
       },
       [](MmemoryTest& t) { return Join(t.ActiveTrace().Limits().GetLimitLine().GetRemoteList()); }},
      {"MMEM:STOR:RLIM \"%\"", "MMEM:LOAD:RLIM \"%\"", "Limit/kit.rlm",
       [](MmemoryTest& t, int v) {
         t.ActiveTrace().Limits().GetRippleLimit().SetRemoteList({1, 1, 1e9, 2e9, v ? 0.5 : 1.5});
       },
       [](MmemoryTest& t) { return Join(t.ActiveTrace().Limits().GetRippleLimit().GetRemoteList()); }},
      {"MMEM:STOR:PLOS1 \"%\"", "MMEM:LOAD:PLOS1 \"%\"", "CalKit/kit.lct",
       [](MmemoryTest& t, int v) { t.Cal().LossTable(0).SetDataList({1, 1e9, v ? 1.0 : 2.0}); },
       [](MmemoryTest& t) { return Join(t.Cal().LossTable(0).GetDataList()); }},
      {"MMEM:STOR:PLOS2 \"%\"", "MMEM:LOAD:PLOS2 \"%\"", "CalKit/kit.lct",
       [](MmemoryTest& t, int v) { t.Cal().LossTable(1).SetDataList({2, 1e9, 0.5, 2e9, v ? 1.0 : 3.0}); },
       [](MmemoryTest& t) { return Join(t.Cal().LossTable(1).GetDataList()); }},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.store);
    fs::remove(root / c.file);
    c.set(*this, 0);
    const std::string before = c.snapshot(*this);
    EXPECT_EQ(Run(With(c.store, "kit")), kNoError);
    EXPECT_TRUE(fs::is_regular_file(root / c.file));
    c.set(*this, 1);
    ASSERT_NE(c.snapshot(*this), before);
    EXPECT_EQ(Run(With(c.load, "kit")), kNoError);
    EXPECT_EQ(c.snapshot(*this), before);
    // A missing file is refused before the loader could put defaults in the table's place.
    EXPECT_EQ(Run(With(c.load, "missing")).substr(0, 5), "-256,");
    EXPECT_EQ(c.snapshot(*this), before);
  }
  // The loss tables are reached directly: the power-calibration port never moves.
  EXPECT_EQ(Cal().Setup().PowerCalPort, 0);
  for (const char* bad : {"MMEM:STOR:CKIT65 \"k\"", "MMEM:LOAD:CKIT99 \"k\"", "MMEM:LOAD:PLOS3 \"k\"",
                          "MMEM:STOR:PLOS3 \"k\""}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(Run(bad), "-114,\"Header suffix out of range\"");
  }
  // A suffix 0 is no header at all.
  EXPECT_EQ(Run("MMEM:STOR:PLOS0 \"k\""), "-110,\"Command header error\"");
}

// The registers themselves run end to end in the program's suite (they need channel windows).
TEST_F(MmemoryTest, ChannelRegistersClearAndRefuseOtherNames) {
  EXPECT_EQ(Run("MMEM:STOR:CHAN:CLE"), kNoError);
  EXPECT_EQ(Run("MMEM:STOR:CHAN E"), "-104,\"Data type error\"");
  context.channelStore = nullptr;
  EXPECT_EQ(Run("MMEM:STOR:CHAN:CLE"), "-200,\"No channel registers\"");
}

// Two sessions in one process, each with registers of its own: a connection's register
// commands reach its own session's registers only; a session without any refuses them, even
// while the other session has its registers.
TEST(TwoSessionRegisters, EachConnectionReachesOnlyItsOwnSessionsRegisters) {
  AnalyzerSession sessionA, sessionB;
  TChannelStore registersA, registersB;
  const QuietChannelWindow window;
  registersA.Store(0, window, 0);
  registersB.Store(0, window, 0);
  sessionA.context.channelStore = &registersA;
  sessionB.context.channelStore = &registersB;
  SessionConnection a(sessionA.context), b(sessionB.context);

  a.parser.ProcessMessage("MMEM:STOR:CHAN:CLE;:SYST:ERR?");
  EXPECT_EQ(a.replies, kNoError + "\n");
  EXPECT_FALSE(registersA.IsFilled(0));
  EXPECT_TRUE(registersB.IsFilled(0)) << "one session's registers are not the other's";

  sessionA.context.channelStore = nullptr;
  registersA.Store(0, window, 0);
  a.parser.ProcessMessage("MMEM:STOR:CHAN:CLE;:SYST:ERR?");
  EXPECT_EQ(a.replies, kNoError + "\n-200,\"No channel registers\"\n");
  EXPECT_TRUE(registersA.IsFilled(0));
  EXPECT_TRUE(registersB.IsFilled(0));
  b.parser.ProcessMessage("MMEM:STOR:CHAN:CLE;:SYST:ERR?");
  EXPECT_EQ(b.replies, kNoError + "\n");
  EXPECT_FALSE(registersB.IsFilled(0));
  EXPECT_TRUE(registersA.IsFilled(0));
}

TEST_F(MmemoryTest, RawDataLoadsAndClears) {
  // A file of the range's point count, written as the service object writes it.
  std::string text;
  for (int i = 0; i < Range(0).Plan().Count(); ++i) {
    text += std::to_string(Range(0).Plan().GetPointFrequency(i));
    for (int k = 1; k < 17; ++k) text += " 0";
    text += "\n";
  }
  writeFile(root / "RawData" / "r.raw", text);
  EXPECT_EQ(Run("MMEM:LOAD:RAW \"r\""), kNoError);
  EXPECT_TRUE(Range(0).Raw().HasRawData());
  EXPECT_EQ(Run("MMEM:LOAD:RAW:CLE"), kNoError);
  EXPECT_FALSE(Range(0).Raw().HasRawData());
  EXPECT_EQ(Run("MMEM:LOAD:RAW \"../../../../sentinel.txt\""), kNotFound);
  // Without the service object the save refuses plainly.
  EXPECT_EQ(Run("MMEM:STOR:RAW \"r2\""), "-200,\"No service object\"");
}

// ---- the options of the main window's files

TEST_F(MmemoryTest, TouchstoneCsvAndSaveTypeOptionsRoundTripAndRefuse) {
  const TAnalyzer& analyzer = UseSession();
  ImageWindow w;
  context.window = &w;
  struct Case {
    const char* message;
    const char* reply;
    const char* error;
  };
  const Case cases[] = {
      {"MMEM:STOR:STYP CDST;STYP?", "CDST", ""},
      {"MMEM:STOR:STYP CMSTATE;STYP?", "CMST", ""},
      {"MMEM:STOR:STYP STAT;STYP?", "STAT", ""},
      {"MMEM:STOR:SNP:TYPE:S1P 2;S1P?", "2", ""},
      {"MMEM:STOR:SNP:TYPE?", "S1P", ""},
      {"MMEM:STOR:SNP:TYPE:S1P 3", "", "-221,\"Invalid port index\""},
      {"MMEM:STOR:SNP:TYPE:S2P 1,2;:MMEM:STOR:SNP:TYPE?", "S2P", ""},
      {"MMEM:STOR:SNP:TYPE:S2P?", "1,2", ""},
      {"MMEM:STOR:SNP:TYPE:S2P 2,2", "", "-221,\"Invalid port index\""},
      {"MMEM:STOR:SNP:TYPE:S2P 1,3", "", "-221,\"Invalid port index\""},
      {"MMEM:STOR:SNP:TYPE:S2P 1,2,3", "", "-220,\"Parameter error\""},
      {"MMEM:STOR:SNP:TYPE:S3P 1,2,3", "", "-220,\"Parameter error\""},
      {"MMEM:STOR:SNP:TYPE:S4P 1,2,3,4", "", "-220,\"Parameter error\""},
      {"MMEM:STOR:SNP:FORM MA;FORM?", "MA", ""},
      {"MMEM:STOR:SNP:SEP SPAC;SEP?", "SPAC", ""},
      {"MMEM:STOR:SNP:TRAC:TRAN ON;TRAN?", "1", ""},
      {"MMEM:STOR:FDAT:SCOP \"all\";SCOP?", "ALL", ""},
      {"MMEM:STOR:FDAT:SCOP \"none\"", "", "-220,\"Parameter error\""},
      {"MMEM:STOR:FDAT:FORM \"DB\";FORM?", "DB", ""},
      {"MMEM:STOR:FDAT:FORM \"DISPLAYED\";FORM?", "DISP", ""},
      {"MMEM:STOR:FDAT:SEP \"LOCALE\";SEP?", "LOC", ""},
      {"MMEM:STOR:FDAT:SEP \"POINT\";SEP?", "POIN", ""},
      {"MMEM:STOR:FDAT:SEP \"comma\"", "", "-220,\"Parameter error\""},
      {"MMEM:STOR:FDAT:COMM OFF;COMM?", "0", ""},
      {"MMEM:STOR:FDAT:STIM OFF;STIM?", "0", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (*c.reply) {
      EXPECT_EQ(Ask(c.message), c.reply);
    } else {
      ASSERT_TRUE(client->Send(std::string(c.message) + "\n"));
    }
    EXPECT_EQ(Ask("SYST:ERR?"), *c.error ? c.error : kNoError);
  }
  // The queries of three and four ports answer nothing (the next reply is the error query's).
  EXPECT_EQ(Ask("MMEM:STOR:SNP:TYPE:S3P?;:SYST:ERR?"), kNoError);
  // Every type command hands its type to the analyzer's one setter, which holds the check (the
  // three- and four-port rows' 220 above is its refusal).
  EXPECT_EQ(analyzer.StateKeys().TouchType, 1);
  EXPECT_EQ(analyzer.StateKeys().SourceCSV, 1);
  EXPECT_FALSE(analyzer.StateKeys().LocalSepCSV);

  // The state's bare name lands in the State folder with ".sta"; an image's bare name gets
  // ".bmp" in the Image folder, a ".png" name keeps its own.
  EXPECT_EQ(Run("MMEM:STOR \"abc\""), kNoError);
  EXPECT_TRUE(fs::is_regular_file(root / "State" / "abc.sta"));
  EXPECT_EQ(Run("MMEM:STOR:IMAG \"shot\""), kNoError);
  EXPECT_EQ(w.saved, (root / "Image" / "shot.bmp").string());
  EXPECT_EQ(Run("MMEM:STOR:IMAG \"sub\\shot.PNG\""), kNoError);
  EXPECT_EQ(w.saved, (root / "Image" / "sub" / "shot.PNG").string());
  EXPECT_TRUE(fs::is_directory(root / "Image" / "sub"));
}

// The traces as CSV, in the CSV folder with ".csv": with the stimulus column a line per point
// that begins with the point's frequency.
TEST_F(MmemoryTest, FormattedDataLandsAsCsvInItsFolder) {
  UseSession();
  EXPECT_EQ(Run("MMEM:STOR:FDAT:SEP \"POINT\";STIM ON;:MMEM:STOR:FDAT \"traces\""), kNoError);
  const fs::path csv = root / "CSV" / "traces.csv";
  ASSERT_TRUE(fs::is_regular_file(csv));
  std::istringstream in(readFile(csv));
  std::vector<double> stimuli;
  for (std::string line; std::getline(in, line);) {
    char* end = nullptr;
    const double f = std::strtod(line.c_str(), &end);
    if (end != line.c_str()) stimuli.push_back(f);
  }
  ASSERT_EQ(stimuli.size(), static_cast<std::size_t>(Range(0).Plan().Count()));
  for (int i = 0; i < Range(0).Plan().Count(); ++i) EXPECT_NEAR(stimuli[static_cast<std::size_t>(i)], Range(0).Plan().GetPointFrequency(i), 1);
}

TEST_F(MmemoryTest, WithoutAMainWindowTheFilesRefusePlainly) {
  EXPECT_EQ(Run("MMEM:STOR:CHAN2:CAL \"c\""), "-200,\"No main window\"");
  EXPECT_EQ(Run("MMEM:STOR:SNP \"t\""), "-200,\"No main window\"");
  EXPECT_EQ(Run("MMEM:STOR:CHAN17:CAL \"c\""), "-201,\"Channel index out of range\"");
}

// ---- remote names: one table over every kind of command

struct NameCase {
  const char* command;  // "%" stands for the name
  std::string name;
  std::string error;    // the first queued error
  const char* lands;    // a file below the root that then exists, or ""
};

TEST_F(MmemoryTest, RemoteNamesResolveInsideTheDataRootOnly) {
  // A table to save (an empty one writes no file), and files to read.
  ActiveTrace().Limits().GetLimitLine().SetRemoteList({1, 1, 1e9, 2e9, -3, -4});
  EXPECT_EQ(Run("MMEM:STOR:LIM \"in\""), kNoError);
  writeFile(root / "plain.txt", "plain");
  const std::string rootText = root.string();
  const std::string longName(300, 'a');
  const std::vector<NameCase> cases = {
      // Savers: bare names and folders land inside; everything leaving the root is refused.
      {"MMEM:STOR:LIM \"%\"", "bare", kNoError, "Limit/bare.lim"},
      {"MMEM:STOR:LIM \"%\"", "sub/deeper\\t", kNoError, "Limit/sub/deeper/t.lim"},
      {"MMEM:STOR:LIM \"%\"", rootText + "/abs.lim", kNoError, "abs.lim"},
      {"MMEM:STOR:LIM \"%\"", "../../../../sentinel.txt", kRefused, ""},
      {"MMEM:STOR:LIM \"%\"", "..\\..\\..\\..\\x", kRefused, ""},
      {"MMEM:STOR:LIM \"%\"", "/tmp/x.lim", kRefused, ""},
      {"MMEM:STOR:LIM \"%\"", "C:\\x", kRefused, ""},
      {"MMEM:STOR:LIM \"%\"", longName, kRefused, ""},
      {"MMEM:STOR:LIM \"%\"", "../out/secret.txt", kRefused, ""},
      {"MMEM:STOR:SEGM \"%\"", "../../../../sentinel", kRefused, ""},
      {"MMEM:STOR:PLOS1 \"%\"", "../../../../sentinel", kRefused, ""},
      // Loaders refuse with 256.
      {"MMEM:LOAD:LIM \"%\"", "in", kNoError, ""},
      {"MMEM:LOAD:LIM \"%\"", "../../../../sentinel.txt", kNotFound, ""},
      {"MMEM:LOAD:SEGM \"%\"", "../../../../sentinel.txt", kNotFound, ""},
      {"MMEM:LOAD:CKIT1 \"%\"", "../../../../sentinel.txt", kNotFound, ""},
      {"MMEM:LOAD:SNP \"%\"", "../../../sentinel.txt", kNotFound, ""},
      {"MMEM:LOAD \"%\"", "../../../../sentinel.txt", kNotFound, ""},
      // The plain file commands work against the root.
      {"MMEM:COPY \"%\",\"copy.txt\"", "plain.txt", kNoError, "copy.txt"},
      {"MMEM:COPY \"%\",\"copy.txt\"", "../../../sentinel.txt", kNotFound, ""},
      {"MMEM:COPY \"%\",\"copy.txt\"", "out/secret.txt", kNotFound, ""},
      {"MMEM:COPY \"plain.txt\",\"%\"", "../../../sentinel.txt", kRefused, ""},
      {"MMEM:COPY \"plain.txt\",\"%\"", "out/new.txt", kRefused, ""},
      {"MMEM:COPY \"plain.txt\",\"%\"", (outside / "new.txt").string(), kRefused, ""},
      {"MMEM:DEL \"%\"", "../../../sentinel.txt", kNotFound, ""},
      {"MMEM:DEL \"%\"", "out/secret.txt", kNotFound, ""},
      {"MMEM:DEL \"%\"", "out", kNotFound, ""},
      {"MMEM:DEL \"%\"", "never-there.txt", kNoError, ""},
      {"MMEM:MDIR \"%\"", "made\\inner", kNoError, "made/inner"},
      {"MMEM:MDIR \"%\"", "../../../made", kRefused, ""},
      {"MMEM:MDIR \"%\"", "D:\\made", kRefused, ""},
      {"MMEM:TRAN? \"%\"", "../../../sentinel.txt", kNotFound, ""},
      {"MMEM:TRAN? \"%\"", "out/secret.txt", kNotFound, ""},
      {"MMEM:CAT? \"%\"", "../../..", kNotFound, ""},
      {"MMEM:CAT? \"%\"", "out", kNotFound, ""},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.name);
    const auto before = RootFiles();
    const std::string command = With(c.command, c.name);
    if (command.find('?') != std::string::npos) {
      ASSERT_TRUE(client->Send(command + ";:SYST:ERR?\n"));
      // A refused query answers only the error.
      EXPECT_EQ(client->ReadLine(), c.error);
    } else {
      EXPECT_EQ(Run(command), c.error);
    }
    if (*c.lands) {
      EXPECT_TRUE(fs::exists(root / c.lands));
    }
    if (c.error != kNoError) {
      EXPECT_EQ(RootFiles(), before);
    }
    EXPECT_EQ(readFile(sentinel), "keep me");
    EXPECT_EQ(readFile(outside / "elsewhere" / "secret.txt"), "secret");
    EXPECT_FALSE(fs::exists(outside / "new.txt"));
    EXPECT_FALSE(fs::exists(outside / "elsewhere" / "new.txt"));
  }
  // NUL inside a name is refused by the name rule, not cut at it.
  const char withNul[] = "MMEM:STOR:LIM \"a\0b\"\n";
  ASSERT_TRUE(client->Send(std::string(withNul, sizeof withNul - 1)));
  EXPECT_NE(Ask("SYST:ERR?"), kNoError);
  EXPECT_FALSE(fs::exists(root / "Limit" / "a.lim"));
}

// ---- plain files

TEST_F(MmemoryTest, CopyDeleteAndFoldersActAndReportTheirFailures) {
  writeFile(root / "a.txt", "alpha");
  EXPECT_EQ(Run("MMEM:COPY \"a.txt\",\"b\\c.txt\""), kNoError);
  EXPECT_EQ(readFile(root / "b" / "c.txt"), "alpha");
  writeFile(root / "a.txt", "second");
  EXPECT_EQ(Run("MMEM:COPY \"a.txt\",\"b/c.txt\""), kNoError);  // replaced
  EXPECT_EQ(readFile(root / "b" / "c.txt"), "second");
  EXPECT_EQ(Run("MMEM:COPY \"nothing.txt\",\"b/c.txt\""), kNotFound);
  EXPECT_EQ(Run("MMEM:COPY \"a.txt\",\"b\""), kRefused);  // a folder is no file to replace
  EXPECT_EQ(Run("MMEM:DEL \"b/c.txt\""), kNoError);
  EXPECT_FALSE(fs::exists(root / "b" / "c.txt"));
  EXPECT_EQ(Run("MMEM:DEL \"b/c.txt\""), kNoError);  // already gone
  writeFile(root / "full" / "x", "x");
  EXPECT_EQ(Run("MMEM:DEL \"full\"").substr(0, 5), "-200,");  // a folder with files stays
  EXPECT_TRUE(fs::exists(root / "full" / "x"));
  EXPECT_EQ(Run("MMEM:MDIR \"b\""), kNoError);  // exists: fine
  writeFile(root / "afile", "");
  EXPECT_EQ(Run("MMEM:MDIR \"afile\""), "-200,\"Execution error; the folder cannot be made\"");
}

// A copy whose write fails after it began (the file-size limit stops it part-way) leaves the
// old destination byte for byte.
TEST_F(MmemoryTest, ACopyThatFailsWhileWritingKeepsTheOldFile) {
  writeFile(root / "big.bin", std::string(200000, 'b'));
  writeFile(root / "old.bin", "the old bytes");
  std::optional<std::string> error;
  WithFileSizeLimit(100000, [&] {
    ASSERT_TRUE(client->Send("MMEM:COPY \"big.bin\",\"old.bin\"\n"));
    error = client->Query("SYST:ERR?");
  });
  EXPECT_EQ(error.value_or("").substr(0, 5), "-200,");
  EXPECT_EQ(readFile(root / "old.bin"), "the old bytes");
  for (const auto& e : fs::directory_iterator(root)) EXPECT_EQ(e.path().filename().string().find(".old.bin.tmp"), std::string::npos);
}

TEST_F(MmemoryTest, CatalogAnswersSizesFoldersAndFilesWithQuotedNames) {
  fs::create_directories(root / "cat" / "Sub, \"one\"");
  writeFile(root / "cat" / "a,b \"q\".txt", "12345");
  writeFile(root / "cat" / "empty", "");
  const std::string reply = Ask("MMEM:CAT? \"cat\"");
  ASSERT_GE(reply.size(), 2u);
  EXPECT_EQ(reply.front(), '"');
  EXPECT_EQ(reply.back(), '"');
  const std::string tail = ",Sub, \"\"one\"\",<DIR>,0,a,b \"\"q\"\".txt,,5,empty,,0\"";
  ASSERT_GE(reply.size(), tail.size());
  EXPECT_EQ(reply.substr(reply.size() - tail.size()), tail);
  // The two sizes lead: total and free bytes, digits only.
  const std::string head = reply.substr(1, reply.size() - tail.size() - 1);
  const auto comma = head.find(',');
  ASSERT_NE(comma, std::string::npos);
  EXPECT_EQ(head.find_first_not_of("0123456789,"), std::string::npos);
  EXPECT_GT(std::stoull(head.substr(0, comma)), 0u);
  // An empty folder: the sizes alone. The root by "\" and by no name.
  fs::create_directories(root / "void");
  const std::string empty = Ask("MMEM:CAT? \"void\"");
  EXPECT_EQ(std::count(empty.begin(), empty.end(), ','), 1);
  for (const char* q : {"MMEM:CAT? \"\\\"", "MMEM:CAT?", "MMEM:CAT? \"\""})
    EXPECT_NE(Ask(q).find(",cat,<DIR>,0"), std::string::npos) << q;
  // A folder named with its closing separator is listed; a missing folder or a file has no listing.
  for (const char* q : {"MMEM:CAT? \"cat/\"", "MMEM:CAT? \"cat\\\""})
    EXPECT_NE(Ask(q).find(",empty,,0"), std::string::npos) << q;
  EXPECT_EQ(Ask("SYST:ERR?"), kNoError);
  for (const std::string q : {"MMEM:CAT? \"missing\"", "MMEM:CAT? \"cat/empty\""}) {
    ASSERT_TRUE(client->Send(q + ";:SYST:ERR?\n"));
    EXPECT_EQ(client->ReadLine(), kNotFound) << q;  // a refused query answers only the error
  }
}

TEST_F(MmemoryTest, TransferAnswersTheFilesBytesAndRefusesWhatIsNoFile) {
  std::string bytes;
  for (int i = 0; i < 70000; ++i) bytes += static_cast<char>(i * 7 + (i >> 8));
  writeFile(root / "t.bin", bytes);
  ASSERT_TRUE(client->Send("MMEM:TRAN? \"t.bin\"\n"));
  EXPECT_EQ(client->ReadBlock(), "#8" + std::string(8 - std::to_string(bytes.size()).size(), '0') +
                                     std::to_string(bytes.size()) + bytes);
  EXPECT_EQ(Ask("SYST:ERR?"), kNoError);
  writeFile(root / "empty.bin", "");
  ASSERT_TRUE(client->Send("MMEM:TRAN? \"empty.bin\";:SYST:ERR?\n"));
  EXPECT_EQ(client->ReadLine(), "-403,\"Query error: no data\"");
  // A FIFO is never opened for a blocking read.
  ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
  ASSERT_TRUE(client->Send("MMEM:TRAN? \"pipe\";:SYST:ERR?\n"));
  EXPECT_EQ(client->ReadLine(), kNotFound);
  ASSERT_TRUE(client->Send("MMEM:TRAN? \"State\";:SYST:ERR?\n"));
  EXPECT_EQ(client->ReadLine(), kNotFound);
}

// The bounds of the response, on a connection of 1,000 bytes: a file that fills the room
// exactly answers whole; a larger one is cut with 404; a listing beyond the room too.
TEST_F(MmemoryTest, TransferAndCatalogStayWithinTheResponse) {
  constexpr std::size_t kCapacity = 1000;
  std::vector<int> errors;
  std::string response;
  CScpiParser parser(CommandHandlers(), kCapacity);
  parser.SetOutputCallback([&](std::string_view r) { response.assign(r); });
  auto send = [&](const std::string& m) {
    response.clear();
    parser.ProcessMessage(m);
    std::string e;
    std::vector<std::string> queued;
    for (;;) {
      std::string saved = response;
      parser.ProcessMessage("SYST:ERR?");
      std::string err = response;
      response = saved;
      if (err.rfind("0,", 0) == 0) break;
      queued.push_back(err.substr(0, err.find(',')));
    }
    return queued;
  };
  const std::size_t fits = kCapacity - 1 - 10;
  writeFile(root / "fits.bin", std::string(fits, 'f'));
  EXPECT_TRUE(send("MMEM:TRAN? \"fits.bin\"").empty());
  EXPECT_EQ(response.size(), 10 + fits);
  EXPECT_EQ(response.substr(0, 10), "#800000989");
  writeFile(root / "over.bin", std::string(fits + 1, 'o'));
  EXPECT_EQ(send("MMEM:TRAN? \"over.bin\""), std::vector<std::string>{"-404"});
  EXPECT_EQ(response.substr(0, 10), "#800000989");
  EXPECT_EQ(response.size(), 10 + fits);
  fs::create_directories(root / "many");
  for (int i = 0; i < 200; ++i) writeFile(root / "many" / ("file" + std::to_string(i)), "");
  EXPECT_EQ(send("MMEM:CAT? \"many\""), std::vector<std::string>{"-404"});
  EXPECT_LE(response.size(), kCapacity);
}


// ---- bad input

// The remote Touchstone loads, with the sweep following the file.
TEST_F(MmemoryTest, DamagedThreePortUnsortedAndEnormousTouchstoneFilesAreRefusedOrClamped) {
  UseSession().SetTouchLoadFrequency(true);
  const int points = Range(0).Plan().Count();
  const double start = Range(0).Plan().FrequencyStart;
  // One point more than the model takes.
  const int enormousRows = CurrentModelLimits().maxPoints + 1;
  std::string enormous = "# Hz S RI R 50\n";
  for (int i = 0; i < enormousRows; ++i) enormous += std::to_string(1e6 + i * 1e3) + " 0.5 0\n";
  writeFile(root / "FixtureSim" / "enormous.s1p", enormous);
  writeFile(root / "FixtureSim" / "damaged.s2p", std::string("\x7f\x45\x4c\x46 binary \xff\xfe"));
  writeFile(root / "FixtureSim" / "three.s3p", "# GHz S RI R 50\n1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
  writeFile(root / "FixtureSim" / "truncated.s2p", "# GHz S RI R 50\n1 0.1 0 0.2");
  struct Case {
    const char* file;
    std::string error;
  };
  for (const Case& c : {Case{"damaged.s2p", "-200,\"Execution error\""}, Case{"three.s3p", "-200,\"Execution error\""},
                        Case{"truncated.s2p", "-200,\"Execution error\""}}) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Run(std::string("MMEM:LOAD:SNP \"") + c.file + "\""), c.error);
    EXPECT_EQ(Range(0).Plan().Count(), points);  // refused before the sweep follows
    EXPECT_EQ(Range(0).Plan().FrequencyStart, start);
  }
  // More points than the model takes: the sweep is clamped and the data refused or taken,
  // without a crash either way.
  const std::string enormousError = Run("MMEM:LOAD:SNP \"enormous.s1p\"");
  EXPECT_TRUE(enormousError == kNoError || enormousError.rfind("-200,", 0) == 0) << enormousError;
  EXPECT_LE(Range(0).Plan().Count(), CurrentModelLimits().maxPoints);
  // Frequencies from high to low: the sweep runs from the lower to the higher.
  writeFile(root / "FixtureSim" / "down.s1p", "# Hz S RI R 50\n3e9 0.1 0\n2e9 0.2 0\n1e9 0.3 0\n");
  Run("MMEM:LOAD:SNP \"down.s1p\"");
  EXPECT_EQ(Range(0).Plan().FrequencyStart, 1e9);
  EXPECT_EQ(Range(0).Plan().FrequencyStop, 3e9);
  EXPECT_EQ(Range(0).Plan().Count(), 3);
}

// A state file that ends with the mark, cut inside its last window, over the remote load: the
// loader's 200 and the window's keys and layout as they were; the same file whole loads. The
// window's start-up does not run, so only the file's own keys show what loaded.
TEST_F(MmemoryTest, AStateCutInsideItsLastWindowIsRefusedAndChangesNothing) {
  TMain main(MainWindowModules{}, true);
  const std::unique_ptr<MainWindowServices> window = WindowServicesOf(main);
  context.window = window.get();
  UseSession(main.Analyzer());
  struct Uninstall {
    RemoteStartup& remote;
    ~Uninstall() { remote.SetContext(nullptr); }
  } uninstall{*remote};
  int two = 0;
  while (LayoutCellCount(two) != 2) ++two;
  const std::string whole = "[NWA State]\r\nStateFormat=2\r\nChannelLayout=" + std::to_string(two) +
                            "\r\nFormatCSV=2\r\n\r\n[Channel0]\r\nTraceCount=2\r\n\r\n"
                            "[Channel1]\r\nTraceCount=3\r\nPoints=51\r\n\r\n[State End]\r\nWindows=2\r\n\r\n";
  const std::string path = GetDataFilePath(DataFolder::State, "cut", ".sta", true);
  const int layout = main.Analyzer().ChannelLayout();
  writeFile(path, whole.substr(0, whole.find("Points=")));
  EXPECT_EQ(Run("MMEM:LOAD:STAT \"cut\""), "-200,\"Cannot read file \"\"cut.sta\"\"\"");
  EXPECT_EQ(main.Analyzer().ChannelLayout(), layout);
  EXPECT_EQ(main.Analyzer().StateKeys().FormatCSV, 0);
  writeFile(path, whole);
  EXPECT_EQ(Run("MMEM:LOAD:STAT \"cut\""), kNoError);
  EXPECT_EQ(main.Analyzer().ChannelLayout(), two);
  EXPECT_EQ(main.Analyzer().StateKeys().FormatCSV, 2);
}

// A listing of 100,000 long names is cut at the 20,000,000-byte response with 404, and a
// transfer of a 1 GB file reads no more than the response holds.
TEST_F(MmemoryTest, HugeFoldersAndFilesStayWithinTheResponse) {
  const fs::path many = root / "many";
  fs::create_directories(many);
  const std::string stem(220, 'n');
  for (int i = 0; i < 100000; ++i) {
    const std::string name = (many / (stem + std::to_string(i))).string();
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  const fs::path huge = root / "huge.bin";
  {
    const int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t{1} << 30), 0);  // sparse: no gigabyte on the disk
    ::close(fd);
  }
  std::size_t size = 0;
  bool block = false;
  CScpiParser parser(CommandHandlers());
  parser.SetOutputCallback([&](std::string_view r) { size = r.size(); });
  parser.ProcessMessage("MMEM:CAT? \"many\"");
  EXPECT_LE(size, ScpiResponseBuffer::kCapacity);
  EXPECT_GT(size, ScpiResponseBuffer::kCapacity - 300);
  parser.SetOutputCallback([&](std::string_view r) { size = r.size(); });
  parser.ProcessMessage("MMEM:TRAN? \"huge.bin\"");
  block = parser.Response().EndsWithBlock();
  EXPECT_TRUE(block);
  EXPECT_EQ(size, ScpiResponseBuffer::kCapacity - 1);
  std::string errors;
  parser.SetOutputCallback([&](std::string_view r) { errors += std::string(r); });
  parser.ProcessMessage("SYST:ERR?;ERR?;ERR?");
  EXPECT_EQ(errors, "-404,\"Query truncated\";-404,\"Query truncated\";0,\"No error\"\n");
  fs::remove_all(many);
  fs::remove(huge);
}

}  // namespace
}  // namespace orbel::test
