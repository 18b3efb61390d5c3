#pragma once
// The reset of the whole analyzer that the remote reset asks: the session's preset, then every
// channel in use on hold. Without a session (a parser composed without a context) nothing is
// preset, as the window-less stand-in did before the session existed.
namespace orbel {

class TAnalyzer;

// The session's preset; nothing without a session.
void PresetAnalyzer(TAnalyzer* analyzer);
void ResetAnalyzer(TAnalyzer* analyzer = nullptr);

}  // namespace orbel
