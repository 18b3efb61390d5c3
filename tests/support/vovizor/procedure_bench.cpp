#include "support/vovizor/procedure_bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "link/threads/scanner_threads.h"
#include "support/vovizor/module_image.h"
#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace {

std::complex<double> Delayed(double magnitude, double seconds, double f) {
  return std::polar(magnitude, -2 * std::numbers::pi * f * seconds);
}

// Kind 0 short, 1 open, 2 load, 3 load2, 4 open2 at module port p.
std::complex<double> Reflection(int kind, int p, double f) {
  switch (kind) {
    case 0: return -Delayed(0.99, 10e-12 + 2e-12 * p, f);
    case 1: return Delayed(0.98, 15e-12 + 2e-12 * p, f);
    case 2: return {0.03 - 0.01 * p, 0.01 - 0.025 * p};
    case 3: return {0.25 - 0.05 * p, 0.1 - 0.2 * p};
    default: return Delayed(0.97, 40e-12 + 5e-12 * p, f);
  }
}

// Element (r, c) of the thru of module ports i < j, and of the check state (unequal ways).
std::complex<double> Thru(int r, int c, int i, double f) {
  if (r == c) return r == i ? std::complex<double>{0.02, 0.01} : std::complex<double>{0.015, -0.02};
  return Delayed(0.95, 50e-12, f);
}
std::complex<double> Check(int r, int c, double f) {
  if (r == c) return {0.1 + 0.02 * r, 0.05 * r};
  return Delayed(r > c ? 0.5 : 0.3, 80e-12 + 5e-12 * (r + c), f);
}

// While the host waits blocked on the module, the bench clock moves past the first held point by
// this much each time (ten points at 10 kHz).
constexpr auto kBlockedWaitStep = std::chrono::milliseconds(1);
// A guard against a hang only: how long the clock waits for the host and the module to take
// up what is due before it moves anyway.
constexpr auto kSettleBound = std::chrono::seconds(5);

}  // namespace

std::complex<double> BenchStandard(int block, double f) {
  if (block < 6) return Reflection(block / 2, block % 2, f);
  if (block < 10) {
    const int k = block - 6;  // S_AA, S_BA, S_AB, S_BB
    return Thru(k == 0 || k == 2 ? 0 : 1, k < 2 ? 0 : 1, 0, f);
  }
  if (block < 14) {
    const int k = block - 10;  // column-major: S_rc at c n + r
    return Check(k % 2, k / 2, f);
  }
  return Reflection(block < 16 ? 3 : 4, block % 2, f);
}

std::complex<double> BenchStandardFourPort(int block, double f) {
  if (block < 20) {
    static constexpr int kKinds[] = {0, 1, 2, 4, 3};
    return Reflection(kKinds[block % 5], block / 5, f);
  }
  if (block < 44) {
    static constexpr int kPairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    const int pair = (block - 20) / 4, k = (block - 20) % 4;
    const int i = kPairs[pair][0], j = kPairs[pair][1];
    return Thru(k == 0 || k == 2 ? i : j, k < 2 ? i : j, i, f);
  }
  const int k = block - 44;
  return Check(k % 4, k / 4, f);
}

ProcedureBench::ProcedureBench(const ChannelParts* channelParts, int points) : h(channelParts, points) {
  context.engine = h.module.get();
  context.calMeasure = &h.state;
  context.kits = h.kits.get();
  context.channels = h.swept.views.get();
  Command("noise 0");
  Command("crosstalk 0 0");
  Command("tables neutral");
  Command("errors identity");
  h.swept.Connect();
  const TScanRange& range = h.Range();
  for (int i = 0; i < range.Plan().Count(); ++i) f.push_back(range.Plan().GetPointFrequency(i));
}

ProcedureBench::~ProcedureBench() {
  ecal.reset();
  if (benchClock_ && h.swept.module) h.swept.module->setClock(nullptr, nullptr);
}

bool ProcedureBench::UseLoopClockOnBench() {
  if (!h.swept.module) return false;
  benchClock_ = h.swept.module->setClock(
      [](void* context) {
        const auto since = static_cast<platform::PollEventLoop*>(context)->now().time_since_epoch();
        return std::chrono::duration<double>(since).count();
      },
      &loop);
  // The engine waits for its resynchronization marker on the main thread, behind the held
  // points: the host has nothing else to do, so the bench's time goes on meanwhile.
  h.swept.env.markerWait = [this](TLinkEvent& e) {
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!e.WaitFor(std::chrono::milliseconds(0))) {
      if (std::chrono::steady_clock::now() >= bound) return false;
      // Moved only once the host has written and the module measured all it can, so the
      // clock never runs ahead of work a loaded machine has not done yet.
      if (!Settled()) {
        std::this_thread::yield();
        continue;
      }
      const double held = h.swept.module->heldStamp();
      if (held < 0) {
        if (e.WaitFor(std::chrono::milliseconds(1))) return true;
        continue;
      }
      const auto since = loop.now().time_since_epoch();
      const auto stamp = std::chrono::ceil<std::chrono::nanoseconds>(std::chrono::duration<double>(held));
      loop.advanceClock(std::max<platform::Duration>(stamp - since, platform::Duration::zero()) + kBlockedWaitStep);
      h.swept.module->clockMoved();
    }
    return true;
  };
  return benchClock_;
}

