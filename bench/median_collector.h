// A console reporter that also keeps the real time of every benchmark: the median when
// repetitions were asked for (--benchmark_repetitions), else the one run; and the rows that
// ended with an error (a peer that did not answer, a wrong reply), which make the program exit
// 1, unlike a target not met.
#pragma once

#include <benchmark/benchmark.h>

#include "bench/default_repetitions.h"
#include "bench/target_report.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace orbel::bench {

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

// Whether a row of several repetitions is shown by its aggregates alone: unless the command
// line says how. (The library's own --benchmark_display_aggregates_only would also hide a
// repetition that failed.)
inline bool AggregatesOnly(int argc, char** argv) {
  return !std::any_of(argv + 1, argv + argc, [](const char* a) {
    return std::strncmp(a, "--benchmark_display_aggregates_only", 35) == 0 ||
           std::strncmp(a, "--benchmark_report_aggregates_only", 34) == 0;
  });
}

class MedianCollector : public benchmark::ConsoleReporter {
public:
 // Read before benchmark::Initialize, which takes the library's flags out of the line.
 MedianCollector(int argc, char** argv)
     : ConsoleReporter(ConsoleOptions(argc, argv)), aggregatesOnly_(AggregatesOnly(argc, argv)) {}

 std::map<std::string, double> nanoseconds;
 // "<row>: <error>" of every run skipped with an error; such a run gives no figure.
 std::vector<std::string> failures;

 void ReportRuns(const std::vector<Run>& runs) override {
   std::vector<Run> shown;
   for (const Run& r : runs) {
     if (r.error_occurred) {
       failures.push_back(r.benchmark_name() + ": " + r.error_message);
       shown.push_back(r);
       continue;
     }
     if (!aggregatesOnly_ || r.run_type == Run::RT_Aggregate || r.repetitions <= 1) shown.push_back(r);
     const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
     if (r.run_type != Run::RT_Iteration && !median) continue;
     const std::string name = r.run_name.str();
     if (!median && medians_.count(name)) continue;
     if (median) medians_.insert(name);
     const double toNs = 1e9 / benchmark::GetTimeUnitMultiplier(r.time_unit);
     nanoseconds[name] = r.GetAdjustedRealTime() * toNs;
   }
   if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
  }

private:
 bool aggregatesOnly_;
 std::set<std::string> medians_;
};

// What a program's rows gave: each one's real time in nanoseconds (the median of its
// repetitions), and the rows that ended with an error.
struct RowTimes : std::map<std::string, double> {
  std::vector<std::string> failures;
};

// The program's exit status after its summary: 1, each failure said, when a row could not be
// measured for an error; else 0 (a target not met included).
inline int ExitStatus(const std::vector<std::string>& failures) {
  for (const std::string& f : failures) std::printf("error: row not measured: %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
}
inline int ExitStatus(const RowTimes& rows) { return ExitStatus(rows.failures); }

// Runs the registered rows with the command line's flags (the default repetitions where it
// gives none, the smoke run's where it says --smoke, with smokeFilter) into reporter.
inline void RunRows(benchmark::BenchmarkReporter& reporter, int argc, char** argv, const char* repetitions,
                    RepetitionOrder order = RepetitionOrder::Grouped, const char* smokeFilter = nullptr) {
  std::vector<char*> args = WithDefaultRepetitions(argc, argv, repetitions, order, smokeFilter);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
}

// Runs the benchmarks the command line names, with the default repetitions where it gives
// none, and returns each one's real time and the rows that failed.
inline RowTimes RunForMedians(int argc, char** argv, const char* repetitions,
                              RepetitionOrder order = RepetitionOrder::Grouped, const char* smokeFilter = nullptr) {
  MedianCollector collector(argc, argv);
  RunRows(collector, argc, argv, repetitions, order, smokeFilter);
  RowTimes rows;
  static_cast<std::map<std::string, double>&>(rows) = std::move(collector.nanoseconds);
  rows.failures = std::move(collector.failures);
  return rows;
}

}  // namespace orbel::bench
