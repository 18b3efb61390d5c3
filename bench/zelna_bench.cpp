// The driver library libzelna.so against the release program, which the library starts itself
// (the registry's "Path" names the built program, the resource's Setup.dat gives its HiSLIP
// server a free loopback port; in simulation, offscreen), each figure beside the platform
// VISA client doing the same exchanges on the same program in the same run:
// - ZelNA_MeasurementFetchFormatted of 200001 points (one 3.2 MB block, its pairs split into
//   the caller's two arrays) beside the client's direct block read of the same query, in MB/s
//   of the block; target: at least 0.8 of the direct rate. The same fetch on a session with
//   QueryInstrStatus on (the block, then SYST:ERR?) is printed beside them, without a target.
// - ZelNA_ConfigureFrequencyStartStop with QueryInstrStatus on (the setting, then SYST:ERR?)
//   beside the client sending the same text and the same error query, in calls per second;
//   target: at least 0.9 of the client's rate.
// - ZelNA_SetCalStandardS2PData then ZelNA_GetCalStandardS2PData of 10001 points (a list of
//   1 + 9n reals each way) beside the client sending the same text and reading the same reply,
//   in round trips per second; target: at least 0.8 of the client's rate.
// - ZelNA_PowerSensorZeroing with the program's emulated NRP-Z never completing, under a 500 ms
//   session time-out: how long the call takes to return its time-out (0xBFFF0015) and clear
//   the device, in milliseconds, beside the time-out.
// Medians of nine repetitions (unless --benchmark_repetitions says otherwise), the rows'
// repetitions interleaved so that peers meet the same spells of the machine; each target is
// printed with the load and met or not met. Run pinned: taskset -c 2,3 (the program the library
// starts inherits the mask). The smoke run (--smoke) does the same on a sweep of 201 points and kit data of 101.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/program_child.h"
#include "bench/target_report.h"
#include "platform/ipc/instance_table.h"
#include "platform/ipc/instance_table_hooks.h"
#include "platform/powersensor/emulator_control.h"
#include "platform/powersensor/rsnrpz.h"
#include "platform/visa/visa_session.h"
#include "platform/visa/visa_status.h"
// Last: the C header's macros (VI_NULL, VI_TRUE) would rename the client's constants.
#include "ividriver/zelna.h"

