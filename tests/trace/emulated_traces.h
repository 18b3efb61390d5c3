#pragma once
// Channels of the trace folder's traces swept by the engine on the emulated module (identity
// error boxes, the neutral image, no noise), so that what the traces show can be checked
// against the network the module measures.
#include <gtest/gtest.h>

#include <memory>

#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {

class EmulatedTraces : public ::testing::Test {
protected:
  ~EmulatedTraces() override { swept_.reset(); }

  // One channel of four traces (S11 S21 S12 S22) of the given points, linear from f0 to f1.
  void AddChannel(int points, double f0, double f1) {
    ASSERT_TRUE(s.Command("tables neutral"));
    ASSERT_TRUE(s.Command("errors identity"));
    ASSERT_TRUE(s.Command("noise 0"));
    s.AddMeasuringChannel(points);
    TScanRange& r = s.Range(0);
    r.Plan().BeginUpdate();
    r.Plan().SetStartFrequency(f0);
    r.Plan().SetStopFrequency(f1);
    r.Plan().EndUpdate();
  }
  void ConnectAndSweep() {
    ASSERT_TRUE(s.Connect()) << (s.env.errors.empty() ? "" : s.env.errors[0]);
    Sweep();
  }
  // Two whole sweeps after the current one, so that the traces hold one complete sweep.
  void Sweep() {
    const int target = s.scanner->CycleCount() + 2;
    ASSERT_TRUE(s.RunUntil([&] { return s.scanner->CycleCount() >= target; }));
  }
  TTrace& Trace(int i) { return AsTrace(s.channels.at(0)->Trace(i)); }
  double Frequency(int i) { return s.Range(0).Plan().GetPointFrequency(i); }
  int Count() { return s.Range(0).Plan().Count(); }

  TraceChannelParts parts;
  ScopedInstall partsSeam{InstallChannelParts, &parts};

private:
  std::unique_ptr<SweptChannels> swept_ = std::make_unique<SweptChannels>(SweepBackend::EmulatedModule);

protected:
  SweptChannels& s = *swept_;
};

}  // namespace orbel::test
