#pragma once
// Finding and starting the analyzer program for a session.
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orbel::zelna {

// "Path" under HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE, "Software\Stellwicktech\PXI Orbel";
// a value that is not the absolute path of an executable regular file counts as missing; else
// "../app/orbel" from the folder of this library.
std::string AnalyzerPath();

// A name the program takes as its resource name as it stands: acceptable to the link, without
// blanks or tabs (its command line splits there) and not beginning with "-" (an option).
bool IsStartableResourceName(const std::string& name);

// The words of the start: path, resource name, "/simulate:on|off", "/visible:on|off".
std::vector<std::string> StartWords(const std::string& path, const std::string& resource, bool simulate,
                                    bool visible);

// A started program: its id and its start time (/proc), so that it is only ever signalled
// while that process is the one this call started.
struct StartedProgram {
  pid_t pid = 0;
  unsigned long long startTime = 0;
};
std::optional<StartedProgram> StartAnalyzer(const std::vector<std::string>& words);
// SIGTERM to it while its start time still matches.
void TerminateStarted(const StartedProgram& program);

}  // namespace orbel::zelna
