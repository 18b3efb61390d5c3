// Calibration verification on the largest sweeps, beside the floors it is judged against, in
// the same run:
//  - comparing two full two-port calibrations of 200001 points: the adapters of both and the
//    S-parameter bounds (target: at most 15 x one plain pass that reads the four tables' terms
//    of both calibrations and sums them);
//  - one paint of the chart panel with 10 curves of 200001 values into an off-screen image
//    (target: at most 2 x drawing the same points as plain polylines on the same canvas).
// The smoke run (--smoke) takes 2001 points.
#include "bench/median_collector.h"
#include "controls/qt/qpainter_canvas.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "model/scan_range.h"
#include "model/stages/correction_tables.h"
#include "verify/calver/cal_comparison.h"
#include "verify/calver/cal_ver_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orbel;

int points = 200001;
constexpr int kCurves = 10;
constexpr int kPanelWidth = 1200, kPanelHeight = 700;

// A range of `points` points from 10 MHz to 20 GHz with a full two-port calibration whose
// terms vary smoothly over the sweep (`drift` sets the second calibration a little apart).
std::unique_ptr<TScanRange> CalibratedRange(double drift) {
  auto range = std::make_unique<TScanRange>();
  range->Plan().BeginUpdate();
  range->Plan().SetPoints(points);
  range->Plan().SetStartFrequency(10e6);
  range->Plan().SetStopFrequency(20e9);
  range->Plan().EndUpdate();
  const int ports[2] = {0, 1};
  for (int r = 0; r < 2; ++r)
    for (int s = 0; s < 2; ++s) {
      auto t = std::make_unique<TCorrRange>(static_cast<int>(CalMethod::TwoPort), ports, range->Plan());
      for (int i = 0; i < points; ++i) {
        const double x = static_cast<double>(i) / points, k = 1 + r + 2 * s + drift;
        TCorrPoint& p = t->Points[static_cast<std::size_t>(i)];
        p.Tracking = Complex{0.9 * std::cos(30 * x * k), -0.9 * std::sin(30 * x * k)};
        p.Directivity = Complex{0.02 * std::cos(7 * x * k), 0.02 * std::sin(5 * x)};
        p.Match = Complex{0.05 * std::sin(3 * x * k), 0.04 * std::cos(11 * x)};
      }
      range->Corrections().SetCorrection(r, s, std::move(t));
    }
  return range;
}

// The two calibrations with their tables resampled once (as the channel does at its first
// sweep), and the results kept between comparisons, as the verification dialog keeps them.
struct Calibrations {
  std::unique_ptr<TScanRange> verified = CalibratedRange(0), reference = CalibratedRange(0.01);
  AdapterVector va, vb, ra, rb;
  DifferenceBoundVectors bounds;
  Calibrations() {
    for (TScanRange* range : {verified.get(), reference.get()})
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) range->Corrections().GetInterpolatedCorrection(r, s);
  }
};

Calibrations& TheCalibrations() {
  static Calibrations c;
  return c;
}

void BM_FloorReadTerms(benchmark::State& state) {
  Calibrations& c = TheCalibrations();
  for (auto _ : state) {
    double sum = 0;
    for (TScanRange* range : {c.verified.get(), c.reference.get()})
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s)
          for (const TCorrPoint& p : range->Corrections().GetInterpolatedCorrection(r, s)->Points)
            sum += p.Tracking.re + p.Tracking.im + p.Directivity.re + p.Directivity.im + p.Match.re + p.Match.im;
    benchmark::DoNotOptimize(sum);
  }
}

void BM_CompareCalibrations(benchmark::State& state) {
  Calibrations& c = TheCalibrations();
  for (auto _ : state) {
    const bool ok =
        CompareCalibrationTerms(c.va, c.vb, *c.verified) && CompareCalibrationTerms(c.ra, c.rb, *c.reference);
    if (!ok) {
      state.SkipWithError("a calibration table is missing");
      break;
    }
    CalcCalibrationDifferences(c.va, c.vb, c.ra, c.rb, false, DutMagnitudes{0.1, 0.1, 1}, c.bounds);
    benchmark::DoNotOptimize(c.bounds.max.data());
  }
}

