// The confidence check on the bench (no error boxes): the module cabled crosswise, its check
// state an attenuator with unequal ways. The traces' memories get the stored check state in the
// mended block order, the traces measure the same; each refusal records its own error.
#include <complex>
#include <vector>

#include <gtest/gtest.h>

#include "model/channel/channel.h"
#include "model/channel/channel_services.h"
#include "model/measurement_kind.h"
#include "model/scan_range.h"
#include "calkit/data/cal_data_parts.h"
#include "support/vovizor/procedure_bench.h"
#include "trace/trace.h"
#include "trace/trace_memories.h"
#include "trace/trace_parts.h"
#include "vovizor/modules/module_types.h"

namespace orbel::test {
namespace confidence_check_test {

constexpr double kStoredTolerance = 1e-4;
constexpr double kMeasuredTolerance = 1e-3;

// The calibration data of the bench's channel with the trace folder's traces (memories and
// display); made before the bench, which makes its channel with them.
class CalDataTraceParts : public CalDataChannelParts {
public:
  ChannelTrace& CreateTrace(TChannel& channel, int kind, int receiver, int source) const override {
    return traces_.CreateTrace(channel, kind, receiver, source);
  }

private:
  TraceChannelParts traces_;
};
struct WithTraceParts {
  CalDataTraceParts parts;
};

class ConfidenceCheck : public WithTraceParts, public ProcedureBench, public ::testing::Test {
protected:
  ConfidenceCheck() : ProcedureBench(&parts) {}
  void SetUp() override {
    ASSERT_TRUE(Plug({.type = 1}));
    ASSERT_TRUE(Cable("A=2 B=1"));
    // S11, S21, S12, S22 as (receiver, source).
    h.Channel().SetTraceCount(4);
    for (int i = 0; i < 4; ++i) h.Channel().SetTraceMeasurement(i, kMeasSParameter, i % 2, i / 2);
    SwitchedStates();
  }
  TTrace& Trace(int i) { return dynamic_cast<TTrace&>(h.Channel().Trace(i)); }
  // The stored check state of module ports row r, column c at point i.
  std::complex<double> Stored(int r, int c, int i) {
    return BenchStandard(CheckStateBlock(moduleType, r, c), f[static_cast<std::size_t>(i)]);
  }
};

TEST_F(ConfidenceCheck, MemoriesHoldTheStoredCheckStateAndTracesTheMeasuredOne) {
  ecal->SetAutoOrientation(true);
  const int updates = h.swept.scanner->Run().UpdateCount();
  ASSERT_TRUE(ecal->StartConfidenceCheck()) << ecal->LastError().message;
  EXPECT_EQ(window.lockCaption, "Read VoviZor Module Data");
  ASSERT_TRUE(RunProcedure()) << ecal->LastError().message;
  EXPECT_EQ(ecal->LastError().number, 0);
  EXPECT_EQ(SwitchedStates().back(), 6);
  EXPECT_EQ(h.swept.scanner->Run().UpdateCount(), updates);
  EXPECT_EQ(window.locks, 0);
  // Analyzer port 1 on module B, port 2 on A: analyzer S_rs is the module's S between them.
  const int moduleOf[2] = {1, 0};
  // The engine sweeps again once the check has ended: the module's check state is measured.
  const auto measured = [&] {
    for (int i = 0; i < static_cast<int>(f.size()); ++i)
      for (int r = 0; r < 2; ++r)
        for (int s = 0; s < 2; ++s) {
          const Complex got = h.Range().ScanPoint(i)->Data[r][s];
          if (std::abs(std::complex<double>(got.re, got.im) - Stored(moduleOf[r], moduleOf[s], i)) > kMeasuredTolerance)
            return false;
        }
    return true;
  };
  EXPECT_TRUE(DriveUntil(measured));
  ASSERT_NE(Stored(0, 1, 0), Stored(1, 0, 0)) << "the bench's check state has unequal ways";
  for (int t = 0; t < 4; ++t) {
    TTrace& trace = Trace(t);
    const int r = trace.Receiver(), s = trace.Source();
    ASSERT_EQ(trace.Memories().MemoryCount(), 1);
    const auto& memory = trace.Memories().GetRawMemories().front();
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
      const std::complex<double> want = Stored(moduleOf[r], moduleOf[s], i);
      const Complex m = memory[static_cast<std::size_t>(i)];
      EXPECT_LT(std::abs(std::complex<double>(m.re, m.im) - want), kStoredTolerance) << "S" << r + 1 << s + 1;
    }
  }
}

TEST_F(ConfidenceCheck, EachRefusalRecordsItsOwnErrorAndLeavesTheTracesAlone) {
  ecal->SetAutoOrientation(false);
  ecal->SetOrientation(0, 1);
  ecal->SetOrientation(1, 0);
  // The check state refused: 200, nothing loaded.
  hook = [this](const ModuleRequest& r) {
    if (r.request == 5) ASSERT_TRUE(emu.command("fault bench refuse 1"));
  };
  EXPECT_FALSE(ecal->StartConfidenceCheck() && RunProcedure());
  hook = nullptr;
  EXPECT_EQ(ecal->LastError().number, 200);
  for (int t = 0; t < 4; ++t) EXPECT_EQ(Trace(t).Memories().MemoryCount(), 0);
  // A channel without S-parameter traces: 237.
  h.Channel().SetTraceCount(1);
  h.Channel().SetTraceMeasurement(0, kMeasRefWave, 0, 0);
  EXPECT_FALSE(ecal->StartConfidenceCheck() && RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 237);
  // The analyzer lost: 240, never the former error.
  h.Channel().SetTraceMeasurement(0, kMeasSParameter, 0, 0);
  auto* engine = context.engine;
  context.engine = nullptr;
  EXPECT_FALSE(ecal->StartConfidenceCheck() && RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 240);
  context.engine = engine;
  // A run that succeeds clears the error; k = 1 reads the diagonal of port 1's module port.
  ASSERT_TRUE(ecal->StartConfidenceCheck() && RunProcedure()) << ecal->LastError().message;
  EXPECT_EQ(ecal->LastError().number, 0);
  ASSERT_EQ(Trace(0).Memories().MemoryCount(), 1);
  const Complex m = Trace(0).Memories().GetRawMemories().front()[0];
  EXPECT_LT(std::abs(std::complex<double>(m.re, m.im) - Stored(1, 1, 0)), kStoredTolerance);
  // Without a module: 241.
  ASSERT_TRUE(emu.command("unplug bench"));
  modules->RefreshModules();
  EXPECT_FALSE(ecal->StartConfidenceCheck() && RunProcedure());
  EXPECT_EQ(ecal->LastError().number, 241);
}

}  // namespace confidence_check_test
}  // namespace orbel::test
