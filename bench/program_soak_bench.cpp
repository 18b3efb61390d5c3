// The analyzer program sweeping continuously for minutes, as a child on a fresh data root, on
// the simulation and on the emulated PXI module: its resident memory after a warm-up and at the
// end, and its growth per minute (the slope of a least-squares line through a sample every ten
// seconds, so one sample's noise does not decide), judged against the target of under 1 MB
// over the run. It asks for sixteen channels of 1601 points (DISPlay:SPLit 16, then
// SENSe<n>:SWEep:POINts 1601 for each channel); a program that does not answer those commands
// yet sweeps what it starts with, and the run says so. The main thread's load and the share of
// samples in which TRIGger:STATus? answered MEAS show that it swept.
// Exits 1 when a variant could not be measured (the program did not answer in time, ended
// badly); "--smoke" runs each variant without warm-up for one sample, on channels of 201 points,
// only to show that it runs.
//   bench_program_soak_bench [run seconds, default 180] [warm-up seconds, default 30]
//   bench_program_soak_bench --smoke
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/default_repetitions.h"
#include "bench/program_child.h"

namespace {

using Clock = std::chrono::steady_clock;
using orbel::test::LineClient;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Least-squares slope of y over x.
double Slope(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sx += x[i];
    sy += y[i];
    sxx += x[i] * x[i];
    sxy += x[i] * y[i];
  }
  const double d = n * sxx - sx * sx;
  return d == 0 ? 0 : (n * sxy - sx * sy) / d;
}

// Every queued error once, "none" when the queue is empty.
std::string DrainErrors(LineClient& line) {
  std::vector<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    const auto e = line.Query("SYST:ERR?");
    if (!e || e->rfind("0,", 0) == 0) break;
    if (std::find(seen.begin(), seen.end(), *e) == seen.end()) seen.push_back(*e);
  }
  std::string all;
  for (const std::string& e : seen) all += (all.empty() ? "" : "; ") + e;
  return all.empty() ? "none" : all;
}

// Asks for sixteen channels of `points` points; what the program made of it, in a line.
std::string AskForSixteenChannels(LineClient& line, int points) {
  const std::string n = std::to_string(points);
  DrainErrors(line);
  line.Send("DISP:SPL 16\n");
  for (int c = 1; c <= 16; ++c) line.Send("SENS" + std::to_string(c) + ":SWE:POIN " + n + "\n");
  // The error queue's answer comes after the commands ahead of it have run.
  const std::string errors = DrainErrors(line);
  if (errors == "none" && line.Query("SENS16:SWE:POIN?", 2000) == n) return "sixteen channels of " + n + " points";
  return "the start-up layout: one channel, its default points (sixteen of " + n + " refused: " + errors + ")";
}

struct SoakFigures {
  bool ok = false;
  std::string failure;  // why not ok
  std::string setup;
  long warmKb = -1, endKb = -1;
  double perMinuteKb = 0, load = 0, measuring = 0;
};

