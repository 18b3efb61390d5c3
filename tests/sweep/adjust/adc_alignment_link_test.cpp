// The ADC alignment over the link: a model type 5 analyzer on a scripted module whose reference
// waves answer the alignment programme, better with every alignment step it is sent.
#include "support/link/scripted_scanner.h"
#include "sweep/adjust/adc_alignment.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace orbel::test {
namespace {

constexpr std::uint16_t kAlignStep = cmd::AlignRepeat;

double Amplitude(double dB) { return std::pow(10.0, dB / 20); }

class AlignmentOnLink : public ScannerOnScriptedModule {
protected:
  // Each point of the programme answers at its receiver's reference wave: state 0 at
  // `state0` dB, state 1 `firstGap` dB lower plus 15 dB for every alignment step since the
  // last reference record.
  void ScriptLevels(double state0, double firstGap) {
    module->ScriptReplies(kAlignStep, [this](const TCmdRequest&) {
      ++steps;
      return std::vector<TReply>{};
    });
    module->ScriptReplies(cmd::Reference, [this](const TCmdRequest& c) {
      steps = 0;
      TReply r;
      r.SetCode(c.Code());
      return std::vector<TReply>{r};
    });
    for (std::uint16_t code : {0x0000, 0x0001, 0x8000, 0x8001, 0x4000, 0x4001, 0xC000, 0xC001})
      module->ScriptReplies(code, [this, state0, firstGap](const TCmdRequest& c) {
        const bool receiver1 = (c.Code() & 0x4000) != 0, state1 = (c.Code() & 0x8000) != 0;
        const double dB = state1 ? state0 - firstGap - 15 * steps : state0;
        TReply r;
        r.SetCode(c.Code());
        r.SetF32(receiver1 ? 28 : 20, static_cast<float>(Amplitude(dB)));
        r.SetF32(receiver1 ? 20 : 28, 0.5f);  // the other receiver's wave is not read
        return std::vector<TReply>{r};
      });
  }
  // The programme's step records the module got: one pair per pass.
  int PassesSent() const { return static_cast<int>(CommandsOf(cmd::Step).size()) / 2; }

