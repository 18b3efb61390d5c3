// Command-line defaults of the benchmark programs that report medians: repetitions unless the
// command line says otherwise (the collector shows only their aggregates), and the smoke run.
#pragma once

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

namespace orbel::bench {

// How the repetitions of a program's rows follow each other.
enum class RepetitionOrder {
  Grouped,      // each row's repetitions one after another
  Interleaved,  // every row's repetitions in a random order: rows whose figures are compared
                // with each other (a floor and its multiples) then meet the same spells of a
                // machine whose speed drifts over seconds
};

// "--smoke" on the command line asks for the smoke run (scripts/bench-smoke): every row once,
// one repetition of one iteration (unless the row fixes its iterations), on the program's
// smallest sizes, only to show that the program still runs; its timings are not judged.
constexpr const char* kSmokeFlag = "--smoke";

inline bool SmokeRun(int argc, char** argv) {
  return std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, kSmokeFlag) == 0; });
}

// argv with "--benchmark_repetitions=<n>" appended where not given (and
// "--benchmark_enable_random_interleaving=true" for interleaved repetitions); pass its size and
// data to benchmark::Initialize. "--smoke" is taken out and stands for one repetition of one
// iteration, whatever else the line says, and for smokeFilter (when given; the program's rows
// of its smallest sizes, "-<regex>" for all but those matching) unless the line gives a filter.
inline std::vector<char*> WithDefaultRepetitions(int argc, char** argv, const char* repetitions,
                                                 RepetitionOrder order = RepetitionOrder::Grouped,
                                                 const char* smokeFilter = nullptr) {
  static std::vector<char> repetitionsFlag, interleavingFlag, filterFlag;
  auto given = [&](const char* flag) {
    return std::any_of(argv + 1, argv + argc, [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
  };
  auto flag = [](std::vector<char>& storage, const char* a, const char* b) {
    storage.assign(a, a + std::strlen(a));
    storage.insert(storage.end(), b, b + std::strlen(b) + 1);
    return storage.data();
  };
  std::vector<char*> args;
  std::copy_if(argv, argv + argc, std::back_inserter(args),
               [](const char* a) { return std::strcmp(a, kSmokeFlag) != 0; });
  if (SmokeRun(argc, argv)) {
    // Last, so they hold over the line's own (the library takes the last of a flag).
    static char oneRepetition[] = "--benchmark_repetitions=1";
    static char oneIteration[] = "--benchmark_min_time=0";
    args.push_back(oneRepetition);
    args.push_back(oneIteration);
    if (smokeFilter && !given("--benchmark_filter"))
      args.push_back(flag(filterFlag, "--benchmark_filter=", smokeFilter));
  } else if (!given("--benchmark_repetitions")) {
    args.push_back(flag(repetitionsFlag, "--benchmark_repetitions=", repetitions));
  }
  if (order == RepetitionOrder::Interleaved && !given("--benchmark_enable_random_interleaving"))
    args.push_back(flag(interleavingFlag, "--benchmark_enable_random_interleaving=", "true"));
  return args;
}

}  // namespace orbel::bench
