// Repaints of the channel windows' diagrams into off-screen images, as the graph area does on a
// view-clock tick, beside the floors they are judged against, in the same run:
//  - sixteen windows (layout 15 on a 1920 x 1080 graph area), each one diagram of 4 rectangular
//    log-magnitude traces of 200001 points with 4 markers, backgrounds kept (target: within 4 x
//    the floor of reading the same display values once);
//  - the same with every background built again (LOG axis, all-trace labels; target: under
//    1 ms a diagram beyond the kept repaint);
//  - one Smith diagram of 16 traces of 20001 points (target: under 15 ms, one view-clock tick);
//  - the floors: reading every display value once; filling and copying the same images.
// The smoke run (--smoke) paints the same scenes of 2001 and 201 points.
#include "controls/qt/qpainter_canvas.h"
#include "bench/median_collector.h"
#include "display/channel_window.h"
#include "display/channel_window_painting.h"
#include "display/display_settings.h"
#include "model/channel/channel.h"
#include "model/plan/model_limits.h"
#include "model/scan_range.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_parts.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace orbel;

constexpr int kWindows = 16;
constexpr int kWindowWidth = 1920 / 4, kWindowHeight = 1080 / 4;  // layout 15: 4 x 4 cells
constexpr int kRectTraces = 4, kSmithTraces = 16;
// The traces' points, set by main before any scene is built.
struct TracePoints {
  int rect = 200001, smith = 20001;
};
TracePoints tracePoints;

// One channel window with its traces filled, painted into its own image.
struct Window {
  std::unique_ptr<TView> view;
  QImage image;

  Window(int index, int traces, int points, int format, int width, int height) : view(std::make_unique<TView>(index)) {
    image = QImage(width, height, QImage::Format_RGB32);
    TChannel& channel = view->Channel();
    TScanRange& range = *channel.ScanRange;
    range.Plan().SetStartFrequency(300e3, true);
    range.Plan().SetStopFrequency(20e9, true);
    range.Plan().SetPoints(points);
    channel.SetTraceCount(traces);
    view->SetTraceLayout(0);
    view->AssignTraces();
    view->SetWindowSize(width, height);
    for (int t = 0; t < traces; ++t) AsTrace(channel.Trace(t)).Scales().SetFormat(format);
    Measure();
    for (int t = 0; t < traces; ++t) {
      TTrace& trace = AsTrace(channel.Trace(t));
      if (format == 0) {
        trace.Scales().SetScaleDiv(10);
        trace.Scales().SetRefValue(-10);
      }
      for (int m = 0; m < 4; ++m) {
        trace.Markers().Marker(m).SetEnabled(true);
        trace.Markers().Marker(m).SetPosition(0.15 + 0.2 * m);
      }
    }
  }

  // Every trace measured afresh (a change of sweep type clears the measurement): a wave per
  // trace, a little apart, so curves cross the grid.
  void Measure() {
    TChannel& channel = view->Channel();
    TScanRange& range = *channel.ScanRange;
    const int n = range.Plan().GetPointCount();
    std::vector<double> flat(static_cast<std::size_t>(2 * n));
    for (int t = 0; t < channel.TraceCount(); ++t) {
      TTrace& trace = AsTrace(channel.Trace(t));
      trace.RefreshAxis();
      for (int i = 0; i < n; ++i) {
        const double phase = i * 0.0007 + t;
        const double magnitude = 0.3 + 0.25 * std::sin(i * 0.00031 * (t + 1)) + 0.02 * std::sin(i * 0.9);
        flat[static_cast<std::size_t>(2 * i)] = magnitude * std::cos(phase);
        flat[static_cast<std::size_t>(2 * i + 1)] = magnitude * std::sin(phase);
      }
      range.SetMeasuredData(trace.Receiver(), trace.Source(), flat);
    }
    for (int t = 0; t < channel.TraceCount(); ++t) AsTrace(channel.Trace(t)).RecalculateAll();
  }

  void SetSweepType(int type) {
    view->Channel().ScanRange->Plan().SetSweepType(type);
    Measure();
  }

  void Paint(const DisplaySettings& settings) {
    QPainter painter(&image);
    TQPainterCanvas canvas(painter);
    PaintChannelWindow(canvas, *view, settings, {0, 0, view->WindowWidth(), view->WindowHeight()});
  }
  long DisplayValues() const {
    long n = 0;
    for (int t = 0; t < view->Channel().TraceCount(); ++t)
      n += static_cast<long>(AsTrace(view->Channel().Trace(t)).GetDisplayData().size());
    return n;
  }
};

struct Scene {
  DisplaySettings settings;
  std::vector<std::unique_ptr<Window>> windows;
};

// The scenes, each built on first use and shared by the benchmarks (the channel parts installed
// for the program's run), so that a filtered run (a profile of one figure) builds only its own.
struct Scenes {
  TraceChannelParts parts;
  Scene sixteen, smith;
  Scenes() { InstallChannelParts(&parts); }
  ~Scenes() {
    sixteen.windows.clear();
    smith.windows.clear();
    InstallChannelParts(nullptr);
  }
};

Scenes& AllScenes() {
  static Scenes scenes;
  return scenes;
}
Scene& SixteenWindows() {
  Scene& scene = AllScenes().sixteen;
  if (scene.windows.empty())
    for (int w = 0; w < kWindows; ++w)
      scene.windows.push_back(
          std::make_unique<Window>(w, kRectTraces, tracePoints.rect, 0, kWindowWidth, kWindowHeight));
  return scene;
}
Scene& SmithScene() {
  Scene& scene = AllScenes().smith;
  if (scene.windows.empty())
    scene.windows.push_back(
        std::make_unique<Window>(kWindows, kSmithTraces, tracePoints.smith, 8, kWindowWidth * 2, kWindowHeight * 2));
  return scene;
}