bool ProcedureBench::Plug(const Plugging& p) {
  moduleType = p.type;
  const int blocks = IsInLineModuleType(p.type) ? 10 : ModulePortCount(p.type) == 4 ? 60
                     : HasStandardKind(p.type, kKindOpen2)                           ? 18
                                                                                      : 14;
  const auto value = [&](int k, double freq) {
    return ModulePortCount(p.type) == 4 ? BenchStandardFourPort(k, freq) : BenchStandard(k, freq);
  };
  const int points = p.rows > 0 ? p.rows : static_cast<int>(f.size());
  const double start = f.front() - p.margin, stop = f.back() + p.margin;
  std::vector<double> grid;
  for (int i = 0; i < points; ++i) grid.push_back(points > 1 ? start + (stop - start) * i / (points - 1) : start);
  ModuleImage image(p.type, p.serial);
  std::vector<std::vector<Complex>> data(static_cast<std::size_t>(blocks));
  std::vector<std::pair<std::vector<double>, std::vector<double>>> tables;
  const std::filesystem::path standards = h.files.path() / (p.id + "-standards.txt");
  std::ofstream file(standards);
  file.precision(17);
  file << p.characterizationTemperature << "\n";
  for (double freq : grid) {
    file << freq;
    for (int k = 0; k < blocks; ++k) {
      const std::complex<double> v = value(k, freq);
      data[static_cast<std::size_t>(k)].push_back({v.real(), v.imag()});
      const std::complex<double> shown = v * (1.0 + p.deviation);
      file << " " << shown.real() << " " << shown.imag() << " " << p.dBPerDegree << " " << p.degreesPerDegree;
    }
    file << "\n";
  }
  file.close();
  for (int k = 0; k < blocks; ++k) tables.push_back({{p.dBPerDegree, p.dBPerDegree}, {p.degreesPerDegree, p.degreesPerDegree}});
  image.PutCharacterization(0, LinearHeader(points, start, stop, p.characterizationTemperature), data);
  image.PutThermal({.date = {}, .time = {}, .start = start, .stop = stop, .points = 2}, tables);
  const std::string imagePath = (h.files.path() / (p.id + "-image.bin")).string();
  if (!image.Save(imagePath)) return false;
  if (!emu.plug(p.id, p.type, p.serial, "image=" + imagePath)) return false;
  if (!emu.command("standards " + p.id + " file=" + standards.string())) return false;
  if (!emu.command("temperature " + p.id + " " + std::to_string(p.characterizationTemperature))) return false;
  modules->RefreshModules();
  switchesSeen = 0;
  SwitchedStates(p.id);
  for (int slot = 0; slot < TECalModuleCollection::kSlotCount; ++slot)
    if (modules->IsPresent(slot) && modules->GetSerialNumber(slot) == p.serial) return modules->IsIdentified(slot);
  return false;
}

bool ProcedureBench::Cable(const std::string& id, const std::string& ports) {
  return emu.command("cable " + id + " " + ports + " resource=" + h.swept.env.resourceName);
}

bool ProcedureBench::Settled() {
  const platform::fpga::EmuActivity activity = h.swept.module->activity();
  if (activity != platform::fpga::kEmuSettled) return activity == platform::fpga::kEmuWriterHeld;
  TScannerThreads* threads = h.swept.scanner->Threads();
  return !threads || !threads->OutThread() || threads->OutThread()->Idle();
}

void ProcedureBench::AwaitSettled() {
  const auto bound = std::chrono::steady_clock::now() + kSettleBound;
  while (!Settled() && std::chrono::steady_clock::now() < bound) std::this_thread::yield();
}

void ProcedureBench::RunDueWork() {
  for (;;) {
    AwaitSettled();
    const bool posted = h.swept.loop.RunPending() > 0;
    const bool due = loop.waitForEvents(platform::Duration::zero());
    if (due) loop.processEvents(platform::Duration::zero());
    if (!posted && !due) return;
  }
}

bool ProcedureBench::DriveUntil(const std::function<bool()>& pred) {
  return h.swept.RunUntil([&] {
    if (!benchClock_) {
      loop.processEvents(driveStep_);
      return pred();
    }
    // The clock moves only once what is due at its time has run: the host has written what
    // the engine sent, the module has measured what is due and the host has taken and handled
    // its records. A loaded machine then never leaves the points behind the clock.
    RunDueWork();
    loop.processEvents(driveStep_);
    h.swept.module->clockMoved();
    return pred();
  });
}

bool ProcedureBench::RunProcedure() {
  if (!DriveUntil([&] { return !ecal->ProcedureRunning(); })) return false;
  return ecal->FinishProcedure();
}

std::vector<int> ProcedureBench::SwitchedStates(const std::string& id) {
  std::vector<int> states;
  const std::vector<std::string> log = emu.logOf(id);
  for (std::size_t i = 0; i < log.size(); ++i) {
    const std::string& line = log[i];
    if (line.rfind("control 0x40 5 ", 0) != 0) continue;
    if (i < switchesSeen) continue;
    unsigned first = 0, second = 0;
    if (std::sscanf(line.c_str(), "control 0x40 5 0x%x 0x%x", &first, &second) != 2) continue;
    int code = -1;
    for (int c = 0; c < kSwitchStateCount; ++c) {
      const SwitchWords w = SwitchStateWords(c);
      if (w.first == first && w.second == second) code = c;
    }
    states.push_back(code);
  }
  switchesSeen = log.size();
  return states;
}

}  // namespace orbel::test
