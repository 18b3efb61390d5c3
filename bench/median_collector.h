// A console reporter that also keeps the real time of every benchmark: the median when
// repetitions were asked for (--benchmark_repetitions), else the one run.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/default_repetitions.h"
#include "bench/target_report.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orbel::bench {

class MedianCollector : public benchmark::ConsoleReporter {
public:
  explicit MedianCollector(OutputOptions options) : ConsoleReporter(options) {}

  std::map<std::string, double> nanoseconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type != Run::RT_Iteration && !median) continue;
      const std::string name = r.run_name.str();
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
      nanoseconds[name] = r.GetAdjustedRealTime() * toNs;
    }
    ConsoleReporter::ReportRuns(runs);
  }

private:
  std::set<std::string> medians_;
};

// The console's options as the library would pick them for --benchmark_color (auto: colour on
// a terminal only); the reporter passed in is not given them otherwise.
inline benchmark::ConsoleReporter::OutputOptions ConsoleOptions(int argc, char** argv) {
  const char* color = "auto";
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--benchmark_color=", 18) == 0) color = argv[i] + 18;
  const auto is = [&](const char* v) { return std::strcmp(color, v) == 0; };
  const bool on = is("true") || is("yes") || is("1") || (is("auto") && isatty(STDOUT_FILENO));
  return on ? benchmark::ConsoleReporter::OO_ColorTabular : benchmark::ConsoleReporter::OO_Tabular;
}

// Runs the benchmarks the command line names, with the default repetitions where it gives
// none, and returns each one's real time in nanoseconds (the median of its repetitions).
inline std::map<std::string, double> RunForMedians(int argc, char** argv, const char* repetitions,
                                                  RepetitionOrder order = RepetitionOrder::Grouped) {
  std::vector<char*> args = WithDefaultRepetitions(argc, argv, repetitions, order);
  int count = static_cast<int>(args.size());
  // Read before Initialize, which takes the library's flags out of the list.
  MedianCollector collector(ConsoleOptions(argc, argv));
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::Shutdown();
  return collector.nanoseconds;
}

}  // namespace orbel::bench
