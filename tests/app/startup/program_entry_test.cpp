/*
 * Feeds literal command lines to the start-up gate and checks the outcome, the exit code and which
 * hooks ran. The hooks only count, record or answer, so a row shows both what the gate decided and
 * whom it asked on the way. The server switches, the option parser, the floating-point set-up and
 * the choice of display platform are also tested on their own. The resource name and the
 * environment variables belong to the whole process, so the tests that change them put a value
 * back afterwards.
 */
#include "app/startup/program_entry.h"

#include "app/startup/command_line.h"

#include "foundation/abort.h"
#include "foundation/instance/pxi_resource_name.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace orbel::test {
namespace {

struct GateCase {
  const char* text;
  bool selectionAnswers;  // what the module selection answers when it is asked
  EntryOutcome outcome;
  int exitCode;
  bool selectionAsked;
};

TEST(ProgramEntry, GateOutcomesAndExitCodes) {
  // The order of the checks shows in the rows: "-UnRegServer /?" ends as a registration run
  // without showing the usage, and "/?" ends before the selection is asked. "../x" passes the
  // selection and fails only afterwards, so it expects both a question and exit code 1.
  const GateCase cases[] = {
      {"PXI1Slot5 /simulate:on", true, EntryOutcome::Run, 0, true},
      {"", true, EntryOutcome::Run, 0, true},  // the selection names Simulator1
      {"", false, EntryOutcome::Cancelled, 0, true},
      {"PXI1Slot5 /?", true, EntryOutcome::UsageShown, 0, false},
      {"/regserver", true, EntryOutcome::AutomationEnd, 0, false},
      {"-UnRegServer /?", true, EntryOutcome::AutomationEnd, 0, false},
      {"/Automation PXI1Slot5", true, EntryOutcome::Run, 0, true},
      {"../x", true, EntryOutcome::Failed, 1, true},
      {"a\\b", true, EntryOutcome::Failed, 1, true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A known name before each row shows whether a failed row changed it; otherwise the previous
    // row's name would still be there.
    SetPxiResourceName("before");
    int usage = 0, asked = 0;
    std::string error;
    EntryHooks hooks;
    hooks.showUsage = [&] { ++usage; };
    hooks.showError = [&](const std::string& text) { error = text; };
    // The gate asks even when the line already names a resource, and the hook edits the options in
    // place. It fills in a name only where none was given.
    hooks.selectModule = [&](StartupOptions& o) {
      ++asked;
      if (o.resourceName.empty()) o.resourceName = "Simulator1", o.simulateGiven = o.simulate = true;
      return c.selectionAnswers;
    };
    const EntryGate gate = PassEntryGate(c.text, hooks);
    EXPECT_EQ(gate.outcome, c.outcome);
    EXPECT_EQ(ExitCodeOf(gate.outcome), c.exitCode);
    EXPECT_EQ(asked, c.selectionAsked ? 1 : 0);
    EXPECT_EQ(usage, c.outcome == EntryOutcome::UsageShown ? 1 : 0);
    if (c.outcome == EntryOutcome::Failed) {
      // The gate hands back the rejected name in its options, so "../x" gives "Error open PXI
      // resource: ../x".
      EXPECT_EQ(error, "Error open PXI resource: " + gate.options.resourceName);
      EXPECT_EQ(PxiResourceName(), "before");  // the data root was never moved to that name
    } else {
      EXPECT_EQ(error, "");
    }
    if (c.outcome == EntryOutcome::Run) {
      EXPECT_EQ(PxiResourceName(), gate.options.resourceName);
    }
  }
  SetPxiResourceName("");
}

struct SwitchCase {
  const char* text;
  std::optional<ServerRun> run;  // the registration run it starts
  bool automation;
};

TEST(ProgramEntry, ServerSwitchesAsWholeWordsAndTheOptionsAroundThem) {
  const SwitchCase cases[] = {
      {"/REGSERVER", ServerRun::Register, false},
      {"-regserver", ServerRun::Register, false},
      {"/RegServer", ServerRun::Register, false},
      {"REGSERVER", std::nullopt, false},
      {"/REGSERVERX", std::nullopt, false},
      {"/REG", std::nullopt, false},
      {"-UnRegServer", ServerRun::Unregister, false},
      {"/unregserver /regserver", ServerRun::Register, false},
      {"/Automation", std::nullopt, true},
      {"-AUTOMATION PXI1Slot5", std::nullopt, true},
      {"/Automationx", std::nullopt, false},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<ServerRun> runs;
    // A returned value means the process ends with that outcome; no value means the start-up goes
    // on, as it does for "/Automation".
    const auto ended = StartAutomationServer(c.text, [&](ServerRun run) {
      runs.push_back(run);
      return true;
    });
    EXPECT_EQ(ended.has_value(), c.run.has_value());
    // Comparing the whole list also catches a second run: "/unregserver /regserver" must register
    // and do nothing else.
    if (c.run) EXPECT_EQ(runs, std::vector<ServerRun>{*c.run});
    else EXPECT_TRUE(runs.empty());
    EXPECT_EQ(ReadServerSwitches(c.text).automation, c.automation);
  }
  // A failed run ends with code 1; a run without registration succeeds.
  const auto failed = StartAutomationServer("/regserver", [](ServerRun) { return false; });
  ASSERT_TRUE(failed.has_value());
  EXPECT_EQ(ExitCodeOf(*failed), 1);
  EXPECT_EQ(StartAutomationServer("-unregserver", nullptr), EntryOutcome::AutomationEnd);

  // The option parser drops all three switches and reads the options around them.
  StartupOptions options;
  // The switches stand before, between and after the options, so a parser that stopped at one, or
  // took one for the resource name, would fail here.
  ASSERT_TRUE(ParseCommandLine("/regserver PXI1Slot5 -unregserver /simulate:on /Automation /socketport:6000", options,
                               [] {}));
  EXPECT_EQ(options.resourceName, "PXI1Slot5");
  EXPECT_TRUE(options.simulate);
  EXPECT_EQ(options.socketPort, 6000);
}

TEST(ProgramEntry, AThrowingStepFailsTheStartUpWithItsMessage) {
  std::vector<std::string> errors;
  EntryHooks hooks;
  hooks.showError = [&](const std::string& text) { errors.push_back(text); };
  hooks.selectModule = [](StartupOptions&) -> bool { throw EAbort("Cannot create file x"); };
  EXPECT_EQ(PassEntryGate("", hooks).outcome, EntryOutcome::Failed);
  // An int carries no message, so the gate must catch every type and still report once, with an
  // empty text.
  hooks.selectModule = [](StartupOptions&) -> bool { throw 42; };
  EXPECT_EQ(PassEntryGate("", hooks).outcome, EntryOutcome::Failed);
  EXPECT_EQ(errors, (std::vector<std::string>{"Cannot create file x", ""}));
}

TEST(ProgramEntry, FloatingPointFaultsNeverTrap) {
  SetFloatingPointEnvironment();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // volatile keeps the compiler from working out the results itself, so the operations run under
  // the environment just set. With a trap enabled they would end the process instead of failing a
  // check.
  volatile double zero = 0.0, big = std::numeric_limits<double>::max();
  EXPECT_TRUE(std::isinf(1.0 / zero));
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isinf(big * 2.0));
#if defined(__GLIBC__)
  EXPECT_EQ(fegetexcept(), 0);
#endif
}

// Sets or removes a variable for the object's life.
class EnvValue {
public:
  EnvValue(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because setenv and unsetenv may invalidate the pointer
    // that getenv returned.
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvValue() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
    else unsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  // No value means the variable was absent, which the destructor restores by removing it; a
  // variable that was set but empty comes back empty.
  std::optional<std::string> saved_;
};

TEST(ProgramEntry, OffscreenOnlyWithoutAnyDisplay) {
  struct Case {
    const char* display;
    const char* wayland;
    const char* platform;
    bool picked;
    const char* platformAfter;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, true, "offscreen"},
      {"", "", "", true, "offscreen"},  // empty values name no display
      {":0", nullptr, nullptr, false, nullptr},
      {nullptr, "wayland-0", nullptr, false, nullptr},
      {nullptr, nullptr, "xcb", false, "xcb"},
  };
  for (const Case& c : cases) {
    // The third object also undoes what the tested call writes to QT_QPA_PLATFORM, so no row sees
    // the previous row's choice.
    EnvValue d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland), p("QT_QPA_PLATFORM", c.platform);
    EXPECT_EQ(UseOffscreenPlatformWithoutDisplay(), c.picked);
    const char* after = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(after ? std::string(after) : std::string("(none)"), c.platformAfter ? c.platformAfter : "(none)");
  }
}

}  // namespace
}  // namespace orbel::test
