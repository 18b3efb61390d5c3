/*
 * Picks a set's active marker and gives each trace index a preset parameter, which saving and
 * loading share as the default of the section's keys.
 */
#include "model/channel/channel_trace.h"

#include "foundation/settings/fast_ini.h"
#include "foundation/settings/write_ini.h"

namespace orbel {

namespace {
// The remainder keeps the sign in C++, so 2 is added to bring -1 to 1.
int PortModulo2(int p) { return ((p % 2) + 2) % 2; }
}  // namespace

int SelectActiveMarker(ChannelMarkerSet& set, int active, int switched) {
  if (set.Marker(switched).IsEnabled()) return switched;
  if (set.Marker(active).IsEnabled()) return active;
  for (int i = 0; i < set.MarkerCount(); ++i)
    if (set.Marker(i).IsEnabled()) return i;
  return 0;
}

// Indexes 0 to 3 give receiver/source 0/0, 1/0, 0/1 and 1/1; index 4 starts over.
TraceParameter PresetParameterOf(int index) { return {kMeasSParameter, PortModulo2(index), PortModulo2(index / 2)}; }

void SaveTraceParameter(TFastIni& store, const std::string& section, int index, const TraceParameter& p) {
  const TraceParameter preset = PresetParameterOf(index);
  WriteIniInteger(store, section, "MeasType", preset.kind, p.kind);
  WriteIniInteger(store, section, "RPort", preset.receiver, p.receiver);
  WriteIniInteger(store, section, "SPort", preset.source, p.source);
}

// The index must be the one used for saving, since a left-out key takes the preset of the index
// given here.
TraceParameter LoadTraceParameter(const TFastIni& store, const std::string& section, int index) {
  const TraceParameter preset = PresetParameterOf(index);
  return {store.ReadInteger(section, "MeasType", preset.kind), store.ReadInteger(section, "RPort", preset.receiver),
          store.ReadInteger(section, "SPort", preset.source)};
}

}  // namespace orbel
