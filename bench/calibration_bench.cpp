// ApplyCalibration on one channel at 200001 points, from the measured standards in the data
// store to the installed tables (the store's blocks are put back between runs, untimed):
//   Solt                 two-port SOLT, flush thru (judged against 2 us per point)
//   Trl                  two-port TRL (2 us per point)
//   MultilineTrl         thru and four lines (10 us per point)
// with the memory one calibration adds at its peak (the high-water mark reset just before it). When python3-scikit-rf
// is installed, its TwelveTerm, TRL and NISTMultilineTRL run in the same program on 20001 points of the same kind of
// data (their own loop over frequency), and the per-point ratio is printed; a method whose benchmark the filter left
// out is neither judged nor run in scikit-rf. The smoke run
// (--smoke) calibrates 2001 points, scikit-rf 201.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "bench/median_collector.h"
#include "bench/peak_memory.h"
#include "calkit/data/cal_data_parts.h"
#include "calkit/kits/cal_kits_dm.h"
#include "calkit/kits/cal_std.h"
#include "calsolve/apply/apply_calibration.h"
#include "foundation/numerics/complex_matrix.h"
#include "link/device.h"
#include "model/channel/channel.h"

namespace orbel {
namespace {

// The points of our calibration and of scikit-rf's, set by main before the first benchmark.
struct CalibrationPoints {
  // Both counts must be final before the first call of Shared(), because the sweep and the kept
  // standards are sized once from ours and stay at that size for the rest of the process.
  int ours = 200001, reference = 20001;
};
CalibrationPoints calibrationPoints;
constexpr double kTwoPi = 6.283185307179586;

// Smooth error boxes and terminations of point k (port 1 of each box the analyzer side).
struct Boxes {
  TComplexMatrix2x2 a, b;
  Complex ga, gb;  // the terminations of ports a and b when undriven
};
Boxes BoxesAt(int k) {
  // x runs from 0 to just below 1 whatever the point count, so a smoke run sees the same phase
  // excursion as a full one. The phase of a's second term, for instance, goes from -0.4 to about
  // -3.4 rad over the sweep, and point 100000 of 200001 has x near 0.5.
  const double x = static_cast<double>(k) / calibrationPoints.ours;
  return {{Polar(0.05, 0.3 + 2 * x), Polar(0.9, -0.4 - 3 * x), Polar(0.85, -0.2 - 2.5 * x), Polar(0.12, 1.1 - x)},
          {Polar(0.04, 2 - x), Polar(0.95, 0.1 - 3 * x), Polar(0.8, 0.5 - 2.8 * x), Polar(0.08, -0.9 + x)},
          Polar(0.1, -1.3),
          Polar(0.15, 0.7)};
}

// One channel with a synthetic set of measured standards, shared by the three benchmarks. The
// constructor pushes simulated raw sweeps through the scan range as if an analyzer had delivered
// them, has the calibration data store each one, and keeps a copy of the result for PutBack.
struct Setup {
  Setup() {
    root = std::filesystem::temp_directory_path() / ("orbel-calibration-bench-" + std::to_string(getpid()));
    setenv("ORBEL_DATA_DIR", root.c_str(), 1);
    TDevice::Install(&device);
    kits = std::make_unique<TCalKitsDM>();
    InstallChannelParts(&parts);
    channel = CreateFObject<TChannel>(nullptr, nullptr);
    TScanRange& r = *channel->ScanRange;
    r.Plan().BeginUpdate();
    // The sweep covers 1 to 20 GHz, the span the scikit-rf script also uses, so the line delays
    // below mean the same phases in both.
    r.Plan().SetStopFrequency(20e9);
    r.Plan().SetStartFrequency(1e9);
    r.Plan().SetPoints(calibrationPoints.ours);
    r.Plan().EndUpdate();
    const int requests[2][2] = {{1, 1}, {1, 1}};
    r.Raw().SetMeasurementRequests(requests);
    TCalKit& kit = kits->SelectedKit();
    kit.Reset();
    // Appends a standard and returns its index, which is the count after the addition less one;
    // the kit's assignments below refer to standards by that index. The 0 to 999 GHz limits keep
    // the whole sweep inside each standard's range.
    const auto add = [&](int type, double delay) {
      TCalStd* s = kit.AddStd(kit.StdCount());
      s->SetStdType(type);
      s->SetFmin(0);
      s->SetFmax(999e9);
      s->SetOffsetDelay(delay);
      return kit.StdCount() - 1;
    };
    const int sh = add(kStdShort, 18e-12), op = add(kStdOpen, 25e-12), ld = add(kStdLoad, 0), th = add(kStdThru, 0);
    for (int p = 0; p < 2; ++p) {
      kit.SetShortStd(p, 0, sh);
      kit.SetOpenStd(p, 0, op);
      kit.SetLoadStd(p, 0, ld);
      // The short doubles as the TRL reflect, so the reflect sweep fed further down uses the
      // short's own reflection.
      kit.SetTRLReflStd(p, 0, sh);
    }
    kit.SetThruStd(0, 1, 0, th);
    kit.SetTRLThruStd(0, 1, 0, th);
    TCalData& d = GetTCalData(*channel);
    // A feed fills the range with one standard at both ports, and the store calls then take it
    // from there port by port. Each standard therefore has to be stored before the next feed
    // replaces the sweep.
    for (const auto& pair : {std::pair{sh, &TCalData::StoreShort}, std::pair{op, &TCalData::StoreOpen}}) {
      const auto standard = pair.first;
      FeedReflections([&](int p, int i) { return kit.CalcOnePortStdGamma(p, standard, Frequency(i)); });
      for (int p = 0; p < 2; ++p) (d.*pair.second)(p, r, 0);
    }
    FeedReflections([&](int p, int i) { return kit.CalcOnePortStdGamma(p, ld, Frequency(i)); });
    for (int p = 0; p < 2; ++p) d.StoreLoad(p, r, 0, 0);
    FeedReflections([&](int p, int i) { return kit.CalcOnePortStdGamma(p, sh, Frequency(i)); });
    for (int p = 0; p < 2; ++p) d.StoreTRLRefl(p, r, 0);
    // Transmission 1 at every point is a flush thru, in agreement with the zero delay given to th.
    // The single feed serves the SOLT thru in both directions as well as the TRL thru and its raw
    // sweeps.
    FeedTwoPort([](int) { return Complex{1, 0}; });
    d.StoreThru(1, 0, 0, r);
    d.StoreThru(0, 1, 0, r);
    d.StoreTRLThru(1, 0, false, 0, r);
    d.StoreTRLThruRaw(1, 0, 0, r);
    d.StoreTRLThruRaw(0, 1, 0, r);
    // Offset delays of the four lines in seconds. The 20 ps line turns the phase by 7.2 degrees at
    // 1 GHz and by 144 degrees at 20 GHz. The script repeats these values, so a change here has to
    // be made there too.
    const double lines[] = {20e-12, 45e-12, 90e-12, 140e-12};
    for (int k = 0; k < 4; ++k) {
      // The kit's definition and the simulated sweep take their delay from the same entry, so what
      // the kit says about line k matches what was measured for it.
      kit.SetTRLLineStd(0, 1, k, add(kStdThru, lines[k]));
      FeedTwoPort([&](int i) { return Polar(1.0, -kTwoPi * Frequency(i) * lines[k]); });
      d.StoreTRLLine(1, 0, false, k, r);
    }
    // Comes after the last store call, since the copy taken here is what every timed run starts
    // from.
    Keep();
  }
  // Takes things down in the reverse order of their making: the channel goes before the parts are
  // uninstalled, and the device is uninstalled while the member it points to still exists. The
  // data folder is removed last, once its users are gone.
  ~Setup() {
    channel.reset();
    InstallChannelParts(nullptr);
    kits.reset();
    TDevice::Install(nullptr);
    std::filesystem::remove_all(root);
  }

