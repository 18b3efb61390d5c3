// Peak resident memory of one measured step, not of the process's lifetime: the kernel's
// high-water mark is reset to the present size (after the memory freed earlier went back to
// the system) just before the step, and read just after it.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace orbel::bench {

// A line "<key>: <n> kB" of /proc/self/status, in MB (0 when absent).
inline double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1e3;
  return 0;
}

// From construction (or Begin) on: the resident size at the start, the peak and the memory
// the step added over it.
class PeakMemory {
public:
  PeakMemory() { Begin(); }
  void Begin() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    start_ = StatusMegabytes("VmRSS");
  }
  double Start() const { return start_; }
  double Peak() const { return StatusMegabytes("VmHWM"); }
  void Report(benchmark::State& state) const {
    const double peak = Peak();
    state.counters["start_RSS_MB"] = start_;
    state.counters["peak_RSS_MB"] = peak;
    state.counters["added_MB"] = peak - start_;
  }

private:
  double start_ = 0;
};

// The largest memory one run of a step added, over the runs of a benchmark's loop: Begin
// before the step (timing paused), End after it.
class StepPeakMemory {
public:
  void Begin() { memory_.Begin(); }
  void End() {
    const double peak = memory_.Peak();
    peak_ = std::max(peak_, peak);
    added_ = std::max(added_, peak - memory_.Start());
  }
  void Report(benchmark::State& state) const {
    state.counters["step_peak_RSS_MB"] = peak_;
    state.counters["step_added_MB"] = added_;
  }
  double Added() const { return added_; }

private:
  PeakMemory memory_;
  double peak_ = 0, added_ = 0;
};

}  // namespace orbel::bench
