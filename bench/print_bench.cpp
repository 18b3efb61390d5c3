// The screen image of sixteen channel windows (layout 15 on a 1920 x 1080 graph area, one
// trace of 1601 points with four markers shown in each), beside the floors it is judged
// against, in the same run:
//  - SaveScreenImage in colour and in Black & White, as PNG and as BMP (target: the whole PNG
//    save under 1 s);
//  - the print render alone (PrintController::RenderImage: the print layout, colours and restore around
//    one paint; target: within 1.5 x the plain paint, and Black & White within 1.5 x colour);
//  - the floors: the same windows painted once into a QImage, as the screen paints them, and
//    QImage's PNG encoding of that image at level 9 alone.
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "app/print/print_controller.h"
#include "app/print/print_image.h"
#include "app/qt/graph_area_painting.h"
#include "app/qt/print_image_painter.h"
#include "bench/median_collector.h"
#include "controls/qt/qt_text_width.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "display/marker_properties.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/markers/trace_markers.h"
#include "trace/trace_parts.h"

namespace {

using namespace orbel;

constexpr int kWidth = 1920, kHeight = 1080, kPoints = 1601;

struct PrintScene {
  std::filesystem::path root;
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  TraceChannelParts parts;
  TMarkerProperties markers;
  TDisplayProperties display{markers};
  QtPrintImagePainter painter{false};
  std::unique_ptr<TMain> main;

  PrintScene() {
    root = std::filesystem::temp_directory_path() / ("orbel_print_bench_" + std::to_string(getpid()));
    setenv("ORBEL_DATA_DIR", root.c_str(), 1);
    platform::installMainLoop(&loop);
    InstallChannelParts(&parts);
    InstallPrintImagePainter(&painter);
    MainWindowModules m;
    m.display = &display;
    m.textMeasure = QtTextWidth;
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    main->Controllers().Arrangement().SetGraphArea({0, 0, kWidth, kHeight});
    main->Controllers().Arrangement().SetChannelLayout(15);
    for (int w = 0; w < 16; ++w) Measure(main->Controllers().ChannelWindows().View(w).Channel(), w);
    main->Controllers().Print().SetDateStamp(true);
    main->Controllers().Print().SetInverted(false);
  }
  ~PrintScene() {
    main->Shutdown();
    main.reset();
    InstallPrintImagePainter(nullptr);
    InstallChannelParts(nullptr);
    platform::installMainLoop(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // A wave a little apart in every window, so curves cross the grid; four markers along it.
  static void Measure(TChannel& channel, int w) {
    TScanRange& range = *channel.ScanRange;
    range.Plan().SetPoints(kPoints);
    TTrace& trace = AsTrace(channel.Trace(0));
    trace.RefreshAxis();
    std::vector<double> flat(2 * kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double magnitude = 0.4 + 0.3 * std::sin(i * 0.01 * (w + 1)), phase = i * 0.003 + w;
      flat[static_cast<std::size_t>(2 * i)] = magnitude * std::cos(phase);
      flat[static_cast<std::size_t>(2 * i + 1)] = magnitude * std::sin(phase);
    }
    range.SetMeasuredData(trace.Receiver(), trace.Source(), flat);
    trace.RecalculateAll();
    for (int m = 0; m < 4; ++m) {
      trace.Markers().Marker(m).SetEnabled(true);
      trace.Markers().Marker(m).SetPosition(0.15 + 0.2 * m);
    }
  }

  // The screen's own paint of the whole graph area.
  QImage PlainPaint() const {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    PaintGraphArea(p, *main, display.Settings(), QRegion(0, 0, kWidth, kHeight));
    return image;
  }
};

// Built on first use; main ends it while the GUI application still runs.
std::unique_ptr<PrintScene>& SceneSlot() {
  static std::unique_ptr<PrintScene> scene;
  return scene;
}
PrintScene& Scene() {
  if (!SceneSlot()) SceneSlot() = std::make_unique<PrintScene>();
  return *SceneSlot();
}

// Colour (0) or Black & White (1); PNG (0) or BMP (1).
void BM_SaveScreenImage(benchmark::State& state) {
  PrintScene& scene = Scene();
  scene.main->Controllers().Print().SetColorText(state.range(0) == 0 ? "COL" : "BW");
  const std::string name = state.range(1) == 0 ? "bench.png" : "bench.bmp";
  for (auto _ : state) scene.main->Controllers().Print().SaveScreenImage(name);
}
void BM_PrintRender(benchmark::State& state) {
  PrintScene& scene = Scene();
  scene.main->Controllers().Print().SetColorText(state.range(0) == 0 ? "COL" : "BW");
  for (auto _ : state) benchmark::DoNotOptimize(scene.main->Controllers().Print().RenderImage());
}
void BM_FloorPlainPaint(benchmark::State& state) {
  PrintScene& scene = Scene();
  for (auto _ : state) {
    QImage image = scene.PlainPaint();
    benchmark::DoNotOptimize(image.constBits());
  }
}
void BM_FloorPngLevel9(benchmark::State& state) {
  const QImage image = Scene().PlainPaint();
  for (auto _ : state) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);  // quality 0: compression level 9
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_FloorPlainPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorPngLevel9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveScreenImage)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const orbel::bench::RowTimes ns = orbel::bench::RunForMedians(argc, argv, "5");
  SceneSlot().reset();
  auto ms = [&](const char* name) {
    const auto it = ns.find(name);
    return it == ns.end() ? -1.0 : it->second / 1e6;
  };
  const double paint = ms("BM_FloorPlainPaint"), png = ms("BM_FloorPngLevel9");
  auto verdict = [](bool met) { return met ? "met" : "not met"; };
  std::printf("\nScreen images of sixteen windows at %d x %d, medians of wall time (load %.1f)\n", kWidth, kHeight,
              orbel::bench::LoadAverage());
  if (paint >= 0) std::printf("%-40s %9.2f ms\n", "floor: the screen's own paint", paint);
  if (png >= 0) std::printf("%-40s %9.2f ms\n", "floor: PNG encoding at level 9 alone", png);
  const struct {
    const char* name;
    const char* text;
  } renders[] = {{"BM_PrintRender/0", "print render, colour"}, {"BM_PrintRender/1", "print render, Black & White"}};
  for (const auto& r : renders) {
    const double t = ms(r.name);
    if (t < 0 || paint < 0) continue;
    std::printf("%-40s %9.2f ms  %.2f x the paint, target 1.5 x  %s\n", r.text, t, t / paint, verdict(t <= 1.5 * paint));
  }
  orbel::bench::PrintRatioTarget("print render, Black & White beside colour", ms("BM_PrintRender/1"), "ms",
                                 "colour", ms("BM_PrintRender/0"), 1.5);
  const struct {
    const char* name;
    const char* text;
    bool png;
  } saves[] = {{"BM_SaveScreenImage/0/0", "SaveScreenImage, colour, PNG", true},
               {"BM_SaveScreenImage/1/0", "SaveScreenImage, Black & White, PNG", true},
               {"BM_SaveScreenImage/0/1", "SaveScreenImage, colour, BMP", false},
               {"BM_SaveScreenImage/1/1", "SaveScreenImage, Black & White, BMP", false}};
  for (const auto& s : saves) {
    const double t = ms(s.name);
    if (t < 0) continue;
    if (s.png)
      std::printf("%-40s %9.2f ms  target 1000 ms  %s\n", s.text, t, verdict(t < 1000));
    else
      std::printf("%-40s %9.2f ms\n", s.text, t);
  }
  return orbel::bench::ExitStatus(ns);
}
