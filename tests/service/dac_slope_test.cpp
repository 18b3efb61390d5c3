// The DAC slope adjustment on the bench: the port's R receiver shows how far the DAC raised the
// power; a DAC that moves nothing ends the adjustment with the procedure's error line instead of
// dividing by a zero change.
#include "service/service.h"

#include <cmath>
#include <string>

#include "link/device.h"
#include "model/channel/channel.h"
#include "model/channel/channel_accessors.h"
#include "model/measurement_kind.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_memories.h"

#include "service_bench_host.h"

namespace orbel::test {
namespace {

class DacSlope : public ServiceBenchHost {
protected:
  DacSlope() {
    TChannel& channel = GetActiveChannel(*swept.views);
    channel.SetTraceCount(2);
    TTrace& r = GetActiveChannelTrace(*swept.views, 1);
    r.SetMeasParameter(kMeasRefWave, 0, 0);
    r.Scales().SetFormat(0);  // log magnitude
  }
};

// The bench's DAC curve: 10 log10(1 + 1e-10 x^2 + 2e-5 x) dB at x codes over the start code.
double BenchDacChange(int offset) { return 10 * std::log10(1 + 1e-10 * offset * offset + 2e-5 * offset); }

TEST_F(DacSlope, FindsTheOffsetOfTheChangeOrFailsWithoutASlope) {
  Connect();
  service->SetRfPowerControlState(true);
  const struct {
    const char* error;  // the bench's source error of port 1
    bool found;
  } cases[] = {{"", true}, {" scale 0", false}};
  const std::string mathOff = GetActiveChannelTrace(*swept.views, 1).Memories().GetDataMathText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    Command(std::string("source error port1") + c.error);
    service->Dialog().Open();
    service->Dialog().SetMessage("");
    EXPECT_EQ(service->AdjustDacSlope(20, 2.0), c.found);
    if (c.found) {
      EXPECT_NEAR(BenchDacChange(service->GetRfPowerDacOffset()), 2.0, 0.02);
      EXPECT_EQ(service->Dialog().Message(), "");
    } else {
      EXPECT_EQ(service->Dialog().Message(), "*** Power Mesurement Error ***");
    }
    EXPECT_EQ(GetActiveChannelTrace(*swept.views, 1).Memories().GetDataMathText(), mathOff) << "data math off again";
  }
}

}  // namespace
}  // namespace orbel::test
