#pragma once
// Channels in use whose traces are the trace folder's, a main loop on a manual clock for the
// short-lived editors, and a headless editor host that records the menus the frames open.
#include "app/editors/editor_frame.h"
#include "calkit/data/cal_data_parts.h"
#include "support/controls/editor_fakes.h"
#include "model/channel/channel_accessors.h"
#include "support/scoped_install.h"
#include "trace/trace_fixture.h"

#include <memory>
#include <vector>

namespace orbel::test {

class FakeFrameHost final : public TFrameEditorHost {
public:
  std::unique_ptr<TInplacedEditView> NewEditView() override { return std::make_unique<FakeEditView>(focus, 800); }
  std::unique_ptr<TInplacedListBoxView> NewListView() override { return std::make_unique<FakeListView>(focus); }
  void ShowMenu(TEditorFrame&) override { ++menus; }
  FakeFocus focus;
  int menus = 0;
};

struct FramesFixture {
  explicit FramesFixture(int channelCount = 1, int points = 201) {
    std::vector<TChannel*> list;
    for (int i = 0; i < channelCount; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, &window));
      TScanRange& r = *channels.back()->ScanRange;
      r.Plan().SetStartFrequency(1e9, true);
      r.Plan().SetStopFrequency(2e9, true);
      r.Plan().SetPoints(points);
      channels.back()->SetEnabled(true);
      list.push_back(channels.back().get());
    }
    views = std::make_unique<ChannelsInUse>(list, channelCount);
    viewsSeam = ScopedInstall(InstallChannelViews, views.get());
  }
  TTrace& Trace(int channel, int trace) const { return AsTrace(channels[static_cast<size_t>(channel)]->Trace(trace)); }

  // Commits the open editor as its losing the focus does, then lets it be freed.
  static void Commit(TInplacedEdit& editor) { editor.Close(true); }
  // Chooses an item of the open list as Enter does.
  static void Choose(TInplacedListBox& list, int item) {
    list.SetItemIndex(item);
    list.KeyDown(kKeyReturn);
  }

  ManualMainLoop loop;
  FakeFrameHost host;
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  CountingWindow window;
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;
  ScopedInstall viewsSeam;
};

}  // namespace orbel::test