// The panel with its curves, and the same points as the panel maps them for the floor.
struct Chart {
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  TCalVerView view{display};
  std::vector<std::vector<TPoint>> plain;
  QImage image{kPanelWidth, kPanelHeight, QImage::Format_RGB32};

  Chart() {
    view.SetBounds(0, 0, kPanelWidth, kPanelHeight);
    std::vector<double> v(static_cast<std::size_t>(points));
    for (int c = 0; c < kCurves; ++c) {
      for (int i = 0; i < points; ++i)
        v[static_cast<std::size_t>(i)] = 0.5 + 0.04 * c + 0.3 * std::sin(i * 0.0003 * (c + 1)) + 0.01 * std::sin(i * 0.9);
      view.AddCurve(v, "curve " + std::to_string(c + 1));
    }
    Paint();  // the layout and the label layers
    const TRect& p = view.Layout().plot;
    const double h = p.bottom - p.top - 1;
    for (int c = 0; c < kCurves; ++c) {
      std::vector<TPoint>& line = plain.emplace_back();
      for (int i = 0; i < points; ++i) {
        const double value = 0.5 + 0.04 * c + 0.3 * std::sin(i * 0.0003 * (c + 1)) + 0.01 * std::sin(i * 0.9);
        line.push_back({p.left + static_cast<int>(static_cast<long long>(i) * p.Width() / (points - 1)),
                        static_cast<int>(p.bottom - 1 - value * h + 0.5)});
      }
    }
  }
  void Paint() {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    view.Paint(canvas);
  }
};

Chart& TheChart() {
  static Chart c;
  return c;
}

void BM_FloorPlainPolylines(benchmark::State& state) {
  Chart& chart = TheChart();
  const DisplaySettings& s = chart.display.Settings();
  for (auto _ : state) {
    QPainter painter(&chart.image);
    TQPainterCanvas canvas(painter);
    canvas.SetBrush({s.BkgndColor});
    canvas.FillRect({0, 0, kPanelWidth, kPanelHeight});
    for (int c = kCurves - 1; c >= 0; --c) {
      canvas.SetPen({s.TraceColor[c], s.TraceWidth, TPenStyle::Solid});
      canvas.Polyline(chart.plain[static_cast<std::size_t>(c)]);
    }
    benchmark::DoNotOptimize(chart.image.constBits());
  }
}

void BM_PaintChartPanel(benchmark::State& state) {
  Chart& chart = TheChart();
  for (auto _ : state) {
    chart.Paint();
    benchmark::DoNotOptimize(chart.image.constBits());
  }
}

BENCHMARK(BM_FloorReadTerms)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareCalibrations)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPlainPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintChartPanel)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  if (orbel::bench::SmokeRun(argc, argv)) points = 2001;
  const orbel::bench::RowTimes ns =
      orbel::bench::RunForMedians(argc, argv, "7", orbel::bench::RepetitionOrder::Interleaved);
  auto ms = [&](const char* name) {
    const auto it = ns.find(name);
    return it == ns.end() ? -1.0 : it->second / 1e6;
  };
  const std::string size = std::to_string(points) + " points";
  std::printf("\nCalibration verification, medians of wall time\n");
  orbel::bench::PrintRatioTarget("both calibrations compared with their bounds, " + size,
                                 ms("BM_CompareCalibrations"), "ms", "term reading floor", ms("BM_FloorReadTerms"), 15);
  orbel::bench::PrintRatioTarget("chart panel, 10 curves of " + size, ms("BM_PaintChartPanel"), "ms",
                                 "plain polylines", ms("BM_FloorPlainPolylines"), 2);
  return orbel::bench::ExitStatus(ns);
}
