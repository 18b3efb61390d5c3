#pragma once
// The sweep engine of a connection: its parser's context's (the session's engine), or, for a
// parser composed without one (tools, tests), the installed one (SessionScanner's rule,
// instrument/session_operations.h). The commands that act on the engine reach it here.
namespace orbel {

class CScpiParser;
class TScanner;
struct TScannerPowerTrip;
struct TScannerSettings;

// Null when the session has no engine.
TScanner* FindSessionEngine(const CScpiParser& parser);
// "Analyzer not ready" (240) without one.
TScanner& SessionEngine(const CScpiParser& parser);
const TScannerSettings& SessionEngineSettings(const CScpiParser& parser);
const TScannerPowerTrip& SessionEnginePowerTrip(const CScpiParser& parser);

}  // namespace orbel
