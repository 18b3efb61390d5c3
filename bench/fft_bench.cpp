// Speed of the FFT at 2^16 and 2^21 (power-of-two entry) and at the prime 200003 (any-length
// entry), complex double, next to numpy.fft and scipy.fft (which keeps its plans) on the same
// machine in the same run, both on warm pages. Prints ns per transform (the median of five
// repetitions unless --benchmark_repetitions says otherwise), ns per N*log2(N), the ratios to
// the peers' medians and, for the any-length entry, the target (no slower than scipy.fft) met
// or not, with the load (a peer is skipped when it is missing).
#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/python_times.h"
#include "foundation/numerics/fft.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using orbel::Complex;

std::vector<Complex> Signal(std::size_t n) {
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Complex> x(n);
  for (auto& z : x) z = {u(rng), u(rng)};
  return x;
}

// Neither direction scales, so transforming the output again would grow it by sqrt(N) per
// pass until it overflows: every pass starts from the same input, restored outside the timing.
template <typename Transform>
void TimeTransform(benchmark::State& state, std::size_t n, Transform transform) {
  const std::vector<Complex> input = Signal(n);
  std::vector<Complex> x = input;
  transform(x);  // builds the tables
  for (auto _ : state) {
    state.PauseTiming();
    std::copy(input.begin(), input.end(), x.begin());
    state.ResumeTiming();
    transform(x);
    benchmark::DoNotOptimize(x.data());
    benchmark::ClobberMemory();
  }
  if (!std::all_of(x.begin(), x.end(), [](const Complex& z) { return std::isfinite(z.re) && std::isfinite(z.im); }))
    state.SkipWithError("the transform's output is not finite");
}

void BM_Fft(benchmark::State& state) {
  const int log2 = static_cast<int>(state.range(0));
  TimeTransform(state, std::size_t{1} << log2, [&](std::vector<Complex>& x) { orbel::Fft(x, log2, false); });
}

void BM_FftAnyLength(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TimeTransform(state, static_cast<std::size_t>(n), [&](std::vector<Complex>& x) { orbel::FftAnyLength(x, n, false); });
}

BENCHMARK(BM_Fft)->Arg(16)->Arg(21)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FftAnyLength)->Arg(200003)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The smoke run: the shorter power of two and the one other length, the peers timing one
  // transform each.
  const bool smoke = orbel::bench::SmokeRun(argc, argv);
  const orbel::bench::RowTimes medians =
      orbel::bench::RunForMedians(argc, argv, "5", orbel::bench::RepetitionOrder::Grouped, "-BM_Fft/21");

  struct Row {
    const char* name;
    long n;
  } rows[] = {{"BM_Fft/16", 1L << 16}, {"BM_Fft/21", 1L << 21}, {"BM_FftAnyLength/200003", 200003}};
  std::vector<long> lengths;
  for (const Row& r : rows)
    if (medians.count(r.name)) lengths.push_back(r.n);
  const std::string once = smoke ? " --once" : "";
  const std::map<long, double> numpy = orbel::bench::PythonTimes("fft_bench_numpy.py", lengths, once);
  const std::map<long, double> scipy = orbel::bench::PythonTimes("fft_bench_numpy.py", lengths, "--scipy" + once);

  std::printf("\nload average %.2f (1 min)\n", orbel::bench::LoadAverage());
  std::printf("%-24s %10s %14s %14s %12s %8s %12s %8s %8s\n", "transform", "N", "ns/transform", "ns/(N log2 N)",
              "numpy ns", "ratio", "scipy ns", "ratio", "target");
  const auto peer = [](const std::map<long, double>& times, long n, double ns, char* value, char* ratio) {
    const auto it = times.find(n);
    if (it == times.end()) {
      std::snprintf(value, 32, "-");
      std::snprintf(ratio, 32, "-");
      return 0.0;
    }
    std::snprintf(value, 32, "%.0f", it->second);
    std::snprintf(ratio, 32, "%.2f", ns / it->second);
    return ns / it->second;
  };
  for (const Row& r : rows) {
    const auto it = medians.find(r.name);
    if (it == medians.end()) continue;
    const double ns = it->second;
    const double perPoint = ns / (static_cast<double>(r.n) * std::log2(static_cast<double>(r.n)));
    char npValue[32], npRatio[32], spValue[32], spRatio[32];
    peer(numpy, r.n, ns, npValue, npRatio);
    const double toScipy = peer(scipy, r.n, ns, spValue, spRatio);
    const bool anyLength = std::string(r.name).rfind("BM_FftAnyLength", 0) == 0;
    const char* target = !anyLength || toScipy == 0 ? "-" : toScipy <= 1.0 ? "met" : "not met";
    std::printf("%-24s %10ld %14.0f %14.3f %12s %8s %12s %8s %8s\n", r.name, r.n, ns, perPoint, npValue, npRatio,
                spValue, spRatio, target);
  }
  return 0;
}
