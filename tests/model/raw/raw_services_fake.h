/*
 * Hands sweep code its answers from public fields that a test sets beforehand and inspects
 * afterwards. SetOffsetMode and SetSearchWindow merely store their arguments; CalcSourceWords
 * copies that state into its log entry, so both must run before the calculation they are meant to
 * show up in. A synthesizer word is nothing but the bytes of a double, which lets a test read a
 * frequency back from it without rounding.
 */
#pragma once
// A sweep-services stand-in whose synthesizer accepts what a rule allows and records every
// attempt, and whose factory tables answer set values and record the frequencies asked for.
// Installed while it lives.
#include <cstring>
#include <functional>
#include <vector>

#include "model/plan/sweep_services.h"

namespace orbel::test {

class FakeSweepServices final : public ISweepServices {
public:
  struct Attempt {
    double f, below, above;
    bool offsetMode;
  };

  FakeSweepServices() {
    // Filled with 1, neutral in a product, before the object is installed, so no caller can meet
    // unset factors.
    for (auto& g : ifSwitch)
      for (auto& pos : g)
        for (auto& port : pos)
          for (auto& v : port) v = Complex{1, 0};
    InstallSweepServices(this);
  }
  // Installs null, not an earlier instance, so the lifetimes of two fakes must not overlap.
  ~FakeSweepServices() override { InstallSweepServices(nullptr); }

  // The source words carry the nominal frequency; the LO words the source frequency + 1 Hz.
  static TPointSynthWord WordOf(double f) {
    // Zeroing first gives any bytes beyond the double a fixed value, so equal frequencies give
    // equal words.
    TPointSynthWord w{};
    std::memcpy(w.data(), &f, sizeof f);
    return w;
  }
  static double FrequencyOf(const TPointSynthWord& w) {
    double f = 0;
    std::memcpy(&f, w.data(), sizeof f);
    return f;
  }

  double FrequencyTolerance() const override { return tolerance; }
  void SetOffsetMode(bool on) override { offsetMode = on; }
  void SetSearchWindow(double above, double below) override {
    windowAbove = above;
    windowBelow = below;
  }
  bool CalcSourceWords(TPointSynthWord& w, double f) override {
    // Logged before the rule is asked, so refused frequencies appear too. The window goes in as
    // below, above, the reverse of SetSearchWindow's arguments.
    attempts.push_back({f, windowBelow, windowAbove, offsetMode});
    w = WordOf(f);
    // An empty std::function throws when called, hence the test first. The word is already filled
    // in even when the answer is false.
    return !accept || accept(f);
  }
  bool NextSourceWords(TPointSynthWord&, double) override { return false; }
  bool CalcLoWords(TPointSynthWord& w, double, double fs) override {
    w = WordOf(fs + 1);
    return true;
  }
  double SourceFrequency(const TPointSynthWord& w) const override { return FrequencyOf(w); }

  TPointPowerWord GetPowerWord(int port, double power, double f) const override {
    powerAsked.push_back({port, power, f});
    // Port 0 at -10 gives {1, 90}. The cast cuts fractions, and the power must be at least -100 to
    // fit an unsigned word.
    return {static_cast<std::uint16_t>(port + 1), static_cast<std::uint16_t>(power + 100)};
  }
  double GetRcvMagFactor(int port, double f) const override {
    receiverAsked.push_back({port, f});
    return rcvMag[port];
  }
  Complex GetRcvFactorA(int port, double) const override { return rcvA[port]; }
  Complex GetRcvFactorB(int port, double) const override { return rcvB[port]; }
  Complex GetRcvFactorC(int port, double) const override { return rcvC[port]; }
  TSysCorrTerms GetSysCorrTerms(int port, double f) const override {
    termsAsked.push_back({port, f});
    return terms[port];
  }
  Complex GetIfSwitchFactor(bool gain, int position, int port, int receiver) const override {
    return ifSwitch[gain ? 1 : 0][position][port][receiver];
  }
  double GetVoltGain(int range, int input) const override { return voltGain[range][input]; }
  double GetVoltOffset(int range, int input) const override { return voltOffset[range][input]; }
  bool HasVariableRcvGain() const override { return variableGain; }
  bool HasIfSwitchingCal() const override { return ifSwitchingCal; }
  int ExtenderType() const override { return extender; }
  // Both values follow f, so they show which frequency was asked for: 3e9 gives about 3 and 1e9.
  TSourceDrive ExtenderSourceDrive(double f) const override { return {f * 1e-9, f / 3}; }

  struct Asked {
    int port;
    double f;
  };
  struct PowerAsked {
    int port;
    double power, f;
  };

  double tolerance = 1;
  std::function<bool(double)> accept;  // null: every frequency
  bool offsetMode = false;
  double windowAbove = 0, windowBelow = 0;
  std::vector<Attempt> attempts;
  // Mutable because the const queries append to it.
  mutable std::vector<PowerAsked> powerAsked;
  mutable std::vector<Asked> receiverAsked, termsAsked;
  double rcvMag[2] = {1, 1};
  Complex rcvA[2] = {{1, 0}, {1, 0}}, rcvB[2] = {{1, 0}, {1, 0}}, rcvC[2] = {{1, 0}, {1, 0}};
  TSysCorrTerms terms[2];
  Complex ifSwitch[2][4][2][2];  // [gain][position][port][test, reference], all 1 at first
  double voltGain[2][2] = {{1, 1}, {1, 1}}, voltOffset[2][2] = {};
  bool variableGain = true, ifSwitchingCal = true;
  int extender = 0;
};

}  // namespace orbel::test
