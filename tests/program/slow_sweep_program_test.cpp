// The built program, in simulation and on the emulated module, with sweeps that take minutes in
// simulation (an IF bandwidth of 1 Hz): a setting change, a reset or a preset during such a
// sweep restarts it at once, other clients stay served meanwhile, and SIGTERM ends the program
// promptly.
#include <poll.h>

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "program_host.h"
#include "support/remote_clients/reply_values.h"

namespace orbel::test {
namespace slow_sweep_program_test {

// The client waits of up to 10 ms each in which a reply or the program's end must come. The
// program answers in milliseconds; the bound only keeps a loaded machine from failing the test,
// while the fault it catches (a program that serves nobody until the slow sweep's points are
// done) lasts minutes.
constexpr int kPromptWaits = 500;
// A change to or from a plan of 200001 points first builds that plan on the main thread:
// about half a second in an optimised build, but eight seconds and more in the unoptimised,
// sanitized build these tests run in. Such rows wait longer; a slow sweep's remaining points
// would still cost them minutes, not seconds.
constexpr int kLargePlanWaits = 4000;

struct SweepChange {
  const char* points;
  const char* ifbw;
  const char* change;  // sent while the sweep measures, no reply
  const char* query;   // asked of the same client afterwards
  const char* expected;
  int waits = kPromptWaits;  // for the second client's answer and the query's
};

constexpr SweepChange kPointsTo101 = {"201", "1", "SENS:SWE:POIN 101", "SENS:SWE:POIN?", "101"};
constexpr SweepChange kReset = {"201", "1", "*RST", "SENS:SWE:POIN?", "201"};
constexpr SweepChange kPreset = {"201", "1", "SYST:PRES", "SENS:BWID?", "+1.0000000000E+04"};
constexpr SweepChange kPointsTo200001 = {"2", "1", "SENS:SWE:POIN 200001", "SYST:ERR?", "0,\"No error\"",
                                         kLargePlanWaits};
constexpr SweepChange kPointsTo2 = {"200001", "1E6", "SENS:SWE:POIN 2", "SENS:SWE:POIN?", "2", kLargePlanWaits};
constexpr SweepChange kBandwidthTo1 = {"2", "1E6", "SENS:BWID 1", "SENS:BWID?", "+1.0000000000E+00"};

class SlowSweep : public ProgramHost {
protected:
  // Sets the channel sweeping continuously and waits until it measures.
  static void SweepContinuously(LineClient& c, const std::string& points, const std::string& ifbw) {
    ASSERT_TRUE(c.Send("*RST;*CLS;:TRIG:SOUR INT;:SENS:SWE:POIN " + points + ";:SENS:BWID " + ifbw +
                       "\nINIT:CONT ON\n"));
    bool measuring = false;
    for (int i = 0; i < 1500 && !measuring; ++i) {
      measuring = c.Query("TRIG:STAT?").value_or("") == "MEAS";
      if (!measuring) ::poll(nullptr, 0, 20);
    }
    ASSERT_TRUE(measuring) << points << " points at " << ifbw << " Hz";
  }

  static void ChangeDuringSweepsThenTerminate(std::span<const SweepChange> changes);
};

void SlowSweep::ChangeDuringSweepsThenTerminate(std::span<const SweepChange> changes) {
  auto c = Client();
  LineClient other;
  ASSERT_TRUE(other.Connect(Program().port));
  for (const SweepChange& k : changes) {
    SCOPED_TRACE(std::string(k.points) + " points at " + k.ifbw + " Hz, then " + k.change);
    SweepContinuously(*c, k.points, k.ifbw);
    ASSERT_TRUE(c->Send(std::string(k.change) + "\n"));
    const std::optional<std::string> identification = other.Query("*IDN?", k.waits);
    ASSERT_TRUE(identification.has_value()) << "the second client was not served";
    EXPECT_EQ(c->Query(k.query, k.waits), k.expected);
  }

  // The new point count is the one swept: a slow sweep of 201 points changed to 101, then a
  // single fast sweep.
  SweepContinuously(*c, "201", "1");
  ASSERT_TRUE(c->Send("SENS:SWE:POIN 101\n"));
  EXPECT_EQ(c->Query("SENS:BWID 1E6;:INIT:CONT OFF;:TRIG:SOUR BUS;:INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?"), "1");
  EXPECT_EQ(SplitReals(c->Query("CALC:DATA:SDAT?").value_or("")).size(), 2u * 101);
  EXPECT_EQ(c->Query("SYST:ERR?"), "0,\"No error\"");

  // SIGTERM while a slow sweep measures.
  SweepContinuously(*c, "201", "1");
  Program().child->terminate();
  EXPECT_TRUE(c->WaitClosed(kPromptWaits)) << "the program did not end on SIGTERM";
  bool ended = false;
  for (int i = 0; i < kPromptWaits && !ended; ++i) {
    ended = !Program().child->running();
    if (!ended) ::poll(nullptr, 0, 10);
  }
  EXPECT_TRUE(ended);
}

class SlowSimulatedSweep : public SlowSweep {
protected:
  static void SetUpTestSuite() { NextLaunch().simulate = true; }
};

TEST_F(SlowSimulatedSweep, ChangesDuringASlowSweepLeaveEveryClientServedAndSigtermEndsIt) {
  const SweepChange changes[] = {kPointsTo101, kReset, kPreset, kPointsTo200001, kPointsTo2, kBandwidthTo1};
  ChangeDuringSweepsThenTerminate(changes);
}

// The same changes on the emulated module, but for those to and from a plan of 200001 points:
// building that plan (power words from the factory tables' DAC fits, factory terms, the
// programme) keeps the main thread a quarter of a second in an optimised build, but about four
// seconds in the sanitized build these tests run in, too near the clients' bound. The change
// to 200001 points is measured in bench/point_list_bench.cpp instead.
using SlowEmulatedSweep = SlowSweep;

TEST_F(SlowEmulatedSweep, ChangesDuringASlowSweepLeaveEveryClientServedAndSigtermEndsIt) {
  const SweepChange changes[] = {kPointsTo101, kReset, kPreset, kBandwidthTo1};
  ChangeDuringSweepsThenTerminate(changes);
}

}  // namespace slow_sweep_program_test
}  // namespace orbel::test
