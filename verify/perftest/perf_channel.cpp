#include "verify/perftest/perf_channel.h"

#include "instrument/analyzer_context.h"
#include "model/channel/channel_accessors.h"
#include "trace/trace_accessors.h"
#include "verify/perftest/performance_test.h"

namespace orbel {

TChannel* PerfActiveChannel(const PerfTestSession& session) {
  const AnalyzerContext* ctx = session.context;
  return ctx && ctx->channels ? &GetActiveChannel(*ctx->channels) : nullptr;
}

TTrace& PerfActiveTrace(const PerfTestSession& session, int i) {
  return GetActiveChannelTrace(*session.context->channels, i);
}

}  // namespace orbel
