#pragma once
// A trace's stored settings as one value, with the codes they hold: what a state section
// carries of a trace besides its parameter, its format scales, its markers and its tables.
// The members are in the order of their keys; each initialiser is the setting's default, read
// by the key table (trace_state.cpp), so no default is written twice. Units that need a
// setting or a code include this header, not the whole trace.
#include "foundation/settings/setting_tokens.h"
#include "model/media_code.h"

namespace orbel {

// What the trace shows ("TraceDisplay").
enum TraceDisplayCodes { kDisplayData = 0, kDisplayMemory = 1, kDisplayDataAndMemory = 2, kDisplayOff = 3 };
// Whether the trace's data, or its memory, is shown in a display mode.
inline constexpr bool TraceDisplayShowsData(int display) {
  return display == kDisplayData || display == kDisplayDataAndMemory;
}
inline constexpr bool TraceDisplayShowsMemory(int display) {
  return display == kDisplayMemory || display == kDisplayDataAndMemory;
}
// What a trace shows once its data or its memory is switched on or off, the other part kept.
inline constexpr int TraceDisplayWithData(int display, bool on) {
  const bool memory = TraceDisplayShowsMemory(display);
  return on ? (memory ? kDisplayDataAndMemory : kDisplayData) : (memory ? kDisplayMemory : kDisplayOff);
}
inline constexpr int TraceDisplayWithMemory(int display, bool on) {
  const bool data = TraceDisplayShowsData(display);
  return on ? (data ? kDisplayDataAndMemory : kDisplayMemory) : (data ? kDisplayData : kDisplayOff);
}
// Distance units (the delay media are model/media_code.h's).
enum EDDistUnitCodes { kDistMeters = 0, kDistFeet = 1, kDistInches = 2 };
// Trace x-axis kinds beyond the sweep types 0..3.
enum XAxisKinds { kAxisSeconds = 4, kAxisMeters = 5, kAxisFeet = 6 };

inline constexpr int kMaxMemories = 8;

struct TraceSettings {
  int DataMath = 4;
  double PhaseOffset = 0.0;
  double ElectricalDelay = 0.0;
  double EDVelocityFactor = 1.0;
  double EDCutoff = 0.0;
  int EDDistUnits = kDistMeters;
  int EDMedia = kMediaCoaxial;
  bool Conversion = false;
  int ConvFunction = 0;
  int FormatType = 0;
  bool Transform = false;
  bool Gating = false;
  int RefTrackMethod = 0;
  bool ReferenceLevelTrack = false;
  bool Smoothing = false;
  double SmoAperture = 1.0;
  int TraceDisplay = kDisplayData;
  double TransformStart = -1e-8, TransformStop = 1e-8;
  double TransformKiser = 6.0;
  int TransformType = 0;
  bool ExtrapolateDC = true;
  double DCValue = 1.0;
  double GatingStart = -1e-8, GatingStop = 1e-8;
  int GatingType = 0;
  int GatingShape = 1;
  bool LimitTest = false, BandLimitTest = false, RippleLimitTest = false, PeakLimitsTest = false;
  double MarkerXPos = 0.0, MarkerYPos = 0.0;
  int TransformUnit = 0;
  int ReflectionType = 0;
  bool Balun = false;
  int HoldType = 0;
  bool StackMemory = false;
  int ActiveMemory = 0;
  int BalMeas[4] = {0, 0, 0, 0};
};

// The text forms of the coded settings (SCPI and key texts).
inline constexpr SettingToken kConvFunctionTokens[] = {{"ZREF", 0}, {"ZTR", 1},  {"YREF", 2}, {"YTR", 3},
                                                       {"INV", 4},  {"ZTSH", 5}, {"YTSH", 6}, {"CONJ", 7}};
inline constexpr SettingToken kTransformUnitTokens[] = {{"SEC", 0}, {"MET", 1}, {"FEET", 2}};
inline constexpr SettingToken kReflectionTypeTokens[] = {{"RTR", 0}, {"OWAY", 1}};
inline constexpr SettingToken kGatingShapeTokens[] = {{"MAX", 3}, {"WIDE", 2}, {"NORM", 1}, {"MIN", 0}};
inline constexpr SettingToken kGatingTypeTokens[] = {{"BPAS", 0}, {"NOTC", 1}};
inline constexpr SettingToken kHoldTypeTokens[] = {{"OFF", 0}, {"MAX", 1}, {"MIN", 2}};
inline constexpr SettingToken kEDMediaTokens[] = {{"COAX", kMediaCoaxial}, {"WAV", kMediaWaveguide}};
inline constexpr SettingToken kEDDistUnitsTokens[] = {{"MET", kDistMeters}, {"FEET", kDistFeet}, {"INCH", kDistInches}};

}  // namespace orbel