namespace {

namespace fs = std::filesystem;
namespace visa = orbel::platform::visa;

constexpr const char* kResource = "Simulator6";
// The sweep's points, set by main before the run is made: the largest sweep, or the smoke run's.
ViInt32 points = 200001;
double BlockBytes() { return 16.0 * points; }  // the block's data: a pair of doubles a point
// What the library sends for the fetch of channel 1, trace 1 (its block query's frame).
constexpr const char* kFetchQuery = ":FORMat:PUSH REAL,SWAP;:CALCulate1:TRACe1:DATA:FDATa?;:FORMat:POP\n";
// The setter's text as the library formats it, and the instrument status check's query.
constexpr const char* kSetterFormat = ":SENSe%d:FREQuency:STARt %.16le;STOP %.16le\n";
constexpr const char* kErrorQuery = ":SYST:ERR?\n";
constexpr const char* kErrorFormat = "%ld,\"%256[^\"]";
constexpr double kStart = 1e9, kStop = 2e9;
// The kit data's points (the smoke run's fewer) and the data-based standard that takes them.
ViInt32 kitPoints = 10001;
constexpr int kStandard = 1;
constexpr const char* kStandardSelector = "Standard1";
constexpr const char* kKitQuery = ":SENSe:CORRection:COLLect:CKIT:STAN1:DATA?\n";
std::size_t KitReals() { return 1 + 9 * static_cast<std::size_t>(kitPoints); }
// The zeroing's session time-out, and the session's own before and after that row.
constexpr ViInt32 kZeroingTimeOut = 500, kSessionTimeOut = 2000;

// The sessions of the run and the caller's arrays, made once.
struct Run {
  ViSession fetch = 0;    // QueryInstrStatus off
  ViSession checked = 0;  // QueryInstrStatus on
  std::unique_ptr<visa::VisaSession> direct;
  std::vector<ViReal64> re = std::vector<ViReal64>(points), im = std::vector<ViReal64>(points);
  std::vector<unsigned char> block = std::vector<unsigned char>(16 * static_cast<std::size_t>(points));
  // The standard's data: stimulus and eight parts, what comes back, and the client's text of it.
  std::vector<std::vector<ViReal64>> kitSet, kitGot;
  std::vector<double> kitReply = std::vector<double>(KitReals());
  std::string kitText;
};

// Points of a smooth two-port, the client's text of them as the library formats its lists
// ("%+.9E", commas, the port count first).
void MakeKitData(Run& r) {
  r.kitSet.assign(9, std::vector<ViReal64>(kitPoints));
  r.kitGot.assign(9, std::vector<ViReal64>(kitPoints));
  for (ViInt32 i = 0; i < kitPoints; ++i) {
    r.kitSet[0][i] = 1e6 + 1e6 * i;
    for (int k = 1; k < 9; ++k) r.kitSet[k][i] = 0.001 * k + 1e-6 * i;
  }
  r.kitText = ":SENSe:CORRection:COLLect:CKIT:STAN" + std::to_string(kStandard) + ":DATA +2.000000000E+00";
  char value[32];
  for (ViInt32 i = 0; i < kitPoints; ++i)
    for (int k = 0; k < 9; ++k) {
      std::snprintf(value, sizeof value, ",%+.9E", r.kitSet[k][i]);
      r.kitText += value;
    }
  r.kitText += '\n';
}

Run& TheRun() {
  static Run run;
  return run;
}

// "<call> failed: 0x... <text>" with the library's stored error, for a refused call.
std::string LibraryFailure(const char* call, ViSession vi, ViStatus status) {
  ViStatus code = 0;
  char text[512] = {};
  ZelNA_GetError(vi, &code, static_cast<ViInt32>(sizeof text), text);
  char line[700];
  std::snprintf(line, sizeof line, "%s failed: 0x%08X %s", call, static_cast<unsigned>(status), text);
  return line;
}

void LibraryFetch(benchmark::State& state, ViSession vi) {
  Run& r = TheRun();
  for (auto _ : state) {
    ViInt32 realCount = 0, imagCount = 0;
    const ViStatus st = ZelNA_MeasurementFetchFormatted(vi, "Channel1Trace1", points, r.re.data(), &realCount, points,
                                                        r.im.data(), &imagCount);
    if (st != 0 || realCount != points) {
      state.SkipWithError(LibraryFailure("MeasurementFetchFormatted", vi, st).c_str());
      return;
    }
    benchmark::DoNotOptimize(r.re.data());
    benchmark::ClobberMemory();
  }
}

void BM_LibraryFetchFormatted(benchmark::State& state) { LibraryFetch(state, TheRun().fetch); }
void BM_LibraryFetchFormattedChecked(benchmark::State& state) { LibraryFetch(state, TheRun().checked); }

void BM_DirectBlockRead(benchmark::State& state) {
  Run& r = TheRun();
  for (auto _ : state) {
    ViInt32 count = static_cast<ViInt32>(r.block.size());
    const ViStatus st = r.direct->Queryf("%s", "%#b", kFetchQuery, &count, r.block.data());
    if (st < 0 || count != 16 * points) {
      state.SkipWithError(("direct block read failed: " + std::to_string(st)).c_str());
      return;
    }
    benchmark::DoNotOptimize(r.block.data());
    benchmark::ClobberMemory();
  }
}

void BM_LibrarySetter(benchmark::State& state) {
  const ViSession vi = TheRun().checked;
  for (auto _ : state) {
    const ViStatus st = ZelNA_ConfigureFrequencyStartStop(vi, "Channel1", kStart, kStop);
    if (st != 0) {
      state.SkipWithError(LibraryFailure("ConfigureFrequencyStartStop", vi, st).c_str());
      return;
    }
  }
}

void BM_DirectSetter(benchmark::State& state) {
  visa::VisaSession& link = *TheRun().direct;
  for (auto _ : state) {
    long number = -1;
    char text[257] = {};
    ViStatus st = link.Printf(kSetterFormat, 1, kStart, kStop);
    if (st >= 0) st = link.Queryf(kErrorQuery, kErrorFormat, &number, text);
    if (st < 0 || number != 0) {
      state.SkipWithError(("direct setter failed: " + std::to_string(st) + " " + text).c_str());
      return;
    }
  }
}

void BM_LibraryKitData(benchmark::State& state) {
  Run& r = TheRun();
  const ViSession vi = r.fetch;
  const auto& a = r.kitSet;
  auto& b = r.kitGot;
  for (auto _ : state) {
    ViInt32 n = 0;
    ViStatus st = ZelNA_SetCalStandardS2PData(vi, kStandardSelector, kitPoints, a[0].data(), a[1].data(), a[2].data(),
                                              a[3].data(), a[4].data(), a[5].data(), a[6].data(), a[7].data(),
                                              a[8].data());
    if (st == 0)
      st = ZelNA_GetCalStandardS2PData(vi, kStandardSelector, kitPoints, b[0].data(), b[1].data(), b[2].data(),
                                       b[3].data(), b[4].data(), b[5].data(), b[6].data(), b[7].data(), b[8].data(), &n);
    if (st != 0 || n != kitPoints) {
      state.SkipWithError(LibraryFailure("Set/GetCalStandardS2PData", vi, st).c_str());
      return;
    }
    benchmark::DoNotOptimize(b[8].data());
    benchmark::ClobberMemory();
  }
}

void BM_DirectKitData(benchmark::State& state) {
  Run& r = TheRun();
  for (auto _ : state) {
    ViUInt32 written = 0;
    ViStatus st = r.direct->Write(r.kitText.data(), static_cast<ViUInt32>(r.kitText.size()), &written);
    ViInt32 count = static_cast<ViInt32>(r.kitReply.size());
    if (st >= 0) st = r.direct->Queryf("%s", "%,#lf", kKitQuery, &count, r.kitReply.data());
    if (st < 0 || static_cast<std::size_t>(count) != KitReals()) {
      state.SkipWithError(("direct kit data failed: " + std::to_string(st) + ", " + std::to_string(count) + " reals").c_str());
      return;
    }
    benchmark::DoNotOptimize(r.kitReply.data());
    benchmark::ClobberMemory();
  }
}

// The status check is on: the time-out, then the device clear that aborts the parked zeroing.
void BM_LibraryZeroingTimeOut(benchmark::State& state) {
  const ViSession vi = TheRun().checked;
  ViStatus st = ZelNA_SetAttributeViInt32(vi, "", ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, kZeroingTimeOut);
  for (auto _ : state) {
    if (st != 0) break;
    if (const ViStatus zeroing = ZelNA_PowerSensorZeroing(vi, ""); zeroing != static_cast<ViStatus>(0xBFFF0015)) {
      st = zeroing == 0 ? -1 : zeroing;
      break;
    }
  }
  if (const ViStatus back = ZelNA_SetAttributeViInt32(vi, "", ZELNA_ATTR_SYSTEM_TIME_OUT_MILLISECONDS, kSessionTimeOut);
      st == 0 && back != 0)
    st = back;
  if (st != 0) state.SkipWithError(LibraryFailure("PowerSensorZeroing (never completing)", vi, st).c_str());
}

BENCHMARK(BM_LibraryFetchFormatted)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectBlockRead)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryFetchFormattedChecked)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibrarySetter)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectSetter)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryKitData)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectKitData)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryZeroingTimeOut)->UseRealTime()->Unit(benchmark::kMillisecond);

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// What the library starts and where the program's settings are: the registry of the machine
// names the built program, the user's configuration is empty, and the resource's HiSLIP server
// listens on a free port with its beeps off; its meter (the default, an NRP-Z) is the emulated
// sensor, whose zeroing never completes.
void PrepareEnvironment(const fs::path& root) {
  WriteText(root / "sensor.txt", "nrpz NRP-Z21\ncomplete never\n");
  setenv(orbel::platform::powersensor::kRsnrpzLibraryEnv, ORBEL_BINARY_DIR "/lib/liborbel_powersensor_emu.so", 1);
  setenv(orbel::platform::powersensor::kPowerSensorEmuControlFileEnv, (root / "sensor.txt").c_str(), 1);
  WriteText(root / "machine.reg",
            "[Software\\Stellwicktech\\PXI Orbel]\n\"Path\"=\"" + std::string(ORBEL_PROGRAM) + "\"\n");
  setenv("ORBEL_MACHINE_REGISTRY", (root / "machine.reg").c_str(), 1);
  fs::create_directories(root / "config");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  WriteText(root / "data" / "Stellwicktech" / "PXI Orbel" / kResource / "System" / "Setup.dat",
            "[HislipSvrSetup]\nHislipSvrPort=" + std::to_string(orbel::bench::FreePort()) +
                "\n[MiscSetup]\nBeepWarningEnable=0\nBeepCompleteEnable=0\n");
}

