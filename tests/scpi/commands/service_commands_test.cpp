// The SERVice commands over the raw socket on the emulated PXI module: the model's capabilities
// and the active selection, the receiver rows, the engine's service writes that write nothing
// (and never touch the named file), family 23's rows answering 0 and changing nothing on
// another family, and the service object's rows refused plainly while none is installed. Then
// family 23's dither and table codes in process on a scripted family-23 analyzer, where the
// rebuilt programme carries them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "model/channel/channel_accessors.h"
#include "scpi/commands/command_handlers.h"
#include "scpi/parser/scpi_parser.h"
#include "support/scoped_install.h"
#include "support/scpi/command_cases.h"
#include "support/scpi/sweep_host.h"
#include "support/sweep/family23_points.h"
#include "sweep/scanner/scanner_module.h"
#include "sweep/synth/engine_synt_7614.h"

namespace orbel::test {
namespace {

namespace fs = std::filesystem;

// Drives SERVice command strings through two fixtures and checks the reply, the queued error and
// the state left behind. ServiceCommandsTest sends its rows over a LineClient to the sweep host,
// then looks at ranges, the engine or files directly. Family23ServiceCommands skips the socket:
// its own CScpiParser reaches the scripted engine through an AnalyzerContext, replies gather in a
// vector, and the tests read the model's tables and the programme's points. In both, the fixture's
// constructor must finish its wiring before a command is sent.
const std::string kExecutionError = "-220,\"Execution error\"";
const std::string kWriteFailed = "-200,\"Execution Error\"";
// Differs from kWriteFailed only in the lower-case "e". The slope and power-correction writes
// expect one spelling and the S7459 table saves the other, so the two constants cannot be merged.
const std::string kTableSaveFailed = "-200,\"Execution error\"";
const std::string kNoService = "-200,\"No service object\"";

class ServiceCommandsTest : public SweepHost {
protected:
  ServiceCommandsTest() {
    TDevice::Install(&swept.device);
    client = Client();
  }
  // The client goes first, while the device is still installed. The installed pointer refers to a
  // member of the base class, so it must be cleared before SweepHost is destroyed.
  ~ServiceCommandsTest() override {
    client.reset();
    TDevice::Install(nullptr);
  }
  std::unique_ptr<LineClient> client;
};

TEST_F(ServiceCommandsTest, CapabilitiesAndTheActiveSelectionFollowTheModelAndTheChannels) {
  // Model indices count from 0 and the commands from 1: channel index 1 answers as "2" and trace
  // index 2 as "3". The trace count is raised to three first, so that index 2 exists when it is
  // selected.
  ActivateChannel(1);
  GetChannel(1).SetTraceCount(3);
  GetChannel(1).SetActiveTrace(2);
  RunCommandCases(*client, {
                               {"SERV:CHAN:COUN?", "16", ""},
                               {"SERV:CHAN:TRAC:COUN?", "16", ""},
                               {"SERV:PORT:COUN?", "2", ""},
                               {"SERV:CHAN:ACT?", "2", ""},
                               {"SERV:CHAN2:TRAC:ACT?", "3", ""},
                               {"SERV:CHAN1:TRAC:ACT?", "1", ""},
                               {"SERV:CHAN2:TRAC3:MARK:ACT?", "1", ""},
                               {"SERV:SWE:FREQ:MAX?", ScpiReal(9e9), ""},
                               {"SERV:SWE:FREQ:MIN?", ScpiReal(300e3), ""},
                               {"SERV:SWE:POW:MAX?", ScpiReal(15), ""},
                               {"SERV:SWE:POW:MIN?", ScpiReal(-50), ""},
                               {"SERV:SWE:POIN?", "200001", ""},
                               // Two channels are in use; channel 1 has one trace.
                               {"SERV:CHAN3:TRAC:ACT?", "", kChannelRangeError},
                               {"SERV:CHAN1:TRAC2:MARK:ACT?", "", "-202,\"Trace index out of range\""},
                           });
}

TEST_F(ServiceCommandsTest, ReceiverRowsRefuseWhatIsNotAvailableAndKeepTheCorrection) {
  // The expected linearity state is read from the engine while this list is built, before a row is
  // sent. The later query therefore shows that the refused OFF left the state alone.
  RunCommandCases(*client, {
                               {"SERV:REC1:LIN:DATA 1,2,3", "", kExecutionError},
                               {"SERV:REC:LIN:STAT OFF", "", kExecutionError},
                               {"SERV:REC:LIN:STAT?", scanner->Receiver().ADCLinearityOn() ? "1" : "0", ""},
                               {"SERV:REC:CORR:STAT OFF", "", ""},
                               {"SERV:REC:CORR:STAT?", "1", ""},
                           });
  // The correction's OFF raises no error yet has no effect, so the flag is checked on every
  // channel index, not just on the channels in use.
  for (int i = 0; i < kMaxChannelCount; ++i) EXPECT_TRUE(GetRawScanRange(i).Raw().RcvCorrection) << i;
}

TEST_F(ServiceCommandsTest, ServiceWritesGiveTheirErrorAndNeverTouchTheNamedFile) {
  const fs::path root(GetDataRoot());
  const fs::path absent = root / "absent.dat", kept = root / "kept.dat";
  // A file left by an earlier run would make the final existence check fail; removing a file that
  // is not there is no error.
  fs::remove(absent);
  { std::ofstream(kept) << "1e9 10\n"; }
  std::vector<CommandCase> cases;
  // Seven commands for each of the two paths give fourteen cases, so both creating a new file and
  // overwriting an existing one would show.
  for (const fs::path& file : {absent, kept}) {
    const std::string name = "\"" + file.string() + "\"";
    const std::vector<CommandCase> rows = {
        {"SERV:RFCTL:SLOP " + name, "", kWriteFailed},
        {"SERV:RFCTL2:SLOP " + name, "", kWriteFailed},
        {"SERV:LOCTL:SLOP " + name, "", kWriteFailed},
        {"SERV:LOCTL:PWRC " + name, "", kWriteFailed},
        {"SERV:S7459:LMX:RF:POW:TABL:SAVE " + name, "", kTableSaveFailed},
        {"SERV:S7459:LMX:LO:POW:TABL:SAVE " + name, "", kTableSaveFailed},
        {"SERV:S7459:ALC:RF:CORR:TABL:SAVE " + name, "", kTableSaveFailed},
    };
    cases.insert(cases.end(), rows.begin(), rows.end());
  }
  // Taken after the stream's block has closed and flushed the file, and before any command runs.
  // The size alone would miss a rewrite of the same 7 bytes ("1e9 10" and the newline).
  const auto keptTime = fs::last_write_time(kept);
  RunCommandCases(*client, cases);
  EXPECT_FALSE(fs::exists(absent));
  EXPECT_EQ(fs::file_size(kept), 7u);
  EXPECT_EQ(fs::last_write_time(kept), keptTime);
}

TEST_F(ServiceCommandsTest, Family23RowsAnswerZeroAndChangeNothingOnAnotherFamily) {
  // Without this precondition the zeros below would prove nothing about another family.
  ASSERT_EQ(EngineSynt7614(scanner), nullptr);
  RunCommandCases(*client, {
                               {"SERV:REC:DITH:STAT?", "0", ""},
                               {"SERV:REC:DITH:STAT ON", "", ""},
                               {"SERV:REC:DITH:STAT?", "0", ""},
                               {"SERV:S7459:LMX:RF:POW:CODE 12", "", ""},
                               {"SERV:S7459:LMX:LO:POW:CODE 12", "", ""},
                               {"SERV:S7459:ALC:RF:CORR:CODE 200,100", "", ""},
                           });
}

TEST_F(ServiceCommandsTest, WithoutAServiceObjectItsRowsArePlainlyRefused) {
  RunCommandCases(*client, {
                               {"SERV:RFCTL:POW:ATT 5", "", kNoService},
                               {"SERV:RFCTL:POW:ATT?", "", kNoService},
                               {"SERV:LOCTL:POW:DAC 70000", "", kNoService},
                               {"SERV:SYNT:DEL:VAL?", "", kNoService},
                               {"SERV:SWE:FREQ:FACT", "", kNoService},
                               {"SERV:SWE:FREQ:FACT2", "", kNoService},
                           });
}

// ---- family 23, in process

// A family-23 analyzer (model type 52) on the scripted module, its one channel measuring, the
// commands run by a parser of this process.
class Family23ServiceCommands : public ::testing::Test {
protected:
  Family23ServiceCommands() {
    sc.AddMeasuringChannel(5);
    parser.SetContext(&context);
    parser.SetOutputCallback([this](std::string_view r) { responses.emplace_back(r); });
  }

