// The calibration and verification dates on the emulated module: the record read and shown,
// intervals and next dates kept consistent, "Set Date" on a fake clock, the record written
// (an invalid date as unset) and read back after a link reboot, a failed write shown.
#include "verify/calver/cal_and_ver_dates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/foundation/recorded_box_texts.h"
#include "foundation/time/calendar.h"
#include "support/platform/fake_system_clock.h"
#include "support/sweep/swept_channels.h"

namespace orbel::test {
namespace {

// Drives the date form against an emulated analyzer module: the record is read, edited, written
// and read again. Each test connects first and then builds a form through Shown(), which loads
// what the module holds at that moment, so a second form shows what a write stored. Dates are
// doubles that count days, so an interval is added as a plain number and the time of day is a
// fraction. The fixture also records the texts of message boxes and sets the clock, which lets the
// tests check errors and "Set Date" without a user.
double Day(int y, int m, int d) { return *DateValueOf({y, m, d}); }


class CalAndVerDatesOnModule : public ::testing::Test {
protected:
  // A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test runs on
  // and reports its own failures too.
  void Connect() { ASSERT_TRUE(swept.Connect()); }
  TCalAndVerDates Shown() {
    TCalAndVerDates form(*swept.scanner, swept.device);
    form.FormShow();
    return form;
  }

