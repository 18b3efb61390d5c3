// The CALCulate fixture simulator commands in process: every setting and query of the family
// as one table with the rules of each stage, and the network files named remotely: refused
// names and damaged files leave the port's network, switch and name as they were and never
// reach a file outside the data root.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/files/data_folders.h"
#include "model/stages/network_math.h"
#include "model/raw/raw_point_data.h"
#include "scpi/calculate_channels.h"
#include "scpi/command_cases.h"
#include "support/open_watch.h"
#include "support/oracle.h"
#include "support/python_reference.h"
#include "support/temp_dir.h"

namespace orbel::test {
namespace fixture_commands_test {

namespace fs = std::filesystem;

using FixtureChannels = CalculateChannels;

constexpr const char* kNetwork = "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n";

std::string FixtureFolder() { return GetDataFolder(DataFolder::Fixture, true); }

void WriteNetwork(const std::string& name, const std::string& text) { writeFile(FixtureFolder() + name, text); }

const std::string kExecutionErrorQuery = "-200,\"Execution Error\"";
const std::string kExecutionErrorSetting = "-200,\"Execution error\"";
// Suffix 0 matches no header.
const std::string kHeaderError = "-110,\"Command header error\"";

// A message without "CALC" at its start runs under "CALC1:FSIM:". Each row's state follows from
// the rows before it.
TEST_F(FixtureChannels, EverySettingAndQuery) {
  WriteNetwork("net.s2p", kNetwork);
  WriteNetwork("it\"s.s2p", kNetwork);
  const std::vector<CommandCase> cases = {
      // master switch and the channel's check
      {"STAT ON;STAT?", "1", ""},
      {"STAT OFF;STAT?", "0", ""},
      {"CALC3:FSIM:STAT ON", "", kChannelRangeError},
      {"CALC3:FSIM:STAT?", "", kChannelRangeError},
      // de-embedding: a port's switch stays off without a network; a loaded network turns it on
      {"SEND:DEEM:STAT ON;STAT?", "1", ""},
      {"SEND:DEEM:PORT1:STAT ON;STAT?", "0", ""},
      {"SEND:DEEM:PORT3:STAT ON", "", kPortIndexError},
      {"SEND:DEEM:PORT3:STAT?", "", kPortIndexError},
      {"SEND:DEEM:PORT1:USER:FIL 'net';:CALC1:FSIM:SEND:DEEM:PORT1:STAT?;USER:FIL?", "1;\"net\"", ""},
      {"SEND:DEEM:PORT1:STAT OFF;STAT?", "0", ""},
      {"SEND:DEEM:PORT1:STAT ON;STAT?", "1", ""},
      {"SEND:DEEM:PORT2:USER:FIL?", "\"\"", ""},
      {"SEND:DEEM:PORT3:USER:FIL 'net'", "", kPortIndexError},
      {"SEND:DEEM:PORT3:USER:FIL?", "", kPortIndexError},
      {"SEND:DEEM:PORT1:USER:FIL '';:CALC1:FSIM:SEND:DEEM:PORT1:STAT?;USER:FIL?", "0;\"\"", ""},
      // a quote doubled in the string is one quote of the name, doubled again in the reply
      {"SEND:DEEM:PORT2:USER:FIL \"it\"\"s\";:CALC1:FSIM:SEND:DEEM:PORT2:USER:FIL?", "\"it\"\"s\"", ""},
      {"SEND:DEEM:PORT2:USER:FIL '';:CALC1:FSIM:SEND:DEEM:PORT2:STAT?", "0", ""},
      // port matching circuits
      {"SEND:PMC:STAT ON;STAT?", "1", ""},
      {"SEND:PMC:PORT2:STAT ON;STAT?", "0", ""},
      {"SEND:PMC:PORT2:USER:FIL \"net.s2p\";:CALC1:FSIM:SEND:PMC:PORT2:STAT?;USER:FIL?", "1;\"net.s2p\"", ""},
      {"SEND:PMC:PORT0:STAT?", "", kHeaderError},
      {"SEND:PMC:PORT3:USER:FIL?", "", kPortIndexError},
      {"SEND:PMC:STAT OFF;STAT?", "0", ""},
      // impedance conversion: Z0[:R] is a real impedance, REAL and IMAGinary one part each
      {"SEND:ZCON:STAT ON;STAT?", "1", ""},
      {"SEND:ZCON:PORT1:Z0:IMAG 10;:CALC1:FSIM:SEND:ZCON:PORT1:Z0 75;Z0?;Z0:IMAG?",
       ScpiReal(75) + ";" + ScpiReal(0), ""},
      {"SEND:ZCON:PORT1:Z0 0;Z0?", ScpiReal(0.001), ""},
      {"SEND:ZCON:PORT2:Z0:R 1E43;R?", ScpiReal(1e10), ""},
      {"SEND:ZCON:PORT2:Z0:IMAG -5;:CALC1:FSIM:SEND:ZCON:PORT2:Z0:REAL 60;REAL?;IMAG?;:CALC1:FSIM:SEND:ZCON:PORT2:Z0?",
       ScpiReal(60) + ";" + ScpiReal(-5) + ";" + ScpiReal(60), ""},
      {"SEND:ZCON:PORT3:Z0 75", "", kPortIndexError},
      {"SEND:ZCON:PORT3:Z0:REAL?", "", kPortIndexError},
      {"SEND:ZCON:PORT3:Z0:IMAG 1", "", kPortIndexError},
      {"SEND:ZCON:THE POWer;THE?", "POW", ""},
      {"SEND:ZCON:THE 'trav';THE?", "TRAV", ""},
      {"SEND:ZCON:THE XYZ;THE?", "TRAV", kIllegalValueError},
      // embedding: types other than none need a loaded network, network 2 topology C
      {"EMB:STAT ON;STAT?", "1", ""},
      {"EMB:TYPE C;TYPE?", "C", ""},
      {"EMB:TYPE B;TYPE?", "B", ""},
      {"EMB:TYPE D", "", kDataTypeError},
      {"EMB:NETW1:TYPE DEEM;TYPE?", "NONE", ""},
      {"EMB:NETW2:TYPE EMB;TYPE?", "NONE", ""},
      {"EMB:NETW99:TYPE NONE", "", ""},
      {"EMB:NETW3:TYPE?", "", kExecutionErrorQuery},
      {"EMB:NETW1:FIL 'net';FIL?", "\"\"", ""},
      {"EMB:NETW3:FIL?", "", kExecutionErrorQuery},
      // headers without effect: no reply, no error, nothing read
      {"EMB:TOP:A:PORT 1,2", "", ""},
      {"EMB:TOP:A:PORT?", "", ""},
      {"EMB:TOP:B:PORT 1,2,3", "", ""},
      {"EMB:TOP:B:PORT?", "", ""},
      {"EMB:TOP:C:PORT 1,2,3,4", "", ""},
      {"EMB:TOP:C:PORT?", "", ""},
      {"BAL:TOP:BAL 1,2", "", ""},
      {"BAL:TOP:BAL?", "", ""},
      {"BAL:TOP:BBAL:PPOR 1,2,3,4", "", ""},
      {"BAL:TOP:BBAL:PPOR?", "", ""},
      {"BAL:TOP:SBAL 1,2,3", "", ""},
      {"BAL:TOP:SBAL?", "", ""},
      {"BAL:TOP:SSB 1,2,3,4", "", ""},
      {"BAL:TOP:SSB?", "", ""},
      {"CALC9:FSIM:EMB:TOP:A:PORT 1,2", "", ""},
      // balanced device, property, parameters: matched, nothing stored
      {"BAL:DEV?", "BBAL", ""},
      {"BAL:DEV SBAL;DEV?", "BBAL", ""},
      {"BAL:DEV BAL;DEV?", "BBAL", ""},
      {"BAL:DEV XBAL", "", kDataTypeError},
      {"BAL:TOP:PROP:STAT ON;STAT?", "1", ""},
      {"BAL:TOP:PROP:STAT OFF;STAT?", "0", ""},
      {"BAL:PAR1:STAT ON;STAT?", "0", ""},
      {"BAL:PAR2:STAT ON", "", "-202,\"Trace index out of range\""},
      {"BAL:PAR2:STAT?", "", "-202,\"Trace index out of range\""},
      {"BAL:PAR1:BAL SCC11;BAL?", "Sdd11", ""},
      {"BAL:PAR1:BAL:DEF?", "Sdd11", ""},
      {"BAL:PAR1:BBAL CMRR;BBAL?", "Sdd11", ""},
      {"BAL:PAR1:SBAL IMB;SBAL?", "Sss11", ""},
      {"BAL:PAR1:SSB CMRR2;SSB?", "Sss11", ""},
      {"BAL:PAR1:SSB SDD11", "", kDataTypeError},
      {"BAL:PAR2:BBAL:DEF?", "", "-202,\"Trace index out of range\""},
      // balanced matching circuit
      {"BAL:DMC:STAT ON;STAT?", "1", ""},
      {"BAL:DMC:BPOR1 USER;BPOR1?", "NONE", ""},
      {"BAL:DMC:BPOR1:TYPE PLPC;TYPE?", "PLPC", ""},
      {"BAL:DMC:BPOR3 PLPC", "", kExecutionErrorSetting},
      {"BAL:DMC:BPOR3?", "", kExecutionErrorQuery},
      {"BAL:DMC:BPOR1:PAR:R 50;R?", ScpiReal(50), ""},
      {"BAL:DMC:BPOR1:PAR:L 2NH;L?", ScpiReal(2e-9), ""},
      {"BAL:DMC:BPOR1:PAR:C 1E-12;C?", ScpiReal(1e-12), ""},
      {"BAL:DMC:BPOR2:PAR:G -1E43;G?", ScpiReal(-1e18), ""},
      {"BAL:DMC:BPOR2:PAR:R 1E43;R?", ScpiReal(1e18), ""},
      {"BAL:DMC:BPOR3:PAR:L 1E-9", "", kExecutionErrorQuery},
      {"BAL:DMC:BPOR0:PAR:R?", "", kHeaderError},
      {"BAL:DMC:BPOR3:PAR:G?", "", kExecutionErrorQuery},
      {"BAL:DMC:BPOR2:USER:FIL 'net';:CALC1:FSIM:BAL:DMC:BPOR2?;:CALC1:FSIM:BAL:DMC:BPOR2:USER:FIL?", "USER;\"net\"", ""},
      {"BAL:DMC:BPOR2 NONE;BPOR2?", "NONE", ""},
      {"BAL:DMC:BPOR2 USER;BPOR2?", "USER", ""},
      {"BAL:DMC:BPOR2:USER:FIL '';:CALC1:FSIM:BAL:DMC:BPOR2?;:CALC1:FSIM:BAL:DMC:BPOR2:USER:FIL?", "NONE;\"\"", ""},
      {"BAL:DMC:BPOR3:USER:FIL 'net'", "", kExecutionErrorSetting},
      {"BAL:DMC:BPOR3:USER:FIL?", "", kExecutionErrorQuery},
      // common- and differential-mode impedance conversion
      {"BAL:CZC:STAT ON;STAT?", "1", ""},
      {"BAL:CZC:BPOR2:Z0 1E9;Z0?", ScpiReal(1e7), ""},
      {"BAL:CZC:BPOR1:Z0:R 0;R?", ScpiReal(0.001), ""},
      {"BAL:CZC:BPOR3:Z0 50", "", kExecutionErrorQuery},
      {"BAL:CZC:BPOR3:Z0?", "", kExecutionErrorQuery},
      {"BAL:DZC:STAT ON;STAT?", "1", ""},
      {"BAL:DZC:BPOR1:Z0 75;Z0?", ScpiReal(75), ""},
      {"BAL:DZC:BPOR2:Z0?", ScpiReal(100), ""},
      {"BAL:DZC:BPOR3:Z0 50", "", kExecutionErrorQuery},
      {"BAL:DZC:BPOR3:Z0:R?", "", kExecutionErrorQuery},
      {"BAL:DZC:BPOR0:Z0?", "", kHeaderError},
  };
  for (const CommandCase& k : cases) {
    const std::string message = k.message.starts_with("CALC") ? k.message : "CALC1:FSIM:" + k.message;
    SCOPED_TRACE(message);
    EXPECT_EQ(Ask(message), k.reply.empty() ? "<none>" : k.reply);
    EXPECT_EQ(Errors(), k.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.error});
  }
  // Channel 2 kept its own settings.
  EXPECT_EQ(Ask("CALC2:FSIM:STAT?;SEND:ZCON:PORT1:Z0?;:CALC2:FSIM:BAL:DMC:BPOR1:PAR:R?"), "0;" + ScpiReal(50) + ";" + ScpiReal(0));
}

// Which check comes first: the channel's settings read their parameter before the channel
// and the index; BALun:PARameter# resolves trace # before it reads; a query checks the channel,
// then the index.
TEST_F(FixtureChannels, ChecksComeInTheirOrder) {
  using Id = CommandId;
  ExpectFirstNumbers(Parser(), {
                                   {Id::CalculateFsimulatorState, {3, 1, 1}, 220},
                                   {Id::CalculateFsimulatorSendedDeembedPortState, {3, 3, 1}, 220},
                                   {Id::CalculateFsimulatorSendedZconversionPortZ0R, {1, 3, 1}, 220},
                                   {Id::CalculateFsimulatorBalunDmcircuitBportParametersR, {1, 3, 1}, 220},
                                   {Id::CalculateFsimulatorBalunParameterState, {1, 2, 1}, 202},
                                   {Id::CalculateFsimulatorBalunParameterState, {3, 1, 1}, 201},
                                   {Id::CalculateFsimulatorBalunParameterSsbalancedDefine, {1, 2, 1}, 202},
                                   {Id::CalculateFsimulatorBalunParameterState, {1, 1, 1}, 220},
                                   {Id::CalculateFsimulatorSendedDeembedPortStateQuery, {3, 3, 1}, 201},
                                   {Id::CalculateFsimulatorSendedDeembedPortStateQuery, {1, 3, 1}, 221},
                                   {Id::CalculateFsimulatorEmbedNetworkFilenameQuery, {1, 3, 1}, 200},
                                   {Id::CalculateFsimulatorBalunDzconversionBportZ0RQuery, {1, 3, 1}, 200},
                               });
}

// What a port's network is: its frequencies, switch and file name, for each command that loads one.
struct Loaded {
  std::vector<double> frequencies;
  bool on = false;
  std::string file;
  bool operator==(const Loaded&) const = default;
};

struct NetworkCommand {
  const char* header;  // the FILename setting
  CommandId id;
  HeaderSuffixes suffixes;
  Loaded (*state)(const TScanRange&);
};

const NetworkCommand kNetworkCommands[] = {
    {"CALC1:FSIM:SEND:DEEM:PORT1:USER:FIL", CommandId::CalculateFsimulatorSendedDeembedPortUserFilename, {1, 1},
     [](const TScanRange& r) { return Loaded{r.GetDmbNetwork(0).Frequencies, r.Fixture().DmbEnabledPort[0], r.Fixture().DmbFile[0]}; }},
    {"CALC1:FSIM:SEND:PMC:PORT2:USER:FIL", CommandId::CalculateFsimulatorSendedPmcircuitPortUserFilename, {1, 2},
     [](const TScanRange& r) { return Loaded{r.GetEmbNetwork(1).Frequencies, r.Fixture().EmbEnabledPort[1], r.Fixture().EmbFile[1]}; }},
    {"CALC1:FSIM:BAL:DMC:BPOR1:USER:FIL", CommandId::CalculateFsimulatorBalunDmcircuitBportUserFilename, {1, 1},
     [](const TScanRange& r) {
       return Loaded{r.GetDifMatchNetwork(0).Frequencies, r.Fixture().DMCType[0] == kDmcUser, r.Fixture().DifMatchFile[0]};
     }},
};

// Every refused name and every damaged file gives its file error and leaves the network, its
// switch and its name; nothing outside the data root is opened. An empty name then removes the
// network.
TEST_F(FixtureChannels, RefusedNamesAndDamagedFilesChangeNothing) {
  WriteNetwork("good.s2p", kNetwork);
  fs::create_directories(FixtureFolder() + "folder.s2p");
  std::string rows = "# GHz S RI R 50\n";
  for (int i = 0; i < 3; ++i) rows += std::to_string(3 - i) + " 0.1 0 0.9 0 0.9 0 0.1 0\n";
  WriteNetwork("unsorted.s2p", rows);
  WriteNetwork("empty.s2p", "");
  WriteNetwork("truncated.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9");
  WriteNetwork("three.s3p", "# GHz S RI R 50\n1 0.1 0 0.2 0 0.3 0\n0.4 0 0.5 0 0.6 0\n0.7 0 0.8 0 0.9 0\n");
  WriteNetwork("four.s4p", "# GHz S RI R 50\n1 0.1 0 0.2 0 0.3 0 0.4 0\n0.1 0 0.2 0 0.3 0 0.4 0\n"
                           "0.1 0 0.2 0 0.3 0 0.4 0\n0.1 0 0.2 0 0.3 0 0.4 0\n");
  WriteNetwork("overflow.s2p", "# GHz S DB R 50\n1 1e300 0 0 0 0 0 0 0\n");
  WriteNetwork("enormous.s2p", "# GHz S RI R 50\n" + std::string(8u << 20, '1'));
  // A file beside the data root, reached by name, by ".." and by a link inside the root.
  const std::string sentinel = writeFile(fs::path(ApplicationDataFolder()) / "sentinel.s2p", kNetwork).string();
  fs::create_symlink(sentinel, FixtureFolder() + "leak.s2p");
  OpenWatch watch(sentinel);
  ASSERT_TRUE(watch.Watching());

  const std::string notFound = "-256,";
  const std::string notUsable = "-200,\"Cannot read file ";
  const struct {
    std::string name;  // sent quoted
    std::string error;  // the start of the queued error
  } cases[] = {
      {"missing", notFound + "\"Cannot open file"},
      {"folder", notFound + "\"Cannot open file"},
      {"../x.s2p", notFound + "\"Cannot open file"},
      {"a\\..\\..\\x", notFound + "\"Cannot open file"},
      {"/etc/passwd", notFound + "\"File name error\""},
      {"C:\\x.s2p", notFound + "\"File name error\""},
      {"..\\..\\..\\..\\sentinel", notFound + "\"File name error\""},
      {sentinel, notFound + "\"File name error\""},
      {"leak", notFound + "\"File name error\""},
      {"go\tod", notFound + "\"File name error\""},
      {std::string(300, 'n'), notFound + "\"File name error\""},
      {"empty", notUsable},
      {"truncated", notUsable},
      {"three.s3p", notUsable},
      {"four.s4p", notUsable},
      {"unsorted", notUsable},
      {"overflow", notUsable},
      {"enormous", notUsable},
  };
  for (const NetworkCommand& command : kNetworkCommands) {
    SCOPED_TRACE(command.header);
    ASSERT_EQ(Ask(std::string(command.header) + " 'good';:SYST:ERR?"), "0,\"No error\"");
    const Loaded before = command.state(Range(0));
    ASSERT_EQ(before, (Loaded{{1e9, 2e9}, true, "good"}));
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      EXPECT_EQ(Ask(std::string(command.header) + " '" + c.name + "'"), "<none>");
      const std::vector<std::string> errors = Errors();
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_TRUE(errors[0].starts_with(c.error)) << errors[0];
      EXPECT_EQ(command.state(Range(0)), before);
    }
    // A line feed or a NUL ends the message inside the string: a syntax error, and nothing
    // loads. A NUL that reaches the handler all the same is a refused name.
    for (const std::string& name : {std::string("go\nod"), std::string("go\0od", 5)}) {
      EXPECT_EQ(Ask(std::string(command.header) + " '" + name + "'"), "<none>");
      EXPECT_FALSE(Errors().empty());
      EXPECT_EQ(command.state(Range(0)), before);
    }
    ParsedParameters nul{};
    const std::string nulName("go\0od", 5);
    nul[0].kind = ParamKind::String;
    nul[0].text = nulName;
    nul[0].quote = '\'';
    try {
      CommandHandlers().Get(command.id)(Parser(), nul, command.suffixes);
      ADD_FAILURE() << "a name with a NUL loaded";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.HelpContext(), 256);
      EXPECT_STREQ(e.what(), "File name error");
    }
    EXPECT_EQ(command.state(Range(0)), before);

