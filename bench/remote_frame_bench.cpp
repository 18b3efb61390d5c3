// The remote module detection decodes the synchronization channel's points again as they
// arrive, on the main thread, many times per sweep: a DecodeRemoteFrame pass over 10000 points
// beside a plain pass over the same points computing their real and imaginary steps (the floor),
// on a series holding a frame (target <= 10x the floor), and on a series whose every frame has a
// wrong check byte beside the same series cut to 5000 points (target <= 2.5x: the restarts keep
// the pass linear).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/median_collector.h"
#include "bench/target_report.h"
#include "support/vovizor/remote_series.h"
#include "vovizor/remote/remote_frame.h"

namespace {

using namespace orbel;

constexpr int kPoints = 10000;

std::vector<Complex> FrameSeries() {
  std::vector<Complex> v(kPoints - 1400, Complex{-0.3, 0.05});
  test::AppendRemoteFrame(v, BuildRemoteFrame({12345678, 667, 25}), {});
  v.resize(kPoints, Complex{-0.3, 0.05});
  return v;
}

std::vector<Complex> WrongCheckSeries(int points) {
  std::vector<Complex> v;
  const std::uint64_t wrong = BuildRemoteFrame({12345678, 667, 25}) ^ (std::uint64_t{1} << 60);
  while (static_cast<int>(v.size()) < kPoints) test::AppendRemoteFrame(v, wrong, {});
  v.resize(static_cast<std::size_t>(points));
  return v;
}

void Decode(benchmark::State& state, const std::vector<Complex>& v, std::uint64_t expected) {
  const RemoteSeries series{v, static_cast<int>(v.size())};
  for (auto _ : state) {
    int port = -1;
    bool seen = false;
    const std::uint64_t frame = DecodeRemoteFrame(series, port, seen);
    benchmark::DoNotOptimize(frame);
    if (frame != expected) {
      state.SkipWithError("wrong decoding");
      break;
    }
  }
}

const std::vector<Complex>& Framed() {
  static const auto v = FrameSeries();
  return v;
}

void BM_DecodeFrame(benchmark::State& state) { Decode(state, Framed(), BuildRemoteFrame({12345678, 667, 25})); }

void BM_DecodeWrongChecks(benchmark::State& state) {
  static const auto v = WrongCheckSeries(kPoints);
  Decode(state, v, 0);
}

void BM_HalfWrongChecks(benchmark::State& state) {
  static const auto v = WrongCheckSeries(kPoints / 2);
  Decode(state, v, 0);
}

// The floor: one pass computing each point's real and imaginary step.
void BM_StepsFloor(benchmark::State& state) {
  const std::vector<Complex>& v = Framed();
  for (auto _ : state) {
    double re = 0, im = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
      const Complex d = v[i] - v[i - 1];
      re += d.re < 0 ? -d.re : d.re;
      im += d.im < 0 ? -d.im : d.im;
    }
    benchmark::DoNotOptimize(re);
    benchmark::DoNotOptimize(im);
  }
}

BENCHMARK(BM_DecodeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeWrongChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HalfWrongChecks)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepsFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const auto ns = orbel::bench::RunForMedians(argc, argv, "9");
  auto median = [&](const std::string& name) {
    for (const auto& [run, value] : ns)
      if (run.rfind(name, 0) == 0) return value;
    return 0.0;
  };
  orbel::bench::PrintRatioTarget("frame decoded over 10000 points beside the steps' pass", median("BM_DecodeFrame") / 1e3,
                                 "us", "floor", median("BM_StepsFloor") / 1e3, 10.0);
  orbel::bench::PrintRatioTarget("wrong check bytes over 10000 points beside 5000", median("BM_DecodeWrongChecks") / 1e3,
                                 "us", "5000 points", median("BM_HalfWrongChecks") / 1e3, 2.5);
  return ns.failures.empty() ? 0 : 1;
}
