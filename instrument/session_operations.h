#pragma once
// What a front end's session is: the engine and channels of its context (a SCPI connection's,
// an automation object's), or, for a front end composed without them (tools, tests), the
// installed ones. Operations that every front end runs on its session read them here, so the
// fallback is decided in one place.
#include <functional>
#include <string>

namespace orbel {

class ChannelViews;
class TAnalyzer;
class TChannelStore;
class TECal;
class TPowerMeter;
class TScanner;
struct AnalyzerContext;
struct AnalyzerStateKeys;

// Null when the session has no engine (none made yet, or destroyed).
TScanner* SessionScanner(const AnalyzerContext* context);
// The same engine; "Analyzer not ready" (240) without one, so every front end refuses alike.
TScanner& RequiredSessionScanner(const AnalyzerContext* context);
// The context's channel windows, else its analyzer's channels, else the installed ones.
ChannelViews& SessionChannels(const AnalyzerContext* context);
// The context's channel registers; "No channel registers" (200) without them (there are no
// process-wide ones).
TChannelStore& SessionChannelStore(const AnalyzerContext* context);
// The context's power meter (null when it has none); without a context the installed one.
TPowerMeter* SessionPowerMeter(const AnalyzerContext* context);
// The context's calibration module front end; null without a context or a front end in it
// (there is no process-wide one).
TECal* FindSessionECalOf(const AnalyzerContext* context);
// An engine and Ready().
bool SessionReady(const AnalyzerContext* context);
// The frequency-offset adjustment of channel (0-based) of the session's channels; without a
// ready engine nothing happens, whatever the channel number.
void ExecuteSessionOffsetAdjust(const AnalyzerContext* context, int channel);
// Single sweeps end on hold, continuous channels keep running (ABOR, the automation ABORt).
void AbortSessionSweeps(const AnalyzerContext* context);

// The session's analyzer: the preset, the reset and the state files run on it. A front end
// composed without one (tools, tests) has none: the preset does nothing, the state keys read as
// their defaults and a change of them is not kept, a recall finds no file, a save writes none.
TAnalyzer* SessionAnalyzer(const AnalyzerContext* context);
// The same analyzer; "No main window" (200) without one, for the files only it writes.
TAnalyzer& RequiredSessionAnalyzer(const AnalyzerContext* context);
const AnalyzerStateKeys& SessionStateKeys(const AnalyzerContext* context);
void ChangeSession(const AnalyzerContext* context, const std::function<void(TAnalyzer&)>& change);
void PresetSession(const AnalyzerContext* context);
// The preset, then every channel in use on hold (*RST).
void ResetSession(const AnalyzerContext* context);
// A resolved path inside the data root; the recall returns whether the file existed.
bool RecallSessionState(const AnalyzerContext* context, const std::string& path);
void SaveSessionState(const AnalyzerContext* context, const std::string& path);

}  // namespace orbel
