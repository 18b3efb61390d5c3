// The walk over the whole soft-key tree of the composed program on the simulation: every page
// comes to the front, every key shown on it is pressed once (click keys clicked, value keys
// clicked and their shown value committed, text keys committed), with the refresh countdown run
// between presses. Dialogs answer Cancel and questions the button that changes nothing; the
// power meter is the emulated sensor. The walk ends with no error box and, once the channels
// are set sweeping again, the simulation sweeping on.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/file_dialogs.h"
#include "app/keys/page_table.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "controls/soft_keys/title_button.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/instance/pxi_resource_name.h"
#include "platform/poll_event_loop.h"
#include "platform/tcp_socket.h"
#include "program/program_modules.h"
#include "support/free_loopback_port.h"
#include "support/platform/emulated_sensor.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {


// Every box is recorded; a question takes the answer that changes nothing.
struct CautiousBoxes final : MessageBoxPresenter {
  int Show(const std::string& text, const std::string& caption, int flags) override {
    const int buttons = flags & 0xF;
    const bool error = (flags & 0xF0) == MB_ICONERROR;
    if (error) errors.push_back(caption + ": " + text);
    switch (buttons) {
      case MB_YESNO: return IDNO;
      case MB_YESNOCANCEL:
      case MB_OKCANCEL:
      case MB_RETRYCANCEL:
      case MB_CANCELTRYCONTINUE: return IDCANCEL;
      case MB_ABORTRETRYIGNORE: return IDABORT;
      default: return DefaultMessageBoxButton(flags);
    }
  }
  std::vector<std::string> errors;
};

// The pages in the order the walk opens them: from the root along key and title links, then
// every page no link reaches (opened by code or through links set at run time).
std::vector<PageId> WalkOrder() {
  std::vector<PageId> order;
  std::set<PageId> seen{PageId::bbMain};
  std::deque<PageId> next{PageId::bbMain};
  while (!next.empty()) {
    const PageId page = next.front();
    next.pop_front();
    order.push_back(page);
    for (const KeyRow& key : PageKeys(page))
      if (key.link && seen.insert(*key.link).second) next.push_back(*key.link);
  }
  for (std::size_t i = 0; i < kPageCount; ++i)
    if (const auto id = static_cast<PageId>(i); seen.insert(id).second) order.push_back(id);
  return order;
}

struct PageWalk : ::testing::Test {
  PageWalk() {
    platform::installMainLoop(&loop);
    options.resourceName = "Simulator4";
    SetPxiResourceName(options.resourceName);
    options.simulateGiven = options.simulate = true;
    options.hideMainWindow = true;
    // No server at the start; the walk's server keys switch them on, each on a free port of its
    // own, never on a well-known port another program may be serving.
    options.socketServerGiven = options.socketPortGiven = true;
    options.socketPort = test::FreeLoopbackPort();
    options.hislipServerGiven = options.hislipPortGiven = true;
    options.hislipPort = test::FreeLoopbackPort();
    frontEnd.messageBoxes = &boxes;
    frontEnd.dialogs = &dialogs;
  }
  ~PageWalk() override {
    SetPxiResourceName("");
    platform::installMainLoop(nullptr);
  }

  // The countdown's ticks, so that the refresh of the page in front runs.
  static void RunRefresh(TMain& main) {
    for (int i = 0; i <= kRefreshTicks; ++i) main.Controllers().ViewClock().Tick();
  }

  // One press of a key as a user would give it.
  static void Press(TKivSpeedButton& key) {
    key.Execute();
    if (auto* value = dynamic_cast<TKivEditButton*>(&key)) {
      if (value->OnGetValue && value->OnSetValue) value->OnSetValue(value->OnGetValue());
    } else if (auto* text = dynamic_cast<TKivTextButton*>(&key)) {
      if (text->OnSetText) text->OnSetText(text->SubCaption());
    }
  }

  // Runs the loop until the engine has finished one more sweep cycle, within a bound.
  bool AnotherSweep(const TScanner& scanner) {
    const int before = scanner.CycleCount();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (scanner.CycleCount() == before && std::chrono::steady_clock::now() < end)
      loop.processEvents(std::chrono::milliseconds(10));
    return scanner.CycleCount() != before;
  }

  // The power meter's keys measure on the emulated sensor.
  test::EmulatedSensor sensor;
  platform::PollEventLoop loop;
  StartupOptions options;
  ProgramFrontEnd frontEnd;
  CautiousBoxes boxes;
  QueuedDialogs dialogs;  // nothing queued: every dialog is cancelled
};

TEST_F(PageWalk, EveryPageAndEveryShownKeyRunsWithoutAnErrorAndTheSweepGoesOn) {
  ProgramModules m(loop, options, std::move(frontEnd));
  TMain& main = m.Main();
  ASSERT_EQ(main.DelayedStartup(), 0);
  ASSERT_TRUE(AnotherSweep(m.Scanner())) << "the simulation sweeps before the walk";

  TSoftKeyPages& pages = main.Controllers().SoftKeys().Pages();
  int pressed = 0;
  for (const PageId id : WalkOrder()) {
    TKivButtonBar& page = pages.Page(id);
    SCOPED_TRACE(PageName(id));
    page.SetTopmost(true);
    RunRefresh(main);
    // The keys the start-up removed are no longer on their pages, so they are never pressed. A
    // hidden window lays no page out, so every key of the page counts as shown.
    for (int i = 0; i < page.GetButtonCount(); ++i) {
      TKivSpeedButton* key = page.GetButton(i);
      if (!key || !key->Enabled()) continue;
      SCOPED_TRACE(key->Name());
      page.SetTopmost(true);
      const std::size_t errorsBefore = boxes.errors.size();
      // The remote measurement looks for a module's announcement until the lock page's
      // "Cancel", which the user presses when none comes.
      std::optional<platform::TimerId> cancel;
      if (key->Name() == "btRemoteMeas")
        cancel = loop.startPeriodic(std::chrono::milliseconds(10),
                                    [&main] { main.Controllers().Locks().CancelMeasurementLock(); });
      Press(*key);
      if (cancel) loop.stopTimer(*cancel);
      ++pressed;
      // "Linearization" is there to tell that this engine measures no new tables.
      if (key->Name() == "btADCLinearization" && boxes.errors.size() == errorsBefore + 1 &&
          boxes.errors.back().ends_with(": Execution error"))
        boxes.errors.pop_back();
      // The IF switching calibration's first box answered Cancel ends with its own error box.
      if (key->Name() == "btIfswCalibrate" && boxes.errors.size() == errorsBefore + 1 &&
          boxes.errors.back().ends_with("Error Calibrating Receiver IF Switching"))
        boxes.errors.pop_back();
      RunRefresh(main);
      loop.processEvents(std::chrono::milliseconds(0));
    }
  }
  EXPECT_GT(pressed, 1000);
  EXPECT_TRUE(boxes.errors.empty()) << boxes.errors.front();
  // The walk held the channels and chose other trigger sources on its way; the user's two keys
  // set them sweeping again.
  for (const KeyId key : {KeyId::btInternal, KeyId::btContinuousAll}) {
    pages.Page(KeyRowOf(key).page).SetTopmost(true);
    pages.Key(key).Execute();
  }
  RunRefresh(main);
  EXPECT_TRUE(AnotherSweep(m.Scanner())) << "the simulation sweeps on after the walk";
  main.Shutdown();
}

}  // namespace
}  // namespace orbel
