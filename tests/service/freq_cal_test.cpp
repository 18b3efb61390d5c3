// The reference frequency adjustment on the emulated module: typed coefficients clamped and sent
// as 0xFFF1 at once, the block at address 14 written, read back after a link reboot, and a
// failed write shown as "Error writing EEPROM".
#include "service/freq_cal.h"

#include <string>
#include <vector>

#include "support/foundation/recorded_box_texts.h"
#include "support/scpi/sweep_host.h"

namespace orbel::test {
namespace {


class FreqCalOnModule : public SweepHost {
protected:
  // Byte 2 of the last 0xFFF1 record the module logged, or -1 for none.
  int LastSent() {
    const auto lines = swept.Logged("control 0xfff1 ");
    if (lines.empty()) return -1;
    return std::stoi(lines.back().substr(std::string("control 0xfff1 ").size()));
  }
  RecordedBoxTexts boxes;
};

TEST_F(FreqCalOnModule, TypedCoefficientsAreClampedSentWrittenAndReadBack) {
  Connect();
  TFreqCal form(scanner);
  form.FormShow();
  EXPECT_EQ(form.Coefficient(), -128) << "the module's stored 0x80";
  const struct {
    const char* typed;
    int coefficient;
    int sent;  // byte 2 of the record, -1 when nothing new goes out
  } cases[] = {{"200", 127, 127}, {"-200", -128, 128}, {"abc", -128, -1}, {"", -128, -1},
               {"99999999999999999999", 127, 127}, {"-1", -1, 255}, {"-1", -1, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    swept.Command("log clear");
    form.EditChanged(c.typed);
    EXPECT_EQ(form.Coefficient(), c.coefficient);
    if (c.sent >= 0) ASSERT_TRUE(RunUntil([&] { return LastSent() == c.sent; }));
    else EXPECT_EQ(LastSent(), -1);
  }
  form.WriteClick();
  EXPECT_TRUE(form.WriteMark());
  EXPECT_TRUE(boxes.shown.empty());
  form.SetCoefficient(3);
  EXPECT_FALSE(form.WriteMark()) << "a change removes the mark";

  // The stored byte 0xFF reads -1, also after the link was closed and opened again.
  scanner->Disconnect();
  Connect();
  TFreqCal again(scanner);
  again.FormShow();
  EXPECT_EQ(again.Coefficient(), -1);
  EXPECT_FALSE(again.WriteMark());
}

TEST_F(FreqCalOnModule, AFailedWriteShowsItsErrorAndLeavesNoMark) {
  Connect();
  TFreqCal form(scanner);
  form.FormShow();
  form.SetCoefficient(12);
  Command("memory fault write-fail 1");
  form.WriteClick();
  EXPECT_FALSE(form.WriteMark());
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"Error writing EEPROM"});

  // A failed read shows 0 and no box.
  Command("memory fault read-fail 1");
  TFreqCal unread(scanner);
  unread.FormShow();
  EXPECT_EQ(unread.Coefficient(), 0);
  EXPECT_EQ(boxes.shown.size(), 1u);

  TFreqCal none(nullptr);
  none.FormShow();
  EXPECT_EQ(none.Coefficient(), 0);
  none.SetCoefficient(5);
  none.WriteClick();
  EXPECT_FALSE(none.WriteMark());
  EXPECT_EQ(boxes.shown.size(), 2u);
}

}  // namespace
}  // namespace orbel::test
