/*
 * Locates the analyzer program, builds its command line, starts it detached and can later end it.
 * A started program is remembered by process id and start time together, since the system may give
 * an id to another process once the first has gone. Paths are checked for being executable right
 * before the start, so a path from AnalyzerPath may still be refused there.
 */
#include "ividriver/session/analyzer_program.h"

#include "platform/ipc/process.h"
#include "platform/ipc/registry.h"
#include "platform/ipc/resource_name.h"

#include <dlfcn.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace orbel::zelna {

namespace {

constexpr const char* kUserKey = "HKEY_CURRENT_USER\\Software\\Stellwicktech\\PXI Orbel";
constexpr const char* kMachineKey = "HKEY_LOCAL_MACHINE\\Software\\Stellwicktech\\PXI Orbel";

bool isExecutableFile(const std::string& path) {
  // A relative path would depend on the client's current folder, so it is refused before the file
  // is looked at.
  if (path.empty() || path.front() != '/') return false;
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// Reads the start time from the process's stat line in /proc; nothing comes back when the process
// is gone or the line is too short.
std::optional<unsigned long long> startTimeOf(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  // The command name may hold blanks and ")": the fields after its last ")" count.
  const auto close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 1));
  std::string field;
  // Field 3 (state) is the first after the name; the start time is field 22.
  for (int i = 3; i < 22; ++i)
    if (!(fields >> field)) return std::nullopt;
  unsigned long long start = 0;
  if (!(fields >> start)) return std::nullopt;
  return start;
}

}  // namespace

std::string AnalyzerPath() {
  // The user's value goes first, and one that names no executable file falls through to the
  // machine's.
  for (const char* key : {kUserKey, kMachineKey})
    if (const auto value = platform::ReadRegistryValue(key, "Path"); value && isExecutableFile(*value)) return *value;
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&AnalyzerPath), &info) != 0 && info.dli_fname) {
    std::error_code ec;
    const auto library = std::filesystem::canonical(info.dli_fname, ec);
    // Links are resolved first, so the folder is that of the real library: /opt/x/lib/a.so leads
    // to /opt/x/app/orbel. Whether that file exists is not checked here.
    if (!ec) return (library.parent_path().parent_path() / "app" / "orbel").string();
  }
  return {};
}

bool IsStartableResourceName(const std::string& name) {
  return platform::IsAcceptableResourceName(name) && name.find_first_of(" \t") == std::string::npos &&
         name.front() != '-';
}

std::vector<std::string> StartWords(const std::string& path, const std::string& resource, bool simulate,
                                    bool visible) {
  // The path comes first because StartAnalyzer takes the first word as the program to run and
  // passes the whole list as its arguments.
  return {path, resource, simulate ? "/simulate:on" : "/simulate:off", visible ? "/visible:on" : "/visible:off"};
}

std::optional<StartedProgram> StartAnalyzer(const std::vector<std::string>& words) {
  if (words.empty() || !isExecutableFile(words.front())) return std::nullopt;
  const auto pid = platform::spawnDetached(words.front(), words);
  if (!pid) return std::nullopt;
  // A start time that cannot be read is stored as 0. The start still counts as successful, but
  // TerminateStarted then sends no signal unless the process reports 0 as well.
  StartedProgram p{*pid, startTimeOf(*pid).value_or(0)};
  return p;
}

void TerminateStarted(const StartedProgram& program) {
  // For kill, an id of 0 or below addresses a group of processes, so a default-constructed
  // StartedProgram must stop here.
  if (program.pid <= 0) return;
  const auto now = startTimeOf(program.pid);
  if (now && *now == program.startTime) ::kill(program.pid, SIGTERM);
}

}  // namespace orbel::zelna
