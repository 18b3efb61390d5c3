#pragma once
// The synthesizer model of the DDS families (hardware families 1, 2 and 7, and the analyzers
// without a family of their own): offset PLLs locked to a 48-bit DDS near 85 MHz. A word is
// found by searching over the loop's N, M and the tuning word; the search keeps its place so
// that the point-list builder can ask for another RF solution when no LO word fits.
#include "sweep/synth/synth_model.h"

#include <cstdint>

namespace orbel {

// The service form's settings; frequencies in Hz, delays in ms. Defaults by family and
// model type (SetDefaults).
struct TSynt617Settings {
  double IFAccuracy = 0.001;          // the LO's tolerance either way, Hz
  double DDSReference = 320e6;
  double SyntFrequencyMin = 1600e6;   // "Synt Low Cutoff"
  double DDSFrequencyMin = 84.5e6;
  double DDSFrequencyMax = 85.5e6;
  double HalfOktaveHigh = 2200e6;
  double HalfOktaveLow = 1000e6;
  double TauThreshold = 10e6;
  double Delay1 = 0.2;                // below the threshold
  double Delay2 = 0.045;              // above it
  double PortSwitchDelay = 10;
  bool MirrorIF2 = false;
  double Thdx2x3 = 5200e6;
  double Filterx2 = 3900e6;
  double Filterx3 = 6400e6;
  double FswMixSI = 2500e6;
};

class TSynt617 final : public TSynthModel {
public:
  static constexpr double kTuningScale = 281474976710656.0;  // 2^48

  // One synthesizer's tolerances and the place its last search stopped.
  struct TSynt617Channel {
    bool IsLo = false;
    bool Found = false;
    std::int32_t N = 0, M = 0;
    std::int64_t Tuning = 0;
    double UpperTolerance = 0, LowerTolerance = 0;  // Hz
  };

  TSynt617(int family, const TSynthHardware& hardware);

  void SetDefaults();
  // The form's preset.
  void Reset() { SetDefaults(); }
  // The form's limits; the IF accuracy then becomes the LO's tolerance.
  void ClampSettings();
  // The factory delay test's setting, taken as given.
  void SetDelay2(double ms) { Settings.Delay2 = ms; }

  TSynt617Settings Settings;
  double OffsetFrequency1() const;
  double OffsetFrequency2() const;
  int Family() const { return family_; }

  // Delays as 5 us ticks, truncated.
  std::int32_t GetDelay1Ticks() const;
  std::int32_t GetDelay2Ticks() const;
  std::int32_t GetPortSwitchDelayTicks() const;

  // Each returns false and leaves the word as it was when nothing fits the tolerances.
  bool ComputeRfWord(TSynthWord& word, double f);
  // The next RF solution of the frequency of the last ComputeRfWord.
  bool NextRfWord(TSynthWord& word, double f);
  bool ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual);
  double WordFrequency(const TSynthWord& word) const;

  // The synthesizer band's VCO code and highest phase-comparison frequency at a synthesizer
  // frequency, and the width of the allowed comparison window below that frequency.
  std::uint32_t SynthBandCode(double synthFrequency) const;
  double MaxPfdFrequency(double synthFrequency) const;
  double PfdWindow() const;

  bool CalcSourceWords(TSynthWord& word, double f) override { return ComputeRfWord(word, f); }
  bool NextSourceWords(TSynthWord& word, double f) override { return NextRfWord(word, f); }
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override {
    return ComputeLoWord(word, f, fSource);
  }
  double SourceFrequency(const TSynthWord& word) const override { return WordFrequency(word); }
  void SetSearchWindow(double above, double below) override {
    RfChannel.UpperTolerance = above;
    RfChannel.LowerTolerance = below;
  }

  TSynt617Channel RfChannel;
  TSynt617Channel LoChannel;

private:
  struct TSearch;
  bool SearchWord(TSynt617Channel& channel, bool restart, TSynthWord& word, double a, double b);
  bool TryCandidate(const TSynt617Channel& channel, const TSearch& s, TSynthWord& word) const;
  bool Harmonics() const { return family_ == 2 || family_ == 7; }

  int family_;
  TSynthHardware hardware_;
};

// Whether an offset oscillator's mixing products land near f (strict: the wider tolerances
// and the listed windows near 774 MHz).
bool IsMixerSpur617(bool strict, double offset, double f, double ifFrequency);
// Family 1's offset choice: products of the first and of the second offset oscillator near f.
bool IsOffset1SpurFamily1(double f, double offset1, double ifFrequency);
bool IsOffset2SpurFamily1(double f, double offset2, double ifFrequency);

}  // namespace orbel
