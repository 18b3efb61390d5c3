#pragma once
// The analyzer session of a connection: the one its parser's context gives. The preset, the
// reset and the state files run on it; a parser composed without one (tools, tests) runs them
// through the installed window services, as they ran before the session existed.
#include <string>

namespace orbel {

class CScpiParser;
class TAnalyzer;

// Null without a context or without an analyzer in it.
TAnalyzer* SessionAnalyzer(const CScpiParser& parser);
void PresetSession(const CScpiParser& parser);
// The preset, then every channel in use on hold (*RST).
void ResetSession(const CScpiParser& parser);
// A resolved path inside the data root; the recall returns whether the file existed.
bool RecallSessionState(const CScpiParser& parser, const std::string& path);
void SaveSessionState(const CScpiParser& parser, const std::string& path);

}  // namespace orbel
