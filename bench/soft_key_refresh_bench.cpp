// The soft-key refresh on the countdown: the rules of the page in front (16 keys and the sweep
// type page behind one of them) after a change that rewrites every key of the page, with its
// repaint, and after no change at all; a page switch with its rules, events and paint. Beside
// them in the same run: the floor, painting the same page with nothing changed, and the peer,
// every rule of every page (the full refresh). The channel has 4 traces with markers and limit
// tables. Targets: no change under 0.05 ms, a rewrite with repaint under 1.5 ms, a switch under
// 2 ms; the share of the 75 ms refresh period is printed.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/keys/soft_key_refresh.h"
#include "bench/median_collector.h"
#include "bench/soft_key_page_paint.h"
#include "calkit/data/cal_data_parts.h"
#include "controls/qt/offscreen_paint.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "foundation/localisation/lang.h"
#include "foundation/settings/security_level.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"
#include "trace/trace.h"
#include "trace/trace_parts.h"

namespace {

using namespace orbel;

constexpr int kKeyHeight = 40;
constexpr int kWidth = 120;
constexpr int kPageKeys = 16;
constexpr double kRefreshPeriodMs = 75.0;

const char* const kFrontKeys[] = {"btStart",  "btStop",    "btCenter",   "btSpan",       "btPoints",      "btIFBW2",
                                  "btFixFreq", "btPower",  "btPort1Power", "btPort2Power", "btSlope",     "btSlopeEnable",
                                  "btPowerCouple", "btReverseSweep", "btDelay"};

class Window {
public:
  Window() {
    platform::installMainLoop(&loop_);
    InstallLang(&lang_);
    InstallChannelParts(&parts_);
    main_ = std::make_unique<TMain>(MainWindowModules{}, true);
    main_->DelayedStartup();
    TChannel& channel = main_->Controllers().ChannelWindows().View(0).Channel();
    channel.SetTraceCount(4);
    for (int t = 0; t < 4; ++t) {
      for (int m = 0; m < 4; ++m) SetMarkerEnabled(channel.Trace(t), m, true);
      static_cast<TTrace&>(channel.Trace(t)).Limits().SetLimitTest(true);
    }
    MakePages();
    front_->SetTopmost(true);
  }
  ~Window() {
    main_->Controllers().SoftKeys().Keys().Clear();
    main_->Shutdown();
    main_.reset();
    pages_.clear();
    InstallChannelParts(nullptr);
    InstallLang(nullptr);
    platform::installMainLoop(nullptr);
  }

  TMain& Main() { return *main_; }
  TKivButtonBar& Front() { return *front_; }
  TKivButtonBar& Other() { return *other_; }
  TScanRange& Range() { return *main_->Controllers().ChannelWindows().View(0).Channel().ScanRange; }

  // A change that gives every key of the front page a new look.
  void RewriteFrontPage() {
    flip_ = !flip_;
    SetSecurityLevel(flip_ ? Security::Low : Security::None);
    TScanRange& r = Range();
    r.Plan().SetPoints(flip_ ? 401 : 201);
    r.Plan().SetIFBW(flip_ ? 3000 : 1000);
    r.Plan().SetPortCouple(!flip_);
    r.Plan().SetPortPower(0, flip_ ? -5 : -10);
    r.Plan().SetPortPower(1, flip_ ? -5 : -10);
    r.Plan().SetPowerSlope(flip_ ? 1 : 0);
    r.Plan().SetPowerSlopeEnable(flip_);
    r.Raw().SetReverseSweep(flip_);
    r.Plan().SetPointDelay(flip_ ? 1e-3 : 0);
    r.Plan().SweepType = flip_ ? kSweepLog : kSweepLin;
  }
  // A change of every trace-, marker- and sweep-bound key of every page.
  void RewriteEverything() {
    RewriteFrontPage();
    TTrace& trace = static_cast<TTrace&>(main_->Controllers().ChannelWindows().View(0).Channel().ActiveTrace());
    trace.Scales().SetFormat(flip_ ? 9 : 0);
    trace.TimeDomain().SetTransform(flip_);
    trace.Markers().SetActiveMarker(flip_ ? 2 : 0);
    Range().Raw().SetTriggerMode(flip_ ? 0 : 2);
  }

