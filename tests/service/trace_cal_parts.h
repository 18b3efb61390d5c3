#pragma once
// The channels' traces are the trace folder's over calibration data, installed before a host
// makes the channels (a private base ahead of the host).
#include "calkit/data/cal_data_parts.h"
#include "model/channel/channel_services.h"
#include "support/scoped_install.h"
#include "trace/trace_parts.h"

namespace orbel::test {

struct TraceAndCalParts {
  CalDataChannelParts cal;
  TraceChannelParts traces{&cal};
  ScopedInstall tracesSeam{InstallChannelParts, &traces};
};

}  // namespace orbel::test
