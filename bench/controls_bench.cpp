// Painting one soft-key page: 16 keys of the modern style with second lines and check marks
// into an off-screen image, as the bar's widget does on every repaint (target: under 2 ms).
// The floor is filling and copying the same image, which every repaint pays anyway.
#include "controls/qt/offscreen_paint.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "bench/median_collector.h"
#include "bench/soft_key_page_paint.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace orbel;

constexpr int kKeys = 16;
constexpr int kKeyHeight = 40;
constexpr int kWidth = 120;
constexpr int kHeight = (kKeys + 1) * kKeyHeight;

struct Page {
  TControlContainer panel;
  TKivButtonBar bar;
  Page() {
    bar.SetParent(&panel);
    bar.TopButton().SetHeight(kKeyHeight);
    bar.TopButton().SetCaption("Stimulus");
    for (int i = 0; i < kKeys; ++i) {
      TKivSpeedButton& key = bar.CreateButton();
      key.SetTop(i);
      key.SetStyle(bsModern);
      key.SetCaption("Start Frequency " + std::to_string(i));
      key.SetSubCaption(std::to_string(100 + i) + ".25 MHz");
      key.SetRadioItem(i % 2 == 0);
      key.SetChecked(true);
      key.SetBreak(i % 4 == 0 ? btTop : btNone);
    }
    bar.SetBounds(0, 0, kWidth, kHeight);
    bar.Loaded();
  }
};

void Report(benchmark::State& state) {
  state.counters["target_ms"] = 2.0;
  state.counters["keys"] = kKeys;
}

void BM_SoftKeyPage(benchmark::State& state) {
  Page page;
  QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    orbel::bench::PaintSoftKeyPage(page.bar, screen);
  }
  Report(state);
}

void BM_FloorFillAndCopy(benchmark::State& state) {
  QImage screen(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    const QImage image = PaintOffscreen(kWidth, kHeight, clBtnFace, [](TCanvas&) {});
    QPainter(&screen).drawImage(0, 0, image);
    benchmark::DoNotOptimize(screen.constBits());
  }
  Report(state);
}

BENCHMARK(BM_SoftKeyPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFillAndCopy)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  return orbel::bench::ExitStatus(orbel::bench::RunForMedians(argc, argv, "9"));
}
