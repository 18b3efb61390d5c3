// CALCulate:FSIMulator through automation: the switches, the impedance conversion and the
// network files of the ports, read back over SCPI on the same session; refused names and
// damaged files keep the port's network, switch and name.
#include "automation/calculate/fixture_objects.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "calculate_tree.h"
#include "foundation/files/data_folders.h"
#include "scpi/command_cases.h"
#include "support/temp_dir.h"

namespace orbel::automation::test {
namespace fixture_objects_test {
namespace {

namespace fs = std::filesystem;
using orbel::test::ScpiReal;

// Exercises the fixture simulator of channel 1 through automation: its switches, the port
// impedance conversion and the network files that ports load. Helpers walk down from the channel
// to the object a test needs, row tables write to it, and SCPI queries confirm the result. Within
// the first test the order matters, because a port's switch depends on whether a network was
// loaded before. The other tests cover refusals: ports and channels out of range, and file names
// or contents that must leave a loaded network in place.
constexpr const char* kNetwork = "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9 0 0.1 0\n2 0.2 0 0.8 0 0.8 0 0.2 0\n";

std::string FixtureFolder() { return GetDataFolder(DataFolder::Fixture, true); }
// The name is appended to the folder without a separator, so the folder path has to end with one.
void WriteNetwork(const std::string& name, const std::string& text) { orbel::test::writeFile(FixtureFolder() + name, text); }

class FixtureMembersTest : public CalculateTree {
protected:
  // The query and the expected text are captured by value, because the check runs later, when the
  // row is run, and some queries are built at run time.
  RowCheck Replies(std::string query, std::string want) {
    return [this, query, want](const com::Variant&) { EXPECT_EQ(Ask(query), want); };
  }
  com::ComPtr<ISCPI_CALCulate_FSIMulator> Simulator() {
    return Child<ISCPI_CALCulate_FSIMulator>([&](auto** r) { return Calculate(1)->get_FSIMulator(r); });
  }
  com::ComPtr<ISCPI_CALCulate_FSIMulator_SENDed> Sended() {
    return Child<ISCPI_CALCulate_FSIMulator_SENDed>([&](auto** r) { return Simulator()->get_SENDed(r); });
  }
  // Each helper starts again from the channel and returns a counted reference, so a test may hold
  // the result or use it for a single call.
  com::ComPtr<ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed> Deembed() {
    return Child<ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed>([&](auto** r) { return Sended()->get_DEEMbed(r); });
  }
  com::ComPtr<ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit> Matching() {
    return Child<ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit>([&](auto** r) { return Sended()->get_PMCircuit(r); });
  }
  com::ComPtr<ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT> DeembedPort(std::int32_t port) {
    return Child<ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT>([&](auto** r) { return Deembed()->get_PORT(port, r); });
  }
  com::ComPtr<ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT> MatchingPort(std::int32_t port) {
    return Child<ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT>([&](auto** r) { return Matching()->get_PORT(port, r); });
  }
};

TEST_F(FixtureMembersTest, SwitchesAndImpedanceReachTheScanRange) {
  // The text is a Touchstone two-port file: frequencies in GHz, S-parameters as real and imaginary
  // pairs, 50 ohm reference. A line holds the frequency and then S11, S21, S12 and S22, so at 1
  // GHz the reflections are 0.1 and the transmissions 0.9.
  WriteNetwork("net.s2p", kNetwork);
  const MemberRow simulatorRows[] = {
      Writes("STATe", Flag(-1), Replies("CALC1:FSIM:STAT?", "1")),
      Reads("STATe", Flag(1)),
      Writes("STATe", Flag(0), Replies("CALC1:FSIM:STAT?", "0")),
  };
  RunMemberRows(*Simulator().Get(), ISCPI_CALCulate_FSIMulator::kInfo, simulatorRows);

  const MemberRow deembedRows[] = {
      Writes("STATe", Flag(1), Replies("CALC1:FSIM:SEND:DEEM:STAT?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*Deembed().Get(), ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed::kInfo, deembedRows);
  // A port's switch stays off until a network is loaded; loading it switches it on.
  const auto port2 = DeembedPort(2);
  const auto user2 = Child<ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USER>([&](auto** r) { return port2->get_USER(r); });
  // The put succeeds even though it has no effect: with no network loaded, the port still answers
  // 0.
  const MemberRow portRows[] = {
      Writes("STATe", Flag(1), Replies("CALC1:FSIM:SEND:DEEM:PORT2:STAT?", "0")),
  };
  RunMemberRows(*port2.Get(), ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT::kInfo, portRows);
  // One put does two things, loading the file and switching the port on, so the query asks for
  // both the switch and the name.
  const MemberRow fileRows[] = {
      Writes("FILename", Str("net.s2p"), Replies("CALC1:FSIM:SEND:DEEM:PORT2:STAT?;USER:FIL?", "1;\"net.s2p\"")),
      Reads("FILename", Str("net.s2p")),
  };
  RunMemberRows(*user2.Get(), ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USER::kInfo, fileRows);
  // Now that a network is loaded, the switch can be turned off and on again without naming the
  // file a second time.
  const MemberRow portOffRows[] = {
      Writes("STATe", Flag(0), Replies("CALC1:FSIM:SEND:DEEM:PORT2:STAT?", "0")),
      Reads("STATe", Flag(0)),
      Writes("STATe", Flag(1), Replies("CALC1:FSIM:SEND:DEEM:PORT2:STAT?", "1")),
  };
  RunMemberRows(*port2.Get(), ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT::kInfo, portOffRows);
  EXPECT_EQ(Ask("CALC1:FSIM:SEND:DEEM:PORT1:STAT?"), "0") << "port 1 is its own";

  const MemberRow matchingRows[] = {
      Writes("STATe", Flag(1), Replies("CALC1:FSIM:SEND:PMC:STAT?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*Matching().Get(), ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit::kInfo, matchingRows);
  const auto match1 = MatchingPort(1);
  const auto matchUser1 =
      Child<ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USER>([&](auto** r) { return match1->get_USER(r); });
  // The name is accepted without its extension and is reported as it was given, net and not
  // net.s2p. An empty name removes the network and switches the port off. The last row reads what
  // the second left, so these rows must stay in order.
  const MemberRow matchFileRows[] = {
      Writes("FILename", Str("net"), Replies("CALC1:FSIM:SEND:PMC:PORT1:STAT?;USER:FIL?", "1;\"net\"")),
      Writes("FILename", Str(""), Replies("CALC1:FSIM:SEND:PMC:PORT1:STAT?;USER:FIL?", "0;\"\"")),
      Reads("FILename", Str("")),
  };
  RunMemberRows(*matchUser1.Get(), ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USER::kInfo, matchFileRows);

  // Z0:R is a real impedance: the imaginary part goes to 0, clamps as the SCPI command does,
  // and a value that is no number changes neither part.
  const auto conversion =
      Child<ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion>([&](auto** r) { return Sended()->get_ZCONversion(r); });
  const MemberRow conversionRows[] = {
      Writes("STATe", Flag(1), Replies("CALC1:FSIM:SEND:ZCON:STAT?", "1")),
      Reads("STATe", Flag(1)),
  };
  RunMemberRows(*conversion.Get(), ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion::kInfo, conversionRows);
  const auto zport = Child<ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT>([&](auto** r) { return conversion->get_PORT(2, r); });
  const auto z0 = Child<ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT_Z0>([&](auto** r) { return zport->get_Z0(r); });
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // The expected reply is the real part, a semicolon and the imaginary part, matching the two
  // queries sent in one message below.
  const std::string z75 = ScpiReal(75) + ";" + ScpiReal(0);
  const std::string query = "CALC1:FSIM:SEND:ZCON:PORT2:Z0:REAL?;IMAG?";
  // The real part is clamped to the range 0.001 to 1e10: writing 0 gives 0.001 and writing 1e43
  // gives 1e10. Each of these writes leaves the imaginary part at 0.
  const MemberRow impedanceRows[] = {
      Writes("R", R8(75), Replies(query, z75)),
      Reads("R", R8(75)),
      Writes("R", R8(0), Replies(query, ScpiReal(0.001) + ";" + ScpiReal(0))),
      Writes("R", R8(1e43), Replies(query, ScpiReal(1e10) + ";" + ScpiReal(0))),
  };
  RunMemberRows(*z0.Get(), ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT_Z0::kInfo, impedanceRows);
  // The starting impedance has an imaginary part of -5 on purpose: had it been 0, a put that
  // cleared the imaginary part before rejecting the number would go unnoticed.
  const std::string keptZ = ScpiReal(60) + ";" + ScpiReal(-5);
  const MemberRow nonFiniteRows[] = {
      Writes("R", R8(nan), Replies(query, keptZ)),
      Writes("R", R8(inf), Replies(query, keptZ)),
      Writes("R", R8(-inf), Replies(query, keptZ)),
  };
  // The impedance is set again over SCPI before the rows, so they start from 60 and -5 and not
  // from the 1e10 of the previous table.
  RunMemberRows(*z0.Get(), ISCPI_CALCulate_FSIMulator_SENDed_ZCONversion_PORT_Z0::kInfo, nonFiniteRows,
                [&] { ASSERT_EQ(Ask("CALC1:FSIM:SEND:ZCON:PORT2:Z0:REAL 60;IMAG -5;:SYST:ERR?"), "0,\"No error\""); });
  EXPECT_EQ(Ask("CALC1:FSIM:SEND:ZCON:PORT1:Z0:REAL?"), ScpiReal(50)) << "port 1 is its own";
}

// The port getters take 1 and 2 only; a channel not in use is refused at the first member.
TEST_F(FixtureMembersTest, PortsAndChannelsOutsideTheirRangesAreRefused) {
  // Ports are one-based and there are two, so 0 and 3 are the nearest values outside. The getter
  // itself refuses them and leaves the caller's pointer null, unlike an unused channel, whose
  // object is handed out.
  for (const std::int32_t port : {0, 3, std::numeric_limits<std::int32_t>::min()}) {
    ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT* d = nullptr;
    EXPECT_EQ(Deembed()->get_PORT(port, &d), Fails(114)) << port;
    EXPECT_EQ(d, nullptr);
    ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT* m = nullptr;
    EXPECT_EQ(Matching()->get_PORT(port, &m), Fails(114)) << port;
  }
  // The object for channel 3 is obtained normally. Reading and writing its switch both fail with
  // the channel error 201.
  const auto unused = Child<ISCPI_CALCulate_FSIMulator>([&](auto** r) { return Calculate(3)->get_FSIMulator(r); });
  std::int16_t on = 0;
  EXPECT_EQ(unused->put_STATe(1), Fails(201));
  EXPECT_EQ(unused->get_STATe(&on), Fails(201));
}

// Every refused name and every damaged file fails with its number and the loader's text, and
// the port's network, switch and name stay; an empty name then removes the network.
TEST_F(FixtureMembersTest, RefusedNamesAndDamagedFilesKeepThePortsNetwork) {
  WriteNetwork("good.s2p", kNetwork);
  // A directory whose name looks like a network file: the name passes, and the failure comes from
  // opening it.
  fs::create_directories(FixtureFolder() + "folder.s2p");
  // A complete three-port file, which a single port's two-port network cannot use.
  WriteNetwork("three.s3p", "# GHz S RI R 50\n1 0.1 0 0.2 0 0.3 0\n0.4 0 0.5 0 0.6 0\n0.7 0 0.8 0 0.9 0\n");
  // The only data line stops after five values, where a two-port point needs eight after the
  // frequency.
  WriteNetwork("truncated.s2p", "# GHz S RI R 50\n1 0.1 0 0.9 0 0.9");
  // Opening a pipe for reading normally waits until a writer appears, so a loader that did not
  // turn it away would hang the test here. mkfifo fails if the path already exists, so the folder
  // has to be fresh for each run.
  ASSERT_EQ(::mkfifo((FixtureFolder() + "pipe.s2p").c_str(), 0600), 0);
  // The contents are a valid network, so the refusal of this absolute path can only come from the
  // name.
  const std::string outside = orbel::test::writeFile(fs::path(ApplicationDataFolder()) / "outside.s2p", kNetwork).string();

  // Number 256 covers names that are refused and files that cannot be opened, with the text
  // telling the two apart; 200 means the file was opened but its contents were not usable. The
  // name with the NUL gives its length, 5, because the string would otherwise end after "go".
  const struct {
    std::u16string name;
    int number;
    std::string text;  // the start of the description
  } cases[] = {
      {u"missing.s2p", 256, "Cannot open file"},
      {u"../x.s2p", 256, "Cannot open file"},
      {u"folder.s2p", 256, "Cannot open file"},
      {u"pipe.s2p", 256, "Cannot open file"},
      {Utf8ToUtf16(outside), 256, "File name error"},
      {u"/etc/passwd", 256, "File name error"},
      {u"C:x.s2p", 256, "File name error"},
      {std::u16string(u"go\0od", 5), 256, "File name error"},
      {u"go\u0001od", 256, "File name error"},
      {u"three.s3p", 200, "Cannot read file"},
      {u"truncated.s2p", 200, "Cannot read file"},
  };
  // Both references are held until the end of the test, because the table below stores plain
  // pointers to the same objects.
  const auto deembedUser = Child<ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USER>(
      [&](auto** r) { return DeembedPort(1)->get_USER(r); });
  const auto matchingUser = Child<ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USER>(
      [&](auto** r) { return MatchingPort(2)->get_USER(r); });
  // The two kinds of port share no typed interface here, so the loop reaches them through
  // IDispatch and calls the member by name. The interface id tells which object an error must
  // report as its source.
  const struct {
    const char* header;
    com::IDispatch* user;
    com::Guid iid;
  } files[] = {
      {"CALC1:FSIM:SEND:DEEM:PORT1:", deembedUser.Get(), ISCPI_CALCulate_FSIMulator_SENDed_DEEMbed_PORT_USER::kIid},
      {"CALC1:FSIM:SEND:PMC:PORT2:", matchingUser.Get(), ISCPI_CALCulate_FSIMulator_SENDed_PMCircuit_PORT_USER::kIid},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.header);
    const std::string state = std::string(file.header) + "STAT?;USER:FIL?";
    // A good network is loaded first, so that each refusal has a switch, a name and a network to
    // preserve.
    ASSERT_EQ(CallByName(*file.user, u"FILename", com::kDispatchPropertyPut, {Text(u"good.s2p")}, nullptr), com::S_OK);
    ASSERT_EQ(Ask(state), "1;\"good.s2p\"");
    for (const auto& c : cases) {
      SCOPED_TRACE(Utf16ToUtf8(c.name));
      // Error information left by an earlier call is taken away first; otherwise the check below
      // could pass on an old error.
      com::TakeErrorInfo();
      EXPECT_EQ(CallByName(*file.user, u"FILename", com::kDispatchPropertyPut, {Text(c.name)}, nullptr), Fails(c.number));
      const auto error = com::TakeErrorInfo();
      ASSERT_TRUE(error.has_value());
      EXPECT_EQ(error->guid, file.iid);
      // Only the start is compared, since the loader may add details after it.
      EXPECT_TRUE(Utf16ToUtf8(error->description).starts_with(c.text)) << Utf16ToUtf8(error->description);
      // The state is asked after each refusal and not once at the end, so a failure points to the
      // name that caused it.
      EXPECT_EQ(Ask(state), "1;\"good.s2p\"");
    }
    EXPECT_EQ(CallByName(*file.user, u"FILename", com::kDispatchPropertyPut, {Text(u"")}, nullptr), com::S_OK);
    EXPECT_EQ(Ask(state), "0;\"\"");
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{}) << "nothing reaches a SCPI error queue";
}

}  // namespace
}  // namespace fixture_objects_test
}  // namespace orbel::automation::test
