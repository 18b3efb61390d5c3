/*
 * Makes a channel's calibration data a TCalData when these parts create it, and gives other code a
 * cast-checked reference that throws instead of yielding null.
 */
#include "calkit/data/cal_data_parts.h"

#include "foundation/errors.h"
#include "model/channel/channel_accessors.h"

namespace orbel {

std::unique_ptr<ChannelCalData> CalDataChannelParts::CreateCalData(TChannel&) const {
  return std::make_unique<TCalData>();
}

TCalData& GetTCalData(TChannel& channel) {
  auto* data = dynamic_cast<TCalData*>(channel.CalData.get());
  if (!data) throw ExecutionError();
  return *data;
}

TCalData& GetTCalData(int channel) { return GetTCalData(GetChannel(channel)); }

}  // namespace orbel