  double Frequency(int i) const { return channel->ScanRange->Plan().GetPointFrequency(i); }
  static void Arrive(TScanRange& r, int s, int i, const Complex ref[2], const Complex test[2]) {
    TRawPointData rec;
    for (int p = 0; p < 2; ++p) {
      rec.ref[p] = ref[p];
      rec.test[p] = test[p];
    }
    r.PointArrived(s, i, rec);
  }
  // Simulates a one-port standard at each port in turn; gamma(port, point) gives its true
  // reflection. Only the driven port receives waves, the other port's entries stay zero.
  void FeedReflections(const std::function<Complex(int, int)>& gamma) {
    TScanRange& r = *channel->ScanRange;
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < calibrationPoints.ours; ++i) {
        const Boxes e = BoxesAt(i);
        // Port 0 is seen through box a and port 1 through box b, both with their first port
        // towards the analyzer, so one formula serves the two.
        const TComplexMatrix2x2& m = s == 0 ? e.a : e.b;
        const Complex g = gamma(s, i);
        Complex ref[2] = {}, test[2] = {};
        ref[s] = {1, 0};
        // Reflection g seen through the error box. The reference wave is 1, so this is also the
        // measured ratio: for the load, g = 0 leaves m00 alone, a magnitude of 0.05 at port 0.
        test[s] = m.m00 + m.m01 * m.m10 * g / (Complex{1, 0} - m.m11 * g);
        Arrive(r, s, i, ref, test);
      }
  }
  // A matched two-port of transmission t(i) between the boxes, both directions.
  void FeedTwoPort(const std::function<Complex(int)>& t) {
    TScanRange& r = *channel->ScanRange;
    for (int i = 0; i < calibrationPoints.ours; ++i) {
      const Boxes e = BoxesAt(i);
      // The device has no reflection and the same transmission both ways. The cascade is a product
      // of T-matrices; box b is swapped first because its port 1 faces the analyzer, while the
      // chain needs its device side next to the device.
      const TComplexMatrix2x2 dut{{}, t(i), t(i), {}};
      const TComplexMatrix2x2 tt = MulMatrix2x2(MulMatrix2x2(SToTMatrix(e.a), SToTMatrix(dut)),
                                                SToTMatrix(SwapPortsMatrix2x2(e.b)));
      {
        // Port a drives. With the wave leaving at port b set to 1, the termination sends gb back
        // in, and the matrix gives the waves at port a; dividing by a0 scales the drive to 1. The
        // undriven reference is thus not zero but gb times test[1], about 15% of it.
        const Complex b0 = tt.m00 * e.gb + tt.m01, a0 = tt.m10 * e.gb + tt.m11;
        const Complex ref[2] = {{1, 0}, e.gb / a0}, test[2] = {b0 / a0, Complex{1, 0} / a0};
        Arrive(r, 0, i, ref, test);
      }
      // Port b drives, so the chain is solved from the other end through the inverse. The wave
      // leaving at port a is set to 1, ga of it returns, and dividing by a3 scales port b's drive
      // to 1.
      const TComplexMatrix2x2 ti = InvertMatrix2x2(tt);
      const Complex a3 = ti.m00 + ti.m01 * e.ga, b3 = ti.m10 + ti.m11 * e.ga;
      const Complex ref[2] = {e.ga / a3, {1, 0}}, test[2] = {Complex{1, 0} / a3, b3 / a3};
      Arrive(r, 1, i, ref, test);
    }
  }
  void Keep() { kept = std::make_unique<MeasuredStandards>(GetTCalData(*channel).Standards()); }
  // Assigns from the kept copy and leaves it in place, so it can be repeated before every run.
  void PutBack() { GetTCalData(*channel).Standards() = *kept; }

