/*
 * Tests the splash, the about box and the measurement wait on an event loop with a manual clock,
 * so twelve seconds pass without real waiting. The splash reports its end through a callback that
 * the tests count. The about texts are built from a plain set of facts and need no loop. The
 * measurement wait gets its ending from a callback posted to the loop, and that test installs the
 * loop as the main loop and takes it out again at the end.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "app/about_texts.h"
#include "app/startup/intro.h"
#include "app/waiting_for.h"
#include "foundation/time/calendar.h"
#include "foundation/fobject.h"
#include "foundation/localisation/temperature_units.h"
#include "foundation/numerics/numeric.h"
#include "link/device.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "platform/poll_event_loop.h"

namespace orbel::test {
namespace {

using namespace std::chrono_literals;

class StartupForms : public ::testing::Test {
protected:
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  int closes = 0;
};

TEST_F(StartupForms, TheSplashClosesAfterTwelveSecondsOrSoonWhenHiddenOrReady) {
  TIntro shown(loop, false, true, [this] { ++closes; });
  EXPECT_TRUE(shown.Shown());
  // 11999 ms is one short of the limit; the next step reaches 12000 ms exactly, and the close must
  // come then.
  loop.advanceClock(11999ms);
  loop.processEvents(0ns);
  EXPECT_EQ(closes, 0);
  loop.advanceClock(1ms);
  loop.processEvents(0ns);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(shown.Closed());
  shown.CloseSoon();  // once closed it stays closed
  loop.processEvents(1s);
  EXPECT_EQ(closes, 1);

  struct Case {
    bool hidden, logo;
  };
  // Either reason alone keeps the splash from showing: the first row is hidden, the second has no
  // logo. The close callback still comes once.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    closes = 0;
    TIntro quick(loop, c.hidden, c.logo, [this] { ++closes; });
    EXPECT_FALSE(quick.Shown());
    loop.processEvents(10ms);
    EXPECT_EQ(closes, 1);
  }
  closes = 0;
  TIntro ready(loop, false, true, [this] { ++closes; });
  // Three seconds are well short of twelve, so the close that follows can come only from
  // CloseSoon.
  loop.advanceClock(3s);
  ready.CloseSoon();
  loop.processEvents(10ms);
  EXPECT_EQ(closes, 1);
}

TEST_F(StartupForms, TheAboutBoxShowsSerialRevisionAndTemperatureOnlyWhileConnected) {
  AboutFacts facts;
  facts.modelName = "PXI9";
  facts.connected = true;
  facts.serialNumber = 4321;
  facts.hardwareRevision = 3;
  facts.temperatureCelsius = 41.5;
  const AboutTexts on = MakeAboutTexts(facts);
  EXPECT_EQ(on.title, "PXI9 Network Analyzer");
  EXPECT_EQ(on.serial, "Serial Number: 00004321");
  EXPECT_EQ(on.revision, "Hardware Revision: 3");
  // The expected text goes through the same unit conversion and rounding, so the check holds
  // whichever temperature unit is set.
  EXPECT_EQ(on.temperature, "Temperature: " + std::to_string(RoundSaturated(ToDisplayTemperature(41.5))) + " " +
                                GetTemperatureUnitText());
  // rfind with position 0 tests only for the prefix, so the version number itself is not fixed
  // here.
  EXPECT_EQ(on.version.rfind("Software Version: ", 0), 0u);

  // The revision 3 and the temperature 41.5 stay in the facts, so their empty texts below come
  // from the lost connection alone.
  facts.connected = false;
  facts.serialNumber.reset();
  const AboutTexts off = MakeAboutTexts(facts);
  EXPECT_EQ(off.serial, "Serial Number: ");
  EXPECT_EQ(off.revision, "Hardware Revision: ");
  EXPECT_EQ(off.temperature, "Temperature: ");
}

TEST_F(StartupForms, TheAboutBoxShowsTheVerificationDatesOfTheRecord) {
  const double march15 = *DateValueOf({2024, 3, 15});
  struct Case {
    const char* what;
    std::optional<double> date;
    int interval;
    std::string last, next;
  };
  // The interval counts days: 365 days after 15 March 2024 is 15 March 2025, since the leap day
  // lies before the start. Without a usable last date the next one stays empty too, even with an
  // interval of 365.
  const Case cases[] = {
      {"both dates", march15, 365, LocalShortDateText(march15), LocalShortDateText(*DateValueOf({2025, 3, 15}))},
      {"no interval", march15, 0, LocalShortDateText(march15), ""},
      {"record unread", std::nullopt, 365, "", ""},
      {"date not set", 0.0, 365, "", ""},
      {"before 2000", *DateValueOf({1999, 12, 31}), 365, "", ""},
  };
  for (const auto& c : cases) {
    AboutFacts facts;
    facts.lastVerificationDate = c.date;
    facts.verificationInterval = c.interval;
    const AboutTexts t = MakeAboutTexts(facts);
    EXPECT_EQ(t.lastVerification, "Last verification date: " + c.last) << c.what;
    EXPECT_EQ(t.nextVerification, "Next verification date: " + c.next) << c.what;
  }
  // If the formatter returned nothing, the rows with dates above would compare empty texts and
  // still pass.
  EXPECT_FALSE(LocalShortDateText(march15).empty());
}

TEST_F(StartupForms, WaitMeasurementIsTrueOnCompletionAndFalseOnAbortOrCancel) {
  platform::installMainLoop(&loop);
  auto channel = CreateFObject<TChannel>(nullptr, nullptr);
  TScanRange& range = *channel->ScanRange;
  TWaitingFor wait(loop);
  // CancelledThenDone: the sweep completes in the pass after Cancel, which still holds.
  enum class End { Done, Aborted, Cancelled, CancelledThenDone };
  struct Case {
    End end;
    bool expected;
  };
  for (const Case c : {Case{End::Done, true}, Case{End::Aborted, false}, Case{End::Cancelled, false},
                       Case{End::CancelledThenDone, false}}) {
    int requests = 0;
    range.Raw().OnSweepRequest = [&](TRawScanRange& r, int) {
      ++requests;
      // The ending is posted, not called directly, so it arrives once the wait is running. The row
      // is captured by value because the callback runs after this handler has returned.
      loop.post([&, c] {
        if (c.end == End::Done) r.NotifySweepDone();
        if (c.end == End::Aborted) r.NotifySweepAborted();
        if (c.end == End::Cancelled || c.end == End::CancelledThenDone) wait.Cancel();
        // This runs right after Cancel in the same callback, and the completion must not turn the
        // cancelled wait into a success.
        if (c.end == End::CancelledThenDone) r.NotifySweepDone();
      });
    };
    EXPECT_EQ(wait.WaitMeasurement(range.Raw()), c.expected);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(wait.Text(), "Measurement in Progress...");
    EXPECT_FALSE(range.Raw().OnSweepDone);  // a late end reaches no finished wait
    EXPECT_FALSE(range.Raw().OnSweepAborted);
  }
  // The handler refers to a row's local counter, which no longer exists, so it must go before
  // another sweep can be requested.
  range.Raw().OnSweepRequest = nullptr;
  // The loop belongs to the fixture and is destroyed after the test body, so the global pointer to
  // it is cleared first.
  platform::installMainLoop(nullptr);
}

}  // namespace
}  // namespace orbel::test