  SweptChannels swept{SweepBackend::EmulatedModule};
  RecordedBoxTexts boxes;
  FakeSystemClock clock;
};

TEST_F(CalAndVerDatesOnModule, ShowsTheRecordAndKeepsIntervalsAndNextDatesConsistent) {
  Connect();
  TCalAndVerDates form = Shown();
  EXPECT_NE(form.Preamble().find("Serial Number: "), std::string::npos) << form.Preamble();
  EXPECT_FALSE(form.Summary().empty());
  EXPECT_TRUE(form.WriteEnabled());
  // The module's record: 2024/03/15, 12 days, 24 days.
  EXPECT_EQ(form.LastVerDate(), Day(2024, 3, 15));
  EXPECT_EQ(form.VerIntervalText(), "12");
  EXPECT_EQ(form.NextVerDate(), Day(2024, 3, 27));
  EXPECT_EQ(form.CalIntervalText(), "24");
  EXPECT_TRUE(form.VerDatesShown());

  // Kept from before the edits, because a later row moves the form's own last date.
  const double last = form.LastVerDate();
  // The rows run in order on one form and build on each other. The row that moves the last date by
  // 10 needs the 400 days set just before it: 10 + 400 gives last + 410. Out of range numbers are
  // limited (99999 to 36525, -5 to 0), while text without a number falls back to a default, 1095
  // for calibration and 365 for verification.
  const struct {
    const char* name;
    std::function<void()> edit;
    std::function<bool()> holds;
  } cases[] = {
      {"calibration interval 99999", [&] { form.CalIntervalChanged("99999"); },
       [&] { return form.CalIntervalText() == "36525" && form.NextCalDate() == form.LastCalDate() + 36525; }},
      {"calibration interval -5", [&] { form.CalIntervalChanged("-5"); }, [&] { return form.CalIntervalText() == "0"; }},
      {"calibration interval emptied", [&] { form.CalIntervalChanged(""); },
       [&] { return form.CalIntervalText() == "1095"; }},
      {"verification interval abc", [&] { form.VerIntervalChanged("abc"); },
       [&] { return form.VerIntervalText() == "365" && form.NextVerDate() == last + 365; }},
      {"next date before the last", [&] { form.NextVerDateChanged(last - 3); },
       [&] { return form.VerIntervalText() == "0" && form.NextVerDate() == last; }},
      {"next date 400 days and hours later", [&] { form.NextVerDateChanged(last + 400.7); },
       [&] { return form.VerIntervalText() == "400" && form.NextVerDate() == last + 400; }},
      {"last date moved, interval kept", [&] { form.LastVerDateChanged(last + 10); },
       [&] { return form.VerIntervalText() == "400" && form.NextVerDate() == last + 410; }},
      {"next calibration date chosen", [&] { form.NextCalDateChanged(form.LastCalDate() + 30.2); },
       [&] { return form.CalIntervalText() == "30"; }},
  };
  for (const auto& c : cases) {
    c.edit();
    EXPECT_TRUE(c.holds()) << c.name;
  }
}

TEST_F(CalAndVerDatesOnModule, SetDateWritesAndReadsBackAfterALinkReboot) {
  Connect();
  TCalAndVerDates form = Shown();
  form.VerIntervalChanged("100");
  clock.now = {2025, 2, 3, 12, 0, 0};
  form.SetDateClick();
  EXPECT_TRUE(form.VerDatesShown());
  // Noon is half a day, so the last date ends in .5 and the next one, 100 days on, keeps that
  // half.
  EXPECT_DOUBLE_EQ(form.LastVerDate(), Day(2025, 2, 3) + 0.5);
  EXPECT_DOUBLE_EQ(form.NextVerDate(), Day(2025, 2, 3) + 100.5);
  form.WriteClick();
  EXPECT_TRUE(form.WriteMark());
  form.CalIntervalChanged("700");
  EXPECT_FALSE(form.WriteMark()) << "a change removes the mark";
  form.WriteClick();
  ASSERT_TRUE(boxes.shown.empty());

  swept.scanner->Disconnect();
  Connect();
  TCalAndVerDates again = Shown();
  // Compared with the whole day: the noon fraction shown before the write does not come back from
  // the record.
  EXPECT_EQ(again.LastVerDate(), Day(2025, 2, 3));
  EXPECT_EQ(again.VerIntervalText(), "100");
  EXPECT_EQ(again.CalIntervalText(), "700");

  // A last verification date that is not valid is stored as unset.
  again.LastVerDateChanged(Day(1999, 12, 31));
  again.WriteClick();
  EXPECT_TRUE(again.WriteMark());
  const TCalAndVerDates unset = Shown();
  // An unset date reads back as the same 1999/12/31, so this line cannot tell unset from stored;
  // the dates not being shown does. The interval of 100 is kept all the same.
  EXPECT_EQ(unset.LastVerDate(), Day(1999, 12, 31));
  EXPECT_FALSE(unset.VerDatesShown());
  EXPECT_EQ(unset.VerIntervalText(), "100");
}

TEST_F(CalAndVerDatesOnModule, FailuresShowTheirErrorAndNotReadyShowsNothingValid) {
  Connect();
  TCalAndVerDates form = Shown();
  form.VerIntervalChanged("50");
  // Set after the form has loaded its record, so the load has succeeded before the write fails.
  ASSERT_TRUE(swept.Command("memory fault write-fail 1"));
  form.WriteClick();
  EXPECT_FALSE(form.WriteMark());
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Error writing EEPROM"});
  EXPECT_EQ(form.VerIntervalText(), "50") << "the values stay";

  // A block failing its check reads as nothing stored.
  ASSERT_TRUE(swept.Command("memory fault bad-readback 1"));
  const TCalAndVerDates damaged = Shown();
  // Nothing stored gives 0, not the 365 that an edit without a number gives.
  EXPECT_EQ(damaged.VerIntervalText(), "0");
  EXPECT_FALSE(damaged.VerDatesShown());

  swept.scanner->Disconnect();
  const TCalAndVerDates notReady = Shown();
  EXPECT_NE(notReady.Preamble().find("Analyzer not ready."), std::string::npos);
  EXPECT_TRUE(notReady.Summary().empty());
  EXPECT_FALSE(notReady.CalDatesShown() || notReady.VerDatesShown());
  EXPECT_EQ(notReady.CalIntervalText(), "0");
  EXPECT_EQ(notReady.VerIntervalText(), "0");
  EXPECT_FALSE(notReady.WriteEnabled());
}

}  // namespace
}  // namespace orbel::test
