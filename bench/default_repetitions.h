// Command-line defaults of the benchmark programs that report medians: repetitions, and only
// their aggregates on the console, unless the command line says otherwise.
#pragma once

#include <algorithm>
#include <cstring>
#include <vector>

namespace orbel::bench {

// How the repetitions of a program's rows follow each other.
enum class RepetitionOrder {
  Grouped,      // each row's repetitions one after another
  Interleaved,  // every row's repetitions in a random order: rows whose figures are compared
                // with each other (a floor and its multiples) then meet the same spells of a
                // machine whose speed drifts over seconds
};

// argv with "--benchmark_repetitions=<n>" and "--benchmark_display_aggregates_only=true"
// appended where not given (and "--benchmark_enable_random_interleaving=true" for interleaved
// repetitions); pass its size and data to benchmark::Initialize.
inline std::vector<char*> WithDefaultRepetitions(int argc, char** argv, const char* repetitions,
                                                 RepetitionOrder order = RepetitionOrder::Grouped) {
  static std::vector<char> repetitionsFlag, aggregatesFlag, interleavingFlag;
  auto given = [&](const char* flag) {
    return std::any_of(argv + 1, argv + argc, [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
  };
  auto flag = [](std::vector<char>& storage, const char* a, const char* b) {
    storage.assign(a, a + std::strlen(a));
    storage.insert(storage.end(), b, b + std::strlen(b) + 1);
    return storage.data();
  };
  std::vector<char*> args(argv, argv + argc);
  if (!given("--benchmark_repetitions")) args.push_back(flag(repetitionsFlag, "--benchmark_repetitions=", repetitions));
  if (!given("--benchmark_display_aggregates_only") && !given("--benchmark_report_aggregates_only"))
    args.push_back(flag(aggregatesFlag, "--benchmark_display_aggregates_only=", "true"));
  if (order == RepetitionOrder::Interleaved && !given("--benchmark_enable_random_interleaving"))
    args.push_back(flag(interleavingFlag, "--benchmark_enable_random_interleaving=", "true"));
  return args;
}

}  // namespace orbel::bench
