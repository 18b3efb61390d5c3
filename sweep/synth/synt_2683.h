#pragma once
// The synthesizer model of hardware families 5, 9, 11 and 15 (analyzers up to 9 GHz): a DDS
// at 340 MHz times a factor from a table, divided below 2.4 GHz, mixed with one of two
// offset oscillators below 600 MHz, doubled from 4.8 GHz; the charge pump from a VCO gain
// table the analyzer supplies; settling by frequency (S-delay) and by jump size (H-delay).
#include "foundation/frequency_table.h"
#include "sweep/synth/synth_model.h"

#include <cstdint>

namespace orbel {

// Service settings, memory only; delays in ms.
struct TSynt2683Settings {
  double Delay1 = 0.07;    // "Tagc < 6.8 MHz, ms"
  double Delay2 = 0.007;   // "Tagc < 50 MHz, ms"
  double Delay3 = 0;       // "Tagc > 50 MHz, ms"
  double PortSwitchDelay = 0.2;
  double SyntSwitchDelay = 0.007;
  double AGCSwitchDelay = 0.05;
  bool EnableSDelay = true;
  double xIcp = 1;
  double Treserve = 3;     // us
  bool EnableHDelay = true;
};

class TSynt2683 final : public TSynthModel {
public:
  static constexpr double kDdsClock = 340e6;
  static constexpr double kOffsetFrequency1 = 19720e6 / 11;
  static constexpr double kOffsetFrequency2 = 16150e6 / 9;

  class TSynthChannel {
  public:
    TSynthChannel(const TSynt2683& owner, bool isLo);
    TSynthWord ComputeWord(double a, double b) const;

    const bool IsLo;
    double UpperTolerance = 0, LowerTolerance = 0;  // not read by this model
    TFrequencyTable VcoGainTable;
    TFrequencyTable VcoGainTable2;  // EEPROM block 3; not read

  private:
    const TSynt2683& owner_;
  };

  explicit TSynt2683(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();

  TSynt2683Settings Settings;
  bool ManualLoControl = false;  // "Enable manual LO control": stops the automatic LO shift

  // 100 ns ticks, truncated.
  std::int32_t GetDelay1Ticks() const;
  std::int32_t GetDelay2Ticks() const;
  std::int32_t GetDelay3Ticks() const;
  std::int32_t GetPortSwitchDelayTicks() const;
  std::int32_t GetSyntSwitchDelayTicks() const;
  std::int32_t GetAGCSwitchDelayTicks() const;
  double GetTreserveSeconds() const { return Settings.Treserve * 1e-6; }
  // Seconds the synthesizers need after a jump between two points' words.
  double GetHDelay(const TSynthWord& rf, const TSynthWord& lo, const TSynthWord& previousLo,
                   const TSynthWord& previousRf, double ifbw) const;
  double GetFirstHDelay(double ifbw) const;

  bool ComputeRfWord(TSynthWord& word, double f) const;
  bool ComputeLoWord(TSynthWord& word, double fRequested, double fRfActual) const;
  static double WordFrequency(const TSynthWord& word);
  static double SynthFrequency(const TSynthWord& word);
  // The charge-pump code 0..31 for factor g at synthesizer frequency s on the channel.
  std::uint32_t ChargePumpCode(const TSynthChannel& channel, double g, double s) const;

  // block 0: the LO table, 1: the RF table, 3: the RF channel's second table; another block
  // raises "Invalid EEPROM Block selector" (200) and changes nothing.
  void ClearVcoGainTable(std::uint16_t block);
  void AddVcoGainPoint(std::uint16_t block, double value, double frequency);

  bool CalcSourceWords(TSynthWord& word, double f) override { return ComputeRfWord(word, f); }
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override {
    return ComputeLoWord(word, f, fSource);
  }
  double SourceFrequency(const TSynthWord& word) const override { return WordFrequency(word); }

  TSynthChannel RfChannel;
  TSynthChannel LoChannel;

private:
  TFrequencyTable& TableOfBlock(std::uint16_t block);

  TSynthHardware hardware_;
};

// Whether an offset oscillator's mixing products land near f.
bool IsMixerSpur2683(bool lo, double offset, double f, double ifFrequency);
// -2.05e-7 x ln(7.5642965204236e-10 x IFBW) seconds: the IF filter's own settling.
double SettleLogTerm(double ifbw);

}  // namespace orbel