    EXPECT_EQ(Ask(std::string(command.header) + " '';:SYST:ERR?"), "0,\"No error\"");
    EXPECT_EQ(command.state(Range(0)), Loaded{});
  }
  EXPECT_FALSE(watch.Touched());
}

// De-embedding end to end in process: a fixture network written to the FixtureSim folder and
// named remotely, the measured waves of the fixture cascaded with a device as scikit-rf
// cascades them (reading the same file), and the device comes back at every point.
TEST_F(FixtureChannels, DeembeddedFixtureGivesTheDeviceBack) {
  ORBEL_REQUIRE_ORACLE(HaveScikitRf(), "python3-scikit-rf is not installed");
  std::string file = "# Hz S RI R 50\n";
  std::string deviceList;
  std::vector<Mat2> device;
  for (int i = 0; i < kPoints; ++i) {
    const double x = 0.1 * i;
    char line[320];
    std::snprintf(line, sizeof line, "%.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n", 1e9 + 1e8 * i,
                  0.1 + 0.02 * x, -0.05, 0.9 - 0.1 * x, -0.3 * x, 0.9 - 0.1 * x, -0.3 * x, 0.05, 0.1 * x);
    file += line;
    Mat2 d;
    d.m[0][0] = {0.3 - 0.2 * x, -0.2 + 0.1 * x};
    d.m[0][1] = {0.1 + 0.1 * x, 0.05};
    d.m[1][0] = {0.7, 0.4 - 0.3 * x};
    d.m[1][1] = {-0.25, 0.15 + 0.05 * x};
    device.push_back(d);
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        std::snprintf(line, sizeof line, "%scomplex(%.17g, %.17g)", deviceList.empty() ? "" : ", ", d.m[a][b].re,
                      d.m[a][b].im);
        deviceList += line;
      }
  }
  WriteNetwork("fixture.s2p", file);
  const auto cascaded = RunPythonNumbers(
      "fixture = rf.Network(r'" + FixtureFolder() + "fixture.s2p')\n"
      "device = fixture.copy()\n"
      "device.s = np.array([" + deviceList + "]).reshape(-1, 2, 2)\n"
      "measured = fixture ** device\n"
      "print(' '.join('%.17g %.17g' % (v.real, v.imag) for v in measured.s.flatten()))\n");
  ASSERT_TRUE(cascaded.has_value());
  ASSERT_EQ(cascaded->size(), static_cast<std::size_t>(8 * kPoints));

  ASSERT_EQ(Ask("CALC1:FSIM:STAT ON;SEND:DEEM:STAT ON;:CALC1:FSIM:SEND:DEEM:PORT1:USER:FIL 'fixture';"
                ":CALC1:FSIM:SEND:DEEM:PORT1:STAT?;:SYST:ERR?"),
            "1;0,\"No error\"");
  TScanRange& range = Range(0);
  const int requests[2][2] = {{1, 1}, {1, 1}};
  range.Raw().SetMeasurementRequests(requests);
  // The waves of each source: the measured ratios times a reference wave.
  for (int s = 0; s < 2; ++s)
    for (int i = 0; i < kPoints; ++i) {
      TRawPointData record;
      const Complex reference{0.8 + 0.01 * i, 0.1 * s - 0.05};
      record.ref[0] = record.ref[1] = reference;
      for (int r = 0; r < 2; ++r) {
        const std::size_t at = static_cast<std::size_t>(8 * i + 4 * r + 2 * s);
        record.test[r] = Complex{(*cascaded)[at], (*cascaded)[at + 1]} * reference;
      }
      range.PointArrived(s, i, record);
    }
  for (int i = 0; i < kPoints; ++i)
    for (int a = 0; a < 2; ++a)
      for (int b = 0; b < 2; ++b) {
        const Complex got = range.ScanPoint(i)->Data[a][b];
        EXPECT_NEAR(Abs(got - device[static_cast<std::size_t>(i)].m[a][b]), 0.0, 1e-9)
            << "point " << i << " S" << a + 1 << b + 1;
      }
  // The trace shows the de-embedded device too.
  Trace(0, 0).RecalculateAll();
  const std::vector<double> s11 = SplitReals(Ask("CALC1:DATA:SDAT?"));
  ASSERT_EQ(s11.size(), static_cast<std::size_t>(2 * kPoints));
  for (int i = 0; i < kPoints; ++i)
    EXPECT_NEAR(Abs(Complex{s11[2 * i], s11[2 * i + 1]} - device[static_cast<std::size_t>(i)].m[0][0]), 0.0, 1e-9)
        << "point " << i;
}

}  // namespace fixture_commands_test
}  // namespace orbel::test