SoakFigures Soak(const std::vector<std::string>& extra, int points, double runSeconds, double warmSeconds) {
  SoakFigures f;
  orbel::bench::ChildRoot root;
  if (!root.ok()) {
    f.failure = "no data root";
    return f;
  }
  const std::uint16_t port = orbel::bench::FreePort(), hislip = orbel::bench::FreePort();
  auto child = orbel::bench::StartProgram(ORBEL_PROGRAM, port, hislip, extra);
  if (!child) {
    f.failure = "the program did not start";
    return f;
  }
  LineClient line;
  if (orbel::bench::AwaitFirstAnswer(line, port)) {
    f.setup = AskForSixteenChannels(line, points);
    // Continuous sweeping on the internal trigger, the program's default, said once more.
    f.ok = line.Query("TRIG:SOUR INT;:INIT:CONT:ALL ON;*OPC?", 500000) == "1";
    if (!f.ok) f.failure = orbel::bench::AnswerFailure(line, "TRIG:SOUR INT;:INIT:CONT:ALL ON;*OPC?");
  } else {
    f.failure = orbel::bench::NoFirstAnswer();
  }
  if (f.ok) {
    ::poll(nullptr, 0, static_cast<int>(warmSeconds * 1000));
    const pid_t pid = child->pid();
    const long ticks0 = orbel::bench::MainThreadTicks(pid);
    const auto t0 = Clock::now();
    std::vector<double> at, kb;
    int measuring = 0;
    for (double next = 0;; next += 10) {
      const double now = Seconds(Clock::now() - t0);
      if (next > now) ::poll(nullptr, 0, static_cast<int>((next - now) * 1000));
      at.push_back(Seconds(Clock::now() - t0));
      kb.push_back(static_cast<double>(orbel::bench::ResidentKb(pid)));
      const std::optional<std::string> state = line.Query("TRIG:STAT?", 20000);
      if (!state) {
        f.failure = orbel::bench::AnswerFailure(line, "TRIG:STAT?");
        break;
      }
      measuring += *state == "MEAS" ? 1 : 0;
      if (next >= runSeconds) break;
    }
    const double elapsed = Seconds(Clock::now() - t0);
    f.load = 100.0 * static_cast<double>(orbel::bench::MainThreadTicks(pid) - ticks0) /
             static_cast<double>(sysconf(_SC_CLK_TCK)) / elapsed;
    f.warmKb = static_cast<long>(kb.front());
    f.endKb = static_cast<long>(kb.back());
    f.perMinuteKb = 60.0 * Slope(at, kb);
    f.measuring = 100.0 * measuring / static_cast<double>(kb.size());
    if (f.failure.empty() && !child->running()) f.failure = "the program ended during the run";
    if (f.failure.empty() && (f.warmKb <= 0 || f.endKb <= 0)) f.failure = "its resident memory could not be read";
    f.ok = f.failure.empty();
  }
  line.Disconnect();
  const auto code = orbel::bench::EndProgram(*child);
  if (code != 0 && f.failure.empty())
    f.failure = code ? "the program ended with " + std::to_string(*code) : "the program did not end after SIGTERM";
  f.ok = f.ok && code == 0;
  return f;
}

void Print(const char* what, const SoakFigures& f, double runSeconds) {
  std::printf("%s: %s\n", what, f.setup.c_str());
  if (!f.ok) {
    std::printf("  error: not measured: %s\n", f.failure.c_str());
    return;
  }
  const double growthMb = (f.endKb - f.warmKb) / 1024.0;
  std::printf("  resident after warm-up %8.1f MB\n", f.warmKb / 1024.0);
  std::printf("  resident at the end    %8.1f MB   (%.0f s later)\n", f.endKb / 1024.0, runSeconds);
  std::printf("  growth over the run    %8.2f MB   (target: under 1 MB)%s\n", growthMb,
              growthMb < 1.0 ? "" : "   ** over target **");
  std::printf("  growth per minute      %8.1f kB   (slope of a sample every 10 s)\n", f.perMinuteKb);
  std::printf("  main thread            %8.1f %%   (of a core; TRIG:STAT? MEAS in %.0f %% of samples)\n", f.load,
              f.measuring);
}

}  // namespace

int main(int argc, char** argv) {
  const bool smoke = orbel::bench::SmokeRun(argc, argv);
  const double runSeconds = smoke ? 0 : argc > 1 ? std::atof(argv[1]) : 180;
  const double warmSeconds = smoke ? 0 : argc > 2 ? std::atof(argv[2]) : 30;
  if (!smoke && (!(runSeconds >= 10) || !(warmSeconds >= 0))) {
    std::fprintf(stderr, "usage: %s [run seconds >= 10] [warm-up seconds] | --smoke\n", argv[0]);
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each variant's lines as it ends, minutes apart
  std::printf("program sweeping continuously, offscreen, %.0f s warm-up, %.0f s run\n", warmSeconds, runSeconds);
  const int points = smoke ? 201 : 1601;
  const SoakFigures simulation = Soak({"/simulate:on", "Simulator1"}, points, runSeconds, warmSeconds);
  Print("simulation", simulation, runSeconds);

  // The emulated module: the enumeration lists it, the FPGA interface library is the emulator.
  setenv("ORBEL_EMULATED_MODULES", "PXI1Slot5", 1);
  setenv("ORBEL_NIFPGA_LIBRARY", ORBEL_EMULATOR_LIBRARY, 1);
  unsetenv("ORBEL_FPGA_EMU_CONTROL");
  const SoakFigures emulated = Soak({"/simulate:off", "PXI1Slot5"}, points, runSeconds, warmSeconds);
  Print("emulated PXI module", emulated, runSeconds);
  return simulation.ok && emulated.ok ? 0 : 1;
}
