/*
 * Takes the command-line text through a fixed series of gates and gives back an outcome with the
 * options gathered on the way. Registration comes first, then parsing, the module selection and
 * the name check; the first gate that ends the start-up returns at once, so the later ones do not
 * run. An unset hook is either replaced by the default box or its step is passed over.
 */
#include "app/startup/program_entry.h"

#include "app/startup/command_line.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/instance/pxi_resource_name.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/text_format.h"
#include "foundation/instance/usage_box.h"
#include "link/link_environment.h"
#include "platform/ipc/resource_name.h"

#include <cfenv>
#include <cstdlib>
#include <exception>

namespace orbel {

int ExitCodeOf(EntryOutcome outcome) {
  return outcome == EntryOutcome::Failed || outcome == EntryOutcome::AutomationFailed ? kStartupFailedExitCode : 0;
}

void SetFloatingPointEnvironment() {
  std::fesetround(FE_TONEAREST);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
  // Exception flags are sticky, so those raised before this point are cleared and later tests see
  // only new ones.
  std::feclearexcept(FE_ALL_EXCEPT);
}

bool UseOffscreenPlatformWithoutDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as unset, so an empty DISPLAY alone does not keep the
    // display platform.
    if (value && *value) return false;
  }
  // The overwrite argument must be 1: QT_QPA_PLATFORM may exist with an empty value, and with 0
  // setenv would succeed and leave it empty.
  return setenv("QT_QPA_PLATFORM", "offscreen", 1) == 0;
}

ServerSwitches ReadServerSwitches(std::string_view commandLine) {
  ServerSwitches switches;
  for (const std::string& word : SplitWords(commandLine)) {
    if (word.size() < 2 || (word.front() != '/' && word.front() != '-')) continue;
    const std::string_view name = std::string_view(word).substr(1);
    // A flag stays set once a word has matched, so "/regserver /automation" sets two flags and a
    // repeated word changes nothing.
    switches.regServer = switches.regServer || SameTextAscii(name, "regserver");
    switches.unregServer = switches.unregServer || SameTextAscii(name, "unregserver");
    switches.automation = switches.automation || SameTextAscii(name, "automation");
  }
  return switches;
}

std::optional<EntryOutcome> StartAutomationServer(std::string_view commandLine,
                                                  const ServerRegistration& registration) {
  const ServerSwitches switches = ReadServerSwitches(commandLine);
  if (!switches.regServer && !switches.unregServer) return std::nullopt;
  const ServerRun run = switches.regServer ? ServerRun::Register : ServerRun::Unregister;
  const bool done = !registration || registration(run);
  return done ? EntryOutcome::AutomationEnd : EntryOutcome::AutomationFailed;
}

std::string RefusedResourceText(const std::string& resourceName) { return "Error open PXI resource: " + resourceName; }

namespace {

void ShowStartupError(const EntryHooks& hooks, const std::string& text) {
  if (hooks.showError) hooks.showError(text);
  else ShowErrorBox(text);
}

EntryGate RunEntrySteps(std::string_view commandLine, const EntryHooks& hooks) {
  EntryGate gate;
  // A registration run ends here before parsing, so gate.options still holds its defaults.
  if (const std::optional<EntryOutcome> ended = StartAutomationServer(commandLine, hooks.registerServer)) {
    gate.outcome = *ended;
    return gate;
  }
  const auto showUsage = hooks.showUsage ? hooks.showUsage : std::function<void()>([] { ShowUsageBox(); });
  if (!ParseCommandLine(commandLine, gate.options, showUsage)) {
    gate.outcome = EntryOutcome::UsageShown;
    return gate;
  }
  if (hooks.selectModule && !hooks.selectModule(gate.options)) {
    gate.outcome = EntryOutcome::Cancelled;
    return gate;
  }
  // A name that is no plain name would reach file and lock names; the link refuses it too, but
  // only after the program had started on the "Common" data root.
  if (!platform::IsAcceptableResourceName(gate.options.resourceName)) {
    ShowStartupError(hooks, RefusedResourceText(gate.options.resourceName));
    gate.outcome = EntryOutcome::Failed;
    return gate;
  }
  // Reached only with an accepted name; every earlier return leaves the process's resource name as
  // it was.
  SetPxiResourceName(gate.options.resourceName);
  gate.outcome = EntryOutcome::Run;
  return gate;
}

}  // namespace

EntryGate PassEntryGate(std::string_view commandLine, const EntryHooks& hooks) {
  SetFloatingPointEnvironment();
  // What a step throws ends the start-up with its message, as the entry does for the modules.
  try {
    return RunEntrySteps(commandLine, hooks);
  } catch (const std::exception& e) {
    ShowStartupError(hooks, e.what());
  } catch (...) {
    ShowStartupError(hooks, "");
  }
  // A default gate carries Failed. The options filled before the throw are lost with the local
  // gate of RunEntrySteps.
  return EntryGate{};
}

}  // namespace orbel
