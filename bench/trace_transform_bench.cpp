// Speed of a trace's steady-state time-domain step (windows, gates, plans and the chirp kernel
// kept between sweeps): the band-pass transform, the band-pass transform of gated data and the
// low-pass step, at 1601, 10001, 100001 and 500001 points, next to scipy's reused CZT of the
// same length in the same run (skipped without scipy). Judged: band-pass no slower than
// scipy, the low-pass step at most 3x the band-pass figure, and no allocation in the steady
// state (counted through the program's operator new).
#include "bench/default_repetitions.h"
#include "bench/median_collector.h"
#include "bench/python_times.h"
#include "trace/time_domain/time_domain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Out of line, so the compiler doesn't pair the inlined malloc and free as a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using orbel::Complex;

enum class Step { BandPass, GatedBandPass, LowPassStep };

constexpr double kStart = 1e9, kStop = 3e9;

// The most steady-state allocations per call any step made, by length.
std::map<long, double> allocationsPerCall;

void TimeStep(benchmark::State& state, Step step) {
  const auto n = static_cast<std::size_t>(state.range(0));
  // Low-pass sweeps start at df.
  const double df = step == Step::LowPassStep ? kStop / static_cast<double>(n) : (kStop - kStart) / static_cast<double>(n - 1);
  const double f0 = step == Step::LowPassStep ? df : kStart;
  std::vector<double> frequencies(n);
  std::mt19937_64 rng(1);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<Complex> input(n), output(n);
  for (std::size_t i = 0; i < n; ++i) {
    frequencies[i] = f0 + df * static_cast<double>(i);
    const double ph = -2 * 3.141592653589793 * frequencies[i] * 5e-9;
    input[i] = Complex{0.5 * std::cos(ph) + 1e-3 * u(rng), 0.5 * std::sin(ph) + 1e-3 * u(rng)};
  }
  const double span = frequencies.back() - frequencies.front();
  const double aliasFree = static_cast<double>(n - 1) / span;
  orbel::TransformSettings ts;
  ts.type = step == Step::LowPassStep ? orbel::TransformType::LowPassStep : orbel::TransformType::BandPass;
  ts.start = -aliasFree / 2;
  ts.stop = aliasFree / 2;
  ts.kaiserBeta = 6;
  ts.dc.extrapolate = true;
  ts.span = span;
  ts.startFrequency = f0;
  orbel::GatingSettings gs;
  gs.start = 2e-9;
  gs.stop = 8e-9;
  gs.span = span;
  gs.transformType = ts.type;
  const bool gating = step == Step::GatedBandPass;
  orbel::TimeDomainWorkspace work;
  orbel::TransformAndGate(true, gating, ts, gs, frequencies, work, input, output);  // builds what is kept
  // Counted around each call only, so the framework's own allocations stay out.
  long steady = 0, calls = 0;
  for (auto _ : state) {
    const long before = allocations.load(std::memory_order_relaxed);
    orbel::TransformAndGate(true, gating, ts, gs, frequencies, work, input, output);
    steady += allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(output.data());
    benchmark::ClobberMemory();
    ++calls;
  }
  double& most = allocationsPerCall[static_cast<long>(n)];
  most = std::max(most, static_cast<double>(steady) / static_cast<double>(std::max(calls, 1L)));
  for (const Complex& z : output)
    if (!std::isfinite(z.re) || !std::isfinite(z.im)) return state.SkipWithError("the output is not finite");
}

void BM_BandPass(benchmark::State& s) { TimeStep(s, Step::BandPass); }
void BM_GatedBandPass(benchmark::State& s) { TimeStep(s, Step::GatedBandPass); }
void BM_LowPassStep(benchmark::State& s) { TimeStep(s, Step::LowPassStep); }

const long kLengths[] = {1601, 10001, 100001, 500001};

#define ORBEL_LENGTHS ->Arg(1601)->Arg(10001)->Arg(100001)->Arg(500001)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_BandPass) ORBEL_LENGTHS;
BENCHMARK(BM_GatedBandPass) ORBEL_LENGTHS;
BENCHMARK(BM_LowPassStep) ORBEL_LENGTHS;

double Find(const std::map<std::string, double>& m, const std::string& key) {
  const auto it = m.find(key);
  return it == m.end() ? NAN : it->second;
}

}  // namespace

int main(int argc, char** argv) {
  // The smoke run: the shortest length alone, the peer timing one transform.
  const bool smoke = orbel::bench::SmokeRun(argc, argv);
  const orbel::bench::RowTimes ns =
      orbel::bench::RunForMedians(argc, argv, "5", orbel::bench::RepetitionOrder::Grouped, "/1601(/|$)");
  const std::vector<long> lengths =
      smoke ? std::vector<long>{kLengths[0]} : std::vector<long>{std::begin(kLengths), std::end(kLengths)};
  const std::map<long, double> scipy =
      orbel::bench::PythonTimes("trace_transform_bench_scipy.py", lengths, smoke ? "--once" : "");
  std::printf("\nload average %.2f (1 min)\n", orbel::bench::LoadAverage());
  std::printf("%8s %14s %14s %14s %14s %10s %10s %12s %10s %10s %10s\n", "N", "band-pass ns", "gated ns", "step ns",
              "scipy CZT ns", "bp/scipy", "step/bp", "allocs/call", "bp<=scipy", "step<=3bp", "no allocs");
  for (long n : lengths) {
    const std::string arg = "/" + std::to_string(n);
    const double bp = Find(ns, "BM_BandPass" + arg), gated = Find(ns, "BM_GatedBandPass" + arg),
                 step = Find(ns, "BM_LowPassStep" + arg);
    const double allocs = allocationsPerCall[n];
    const auto sp = scipy.find(n);
    const char* stepVerdict = step / bp <= 3 ? "met" : "not met";
    const char* allocVerdict = allocs == 0 ? "met" : "not met";
    if (sp != scipy.end())
      std::printf("%8ld %14.0f %14.0f %14.0f %14.0f %10.2f %10.2f %12.2f %10s %10s %10s\n", n, bp, gated, step,
                  sp->second, bp / sp->second, step / bp, allocs, bp <= sp->second ? "met" : "not met", stepVerdict,
                  allocVerdict);
    else
      std::printf("%8ld %14.0f %14.0f %14.0f %14s %10s %10.2f %12.2f %10s %10s %10s\n", n, bp, gated, step, "-", "-",
                  step / bp, allocs, "-", stepVerdict, allocVerdict);
  }
  std::printf("floor: band-pass/scipy <= 1, step/band-pass <= 3, allocs/call = 0\n");
  return orbel::bench::ExitStatus(ns);
}
