#pragma once
// Channel parts whose channels adjust their frequency offset over a given host (the data
// model's plain traces otherwise), for the tests that run the adjustment.
#include <memory>

#include "model/channel/plain_trace.h"
#include "sweep/adjust/offset_adjust.h"

namespace orbel::test {

class OffsetAdjustingParts final : public PlainChannelParts {
public:
  // The host outlives the parts and the executors they make.
  explicit OffsetAdjustingParts(OffsetAdjustHost& host) : host_(host) {}
  std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjust(TChannel& channel) const override {
    return CreateOffsetAdjustExecutor(channel, host_);
  }

private:
  OffsetAdjustHost& host_;
};

}  // namespace orbel::test
