#pragma once
// A channel whose traces are the trace folder's, with a window that counts what it is asked,
// and helpers that put known data into the channel's scan range.
#include <vector>

#include "model/channel/channel.h"
#include "support/scoped_install.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {

class CountingWindow : public ChannelWindow {
public:
  bool IsMaximized() const override { return false; }
  void SetMaximize(bool) override {}
  void ChannelChanged() override { ++changed; }
  void RequestRepaint() override { ++repaints; }
  void ScheduleOffsetAdjust() override {}
  void CloseMarkerEditor(const ChannelMarker&) override {}
  int GetDivisions() const override { return divisions; }
  bool IsSegmentSpacing() const override { return segmentSpacing; }
  // The channel's own keys only: a test window has none of its own.
  void Save(TFastIni& store, const std::string& section, int saveType) const override {
    if (channel) channel->Save(store, section, saveType);
  }
  void Load(const TFastIni& store, const std::string& section, int saveType) override {
    if (channel) channel->Load(store, section, saveType);
  }
  TChannel* channel = nullptr;

  int changed = 0, repaints = 0;
  int divisions = 10;
  bool segmentSpacing = false;
};

struct TraceFixture {
  // A linear sweep of n points from f0 to f1; the channel measures.
  explicit TraceFixture(int n = 201, double f0 = 1e9, double f1 = 2e9) {
    channel = CreateFObject<TChannel>(nullptr, &window);
    window.channel = channel.get();
    TScanRange& r = *channel->ScanRange;
    r.Plan().SetStartFrequency(f0, true);
    r.Plan().SetStopFrequency(f1, true);
    r.Plan().SetPoints(n);
    channel->SetEnabled(true);
  }
  ~TraceFixture() {
    window.channel = nullptr;
    channel.reset();
  }
  TTrace& Trace(int i = 0) const { return AsTrace(channel->Trace(i)); }
  TScanRange& Range() const { return *channel->ScanRange; }
  int Count() const { return Range().Plan().Count(); }

  // S[r][s] of every point, then a whole-trace recompute (the remote data write).
  void SetS(int r, int s, const std::vector<Complex>& values) {
    std::vector<double> flat;
    for (const Complex& z : values) {
      flat.push_back(z.re);
      flat.push_back(z.im);
    }
    Range().SetMeasuredData(r, s, flat);
    for (int i = 0; i < channel->TraceCount(); ++i) Trace(i).RecalculateAll();
  }
  // The same values for S11 through the arrival path: test waves over reference waves of 1, in
  // batches of the given points (in the given order), each ending with the ready points.
  void Arrive(const std::vector<Complex>& values, const std::vector<std::vector<int>>& batches) {
    for (const auto& batch : batches) {
      for (int i : batch) {
        TRawPointData rec;
        rec.ref[0] = rec.ref[1] = Complex{1, 0};
        rec.test[0] = rec.test[1] = values[static_cast<size_t>(i)];
        Range().PointArrived(0, i, rec);
      }
      Range().ProcessReadyPoints();
    }
  }
  // A Real-format trace of the given S11 values.
  TTrace& RealValues(const std::vector<double>& y) {
    Trace().Scales().SetFormat(6);
    std::vector<Complex> v;
    for (double d : y) v.push_back({d, 0});
    SetS(0, 0, v);
    return Trace();
  }
  std::vector<double> Firsts() const {
    std::vector<double> v;
    for (const ValuePair& p : Trace().GetDisplayData()) v.push_back(p.first);
    return v;
  }

  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  CountingWindow window;
  FObjectPtr<TChannel> channel;
};

}  // namespace orbel::test
