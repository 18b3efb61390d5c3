#pragma once
// The synthesizer model of families 8, 10, 18, 19, 24, 25 and of every family without a
// model row: fractional-N synthesizers with a double fraction, three references, dividers
// 1, 2, 4, a halving path from 4.8 GHz and an offset-mixed low band below 600 MHz.
#include "sweep/synth/synth_model.h"

#include <cstdint>

namespace orbel {

// Service settings, kept in memory only. Delays in milliseconds.
struct TSynt7397Settings {
  double Delay1 = 1.0;            // "Tagc < 0.3 MHz, ms"
  double Delay2 = 0.2;            // "Tagc < 10 MHz, ms"
  double Delay3 = 0.01;           // "Tagc < 6500 MHz, ms"
  double Delay4 = 0.04;           // "Tagc > 6500 MHz, ms"
  double PortSwitchDelay = 0.2;   // "Port Switching, ms"
  double REFTuneDelay1 = 0.02;    // "REF tuning 1, ms"
  double REFTuneDelay2 = 0.2;     // "REF tuning 2, ms"
  double VCOBSDelay = 0.4;        // "VCO back scan >1GHz, ms"
};

class TSynt7397 final : public TSynthModel {
public:
  struct TSynthChannel {
    bool IsLo = false;
    double SearchAbove = 0, SearchBelow = 0;
  };

  explicit TSynt7397(const TSynthHardware& hardware);

  void SetDefaults();
  void ClampSettings();

  TSynt7397Settings Settings;
  bool OffsetMode = false;  // one fixed reference while a frequency-offset port is computed
  void SetOffsetMode(bool on) override { OffsetMode = on; }
  TSynthChannel RfChannel{false};
  TSynthChannel LoChannel{true};

  // Delays as 5-microsecond ticks, truncated; a delay beyond the 16-bit count saturates.
  std::uint16_t Delay1Ticks() const;
  std::uint16_t Delay2Ticks() const;
  std::uint16_t Delay3Ticks() const;
  std::uint16_t Delay4Ticks() const;
  std::uint16_t PortSwitchDelayTicks() const;
  std::uint16_t REFTuneDelay1Ticks() const;
  std::uint16_t REFTuneDelay2Ticks() const;
  std::uint16_t VCOBSDelayTicks() const;
  // The back-scan delay when either VCO drops by more than 1 GHz from the previous point.
  std::uint16_t VcoJumpDelay(const TSynthWord& rf, const TSynthWord& lo, const TSynthWord& previousRf,
                             const TSynthWord& previousLo) const;

  // fw: requested RF frequency; fa: the RF frequency made (fw for the RF word).
  TSynthWord CalcWords(const TSynthChannel& channel, double fw, double fa) const;
  bool CalcSourceWords(TSynthWord& word, double f) override;
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override;
  double SourceFrequency(const TSynthWord& word) const override;
  static double VcoFrequency(const TSynthWord& word);

  // Whether a low-order product of fOffset and the IF falls near a harmonic of f.
  bool IsOffsetSpur(bool isLo, double fOffset, double f) const;
  // Reference 0 (70 MHz), 1 (80 MHz) or 2 whose harmonics stay clear of the IF around f.
  int SelectReference(double f) const;
  static std::uint32_t ChargePumpCode(double fref, double fvco);

private:
  TSynthHardware hardware_;
};

}  // namespace orbel