  std::filesystem::path root;
  TDevice device;
  std::unique_ptr<TCalKitsDM> kits;
  CalDataChannelParts parts;
  FObjectPtr<TChannel> channel;
  std::unique_ptr<MeasuredStandards> kept;
};

Setup& Shared() {
  // Built on the first call, which comes from a benchmark and so after main has chosen the point
  // counts. Run calls it ahead of its timing loop, which keeps the construction out of the
  // measured time.
  static Setup setup;
  return setup;
}

// The memory each benchmark's calibration added at its peak, by benchmark name.
std::map<std::string, double>& AddedMegabytes() {
  static std::map<std::string, double> added;
  return added;
}

void Run(benchmark::State& state, const char* name, CalMethod method, bool multiline) {
  Setup& s = Shared();
  // Set on every call because the channel is shared: TRL and multiline TRL pass the same method
  // and differ only in this flag, which would otherwise carry over from the benchmark before.
  GetTCalData(*s.channel).SetMultilineTRL(multiline);
  bench::StepPeakMemory memory;
  for (auto _ : state) {
    state.PauseTiming();
    // Restoring the standards and clearing the corrections come before memory.Begin, so neither
    // their time nor their memory is charged to the calibration.
    s.PutBack();
    s.channel->ScanRange->Corrections().ClearCorrections();
    memory.Begin();
    state.ResumeTiming();
    ApplyCalibration(CalibrationRecord{}, *s.channel, method, {0, 1}, false);
    state.PauseTiming();
    memory.End();
    state.ResumeTiming();
  }
  memory.Report(state);
  // Assigned, not summed: when the library calls the benchmark several times, the table shows the
  // figure of the last call. The key must equal the entry in main's shortNames.
  AddedMegabytes()[name] = memory.Added();
}

void BM_Solt(benchmark::State& state) { Run(state, "BM_Solt", CalMethod::TwoPort, false); }
void BM_Trl(benchmark::State& state) { Run(state, "BM_Trl", CalMethod::Trl, false); }
void BM_MultilineTrl(benchmark::State& state) { Run(state, "BM_MultilineTrl", CalMethod::Trl, true); }

// UseRealTime makes the library append "/real_time" to the row's name, and main looks the medians
// up under that full name.
BENCHMARK(BM_Solt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Trl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MultilineTrl)->Unit(benchmark::kMillisecond)->UseRealTime();

// scikit-rf on 20001 points: seconds per run of TwelveTerm, TRL, NISTMultilineTRL (median of
// three; 0 for a method the third argument, one 0 or 1 per method, leaves out), or nothing
// without it.
constexpr const char* kReference = R"PY(
import sys, time
import numpy
for name, value in (('complex', complex), ('float', float), ('int', int), ('bool', bool)):
    if not hasattr(numpy, name): setattr(numpy, name, value)
import numpy as np, skrf as rf
n = int(sys.argv[1])
f = rf.Frequency(1, 20, n, 'ghz'); w = 2 * np.pi * f.f
def net(s): return rf.Network(frequency=f, s=s)
def two(s11, s21, s12, s22):
    s = np.zeros((n, 2, 2), complex); s[:, 0, 0] = s11; s[:, 1, 0] = s21; s[:, 0, 1] = s12; s[:, 1, 1] = s22; return net(s)
x = np.arange(n) / n
ea = two(0.05 * np.exp(1j * (0.3 + 2 * x)), 0.85 * np.exp(1j * (-0.2 - 2.5 * x)), 0.9 * np.exp(1j * (-0.4 - 3 * x)), 0.12 * np.exp(1j * (1.1 - x)))
eb = two(0.08 * np.exp(1j * (-0.9 + x)), 0.8 * np.exp(1j * (0.5 - 2.8 * x)), 0.95 * np.exp(1j * (0.1 - 3 * x)), 0.04 * np.exp(1j * (2 - x)))
one = lambda g: two(g, 0 * g, 0 * g, g)
z = np.zeros(n, complex); o = np.ones(n, complex)
sh = -np.exp(-2j * w * 18e-12); op = np.exp(-2j * w * 25e-12)
meas = lambda d: ea ** d ** eb
ideals = [one(sh), one(op), one(z), two(z, o, o, z)]
measured = [meas(i) for i in ideals]
lines = [20e-12, 45e-12, 90e-12, 140e-12]
line = lambda t: two(z, np.exp(-1j * w * t), np.exp(-1j * w * t), z)
def best(make):
    times = []
    for _ in range(3):
        cal = make(); t0 = time.perf_counter(); cal.run(); times.append(time.perf_counter() - t0)
    return sorted(times)[1]
wanted = sys.argv[3]
methods = [lambda: rf.TwelveTerm(measured=measured, ideals=ideals, n_thrus=1),
           lambda: rf.TRL(measured=[meas(two(z, o, o, z)), meas(one(sh)), meas(line(lines[0]))], ideals=[None, -1, None]),
           lambda: rf.NISTMultilineTRL(measured=[meas(two(z, o, o, z)), meas(one(sh))] + [meas(line(t)) for t in lines],
                                       Grefls=[-1], l=[0] + [t * 299792458.0 for t in lines], er_est=1.0)]
r = [best(make) if wanted[k] == '1' else 0.0 for k, make in enumerate(methods)]
open(sys.argv[2], 'w').write(' '.join(repr(v) for v in r))
)PY";

