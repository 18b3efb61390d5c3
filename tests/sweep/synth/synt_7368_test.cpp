/*
 * Checks how the model turns a requested frequency into RF and LO words, by decoding each word
 * again and comparing fields or the resulting frequency. The RF search has two steps:
 * ComputeRfWord gives the first word that fits the tolerances, and NextRfWord goes on from there
 * until it returns false. An LO word is then built on the frequency the RF word really makes, not
 * on the request. The remaining tests cover defaults, clamping and the register words.
 */
#include "sweep/synth/synt_7368.h"

#include "synt_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orbel {
namespace synt_7368_test {

// Types 9 and 10 get an IF of 312.5 kHz, other types 300 kHz. The delay step of 5 µs fixes the
// tick counts expected further down, for example 2000 ticks for 10 ms.
TSynthHardware Hardware(int modelType) {
  TSynthHardware h;
  h.ModelType = modelType;
  h.IfFrequency = modelType == 9 || modelType == 10 ? 312.5e3 : 300e3;
  h.DelayStep = 5e-6;
  return h;
}

// Sets the window after construction, so it replaces the defaults of the constructor. The order
// here is below, then above, the reverse of SetSearchWindow.
TSynt7368 ModelWithRfWindow(int modelType, double below, double above) {
  TSynt7368 model(Hardware(modelType));
  model.RfChannel.LowerTolerance = below;
  model.RfChannel.UpperTolerance = above;
  return model;
}

TEST(Synt7368, RfWordsDecodeWithinOneFractionStep) {
  for (int type : {7, 9}) {
    TSynt7368 model = ModelWithRfWindow(type, 100, 100);
    ExpectRfWordsDecode(model, {4, 4}, {20e3, 282e3, 9.9e6, 100e6, 849e6, 1e9, 1.1999e9, 1.2e9, 1.5e9, 2.05e9,
                                        2.5e9, 3e9, 3.449e9, 4.8e9});
  }
}

TEST(Synt7368, FieldsOfTheSearchAtTheEdges) {
  TSynt7368 model = ModelWithRfWindow(7, 100, 100);
  // A zero in d or n means that the field is not checked for that case, so n is compared at 1 GHz
  // alone. Zeros in the prescaler8 and band columns are real expectations.
  struct Case {
    double f;
    std::uint32_t c, d, n, prescaler8, band;
  };
  // 1 GHz: q = 1 GHz + an offset oscillator; d = 2 from 3 GHz, then 4 from the prescaler.
  for (const Case& c : {Case{1e9, 1, 4, 33, 0, 4}, Case{2.5e9, 1, 1, 0, 1, 1}, Case{1.5e9, 2, 1, 0, 1, 3},
                        Case{100e6, 1, 1, 0, 1, 5}, Case{3.5e9, 1, 4, 0, 0, 0}}) {
    TSynthWord rf;
    ASSERT_TRUE(model.ComputeRfWord(rf, c.f)) << c.f;
    const TSynthFields7368 w = ReadSynthWord7368(rf);
    // The first word comes from the smallest reference divider, 12; larger ones are reached
    // through NextRfWord.
    EXPECT_EQ(w.R, 12u) << c.f;
    EXPECT_EQ(w.C, c.c) << c.f;
    if (c.d != 0) {
      EXPECT_EQ(w.D, c.d) << c.f;
    }
    if (c.n != 0) {
      EXPECT_EQ(w.N, c.n) << c.f;
    }
    EXPECT_EQ(w.Prescaler8, c.prescaler8 != 0 ? 1u : 0u) << c.f;
    EXPECT_EQ(w.Band, c.band) << c.f;
  }
  // Frequencies no division reaches fail without touching the word (and without hanging).
  for (double f : {std::nan(""), HUGE_VAL, -HUGE_VAL, -1e10}) {
    TSynthWord rf{};
    // A marker byte: if a failed search cleared or partly filled the word, 0x77 would be gone.
    rf[0] = 0x77;
    EXPECT_FALSE(model.ComputeRfWord(rf, f)) << f;
    EXPECT_FALSE(model.NextRfWord(rf, f)) << f;
    EXPECT_EQ(rf[0], 0x77);
  }
}

TEST(Synt7368, SearchTakesCloserThenFartherThenTheNextDivider) {
  struct Step {
    std::uint32_t r;
    bool closer;
  };
  const double f = 2.3456789e9;
  // Both candidates fit: each divider gives its closer, then its farther candidate.
  {
    TSynt7368 model = ModelWithRfWindow(7, 1e6, 1e6);
    std::vector<Step> steps;
    TSynthWord rf{};
    for (bool ok = model.ComputeRfWord(rf, f); ok; ok = model.NextRfWord(rf, f)) {
      const TSynthFields7368 w = ReadSynthWord7368(rf);
      const double e = std::abs(model.WordFrequency(rf) - f);
      // The two candidates lie on either side of the request, one step apart. The closer one is
      // therefore off by less than half a step and the farther one by more, and FieldsFrequency
      // supplies that step for the divider in use.
      steps.push_back({w.R, e < 0.5 * model.FieldsFrequency(w.R, 0, false, false, w.C, w.D, 0)});
    }
    ASSERT_EQ(steps.size(), 6u);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Two words per divider, so integer division maps steps 0 to 5 onto R = 12, 12, 13, 13, 14,
      // 14. The end at 14 is the RDivMax default of type 7.
      EXPECT_EQ(steps[i].r, 12 + i / 2) << i;
      EXPECT_EQ(steps[i].closer, i % 2 == 0) << i;
    }
    // Nothing left: false, the last word stays.
    const TSynthWord last = rf;
    EXPECT_FALSE(model.NextRfWord(rf, f));
    EXPECT_EQ(rf, last);
  }
  // Only the upper candidate fits: one word per divider, each at or above the request.
  {
    TSynt7368 model = ModelWithRfWindow(7, 0, 1e6);
    TSynthWord rf{};
    std::uint32_t expectedR = 12;
    for (bool ok = model.ComputeRfWord(rf, f); ok; ok = model.NextRfWord(rf, f), ++expectedR) {
      EXPECT_EQ(ReadSynthWord7368(rf).R, expectedR);
      EXPECT_GE(model.WordFrequency(rf), f);
    }
    // The counter also moves on after the last good word, so words for R = 12, 13 and 14 leave it
    // at 15. A smaller value would mean that a divider was skipped or the search ended early.
    EXPECT_EQ(expectedR, 15u);
  }
  // The point-list builder's window reaches the search through the contract.
  {
    TSynt7368 model = ModelWithRfWindow(7, 0, 0);
    TSynthModel& contract = model;
    // The upper tolerance comes first here. Swapping the two values would let through words below
    // the request instead of above it.
    contract.SetSearchWindow(1e6, 0);
    EXPECT_EQ(model.RfChannel.UpperTolerance, 1e6);
    EXPECT_EQ(model.RfChannel.LowerTolerance, 0);
    TSynthWord rf{};
    EXPECT_TRUE(contract.CalcSourceWords(rf, f));
    EXPECT_GE(model.WordFrequency(rf), f);
  }
  // No candidate within a zero window: false, word unchanged.
  TSynt7368 model = ModelWithRfWindow(7, 0, 0);
  TSynthWord rf{};
  rf[5] = 0x42;
  EXPECT_FALSE(model.ComputeRfWord(rf, 1.0000001234e9));
  EXPECT_EQ(rf[5], 0x42);
}

