#pragma once
// The sweep engine's stored settings as values: the trigger, reference and output keys a
// state carries, and the power trip that "Setup.dat" keeps. The members are in the order of
// their keys; each initialiser is the key's default, read by the key tables
// (scanner_settings.cpp), so no default is written twice. The engine derives from both
// privately: its own files read the settings by name, everyone else through its Settings() and
// PowerTrip(), and only its setters change them. The token tables beside them are their text forms.
#include "foundation/settings/setting_tokens.h"

namespace orbel {

struct TScannerSettings {
  bool ReferenceSource = false;
  int ExtRefRoute = 0;  // written as an integer, read back as a switch (0 or 1)
  bool RFOut = true;
  int TriggerSource = 0;
  int TriggerScope = 0;
  int TriggerEvent = 0;
  int TriggerPolarity = 0;
  int TriggerPosition = 0;
  int OutTrigRoute = 0;
  int InTrigRoute = 0;
  double TriggerDelay = 0;
  bool OutTrigEnable = false;
  int OutTrigPolarity = 0;
  int OutTrigFunction = 3;
  bool PortSwitchDelayEnable = true;
  bool AvgTrigger = false;
  // Saved with a state but never restored from one.
  int CycleTimeMethod = 0;
};

struct TScannerPowerTrip {
  bool PowerTripAtOverload = false;
};

// The text forms of the coded settings (SCPI and key texts).
// The engine's trigger sources ("TriggerSource").
inline constexpr int kTriggerSourceInternal = 0;
inline constexpr int kTriggerSourceExternal = 1;
inline constexpr int kTriggerSourceManual = 2;
inline constexpr int kTriggerSourceBus = 3;
inline constexpr SettingToken kTriggerSourceTokens[] = {{"INT", kTriggerSourceInternal},
                                                        {"EXT", kTriggerSourceExternal},
                                                        {"MAN", kTriggerSourceManual},
                                                        {"BUS", kTriggerSourceBus}};
inline constexpr SettingToken kTriggerScopeTokens[] = {{"ALL", 0}, {"ACT", 1}};
// Of the trigger input and of the trigger output.
inline constexpr SettingToken kTriggerPolarityTokens[] = {{"NEG", 0}, {"POS", 1}};
inline constexpr SettingToken kTriggerPositionTokens[] = {{"BSAM", 0}, {"BSET", 1}};
inline constexpr SettingToken kOutTrigFunctionTokens[] = {{"BSET", 0}, {"BSAM", 1}, {"ASAM", 2},
                                                          {"RTRG", 3}, {"ESWP", 4}, {"MEAS", 5}};
// Of the trigger input and output lines ("STAR" is an input only).
inline constexpr SettingToken kTriggerRouteTokens[] = {{"SMB", 0},   {"STAR", 1},  {"TRIG0", 2}, {"TRIG1", 3},
                                                       {"TRIG2", 4}, {"TRIG3", 5}, {"TRIG4", 6}, {"TRIG5", 7},
                                                       {"TRIG6", 8}, {"TRIG7", 9}};
inline constexpr SettingToken kReferenceSourceTokens[] = {{"INT", 0}, {"EXT", 1}};
inline constexpr SettingToken kExtRefRouteTokens[] = {{"REAR", 0}, {"FRON", 1}};
inline constexpr SettingToken kCycleTimeMethodTokens[] = {{"AVER", 0}, {"MAXH", 1}};

}  // namespace orbel