// Returns either exactly three times or an empty vector, which main prints as "skipped". With
// wanted "101" the script still writes three numbers, 0.0 standing for TRL, so positions always
// match the methods.
std::vector<double> ScikitRfSeconds(const std::string& wanted) {
  if (!std::filesystem::exists("/usr/bin/python3") || wanted.find('1') == std::string::npos) return {};
  const auto dir = std::filesystem::temp_directory_path();
  // The process id in both names keeps benchmark runs that overlap from using each other's files.
  const auto script = dir / ("orbel-calibration-bench-" + std::to_string(getpid()) + ".py");
  const auto out = dir / ("orbel-calibration-bench-" + std::to_string(getpid()) + ".out");
  if (FILE* f = std::fopen(script.c_str(), "w")) {
    std::fputs(kReference, f);
    std::fclose(f);
  }
  // The order is what the script reads: point count, output path, then the wanted flags. Its
  // messages are discarded; a failed import shows only as a non-zero exit status, which leaves the
  // result empty.
  const std::string command = "/usr/bin/python3 " + script.string() + " " +
                              std::to_string(calibrationPoints.reference) + " " + out.string() + " " + wanted +
                              " > /dev/null 2>&1";
  std::vector<double> seconds;
  if (std::system(command.c_str()) == 0)
    if (FILE* f = std::fopen(out.c_str(), "r")) {
      double v = 0;
      while (std::fscanf(f, "%lf", &v) == 1) seconds.push_back(v);
      std::fclose(f);
    }
  std::filesystem::remove(script);
  std::filesystem::remove(out);
  return seconds.size() == 3 ? seconds : std::vector<double>{};
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  if (orbel::bench::SmokeRun(argc, argv)) orbel::calibrationPoints = {2001, 201};
  const orbel::bench::RowTimes medians = orbel::bench::RunForMedians(argc, argv, "5");
  const auto usPerPoint = [&](const char* name) {
    // Medians are in nanoseconds: 400002000 ns over 200001 points gives 2.0 us per point. A row
    // that is absent gives 0, which the code below takes as not measured.
    const auto it = medians.find(name);
    return it == medians.end() ? 0.0 : it->second / 1e3 / orbel::calibrationPoints.ours;
  };
  const char* names[] = {"BM_Solt/real_time", "BM_Trl/real_time", "BM_MultilineTrl/real_time"};
  std::string wanted;
  // One flag per method in the order of names; with only BM_Trl run this is "010". The script
  // starts after our own benchmarks have finished, so the two do not compete for the processor.
  for (const char* name : names) wanted += usPerPoint(name) > 0 ? '1' : '0';
  const std::vector<double> reference = orbel::ScikitRfSeconds(wanted);
  std::printf("\nload average %.2f (1 min)\n", orbel::bench::LoadAverage());
  std::printf("%-14s %14s %14s %12s %18s %10s %12s\n", "method", "median us/pt", "target us/pt", "target",
              "scikit-rf us/pt", "ratio", "peak add MB");
  const char* labels[] = {"SOLT", "TRL", "multiline TRL"};
  const double targets[] = {2, 2, 10};
  const char* shortNames[] = {"BM_Solt", "BM_Trl", "BM_MultilineTrl"};
  for (int k = 0; k < 3; ++k) {
    const double ours = usPerPoint(names[k]);
    if (ours <= 0) {
      std::printf("%-14s %14s %14.1f %12s\n", labels[k], "-", targets[k], "not measured");
      continue;
    }
    const char* verdict = orbel::bench::Verdict(ours <= targets[k]);
    const double added = orbel::AddedMegabytes()[shortNames[k]];
    if (reference.empty()) {
      std::printf("%-14s %14.3f %14.1f %12s %18s %10s %12.0f\n", labels[k], ours, targets[k], verdict, "skipped", "-",
                  added);
      continue;
    }
    // Seconds become microseconds per point with scikit-rf's own, smaller count: 0.40002 s over
    // 20001 points is 20 us. Against 2 us of ours the ratio column shows 10.0, so values above 1
    // mean that ours takes less time per point.
    const double theirs = reference[static_cast<std::size_t>(k)] * 1e6 / orbel::calibrationPoints.reference;
    std::printf("%-14s %14.3f %14.1f %12s %18.3f %10.1f %12.0f\n", labels[k], ours, targets[k], verdict, theirs,
                ours > 0 ? theirs / ours : 0.0, added);
  }
  std::printf("(%d points; peak add: the most one calibration added to the resident memory)\n",
              orbel::calibrationPoints.ours);
  return orbel::bench::ExitStatus(medians);
}