  void Paint(const TKivButtonBar& bar) { orbel::bench::PaintSoftKeyPage(bar, screen_); }

private:
  static int Height() { return (kPageKeys + 1) * kKeyHeight; }

  TKivButtonBar& NewPage(const std::string& name, const char* parent) {
    auto page = std::make_unique<TKivButtonBar>();
    page->SetParent(&panel_);
    page->TopButton().SetHeight(kKeyHeight);
    page->TopButton().SetCaption(name);
    if (parent) page->TopButton().SetLink(main_->Controllers().SoftKeys().Keys().Page(parent));
    TKivButtonBar& ref = *page;
    pages_.push_back(std::move(page));
    return ref;
  }
  TKivSpeedButton& NewKey(TKivButtonBar& page, const std::string& name, int index) {
    TKivSpeedButton& key = page.CreateButton();
    key.SetTop(index);
    key.SetStyle(bsModern);
    key.SetCaption(name);
    main_->Controllers().SoftKeys().Keys().AddKey(name, key);
    return key;
  }
  void Finish(TKivButtonBar& page, const std::string& name) {
    page.SetBounds(0, 0, kWidth, Height());
    page.Loaded();
    main_->Controllers().SoftKeys().Keys().AddPage(name, page);
  }

  // The front page with its sweep-type page, the radio pages the rules name, and every other
  // key of the rules on pages of 16. The window has made the page table's keys and pages
  // already: the bench's own take their names, each name once.
  void MakePages() {
    TKivButtonBar& main = NewPage("bbMain", nullptr);
    Finish(main, "bbMain");
    front_ = &NewPage("bbStimulus", "bbMain");
    int i = 0;
    for (const char* name : kFrontKeys) NewKey(*front_, name, i++);
    TKivSpeedButton& typeLink = NewKey(*front_, "btSweepTypeLink", i++);
    Finish(*front_, "bbStimulus");
    TKivButtonBar& types = NewPage("bbSweepType", "bbStimulus");
    for (int k = 0; k < 4; ++k) NewKey(types, "btSweepType" + std::to_string(k), k).SetRadioItem(true);
    Finish(types, "bbSweepType");
    typeLink.SetLink(&types);

    TKivButtonBar* page = nullptr;
    int onPage = 0, count = 0;
    std::set<std::string> made{std::begin(kFrontKeys), std::end(kFrontKeys)};
    made.insert({"bbMain", "bbStimulus", "bbSweepType"});
    for (const SoftKeyRule& rule : SoftKeyRules())
      for (const char* name : rule.targets) {
        if (!made.insert(name).second) continue;
        if (name[0] == 'b' && name[1] == 'b') {
          TKivButtonBar& radio = NewPage(name, "bbMain");
          for (int k = 0; k < 8; ++k) NewKey(radio, std::string(name) + "_" + std::to_string(k), k).SetRadioItem(true);
          Finish(radio, name);
          continue;
        }
        if (!page || onPage == kPageKeys) {
          if (page) Finish(*page, "bbFiller" + std::to_string(count++));
          page = &NewPage("bbFiller" + std::to_string(count), "bbMain");
          onPage = 0;
        }
        NewKey(*page, name, onPage++);
      }
    if (page) Finish(*page, "bbFiller" + std::to_string(count));
    other_ = main_->Controllers().SoftKeys().Keys().Page("bbFiller0");
  }

