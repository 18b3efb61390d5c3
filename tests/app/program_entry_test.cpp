/*
 * Runs the program's start-up gate on command lines, with hooks in place of the usage text, the
 * error message and the module selection, and checks the outcome, the exit code and which hooks
 * were called. A start that runs leaves its resource name in the process-wide PXI name, while a
 * failed one must leave the earlier name alone. The other tests cover steps that change the
 * process itself, the floating-point environment and the choice of Qt platform from environment
 * variables. As this state outlives a test, the PXI name is cleared and the variables are put back
 * afterwards.
 */
#include "app/program_entry.h"

#include "foundation/abort.h"
#include "foundation/pxi_resource_name.h"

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
  // The automation switches are taken with a slash or a dash and in mixed case, and win over "/?".
  // The malformed names fail only after the selection was asked, as it may still supply the name.
  const GateCase cases[] = {
      {"PXI1Slot5 /simulate:on", true, EntryOutcome::Run, 0, true},
      {"", true, EntryOutcome::Run, 0, true},  // the selection names Simulator1
      {"", false, EntryOutcome::Cancelled, 0, true},
      {"PXI1Slot5 /?", true, EntryOutcome::UsageShown, 0, false},
      {"/regserver", true, EntryOutcome::AutomationEnd, 0, false},
      {"-UnRegServer /?", true, EntryOutcome::AutomationEnd, 0, false},
      {"../x", true, EntryOutcome::Failed, 1, true},
      {"a\\b", true, EntryOutcome::Failed, 1, true},
  };
  for (const GateCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A known name set before each case shows whether the gate replaced it.
    SetPxiResourceName("before");
    int usage = 0, asked = 0;
    std::string error;
    EntryHooks hooks;
    hooks.showUsage = [&] { ++usage; };
    hooks.showError = [&](const std::string& text) { error = text; };
    hooks.selectModule = [&](StartupOptions& o) {
      ++asked;
      // Like a user's choice, this fills in a name only where the command line gave none, so
      // "../x" reaches the name check unchanged.
      if (o.resourceName.empty()) o.resourceName = "Simulator1", o.simulateGiven = o.simulate = true;
      return c.selectionAnswers;
    };
    const EntryGate gate = PassEntryGate(c.text, hooks);
    EXPECT_EQ(gate.outcome, c.outcome);
    EXPECT_EQ(ExitCodeOf(gate.outcome), c.exitCode);
    EXPECT_EQ(asked, c.selectionAsked ? 1 : 0);
    EXPECT_EQ(usage, c.outcome == EntryOutcome::UsageShown ? 1 : 0);
    if (c.outcome == EntryOutcome::Failed) {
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

TEST(ProgramEntry, AThrowingStepFailsTheStartUpWithItsMessage) {
  std::vector<std::string> errors;
  EntryHooks hooks;
  hooks.showError = [&](const std::string& text) { errors.push_back(text); };
  // The return type is spelled out because a body that only throws would be deduced as void.
  hooks.selectModule = [](StartupOptions&) -> bool { throw EAbort("Cannot create file x"); };
  EXPECT_EQ(PassEntryGate("", hooks).outcome, EntryOutcome::Failed);
  // A thrown value that is no exception object has no message; the failure is still reported, with
  // an empty text.
  hooks.selectModule = [](StartupOptions&) -> bool { throw 42; };
  EXPECT_EQ(PassEntryGate("", hooks).outcome, EntryOutcome::Failed);
  EXPECT_EQ(errors, (std::vector<std::string>{"Cannot create file x", ""}));
}

TEST(ProgramEntry, FloatingPointFaultsNeverTrap) {
  SetFloatingPointEnvironment();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // Volatile keeps the compiler from working out the results itself, so the operations run under
  // the environment just set.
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
    // The old value is copied before the variable changes, since setenv may invalidate the pointer
    // from getenv. An empty optional means the variable was not set, which differs from set but
    // empty.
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
    // Built anew for each case and undone at its end, which also takes back the platform the
    // tested function may have set.
    EnvValue d("DISPLAY", c.display), w("WAYLAND_DISPLAY", c.wayland), p("QT_QPA_PLATFORM", c.platform);
    EXPECT_EQ(UseOffscreenPlatformWithoutDisplay(), c.picked);
    const char* after = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(after ? std::string(after) : std::string("(none)"), c.platformAfter ? c.platformAfter : "(none)");
  }
}

}  // namespace
}  // namespace orbel::test