TEST(Synt7368, LoLiesOneIfAboveAndMovesNearTheIf) {
  for (int type : {7, 9}) {
    TSynt7368 model = ModelWithRfWindow(type, 1e3, 1e3);
    const double fIf = Hardware(type).IfFrequency;
    int withWords = 0;
    for (double f : {fIf, 2 * fIf, 1e6, 50e6, 1e9, 2.2e9, 4e9}) {
      SCOPED_TRACE(f);
      // As the point-list builder does: another RF word while the LO finds none.
      TSynthWord rf, lo;
      bool found = false;
      // The inner assignment keeps the result for use after the loop, and the break leaves rf
      // holding the very word that lo was made for. Both are needed for the difference checked
      // below.
      for (bool ok = model.ComputeRfWord(rf, f); ok; ok = model.NextRfWord(rf, f))
        if ((found = model.ComputeLoWord(lo, f, model.WordFrequency(rf)))) break;
      if (!found) continue;  // the strict IF accuracy may leave a point without words
      ++withWords;
      const bool shifted = ReadSynthWord7368(lo).IfShift != 0;
      EXPECT_EQ(shifted, f == fIf || f == 2 * fIf);
      // How much the IF is lowered when the shift bit is set: 50 kHz for type 7, which leaves 250
      // kHz, and 52083.33 Hz for type 9, which leaves 260416.67 Hz.
      const double move = !shifted ? 0 : type == 7 ? 50e3 : fIf - 260416.67;
      // The margin sits just above 0.15 Hz, the default LO tolerance of type 7; type 9 works to
      // 0.001 Hz and passes easily.
      EXPECT_NEAR(model.WordFrequency(lo) - model.WordFrequency(rf), fIf - move, 0.151);
    }
    // Points without words are skipped above, so this keeps the test from passing when hardly any
    // of the seven frequencies was checked.
    EXPECT_GE(withWords, 3) << type;
  }
  // Type 7 at 300 kHz: the LO lies 250 kHz above the RF.
  TSynt7368 model = ModelWithRfWindow(7, 1e3, 1e3);
  // Widened from 0.15 Hz to 10 Hz so that the first RF word already finds an LO word and no search
  // loop is needed.
  model.LoChannel.LowerTolerance = model.LoChannel.UpperTolerance = 10;
  TSynthWord rf, lo;
  ASSERT_TRUE(model.ComputeRfWord(rf, 300e3));
  ASSERT_TRUE(model.ComputeLoWord(lo, 300e3, model.WordFrequency(rf)));
  EXPECT_NEAR(model.WordFrequency(lo) - model.WordFrequency(rf), 250e3, 10);
  EXPECT_EQ(ReadSynthWord7368(lo).Below282k5, 0u);
  EXPECT_EQ(ReadSynthWord7368(lo).Below10M, 1u);
}