  platform::PollEventLoop loop_{platform::PollEventLoop::ClockKind::Manual};
  TLang lang_;
  CalDataChannelParts calParts_;
  TraceChannelParts parts_{&calParts_};
  TControlContainer panel_;
  std::unique_ptr<TMain> main_;
  std::vector<std::unique_ptr<TKivButtonBar>> pages_;
  TKivButtonBar* front_ = nullptr;
  TKivButtonBar* other_ = nullptr;
  QImage screen_{kWidth, (kPageKeys + 1) * kKeyHeight, QImage::Format_ARGB32_Premultiplied};
  bool flip_ = false;
};

Window& TheWindow() {
  static Window window;
  return window;
}

void BM_FrontRefreshNoChange(benchmark::State& state) {
  Window& w = TheWindow();
  w.Main().Controllers().SoftKeys().Refresh();
  for (auto _ : state) w.Main().Controllers().SoftKeys().Refresh();
}

void BM_FrontRefreshRewriteAndPaint(benchmark::State& state) {
  Window& w = TheWindow();
  for (auto _ : state) {
    state.PauseTiming();
    w.RewriteFrontPage();
    state.ResumeTiming();
    w.Main().Controllers().SoftKeys().Refresh();
    w.Paint(w.Front());
  }
}

void BM_PageSwitch(benchmark::State& state) {
  Window& w = TheWindow();
  bool toOther = true;
  for (auto _ : state) {
    TKivButtonBar& to = toOther ? w.Other() : w.Front();
    to.SetTopmost(true);
    w.Paint(to);
    toOther = !toOther;
  }
  w.Front().SetTopmost(true);
}

// The floor: the same page painted with nothing changed.
void BM_FloorPaint(benchmark::State& state) {
  Window& w = TheWindow();
  for (auto _ : state) w.Paint(w.Front());
}

// The peer: every rule of every page after a change of everything they show.
void BM_PeerFullRefresh(benchmark::State& state) {
  Window& w = TheWindow();
  for (auto _ : state) {
    state.PauseTiming();
    w.RewriteEverything();
    state.ResumeTiming();
    w.Main().Controllers().SoftKeys().RefreshAll();
  }
}

void BM_PeerFullRefreshNoChange(benchmark::State& state) {
  Window& w = TheWindow();
  w.Main().Controllers().SoftKeys().RefreshAll();
  for (auto _ : state) w.Main().Controllers().SoftKeys().RefreshAll();
}

BENCHMARK(BM_FrontRefreshNoChange)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrontRefreshRewriteAndPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FloorPaint)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PeerFullRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PeerFullRefreshNoChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Text needs the font database of a GUI application; no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const orbel::bench::RowTimes medians = orbel::bench::RunForMedians(argc, argv, "5");
  auto ms = [&](const char* name) {
    const auto it = medians.find(std::string(name) + "/real_time");
    return it == medians.end() ? -1.0 : it->second / 1e6;
  };
  const double floor = ms("BM_FloorPaint"), peer = ms("BM_PeerFullRefresh"), peerIdle = ms("BM_PeerFullRefreshNoChange");
  std::printf("\nmedians, load %.1f\n%-34s %10s %10s %10s %10s %12s\n", orbel::bench::LoadAverage(), "case", "ms",
              "floor ms", "peer ms", "target ms", "% of 75 ms");
  struct Row {
    const char* label;
    const char* name;
    double peer, target;
  };
  const Row rows[] = {{"refresh, no change", "BM_FrontRefreshNoChange", peerIdle, 0.05},
                      {"refresh, page rewritten + paint", "BM_FrontRefreshRewriteAndPaint", peer, 1.5},
                      {"page switch (rules, events, paint)", "BM_PageSwitch", peer, 2.0}};
  for (const Row& r : rows) {
    const double v = ms(r.name);
    std::printf("%-34s %10.4f %10.4f %10.4f %10.2f %11.2f%%\n", r.label, v, floor, r.peer, r.target,
                100.0 * v / kRefreshPeriodMs);
  }
  return orbel::bench::ExitStatus(medians);
}