  std::string Ask(std::string_view message) {
    responses.clear();
    parser.ProcessMessage(message);
    return responses.empty() ? std::string("<none>") : responses.front();
  }
  // An empty sweep list gives no points instead of calling front() on it, which would be
  // undefined.
  std::vector<TPointFields> Points() {
    if (sc.scanner->SweepList().empty()) return {};
    return Family23PointFields(*sc.scanner->SweepList().front().Commands);
  }
  // Dereferences unchecked: a test must first assert that EngineSynt7614 finds the model.
  TSynt7614& Model() { return *EngineSynt7614(sc.scanner.get()); }

  // Declaration order matters: module refers to the scanner in sc, and context to module, so each
  // must be built after the one it uses.
  SweptChannels sc{SweepBackend::ScriptedModule, 52};
  TScannerModule module{*sc.scanner};
  AnalyzerContext context{.engine = &module};
  CScpiParser parser{CommandHandlers()};
  std::vector<std::string> responses;
};

TEST_F(Family23ServiceCommands, DitherAndTableCodesReachTheModelAndTheRebuiltProgramme) {
  ASSERT_TRUE(sc.Connect());
  ASSERT_NE(EngineSynt7614(sc.scanner.get()), nullptr);
  EXPECT_EQ(Ask("SERV:REC:DITH:STAT?"), "1\n");
  // After the semicolon, STAT? continues under SERV:REC:DITH; a leading colon, as in the power
  // codes below, starts again from the root.
  EXPECT_EQ(Ask("SERV:REC:DITH:STAT OFF;STAT?"), "0\n");
  EXPECT_EQ(Model().GetDither(), 0);

  EXPECT_EQ(Ask("SERV:S7459:LMX:RF:POW:CODE 20;:SERV:S7459:LMX:LO:POW:CODE 12"), "<none>");
  // One code becomes a one-entry table: 20 is held as {0, 20}.
  EXPECT_EQ(Model().RfPowerTable(), (TFrequencyTable{{0, 20}}));
  EXPECT_EQ(Model().LoPowerTable(), (TFrequencyTable{{0, 12}}));
  EXPECT_EQ(Ask("SERV:S7459:ALC:RF:CORR:CODE 200,100"), "<none>");
  EXPECT_EQ(Ask("SYST:ERR?"), "0,\"No error\"\n");
  // Every point of the rebuilt programme carries the constants, whatever its frequency.
  const std::vector<TPointFields> points = Points();
  // The size is asserted first because the loop would pass without checking anything on an empty
  // list.
  ASSERT_EQ(points.size(), 10u);
  for (const TPointFields& p : points) {
    EXPECT_EQ(p.RfPower, 20);
    EXPECT_EQ(p.LoPower, 12);
    EXPECT_EQ(p.AlcA, 200);
    EXPECT_EQ(p.AlcB, 100);
  }
  // The ALC table's save writes nothing on this family either.
  EXPECT_EQ(Ask("SERV:S7459:ALC:RF:CORR:TABL:SAVE \"alc.dat\";:SYST:ERR?"), "-200,\"Execution error\"\n");
}

}  // namespace
}  // namespace orbel::test
