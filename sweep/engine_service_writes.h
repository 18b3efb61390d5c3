#pragma once
// The engine's service writes of the RF and LO control data (SERV:RFCTL:SLOP, SERV:LOCTL:SLOP,
// SERV:LOCTL:PWRC and their automation members): one operation for every front end.
#include <string>

namespace orbel {

class TScanner;

enum class EngineServiceWrite { RfControlData, LoPowerFromFile };

// "Execution Error" (200) without an engine or when the engine does not take the write (no
// model does: the file is never opened).
void WriteEngineServiceData(TScanner* engine, EngineServiceWrite write, const std::string& text);

}  // namespace orbel
