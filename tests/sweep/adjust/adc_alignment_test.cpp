// The ADC alignment: its programme, the verdict of a pass, and the engine's passes on scripted
// replies.
#include "sweep/adjust/adc_alignment.h"

#include "link/device.h"
#include "sweep/scanner/scanner.h"
#include "support/sweep/scanner_test_access.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orbel {
namespace {

TEST(AdcAlignment, ProgrammeHoldsTwoRangesOfTwoStates) {
  const TCommandList p = LoadAlignProgramme();
  ASSERT_EQ(p.size(), 12u);
  const std::uint16_t codes[12] = {0xFFFC, 0x0000, 0x0001, 0x8000, 0x8001, 0xFFFF,
                                   0xFFFC, 0x4000, 0x4001, 0xC000, 0xC001, 0xFFFF};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(p[i].Code(), codes[i]) << i;
  EXPECT_EQ(p[0].U8(4), 0);
  EXPECT_EQ(p[6].U8(4), 1);
  // The two states differ in their synthesizer bytes.
  EXPECT_NE(p[1].U32(18), p[3].U32(18));
  EXPECT_EQ(p[1].U32(18), p[5].U32(18));
}

TEST(AdcAlignment, LevelsAndVerdicts) {
  EXPECT_EQ(AlignLevel(0, 0), -200);
  EXPECT_NEAR(AlignLevel(0.1f, 0), -20, 1e-5);
  EXPECT_NEAR(AlignLevel(3, 4), 10 * std::log10(25.0), 1e-9);
  struct Case {
    int pass;
    std::array<double, 4> levels;
    TAlignVerdict verdict;
  } cases[] = {
      {1, {-50, -5, -48, -6}, TAlignVerdict::Aligned},   // differences 45 and 42
      {1, {-45, -5, -48, -6}, TAlignVerdict::Again},     // exactly 40
      {1, {-50, -5, -20, -6}, TAlignVerdict::Again},     // one receiver short
      {20, {-50, -5, -20, -6}, TAlignVerdict::Again},
      {21, {-50, -5, -48, -6}, TAlignVerdict::GiveUp},  // too many passes, good levels or not
      {1, {-200, -200, -48, -6}, TAlignVerdict::GiveUp}, // no signal in state 0
      {1, {-150, -61, -148, -6}, TAlignVerdict::GiveUp},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JudgeAlignPass(c.pass, c.levels), c.verdict) << c.pass << " " << c.levels[0] << " " << c.levels[1];
}

// Replies of one pass: per receiver r, its state-0 and state-1 points with the reference wave
// amplitudes given, then the range's end.
std::vector<TReply> PassReplies(double r0State1, double r0State0, double r1State1, double r1State0) {
  std::vector<TReply> replies;
  auto point = [&](std::uint16_t code, double amplitude) {
    TReply r;
    r.SetCode(code);
    const std::size_t at = (code & 0x4000) != 0 ? 28 : 20;
    r.SetF32(at, static_cast<float>(amplitude));
    // The other receiver's wave is not read.
    r.SetF32(at == 20 ? 28 : 20, 123.0f);
    replies.push_back(r);
  };
  auto end = [&] {
    TReply r;
    r.SetCode(reply::EndOfRange);
    replies.push_back(r);
  };
  TReply step;
  step.SetCode(0xFFFC);
  replies.push_back(step);
  point(0x0000, r0State0);
  point(0x8000, r0State1);
  end();
  replies.push_back(step);
  point(0x4000, r1State0);
  point(0xC000, r1State1);
  end();
  return replies;
}

class AlignmentPasses : public ::testing::Test {
protected:
  AlignmentPasses() : scanner(device, TLinkContext{&device, nullptr, {}, {}, nullptr}) {
    TScannerTestAccess::Alignment(scanner).Begin([this] { ++starts; });
  }
  void Pass(const std::vector<TReply>& replies) {
    TScannerTestAccess::Alignment(scanner).BeginPass({});  // what each pass's start does
    scanner.HandleAlignReplies(replies);
  }
  TDevice device;
  TScanner scanner;
  int starts = 0;
};

TEST_F(AlignmentPasses, RepeatsUntilAlignedThenStartsOnce) {
  Pass(PassReplies(0.1, 1.0, 0.1, 1.0));  // 20 dB apart
  EXPECT_EQ(scanner.Alignment().Passes(), 1);
  EXPECT_EQ(starts, 0);
  EXPECT_NEAR(scanner.Alignment().Levels()[0], -20, 1e-5);
  EXPECT_NEAR(scanner.Alignment().Levels()[1], 0, 1e-5);
  // A pass whose replies come in two batches counts its ranges across them.
  const auto good = PassReplies(std::pow(10, -50 / 20.0), std::pow(10, -5 / 20.0), std::pow(10, -48 / 20.0),
                                std::pow(10, -6 / 20.0));
  TScannerTestAccess::Alignment(scanner).BeginPass({});
  scanner.HandleAlignReplies(std::span(good).first(4));
  EXPECT_EQ(scanner.Alignment().Passes(), 1);
  scanner.HandleAlignReplies(std::span(good).subspan(4));
  EXPECT_EQ(scanner.Alignment().Passes(), 2);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(scanner.Status().Checks().ADCAlignOk);
  EXPECT_FALSE(scanner.Alignment().Deferring());
  EXPECT_NEAR(scanner.Alignment().Levels()[3], -6, 1e-4);
  // Late replies start nothing again.
  Pass(good);
  EXPECT_EQ(starts, 1);
}

TEST_F(AlignmentPasses, GivingUpStillStartsAndMarksTheFailure) {
  struct Case {
    int passesBefore;
    std::vector<TReply> replies;
  } cases[] = {
      {20, PassReplies(0.001, 1, 0.001, 1)},  // the 21st pass
      {0, PassReplies(0.001, 0, 0.001, 1)},   // (0, 0) in state 0: -200 dB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passesBefore);
    starts = 0;
    TScannerTestAccess::Checks(scanner).ADCAlignOk = true;
    TScannerTestAccess::SetDeferredStart(scanner, [this] {
      ++starts;
      // The start-up runs before the flag is set: it sees the alignment still as good.
      EXPECT_TRUE(scanner.Status().Checks().ADCAlignOk);
    });
    TScannerTestAccess::SetAlignPasses(scanner, c.passesBefore);
    Pass(c.replies);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(scanner.Status().Checks().ADCAlignOk);
  }
}

}  // namespace
}  // namespace orbel
