// The data arrays of the automation tree against the SCPI block of the same data, both from the
// built program as a child on the emulated PXI module (a fresh data root, registered there by
// its own /regserver run, activated by ProgID), channel 1 swept once at 200001 points on a held
// bus trigger:
// - SELected.DATA.SDATa get through the bridge: the Invoke by DISPID, the member's array, the
//   frame and its decoding into a SAFEARRAY of 400002 doubles;
// - the REAL,64 block of CALC1:DATA:SDAT? of the same data over the raw socket;
// - SELected.LIMit.REPort.ALL get through the bridge, the point-by-point report (4 values a
//   point) of a two-segment limit table tested on that sweep;
// - the REAL,64 block of CALC1:LIM:REP:ALL? of the same report over the raw socket;
// - SENSe(1).DATA.CORRdata("S11") get through the bridge, the corrected receiver data of that
//   sweep (the program's first trace measures S11), 400002 doubles;
// - the REAL,64 block of SENS1:DATA:CORR? S11 of the same data over the raw socket.
// Target: each array within 2x of its block's time. Medians of nine repetitions (unless
// --benchmark_repetitions says otherwise), the two rows interleaved. The smoke run (--smoke)
// does the same on a sweep of 201 points. Every wait on the program is bounded
// (program_child.h); a row whose call fails or times out ends with its error.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "automation/type_library.h"
#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/program_child.h"
#include "bench/target_report.h"
#include "platform/com/class_entries.h"
#include "platform/com/safe_array.h"
#include "platform/ipc/named_mutex.h"
#include "support/remote_clients/automation_client.h"
#include "support/remote_clients/line_client.h"

namespace {

using orbel::bench::kProgramAnswerLimit;
using orbel::bench::kProgramStartLimit;
namespace com = orbel::com;

constexpr const char* kResource = "PXI1Slot6";
int points = 200001;  // set by main before the run: the largest sweep, or the smoke run's

struct Run {
  std::optional<orbel::platform::ChildProcess> child;
  orbel::test::LineClient line;
  std::optional<orbel::test::AutomationClient> client;
  com::BridgeRequestFrame get;     // SDATa's get by DISPID on the SELected.DATA node
  com::BridgeRequestFrame report;  // ALL's get by DISPID on the SELected.LIMit.REPort node
  com::BridgeRequestFrame corrected;  // CORRdata("S11")'s get by DISPID on the SENSe(1).DATA node
};

Run& TheRun() {
  static Run run;
  return run;
}

template <typename F>
bool Within(std::chrono::seconds limit, F ready) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!ready()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    ::poll(nullptr, 0, 10);
  }
  return true;
}

// One array get through the bridge per iteration: `values` doubles, or the row ends with why.
void TimeArrayGet(benchmark::State& state, const com::BridgeRequestFrame& get, std::size_t values, const char* name) {
  Run& r = TheRun();
  for (auto _ : state) {
    const auto reply = r.client->Connection().Call(get, kProgramAnswerLimit);
    if (!reply || reply->hr != com::S_OK || reply->result.Type() != (com::VT_ARRAY | com::VT_R8) ||
        reply->result.ArrayValue()->Bound(0).count != values) {
      const std::string why = reply ? std::string(name) + " get failed or gave another array"
                                    : "the program did not answer the " + std::string(name) + " get within its limit";
      state.SkipWithError(why.c_str());
      return;
    }
    benchmark::DoNotOptimize(reply->result.ArrayValue());
  }
}

// One REAL,64 block of the query over the raw socket per iteration: "#8", eight digits and
// `values` doubles.
void TimeBlock(benchmark::State& state, const std::string& query, std::size_t values) {
  Run& r = TheRun();
  const std::size_t bytes = 10 + 8 * values;
  for (auto _ : state) {
    std::optional<std::string> block;
    if (r.line.Send(query + "\n")) block = r.line.ReadBlock();
    if (!block || block->size() != bytes) {
      state.SkipWithError(orbel::bench::AnswerFailure(r.line, query + " as a REAL,64 block").c_str());
      return;
    }
    benchmark::DoNotOptimize(block->data());
  }
}

std::size_t PerPoint(int n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(points); }