// Opens both library sessions (the first starts the program), points channel 1 at 200001
// points, sweeps it once on a held bus trigger, and opens the client on the program's own
// resource string from the instance table, with the attributes the library sets on its link.
std::optional<std::string> OpenAll() {
  Run& r = TheRun();
  char name[64];
  std::snprintf(name, sizeof name, "%s", kResource);
  if (const ViStatus st = ZelNA_InitWithOptions(name, VI_TRUE, VI_TRUE, "Simulate=true", &r.fetch); st != 0)
    return LibraryFailure("InitWithOptions", 0, st);
  if (const ViStatus st =
          ZelNA_InitWithOptions(name, VI_TRUE, VI_FALSE, "Simulate=true,QueryInstrStatus=true", &r.checked);
      st != 0)
    return LibraryFailure("InitWithOptions (QueryInstrStatus)", 0, st);
  const ViSession s = r.checked;
  // Each in turn, up to the first that fails.
  const std::pair<const char*, std::function<ViStatus()>> steps[] = {
      {"ConfigureSweep", [s] { return ZelNA_ConfigureSweep(s, "Channel1", points, 0); }},
      {"ConfigureFrequencyStartStop", [s] { return ZelNA_ConfigureFrequencyStartStop(s, "Channel1", kStart, kStop); }},
      {"HoldAllChannels", [s] { return ZelNA_HoldAllChannels(s, ""); }},
      {"Printf source", [s] { return ZelNA_Printf(s, ":TRIGger:SOURce BUS\n"); }},
      {"TriggerInit", [s] { return ZelNA_TriggerInit(s, "Channel1"); }},
      {"WaitForTriggerState", [s] { return ZelNA_WaitForTriggerState(s, 2, 60000); }},
      {"TriggerSingleAndWait", [s] { return ZelNA_TriggerSingleAndWait(s, "", 60000); }},
      {"standard type DATA", [s] { return ZelNA_SetAttributeViInt32(s, kStandardSelector, ZELNA_ATTR_CALKIT_STANDARD_TYPE, 6); }},
  };
  for (const auto& [call, step] : steps)
    if (const ViStatus st = step(); st != 0) return LibraryFailure(call, s, st);

  const auto live = orbel::platform::AnalyzerInstanceTable(orbel::platform::SystemInstanceTableHooks()).FindLive(kResource);
  if (!live) return "no live slot for " + std::string(kResource);
  std::string resource = live->slot.visaResource;
  if (const auto at = resource.find("localhost"); at != std::string::npos) resource.replace(at, 9, "127.0.0.1");
  if (const ViStatus st = visa::VisaSession::Open(resource, r.direct); st < 0)
    return "the client's open of " + resource + " failed: " + std::to_string(st);
  for (const auto& [attribute, value] :
       {std::pair<visa::ViAttr, visa::ViAttrState>{visa::VI_ATTR_TCPIP_NODELAY, 1}, {visa::VI_ATTR_TMO_VALUE, 2000},
        {visa::VI_ATTR_TERMCHAR_EN, 0}, {visa::VI_ATTR_TERMCHAR, '\n'}})
    if (const ViStatus st = r.direct->SetAttribute(attribute, value); st < 0)
      return "the client's attribute failed: " + std::to_string(st);
  r.direct->SetBuffer(visa::VI_READ_BUF | visa::VI_WRITE_BUF, 8192);
  std::printf("program: %s on %s, %d points swept\n", kResource, resource.c_str(), static_cast<int>(points));
  return std::nullopt;
}

