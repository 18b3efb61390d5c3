#pragma once
// The reset of the whole analyzer that the remote reset asks: the session's preset (without a
// session the installed window services' preset), then every channel in use on hold.
namespace orbel {

class TAnalyzer;

// The session's preset; without a session the installed window services' preset.
void PresetAnalyzer(TAnalyzer* analyzer);
void ResetAnalyzer(TAnalyzer* analyzer = nullptr);

}  // namespace orbel