void BM_AutomationSData(benchmark::State& state) { TimeArrayGet(state, TheRun().get, PerPoint(2), "SDATa"); }
void BM_ScpiSDataBlock(benchmark::State& state) { TimeBlock(state, "CALC1:DATA:SDAT?", PerPoint(2)); }
void BM_AutomationLimitReport(benchmark::State& state) {
  TimeArrayGet(state, TheRun().report, PerPoint(4), "REPort.ALL");
}
void BM_ScpiLimitReportBlock(benchmark::State& state) { TimeBlock(state, "CALC1:LIM:REP:ALL?", PerPoint(4)); }
void BM_AutomationCorrData(benchmark::State& state) { TimeArrayGet(state, TheRun().corrected, PerPoint(2), "CORRdata"); }
void BM_ScpiCorrDataBlock(benchmark::State& state) { TimeBlock(state, "SENS1:DATA:CORR? S11", PerPoint(2)); }

BENCHMARK(BM_AutomationSData)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScpiSDataBlock)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomationLimitReport)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScpiLimitReportBlock)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutomationCorrData)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScpiCorrDataBlock)->UseRealTime()->Unit(benchmark::kMillisecond);

// The program registered and started on the emulated module, swept once at `points`, the
// client connected to it by ProgID and the SDATa get resolved; the reason when a step fails.
std::optional<std::string> OpenAll(const orbel::bench::ChildRoot& root) {
  Run& r = TheRun();
  setenv("XDG_CONFIG_HOME", (root.path() / "config").c_str(), 1);
  setenv("ORBEL_EMULATED_MODULES", kResource, 1);
  setenv("ORBEL_NIFPGA_LIBRARY", ORBEL_EMULATOR_LIBRARY, 1);
  unsetenv("ORBEL_FPGA_EMU_CONTROL");
  auto registration = orbel::platform::ChildProcess::spawn(ORBEL_PROGRAM, {ORBEL_PROGRAM, "/regserver"}, false);
  int status = -1;
  if (!registration || !Within(kProgramStartLimit, [&] {
        return ::waitpid(registration->pid(), &status, WNOHANG) == registration->pid();
      }) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::string("the program's /regserver run failed or did not end");

  const std::uint16_t port = orbel::bench::FreePort();
  r.child = orbel::bench::StartProgram(ORBEL_PROGRAM, port, orbel::bench::FreePort(), {"/simulate:off", kResource});
  if (!r.child) return std::string("the program did not start");
  if (!orbel::bench::AwaitFirstAnswer(r.line, port)) return orbel::bench::NoFirstAnswer();
  const std::string n = std::to_string(points);
  const std::string setup = "SENS1:SWE:POIN " + n + ";:INIT:CONT OFF;:TRIG:SOUR BUS;:FORM:DATA REAL;BORD NORM";
  // The module's link comes up and the engine starts some seconds after the first answer.
  if (!Within(kProgramStartLimit, [&] {
        const auto state = r.line.Query("TRIG:STAT?");
        return !state || *state != "HOLD";
      }) || r.line.TimedOut())
    return std::string("the program did not start sweeping on the emulated module");
  if (r.line.Query(setup + ";:SYST:ERR?") != "0,\"No error\"")
    return orbel::bench::AnswerFailure(r.line, "the set-up (" + setup + ")");
  // Two segments over the sweep, a maximum on its lower half and a minimum on its upper one,
  // tested on the sweep that follows.
  const std::string limits = "CALC1:LIM:DATA 2,1,0,1.5E9,0,0,2,1.5E9,1E12,-200,-200;:CALC1:LIM ON";
  if (r.line.Query(limits + ";:SYST:ERR?") != "0,\"No error\"")
    return orbel::bench::AnswerFailure(r.line, "the limit table (" + limits + ")");
  if (r.line.Query("INIT;:TRIG:WAIT WTRG;:TRIG:SING;*OPC?") != "1" || r.line.Query("SENS1:SWE:POIN?") != n)
    return orbel::bench::AnswerFailure(r.line, "the single sweep of " + n + " points");

  // The class entry is the started program's before the client looks for it, so activation
  // never starts a second one.
  const pid_t pid = r.child->pid();
  const auto folder = orbel::platform::lockFolder();
  if (!folder || !Within(kProgramStartLimit, [&] {
        const auto entry = com::ReadClassEntry(*folder, orbel::automation::IOrbel::kClsid);
        return entry && entry->pid == pid;
      }))
    return std::string("the program published no class entry");
  com::HRESULT hr = com::S_OK;
  std::string why;
  r.client = orbel::test::AutomationClient::Activate("Orbel.Application", hr, why);
  if (!r.client) return "activation failed: " + why;
  orbel::test::AutomationClient& a = *r.client;
  const auto node = [&](com::BridgeHandle parent, const std::u16string& name, std::vector<com::Variant> args = {}) {
    return parent ? orbel::test::AutomationClient::ObjectOf(a.Get(parent, name, std::move(args))) : 0;
  };
  const com::BridgeHandle data = node(
      node(node(node(a.Create(orbel::automation::IOrbel::kClsid), u"SCPI"), u"CALCulate", {com::Variant::I4(1)}),
           u"SELected"),
      u"DATA");
  if (!data) return std::string("the SELected.DATA node was not reached");
  com::BridgeRequestFrame ids;
  ids.kind = com::BridgeRequest::GetIDsOfNames;
  ids.handle = data;
  ids.names = {u"SDATa"};
  const auto found = a.Connection().Call(ids, kProgramAnswerLimit);
  if (!found || found->hr != com::S_OK || found->ids.size() != 1) return std::string("SDATa has no DISPID");
  r.get.kind = com::BridgeRequest::Invoke;
  r.get.handle = data;
  r.get.dispid = found->ids[0];
  r.get.flags = com::kDispatchPropertyGet | com::kDispatchMethod;

  const com::BridgeHandle report = node(
      node(node(node(node(a.Create(orbel::automation::IOrbel::kClsid), u"SCPI"), u"CALCulate", {com::Variant::I4(1)}),
                u"SELected"),
           u"LIMit"),
      u"REPort");
  if (!report) return std::string("the SELected.LIMit.REPort node was not reached");
  ids.handle = report;
  ids.names = {u"ALL"};
  const auto all = a.Connection().Call(ids, kProgramAnswerLimit);
  if (!all || all->hr != com::S_OK || all->ids.size() != 1) return std::string("ALL has no DISPID");
  r.report = r.get;
  r.report.handle = report;
  r.report.dispid = all->ids[0];

  const com::BridgeHandle sensed =
      node(node(node(a.Create(orbel::automation::IOrbel::kClsid), u"SCPI"), u"SENSe", {com::Variant::I4(1)}), u"DATA");
  if (!sensed) return std::string("the SENSe(1).DATA node was not reached");
  ids.handle = sensed;
  ids.names = {u"CORRdata"};
  const auto corr = a.Connection().Call(ids, kProgramAnswerLimit);
  if (!corr || corr->hr != com::S_OK || corr->ids.size() != 1) return std::string("CORRdata has no DISPID");
  r.corrected = r.get;
  r.corrected.handle = sensed;
  r.corrected.dispid = corr->ids[0];
  r.corrected.args = {com::Variant::Text(com::Bstr(u"S11"))};
  return std::nullopt;
}

// The client's connection closed, then the program ended; false when it did not end well.
bool CloseAll() {
  Run& r = TheRun();
  r.client.reset();
  r.line.Disconnect();
  if (!r.child) return false;
  const std::optional<int> code = orbel::bench::EndProgram(*r.child);
  if (code != 0) std::printf("the program ended with %d\n", code.value_or(-1));
  return code == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) points = 201;
  orbel::bench::ChildRoot root;
  if (!root.ok()) return 1;
  if (const auto failure = OpenAll(root)) {
    std::printf("error: %s\n", failure->c_str());
    CloseAll();
    return 1;
  }
  const orbel::bench::RowTimes medians =
      orbel::bench::RunForMedians(argc, argv, "9", orbel::bench::RepetitionOrder::Interleaved);
  const bool ended = CloseAll();
  const auto milliseconds = [&](const char* name) {
    const auto it = medians.find(std::string(name) + "/real_time");
    return it == medians.end() ? 0.0 : it->second / 1e6;
  };
  orbel::bench::PrintRatioTarget("SELected.DATA.SDATa get of " + std::to_string(points) + " points", milliseconds("BM_AutomationSData"),
                                 "ms", "REAL,64 block of CALC1:DATA:SDAT?", milliseconds("BM_ScpiSDataBlock"), 2.0);
  orbel::bench::PrintRatioTarget("SELected.LIMit.REPort.ALL get of " + std::to_string(points) + " points",
                                 milliseconds("BM_AutomationLimitReport"), "ms", "REAL,64 block of CALC1:LIM:REP:ALL?",
                                 milliseconds("BM_ScpiLimitReportBlock"), 2.0);
  orbel::bench::PrintRatioTarget("SENSe.DATA.CORRdata get of " + std::to_string(points) + " points",
                                 milliseconds("BM_AutomationCorrData"), "ms", "REAL,64 block of SENS1:DATA:CORR? S11",
                                 milliseconds("BM_ScpiCorrDataBlock"), 2.0);
  const int status = orbel::bench::ExitStatus(medians);
  return status != 0 ? status : ended ? 0 : 1;
}
