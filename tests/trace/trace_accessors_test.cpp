// The trace-level accessors: the program's trace and marker classes behind the checked
// look-ups, the model's numbers for what does not exist, and a clear error when the channel's
// traces are not the program's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/abort.h"
#include "support/expect_abort.h"
#include "trace/trace_accessors.h"
#include "trace_fixture.h"

namespace orbel {
namespace {

using test::CountingWindow;
using test::ExpectAbort;

// Three channel windows in use, their traces made by the given parts (the program's by default).
struct Windows {
  // The parts go in before the first channel exists, so that the traces SetTraceCount makes come
  // from them. The views go in last, once the list they are built from is complete. A null pointer
  // installs no parts.
  explicit Windows(const ChannelParts* parts) {
    if (parts) InstallChannelParts(parts);
    std::vector<TChannel*> list;
    for (std::size_t i = 0; i < 3; ++i) {
      channels.push_back(CreateFObject<TChannel>(nullptr, &windows[i]));
      channels.back()->SetTraceCount(2);
      list.push_back(channels.back().get());
    }
    views = std::make_unique<ChannelsInUse>(list, 3);
    InstallChannelViews(views.get());
  }
  // Teardown order matters: the views are withdrawn while the channels they point to still exist,
  // and the parts are taken back only after the channels and their traces are gone. The caller's
  // parts object must therefore outlive this one.
  ~Windows() {
    InstallChannelViews(nullptr);
    channels.clear();
    InstallChannelParts(nullptr);
  }

  // Declared ahead of the channels, which are created with the addresses of these elements.
  CountingWindow windows[3];
  std::vector<FObjectPtr<TChannel>> channels;
  std::unique_ptr<ChannelsInUse> views;
};

TEST(TraceAccessors, GiveTheProgramsTracesAndMarkers) {
  TraceChannelParts parts;
  Windows w(&parts);
  // Channel 1 with its trace 1 is made active so that the look-ups below lead to different traces:
  // the active channel's trace 0 is not channel 0's trace 0, and neither is the active trace of
  // the active channel.
  ActivateChannel(1);
  SelectTrace(1, 1);
  EXPECT_EQ(static_cast<ChannelTrace*>(&GetTrace(2, 1)), &w.channels[2]->Trace(1));
  EXPECT_EQ(static_cast<ChannelTrace*>(&GetActiveChannelTrace(0)), &w.channels[1]->Trace(0));
  EXPECT_EQ(static_cast<ChannelTrace*>(&GetActiveTrace(0)), &w.channels[0]->Trace(0));
  EXPECT_EQ(static_cast<ChannelTrace*>(&GetActiveTraceOfActiveChannel()), &w.channels[1]->Trace(1));

  TTrace& t = GetTrace(0, 1);
  // GetEnabledMarker accepts only a marker that is switched on, while GetMarker below reaches
  // marker 15, the highest index, without that.
  SetMarkerEnabled(t, 2, true);
  TMarker& m = GetEnabledMarker(t, 2);
  EXPECT_EQ(&m, &t.Markers().Marker(2));
  EXPECT_EQ(&GetMarker(t, 15), &t.Markers().Marker(15));
}

TEST(TraceAccessors, RaiseTheModelsNumbers) {
  TraceChannelParts parts;
  Windows w(&parts);
  TTrace& t = GetTrace(0, 0);
  SetMarkerEnabled(t, 1, true);
  struct Case {
    std::function<void()> call;
    int number;
    const char* message;
  };
  // Rows with two faults fix the order of the checks: for (3, 7) the channel is reported before
  // the trace, and marker 16 is out of range before it is found not enabled. Marker 2 exists but
  // is off, as only marker 1 was enabled.
  const Case cases[] = {
      {[] { GetTrace(3, 0); }, 201, "Channel index out of range"},
      {[] { GetTrace(3, 7); }, 201, "Channel index out of range"},
      {[] { GetActiveTrace(-1); }, 201, "Channel index out of range"},
      {[] { GetTrace(0, 2); }, 202, "Trace index out of range"},
      {[] { GetTrace(0, -1); }, 202, "Trace index out of range"},
      {[] { GetActiveChannelTrace(2); }, 202, "Trace index out of range"},
      {[&] { GetMarker(t, 16); }, 203, "Marker index out of range"},
      {[&] { GetMarker(t, -1); }, 203, "Marker index out of range"},
      {[&] { GetEnabledMarker(t, 16); }, 203, "Marker index out of range"},
      {[&] { GetEnabledMarker(t, 2); }, 204, "Marker not enabled"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    ExpectAbort(cases[i].call, cases[i].number, cases[i].message);
  }
}

TEST(TraceAccessors, RefuseTracesThatAreNotTheProgramsOwn) {
  Windows w(nullptr);  // the model's plain parts
  const std::function<void()> calls[] = {
      [] { GetTrace(0, 0); },
      [] { GetActiveChannelTrace(1); },
      [] { GetActiveTrace(2); },
      [] { GetActiveTraceOfActiveChannel(); },
      [&] {
        // The trace comes straight from the channel here, so the abort can only be raised by
        // AsTrace itself.
        const ChannelTrace& plain = w.channels[0]->Trace(0);
        AsTrace(plain);
      },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    ExpectAbort(calls[i], 200, "Trace parts not installed");
  }
  // The index checks still come first.
  ExpectAbort([] { GetTrace(5, 0); }, 201, "Channel index out of range");
}

}  // namespace
}  // namespace orbel