// Closes everything; the last library session ends the program the library started, which
// leaves its slot before the data root goes.
void CloseAll() {
  Run& r = TheRun();
  if (r.direct) r.direct->Close();
  for (ViSession* vi : {&r.checked, &r.fetch})
    if (*vi) {
      if (const ViStatus st = ZelNA_close(*vi); st != 0) std::printf("close failed: 0x%08X\n", static_cast<unsigned>(st));
      *vi = 0;
    }
  orbel::platform::AnalyzerInstanceTable table(orbel::platform::SystemInstanceTableHooks());
  for (int i = 0; i < 200 && table.FindLive(kResource); ++i) ::poll(nullptr, 0, 50);
  if (table.FindLive(kResource)) std::printf("the program is still running after its last session closed\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) {
    points = 201;
    kitPoints = 101;
  }
  MakeKitData(TheRun());
  orbel::bench::ChildRoot root;
  if (!root.ok()) return 1;
  PrepareEnvironment(root.path());
  if (const auto failure = OpenAll()) {
    std::printf("%s\n", failure->c_str());
    CloseAll();
    return 1;
  }
  const orbel::bench::RowTimes medians =
      orbel::bench::RunForMedians(argc, argv, "9", orbel::bench::RepetitionOrder::Interleaved);
  CloseAll();
  const auto median = [&](const char* name) {
    const auto it = medians.find(std::string(name) + "/real_time");
    return it == medians.end() ? 0.0 : it->second;
  };
  const auto megabytesPerSecond = [&](const char* name) {
    const double ns = median(name);
    return ns > 0 ? BlockBytes() * 1e3 / ns : 0.0;
  };
  const auto callsPerSecond = [&](const char* name) {
    const double ns = median(name);
    return ns > 0 ? 1e9 / ns : 0.0;
  };
  const double fetch = megabytesPerSecond("BM_LibraryFetchFormatted");
  const double direct = megabytesPerSecond("BM_DirectBlockRead");
  const double checked = megabytesPerSecond("BM_LibraryFetchFormattedChecked");
  const double setter = callsPerSecond("BM_LibrarySetter");
  const double directSetter = callsPerSecond("BM_DirectSetter");
  const double kitData = callsPerSecond("BM_LibraryKitData");
  const double directKitData = callsPerSecond("BM_DirectKitData");
  const double zeroing = median("BM_LibraryZeroingTimeOut") / 1e6;
  const std::string sweep = std::to_string(points) + " points";
  std::printf("\n%-44s %12s %12s\n", (sweep + " (" + std::to_string(points * 16) + "-byte block), medians").c_str(),
              "MB/s", "vs direct");
  for (const auto& [what, rate] : {std::pair<const char*, double>{"MeasurementFetchFormatted", fetch},
                                   {"MeasurementFetchFormatted, QueryInstrStatus", checked},
                                   {"direct block read (platform client)", direct}})
    if (rate > 0 && direct > 0)
      std::printf("%-44s %12.1f %12.2f\n", what, rate, rate / direct);
    else
      std::printf("%-44s %12s\n", what, "not measured");
  std::printf("%-44s %12s %12s\n", "setter and SYST:ERR?, medians", "calls/s", "vs direct");
  for (const auto& [what, rate] : {std::pair<const char*, double>{"ConfigureFrequencyStartStop, QueryInstrStatus", setter},
                                   {"direct Printf and Queryf (platform client)", directSetter}})
    if (rate > 0 && directSetter > 0)
      std::printf("%-44s %12.0f %12.2f\n", what, rate, rate / directSetter);
    else
      std::printf("%-44s %12s\n", what, "not measured");
  std::printf("%-44s %12s %12s\n", ("S2P kit data of " + std::to_string(kitPoints) + " points, set and read, medians").c_str(),
              "trips/s", "vs direct");
  for (const auto& [what, rate] : {std::pair<const char*, double>{"Set/GetCalStandardS2PData", kitData},
                                   {"direct Write and Queryf (platform client)", directKitData}})
    if (rate > 0 && directKitData > 0)
      std::printf("%-44s %12.2f %12.2f\n", what, rate, rate / directKitData);
    else
      std::printf("%-44s %12s\n", what, "not measured");
  if (zeroing > 0)
    std::printf("%-44s %9.1f ms, its time-out %d ms\n", "never-completing zeroing, time-out and clear", zeroing,
                static_cast<int>(kZeroingTimeOut));
  else
    std::printf("%-44s %12s\n", "never-completing zeroing, time-out and clear", "not measured");
  using orbel::bench::PrintFloorRatioTarget;
  PrintFloorRatioTarget("MeasurementFetchFormatted of " + sweep, fetch, "MB/s", "direct block read", direct, 0.8);
  PrintFloorRatioTarget("setter with QueryInstrStatus", setter, "calls/s", "direct two exchanges", directSetter, 0.9);
  PrintFloorRatioTarget("S2P kit data of " + std::to_string(kitPoints) + " points", kitData, "trips/s",
                        "direct text and reply", directKitData, 0.8);
  return orbel::bench::ExitStatus(medians);
}
