#pragma once
// The analyzer session of a connection: the one its parser's context gives (the session
// operations of instrument/session_operations.h on it). The preset, the reset, the state and
// calibration files, the Touchstone and CSV files and their options run on it. A parser composed without one (tools, tests) has neither analyzer nor window: the preset
// does nothing, the options read as their defaults and are not kept, a state recall finds no
// file, a state save writes none, and the other files raise "No main window" (200), as they
// did before the session existed.
#include <functional>
#include <string>

namespace orbel {

class CScpiParser;
class TAnalyzer;
struct AnalyzerStateKeys;

// Null without a context or without an analyzer in it.
TAnalyzer* SessionAnalyzer(const CScpiParser& parser);
// The session's analyzer; "No main window" (200) without one.
TAnalyzer& RequiredSessionAnalyzer(const CScpiParser& parser);
// The session's state keys; their defaults without a session.
const AnalyzerStateKeys& SessionStateKeys(const CScpiParser& parser);
// The change made on the session's analyzer; without one it is not kept.
void ChangeSession(const CScpiParser& parser, const std::function<void(TAnalyzer&)>& change);
// The session's load-frequency switch of the Touchstone loads; off without a session.
bool SessionTouchLoadFrequency(const CScpiParser& parser);

void PresetSession(const CScpiParser& parser);
// The preset, then every channel in use on hold (*RST).
void ResetSession(const CScpiParser& parser);
// A resolved path inside the data root; the recall returns whether the file existed.
bool RecallSessionState(const CScpiParser& parser, const std::string& path);
void SaveSessionState(const CScpiParser& parser, const std::string& path);

}  // namespace orbel
