#include "app/window/channel_windows_controller.h"

#include "app/editors/cellar_controller.h"
#include "app/main_window.h"
#include "app/startup/life_cycle_steps.h"
#include "app/window/channel_arrangement_controller.h"
#include "app/window/view_clock_controller.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "model/channel/channel_services.h"

namespace orbel {

ChannelWindowsController::ChannelWindowsController(TMain& main, const MainWindowModules& modules, TAnalyzer& analyzer)
    : main_(main), modules_(modules), analyzer_(analyzer) {}

ChannelWindowsController::~ChannelWindowsController() = default;

void ChannelWindowsController::Create() {
  analyzer_.CreateChannels();
  for (int i = 0; i < kChannelCount; ++i) {
    auto& slot = windows_[static_cast<std::size_t>(i)];
    if (slot) continue;
    slot = std::make_unique<TView>(i, analyzer_.Channel(i));
    TView& view = *slot;
    if (modules_.textMeasure) view.FooterTextWidth = modules_.textMeasure(view.FrameFont());
    // A refresh repaints the title line and the diagrams and advances the gauge; the frames
    // change only with the arrangement, which repaints the whole area.
    view.OnInvalidate = [this, i, &view] {
      main_.Controllers().Arrangement().RepaintPart(i, view.TitleRect());
      main_.Controllers().Arrangement().RepaintPart(i, view.PaintAreaRect());
      main_.Controllers().Arrangement().RepaintPart(i, view.SweepPanelRect());
    };
    // The footer also changes while screen updating is off: only its strip and the offset
    // rows are painted again.
    view.OnFooter = [this, i, &view] {
      main_.Controllers().Arrangement().RepaintPart(i, view.FooterRect());
      main_.Controllers().Arrangement().RepaintPart(i, view.OffsetPanelRect());
    };
    // A press in a window gives the soft keys the focus and makes the window the active one.
    view.OnMouseDown = [this, i](TView&) {
      main_.Controllers().SoftKeys().Focus();
      main_.Controllers().Arrangement().SetActiveView(i);
    };
    view.OnRefresh = [this](TView&) {
      if (main_.Controllers().Cellar().Panel().Shown(CellarEditor::MarkerTable)) RunIfSet(RepaintMarkerTable);
    };
    view.OnSegmEdit = [this](TView&) {
      if (TKivButtonBar* page = main_.Controllers().SoftKeys().Keys().Page("bbSegmEdit")) page->SetTopmost(true);
    };
    // Whatever changed in the window or its channel may show on the keys.
    view.OnChange = [this](TView&) { main_.Controllers().ViewClock().RequestRefresh(); };
    view.OnSchedule = [this](int ticks) { main_.Controllers().ViewClock().Schedule(ticks); };
    view.OnDiagramDblClick = [this](TView&) { main_.Controllers().Arrangement().CycleMaximize(); };
    view.SweepPositionQuery = [this] { return modules_.sweep ? modules_.sweep->MeasuringPosition() : SweepPosition{}; };
  }
  InstallChannelViews(this);
}

void ChannelWindowsController::Free() {
  if (Closing) Closing();
  if (&InstalledChannelViews() == this) InstallChannelViews(nullptr);
  // Each channel goes right after its window, as when the window owned it.
  for (std::size_t i = windows_.size(); i-- > 0;) {
    windows_[i].reset();
    analyzer_.FreeChannel(static_cast<int>(i));
  }
  analyzer_.FreeChannels();
}

void ChannelWindowsController::SetActiveChannel(int channel) { main_.Controllers().Arrangement().SetActiveView(channel); }

void ChannelWindowsController::ChangeChannelLayout(int layout) {
  ChannelArrangementController& arrangement = main_.Controllers().Arrangement();
  if (layout != analyzer_.ChannelLayout() || arrangement.GetChannelMaximize()) arrangement.SetChannelLayout(layout);
}

}  // namespace orbel
