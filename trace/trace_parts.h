#pragma once
// What the trace folder makes for every channel: its traces, with the calibration data and the
// offset adjustment of the parts it is given (the program chains calkit/ and sweep/ there).
#include "model/channel/channel_services.h"
#include "trace/markers/marker_readout_digits.h"

namespace orbel {

class TraceChannelParts final : public ChannelParts {
public:
  // next makes the calibration data and the offset adjustment; the model's plain parts when
  // null. It must outlive this object.
  explicit TraceChannelParts(const ChannelParts* next = nullptr);
  ChannelTrace& CreateTrace(TChannel& channel, int kind, int receiver, int source) const override;
  std::unique_ptr<ChannelCalData> CreateCalData(TChannel& channel) const override;
  std::unique_ptr<OffsetAdjustRunner> CreateOffsetAdjust(TChannel& channel) const override;

  // The readout digits every trace made here reads; the display's settings fill them in.
  MarkerReadoutDigits ReadoutDigits;

private:
  const ChannelParts* next_;
};

}  // namespace orbel
