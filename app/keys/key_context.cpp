#include "app/keys/key_context.h"

#include "app/main_window.h"
#include "foundation/errors.h"
#include "instrument/analyzer.h"
#include "trace/trace_accessors.h"

namespace orbel {

KeyContext::KeyContext(TMain& main) : main_(&main), session_(&main.Context()) {}

TChannel& KeyContext::ActiveChannel() const {
  const TAnalyzer& analyzer = Analyzer();
  const int active = analyzer.ActiveView();
  if (!analyzer.HasChannel(active)) throw ChannelIndexOutOfRange();
  return analyzer.Channel(active);
}

TScanRange& KeyContext::Range() const { return *ActiveChannel().ScanRange; }

TTrace& KeyContext::ActiveTrace() const { return AsTrace(ActiveChannel().ActiveTrace()); }

}  // namespace orbel
