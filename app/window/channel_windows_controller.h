#pragma once
// The sixteen channel windows over the analyzer's channels: made at start-up (each with its
// channel, its repaints, presses and countdowns wired to the window's parts) and freed at the
// shut-down, each right before its channel. While they exist they are the lower floors'
// channel views (InstallChannelViews): the analyzer's values, a new active channel or layout
// arranged in the graph area. Owned by the main window (TMain::Controllers().ChannelWindows()); the keys,
// the print image, the graph area and the tests reach a window through it.
#include <array>
#include <functional>
#include <memory>

#include "instrument/analyzer.h"
#include "model/channel/channel_services.h"

namespace orbel {

class TMain;
class TView;
struct MainWindowModules;

class ChannelWindowsController final : public ChannelViews {
public:
  using Windows = std::array<std::unique_ptr<TView>, kChannelCount>;
  ChannelWindowsController(TMain& main, const MainWindowModules& modules, TAnalyzer& analyzer);
  ~ChannelWindowsController() override;
  ChannelWindowsController(const ChannelWindowsController&) = delete;
  ChannelWindowsController& operator=(const ChannelWindowsController&) = delete;

  // index in 0..15, made.
  TView& View(int index) const { return *windows_.at(static_cast<std::size_t>(index)); }
  // Every slot, empty before the start-up made the windows and after the shut-down.
  const Windows& All() const { return windows_; }
  // Makes the analyzer's channels and a window for each that has none, and installs these
  // views.
  void Create();
  // The front end's closing hook first, these views uninstalled, then each window and right
  // after it its channel.
  void Free();

  // ---- ChannelViews over the analyzer's values; a request is arranged (Arrangement()).
  std::span<TChannel* const> Views() const override { return analyzer_.Views(); }
  int ViewCount() const override { return analyzer_.ViewCount(); }
  int ActiveView() const override { return analyzer_.ActiveView(); }
  void SetActiveChannel(int channel) override;
  int ChannelLayout() const override { return analyzer_.ChannelLayout(); }
  // A new layout, or the same one while a channel is maximised, is arranged anew.
  void ChangeChannelLayout(int layout) override;

  // Repaints the marker table (the front end sets it); run at a channel window's refresh while
  // the table shows.
  std::function<void()> RepaintMarkerTable;
  // Runs before the channel windows are freed (at the shut-down), so that what the front end
  // made for them (the graph area's mouse routers) goes first.
  std::function<void()> Closing;

private:
  TMain& main_;
  const MainWindowModules& modules_;
  TAnalyzer& analyzer_;
  Windows windows_;
};

}  // namespace orbel
