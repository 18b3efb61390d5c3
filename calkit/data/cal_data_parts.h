#pragma once
// The channel parts whose calibration data is a TCalData, and the checked way to reach it.
#include "calkit/data/cal_data.h"
#include "model/channel/plain_trace.h"

namespace orbel {

// What the program installs so that every channel's calibration data is a TCalData; traces
// and the offset adjustment stay those of the parts it derives from.
class CalDataChannelParts : public PlainChannelParts {
public:
  std::unique_ptr<ChannelCalData> CreateCalData(TChannel& channel) const override;
};

// The channel's calibration data; EAbort "Execution error" (200) when it is not a TCalData.
TCalData& GetTCalData(TChannel& channel);
// The same by channel index, checked as GetChannel checks it.
TCalData& GetTCalData(int channel);

}  // namespace orbel
