#pragma once
// The values a channel keeps of its own in its state section: each declared once, with its
// default, beside the one table that saves and loads them in the order of the file.
#include "foundation/settings/settings_table.h"

namespace orbel {

// How coupled markers line up ("MarkerAlign"); horizontal only while markers are coupled.
enum MarkerAlignments { kMarkerAlignVertical = 0, kMarkerAlignHorizontal = 1, kMarkerAlignNone = 2 };  // "VERT", "HOR", "NONE"

struct ChannelSettings {
  int ActiveTraceIndex = 0;
  bool MarkersCoupled = true;
  bool MarkersSearchRangeCoupled = true;
  bool MarkerActiveOnly = true;
  int MarkerAlign = kMarkerAlignNone;  // a MarkerAlignments code
  bool FunctionDomainCouple = false;
  double VelocityFactor = 1.0;
  double CoaxLoss = 0.0;
  double LossFrequency = 1e9;
  int SelectedCable = -1;
  bool CableCorrection = false;
  bool BalProperty = false;
};

// What the state section holds: the settings and the number of traces, which the channel
// keeps as its children rather than as a value.
struct ChannelKeys : ChannelSettings {
  int TraceCount = 1;
};

const SettingsTable<ChannelKeys>& ChannelKeyTable();

}  // namespace orbel