  std::atomic<int> steps{0};
};

TEST_F(AlignmentOnLink, PassesUntilBothReceiversDifferEnoughThenStartsOnce) {
  TScanner& s = MakeScanner(5);
  // Gaps of 5, 20, 35 and 50 dB: the fourth pass is the first above 40 dB.
  ScriptLevels(-5, 5);
  ASSERT_TRUE(ConnectAndStart());
  EXPECT_EQ(s.Alignment().Passes(), 4);
  EXPECT_EQ(PassesSent(), 4);
  EXPECT_EQ(CommandsOf(kAlignStep).size(), 3u);
  EXPECT_TRUE(s.Status().Checks().ADCAlignOk);
  EXPECT_FALSE(s.Alignment().Deferring());
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(s.Alignment().Levels()[0], -55, 1e-4);
  EXPECT_NEAR(s.Alignment().Levels()[1], -5, 1e-4);
  EXPECT_NEAR(s.Alignment().Levels()[2], -55, 1e-4);
  EXPECT_NEAR(s.Alignment().Levels()[3], -5, 1e-4);
  // Every pass sends the programme as it stands in the resource, with the source on first.
  ASSERT_TRUE(Flush());
  const TCommandList programme = LoadAlignProgramme();
  const auto commands = Commands();
  std::size_t firstPass = 0;
  while (firstPass < commands.size() && commands[firstPass].Bytes != programme[0].Bytes) ++firstPass;
  ASSERT_LE(firstPass + programme.size(), commands.size());
  for (std::size_t i = 0; i < programme.size(); ++i)
    EXPECT_EQ(commands[firstPass + i].Bytes, programme[i].Bytes) << i;
  ASSERT_GT(firstPass, 0u);
  EXPECT_EQ(commands[firstPass - 1].Code(), cmd::SourceOutput);
  EXPECT_EQ(commands[firstPass - 1].U8(2), 1);
  // The reference goes out before the alignment, the reset only in the start-up after it.
  const auto reset = std::find_if(commands.begin(), commands.end(),
                                  [](const TCmdRequest& c) { return c.Code() == cmd::AdcZeroing; });
  ASSERT_NE(reset, commands.end());
  EXPECT_GT(reset - commands.begin(), static_cast<std::ptrdiff_t>(firstPass + 4 * programme.size()));
}

TEST_F(AlignmentOnLink, GivingUpStillStartsOnceAndMarksTheFailure) {
  struct Case {
    const char* name;
    double state0, firstGap;
    int passes;
  } cases[] = {
      {"no signal in state 0", -70, 5, 1},
      {"never enough apart", -5, -400, 21},  // the gap shrinks with every step
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scanner.reset();
    module = std::make_shared<TScriptedModule>();
    starts = 0;
    TScanner& s = MakeScanner(6);
    ScriptLevels(c.state0, c.firstGap);
    ASSERT_TRUE(ConnectAndStart());
    EXPECT_EQ(s.Alignment().Passes(), c.passes);
    EXPECT_EQ(PassesSent(), c.passes);
    EXPECT_FALSE(s.Status().Checks().ADCAlignOk);
    EXPECT_EQ(starts, 1);
  }
}

TEST_F(AlignmentOnLink, OtherModelsAndTheSimulationStartWithoutAlignment) {
  TScanner& s = MakeScanner(7);
  ScriptLevels(-5, 5);
  ASSERT_TRUE(ConnectAndStart());
  EXPECT_EQ(PassesSent(), 0);
  EXPECT_EQ(s.Alignment().Passes(), 0);
  EXPECT_TRUE(s.Status().Checks().ADCAlignOk);
}

TEST_F(AlignmentOnLink, AReferenceChangeAlignsAgainBeforeTheSweepResumes) {
  TScanner& s = MakeScanner(5);
  ScriptLevels(-5, 5);
  ASSERT_TRUE(ConnectAndStart());
  ASSERT_TRUE(Flush());
  const std::size_t before = Commands().size();
  int changes = 0;
  s.OnSettingsChanged = [&] { ++changes; };

  s.SetReferenceSource(true);
  // Counted afresh from the reference record: four passes again, the start-up not again.
  EXPECT_FALSE(s.Alignment().Deferring());
  EXPECT_EQ(s.Alignment().Passes(), 4);
  EXPECT_TRUE(s.Status().Checks().ADCAlignOk);
  EXPECT_TRUE(s.Settings().ReferenceSource);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(changes, 1);
  ASSERT_TRUE(Flush());
  const auto commands = Commands();
  const std::vector<TCmdRequest> after(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end());
  ASSERT_FALSE(after.empty());
  const auto reference = std::find_if(after.begin(), after.end(),
                                      [](const TCmdRequest& c) { return c.Code() == cmd::Reference; });
  ASSERT_NE(reference, after.end());
  EXPECT_EQ(reference->U8(2), 1);
  EXPECT_EQ(std::count_if(reference, after.end(), [](const TCmdRequest& c) { return c.Code() == cmd::Step; }), 8);
  const auto lastRf = std::find_if(after.rbegin(), after.rend(),
                                   [](const TCmdRequest& c) { return c.Code() == cmd::SourceOutput; });
  ASSERT_NE(lastRf, after.rend());
  EXPECT_EQ(lastRf->U8(2), s.Settings().RFOut ? 1 : 0);
  const auto lastStep = std::find_if(after.rbegin(), after.rend(),
                                     [](const TCmdRequest& c) { return c.Code() == cmd::Step; });
  EXPECT_LT(lastRf - after.rbegin(), lastStep - after.rbegin());

  // The same source again changes nothing and sends nothing.
  const std::size_t sent = Commands().size();
  s.SetReferenceSource(true);
  ASSERT_TRUE(Flush());
  EXPECT_EQ(Commands().size(), sent);
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace orbel::test
