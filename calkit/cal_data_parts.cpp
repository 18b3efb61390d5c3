/*
 * Creates a channel's calibration data object and later hands it back typed, raising "Execution
 * error" (200) when the channel holds none.
 */
#include "calkit/cal_data_parts.h"

#include "foundation/abort.h"
#include "model/channel.h"

namespace orbel {

std::unique_ptr<ChannelCalData> CalDataChannelParts::CreateCalData(TChannel&) const {
  return std::make_unique<TCalData>();
}

TCalData& GetCalData(TChannel& channel) {
  auto* data = dynamic_cast<TCalData*>(channel.CalData.get());
  if (!data) throw EAbort("Execution error", 200);
  return *data;
}

}  // namespace orbel