TEST(Synt7368, DefaultsRelaxModeAndDelaysByModelType) {
  TSynt7368 seven(Hardware(7));
  TSynt7368 nine(Hardware(9));
  EXPECT_EQ(seven.Settings.RDivMax, 14);
  EXPECT_EQ(nine.Settings.RDivMax, 12);
  EXPECT_EQ(seven.LoChannel.UpperTolerance, 0.15);
  EXPECT_EQ(nine.LoChannel.LowerTolerance, 0.001);
  // Type 7 has the relaxed limits from the start and switching the mode off does not tighten them.
  // Type 9 moves between 12 with 0.001 Hz and 14 with 0.15 Hz.
  seven.SetRelaxMode(false);
  EXPECT_EQ(seven.Settings.RDivMax, 14);
  EXPECT_EQ(seven.LoChannel.UpperTolerance, 0.15);
  nine.SetRelaxMode(true);
  EXPECT_EQ(nine.Settings.RDivMax, 14);
  EXPECT_EQ(nine.LoChannel.UpperTolerance, 0.15);
  nine.SetRelaxMode(false);
  EXPECT_EQ(nine.Settings.RDivMax, 12);
  EXPECT_EQ(nine.LoChannel.LowerTolerance, 0.001);

  seven.Settings.Delay1 = 1000;  // beyond the 16-bit range of the ticks
  seven.Settings.Delay3 = -1;
  seven.LoChannel.UpperTolerance = 0;
  // Fields written directly are not limited until this call. The long delay ends at 65520 ticks,
  // which is 327.6 ms at 5 µs, the negative one at 0, and a tolerance of zero is raised to 0.001
  // Hz.
  seven.ClampSettings();
  EXPECT_EQ(seven.GetDelay1Ticks(), 65520);
  EXPECT_EQ(seven.GetDelay3Ticks(), 0);
  EXPECT_EQ(seven.GetPortSwitchDelayTicks(), 2000);
  EXPECT_EQ(seven.LoChannel.UpperTolerance, 0.001);
}

TEST(Synt7368, RegisterWordsAreEditedBitwiseAndSentAsOneRecord) {
  TSynt7368 seven(Hardware(7));
  TSynt7368 nine(Hardware(9));
  EXPECT_EQ(seven.Register(T7368Register::R5), 0x1D8EBE8Du);
  EXPECT_EQ(nine.Register(T7368Register::R5), 0x1E8EBE8Du);
  EXPECT_EQ(nine.Register(T7368Register::R1), 0x70300029u);

  std::vector<TCmdRequest> sent;
  nine.SendRegister(T7368Register::R2);  // no link: nothing happens
  nine.SendCommand = [&](const TCmdRequest& r) { sent.push_back(r); };
  // Index i of the array is bit i of the register. Bits 0, 4 and 31 give 0x80000011; the 2 in
  // element 5 has a low bit of 0 and adds nothing.
  std::array<int, 32> bits{};
  bits[0] = 1;
  bits[31] = 1;
  bits[4] = 3;   // only the low bit counts
  bits[5] = 2;
  nine.SetRegisterBits(T7368Register::R6, bits);
  EXPECT_EQ(nine.Register(T7368Register::R6), 0x80000011u);
  nine.SendRegister(T7368Register::R6);
  ASSERT_EQ(sent.size(), 1u);
  // The record starts with a 16-bit value that selects the register, and the 32-bit contents
  // follow at byte 2.
  EXPECT_EQ(sent[0].U16(0), 0xFFF6);
  EXPECT_EQ(sent[0].U32(2), 0x80000011u);
  nine.SetRegisterDefault(T7368Register::R6);
  EXPECT_EQ(nine.Register(T7368Register::R6), 0x5471100Eu);
}

}  // namespace synt_7368_test
}  // namespace orbel
