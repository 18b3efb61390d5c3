#pragma once
// The first steps of the program entry, before any module exists: the floating-point
// environment, the automation server's start-up step, the command line, the module selection
// and the check of the chosen name. The entry calls PassEntryGate and goes on to create the
// program's modules only when it gives EntryOutcome::Run; otherwise it returns ExitCodeOf.
#include "app/startup/startup_options.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

enum class EntryOutcome {
  Run,           // go on with the options
  AutomationEnd, // the automation server was registered or removed: end
  AutomationFailed, // a registration run could not write the registry: end with code 1
  UsageShown,    // "/?": the usage was shown, nothing else is made
  Cancelled,     // the module selection was cancelled
  Failed,        // the start-up cannot go on (an error was shown)
};

// The process's exit code: 0 for a run that ends normally, the usage, a cancelled selection and
// a registration run that succeeded; 1 when the start-up or a registration run failed.
int ExitCodeOf(EntryOutcome outcome);
inline constexpr int kStartupFailedExitCode = 1;

// Rounding to nearest, every floating-point exception masked: faults give infinities and NaNs
// and never trap.
void SetFloatingPointEnvironment();

// Without DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, sets QT_QPA_PLATFORM to "offscreen", so
// the program runs its one GUI path on a machine without a display; true when it did. Call it
// before the Qt application exists: Qt picks its platform once.
bool UseOffscreenPlatformWithoutDisplay();

// The automation server's switches: a word of "/" or "-" and the switch as a whole word, in any
// case ("/RegServer", "-regserver"; not "REGSERVER" or "/REGSERVERX").
struct ServerSwitches {
  bool regServer = false;
  bool unregServer = false;
  bool automation = false;  // started by an activation: ends when its last object goes
};
ServerSwitches ReadServerSwitches(std::string_view commandLine);

enum class ServerRun { Register, Unregister };
// The registry work of a registration run; true when it succeeded.
using ServerRegistration = std::function<bool(ServerRun)>;

// The automation server's start-up step: a registration run when the words ask for one
// (registering wins over removing), which ends the program with AutomationEnd, or
// AutomationFailed when the run failed; nothing otherwise. Without a registration nothing is
// written and the run succeeds.
std::optional<EntryOutcome> StartAutomationServer(std::string_view commandLine, const ServerRegistration& registration);

// The link's own text for a module name it refuses.
std::string RefusedResourceText(const std::string& resourceName);

struct EntryHooks {
  // Shows the usage ("/?"); foundation's ShowUsageBox by default.
  std::function<void()> showUsage;
  // The module selection; true: go on with the options it set. None: the options stay.
  std::function<bool(StartupOptions&)> selectModule;
  // Shows a start-up error; the foundation's error box by default.
  std::function<void(const std::string&)> showError;
  // The automation server's registration runs (the program's; none in most tests).
  ServerRegistration registerServer;
};

struct EntryGate {
  EntryOutcome outcome = EntryOutcome::Failed;
  StartupOptions options;
};

// Runs the steps in order on the command-line text. On Run the chosen module's name is the
// process's resource name (SetPxiResourceName), so the data folders follow it. An exception of
// a step is shown as a start-up error (its message) and gives Failed.
EntryGate PassEntryGate(std::string_view commandLine, const EntryHooks& hooks);

}  // namespace orbel