void PaintAll(Scene& scene) {
  for (auto& w : scene.windows) w->Paint(scene.settings);
}

void Counters(benchmark::State& state, Scene& scene) {
  long values = 0;
  for (auto& w : scene.windows) values += w->DisplayValues();
  state.counters["display_values"] = static_cast<double>(values);
  state.counters["max_points"] = CurrentModelLimits().maxPoints;
}

void BM_SixteenWindowsKeptBackgrounds(benchmark::State& state) {
  Scene& scene = SixteenWindows();
  scene.settings.GraticuleStyle = std::int32_t(GraticuleLabels::ActiveTrace);
  PaintAll(scene);  // the backgrounds built once
  for (auto _ : state) {
    PaintAll(scene);
    benchmark::DoNotOptimize(scene.windows.back()->image.constBits());
  }
  Counters(state, scene);
  state.counters["target_x_floor"] = 4;
}

void BM_SixteenWindowsRebuiltBackgrounds(benchmark::State& state) {
  Scene& scene = SixteenWindows();
  scene.settings.GraticuleStyle = std::int32_t(GraticuleLabels::AllTraces);
  for (auto& w : scene.windows) w->SetSweepType(kSweepLog);
  PaintAll(scene);  // the curves' columns of the new axis worked out once
  for (auto _ : state) {
    for (auto& w : scene.windows) w->view->InvalidateDiagrams();
    PaintAll(scene);
    benchmark::DoNotOptimize(scene.windows.back()->image.constBits());
  }
  for (auto& w : scene.windows) w->SetSweepType(kSweepLin);
  Counters(state, scene);
  state.counters["target_ms_per_rebuild"] = 1;
}

void BM_SmithSixteenTraces(benchmark::State& state) {
  Scene& scene = SmithScene();
  PaintAll(scene);
  for (auto _ : state) {
    PaintAll(scene);
    benchmark::DoNotOptimize(scene.windows.back()->image.constBits());
  }
  Counters(state, scene);
  state.counters["target_ms"] = 15;
}

// The floor of the kept repaint: every display value read once.
void BM_FloorReadDisplayValues(benchmark::State& state) {
  Scene& scene = SixteenWindows();
  for (auto _ : state) {
    double sum = 0;
    for (auto& w : scene.windows)
      for (int t = 0; t < w->view->Channel().TraceCount(); ++t)
        for (const auto& v : AsTrace(w->view->Channel().Trace(t)).GetDisplayData()) sum += v.first;
    benchmark::DoNotOptimize(sum);
  }
  Counters(state, scene);
}

// What every repaint pays anyway: filling the sixteen images and copying them onto the screen's.
void BM_FloorFillAndCopy(benchmark::State& state) {
  Scene& scene = SixteenWindows();
  QImage screen(1920, 1080, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&screen);
    for (std::size_t i = 0; i < scene.windows.size(); ++i) {
      QImage& image = scene.windows[i]->image;
      image.fill(Qt::black);
      painter.drawImage(static_cast<int>(i % 4) * kWindowWidth, static_cast<int>(i / 4) * kWindowHeight, image);
    }
    benchmark::DoNotOptimize(screen.constBits());
  }
}

BENCHMARK(BM_FloorReadDisplayValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFillAndCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenWindowsKeptBackgrounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixteenWindowsRebuiltBackgrounds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmithSixteenTraces)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  if (orbel::bench::SmokeRun(argc, argv)) tracePoints = {2001, 201};
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "5");
  auto ms = [&](const char* name) {
    const auto it = ns.find(name);
    return it == ns.end() ? -1.0 : it->second / 1e6;
  };
  const double floor = ms("BM_FloorReadDisplayValues"), fill = ms("BM_FloorFillAndCopy");
  const double kept = ms("BM_SixteenWindowsKeptBackgrounds"), rebuilt = ms("BM_SixteenWindowsRebuiltBackgrounds");
  const double smith = ms("BM_SmithSixteenTraces");
  // A figure that was not measured (filtered out) is left out with what depends on it.
  auto verdict = [](bool met) { return met ? "met" : "not met"; };
  std::printf("\nDiagram repaints, medians of wall time (load %.1f)\n", orbel::bench::LoadAverage());
  if (floor >= 0) std::printf("%-44s %9.2f ms\n", "floor: reading every display value once", floor);
  if (fill >= 0) std::printf("%-44s %9.2f ms\n", "floor: filling and copying the images", fill);
  if (kept >= 0 && floor >= 0)
    std::printf("%-44s %9.2f ms  target %.2f ms (4 x floor)  %s\n", "sixteen windows, backgrounds kept", kept,
                4 * floor, verdict(kept <= 4 * floor));
  if (rebuilt >= 0 && kept >= 0) {
    const double perRebuild = (rebuilt - kept) / kWindows;
    std::printf("%-44s %9.2f ms  %.2f ms a diagram beyond the kept repaint, target 1 ms  %s\n",
                "sixteen windows, every background rebuilt", rebuilt, perRebuild, verdict(perRebuild < 1));
  }
  if (smith >= 0)
    std::printf("%-44s %9.2f ms  target 15 ms  %s\n",
                ("Smith diagram, 16 traces of " + std::to_string(tracePoints.smith) + " points").c_str(), smith,
                verdict(smith < 15));
  return orbel::bench::ExitStatus(ns);
}
