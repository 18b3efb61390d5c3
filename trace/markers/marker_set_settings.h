#pragma once
// The stored settings of a trace's markers as values, with the codes they hold: one marker's
// keys ("<section>\Marker<i>") and the set's keys in the trace's own section. The members are
// in the order of their keys; each initialiser is the key's default, read by the key tables
// (marker_state.cpp), so no default is written twice. The token tables beside them are the
// text forms of their codes.
#include "foundation/settings/setting_tokens.h"

namespace orbel {

// A marker's search kinds ("MarkerSearch").
enum MarkerSearchKinds {
  kSearchMax = 0,
  kSearchMin = 1,
  kSearchLargestPeak = 2,
  kSearchPeakLeft = 3,
  kSearchPeakRight = 4,
  kSearchPeak = 5,
  kSearchTarget = 6,
  kSearchTargetLeft = 7,
  kSearchTargetRight = 8,
};
// Target transitions and peak polarities.
enum TransitionKinds { kTransitionPositive = 0, kTransitionNegative = 1, kTransitionBoth = 2 };
// The bandwidth search's kind ("BandwidthType") and reference ("BandwidthRef").
enum BandwidthTypes { kBandwidthBandPass = 0, kBandwidthNotch = 1 };
enum BandwidthRefs { kBandwidthRefMax = 0, kBandwidthRefMarker = 1, kBandwidthRefMin = 2 };

// The SCPI and key texts of the codes. "PEAK" selects the plain peak search; the largest-peak
// search has no text of its own and reads as "PEAK".
inline constexpr SettingToken kMarkerSearchTokens[] = {{"MAX", kSearchMax},         {"MIN", kSearchMin},
                                                       {"PEAK", kSearchPeak},       {"LPE", kSearchPeakLeft},
                                                       {"RPE", kSearchPeakRight},   {"TARG", kSearchTarget},
                                                       {"LTAR", kSearchTargetLeft}, {"RTAR", kSearchTargetRight},
                                                       {"PEAK", kSearchLargestPeak}};
inline constexpr SettingToken kTransitionTokens[] = {
    {"POS", kTransitionPositive}, {"NEG", kTransitionNegative}, {"BOTH", kTransitionBoth}};
inline constexpr SettingToken kBandwidthTypeTokens[] = {{"BPAS", kBandwidthBandPass}, {"NOTC", kBandwidthNotch}};
inline constexpr SettingToken kBandwidthRefTokens[] = {
    {"MAX", kBandwidthRefMax}, {"MARK", kBandwidthRefMarker}, {"MIN", kBandwidthRefMin}};

struct TraceMarkerSettings {
  bool Enabled = false;
  double Position = 0.5;
  bool Tracking = false;
  bool TargetLine = false;
  int MarkerSearch = kSearchMax;
  double TargetValue = 0.0;
  int TargetTrans = kTransitionBoth;
  int PeakPolarity = kTransitionPositive;
  double PeakExcursion = 1.0;
};

struct TraceMarkerSetSettings {
  bool BandwidthSearch = false;
  double BandwidthValue = -3.0;
  int BandwidthType = kBandwidthBandPass;
  int BandwidthRef = kBandwidthRefMax;
  bool SearchRange = false;
  bool SearchRangeLines = false;
  bool Statistics = false;
  bool StatRange = false;
  int StatStart = 0, StatStop = 1;
  bool Flatness = false;
  int FlatnessStart = 0, FlatnessStop = 1;
  bool RFFilterStats = false;
  int PassbandStart = 0, PassbandStop = 1;
  int StopbandStart = 2, StopbandStop = 3;
  // Their defaults are the analyzer model's range at the moment (the set takes it when made).
  double SearchMin = 0.0, SearchMax = 0.0;
  // Hidden in the set by its ActiveMarkerIndex(); only SetActiveMarker writes it.
  int ActiveMarkerIndex = 0;
  bool Discrete = false;
  bool MemoryValue = false;
};

}  // namespace orbel
