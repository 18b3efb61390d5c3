#pragma once
// What the three down-mixer synthesizer models share (families 12, 20, 26, 27, 28):
// fractional-N synthesizers with a 32-bit fraction, VCO bands with a fine setting from a
// band table, a second LO that mixes the lowest frequencies down, and the manual choice of
// reference, second LO and alternative IF on the service form.
#include "foundation/frequency_table.h"
#include "sweep/synth/synth_model.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace orbel {

namespace downmixer {
inline constexpr double kLowestVco = 3.55e9;
inline constexpr double kFracMax = 4294967295.0;
inline constexpr double kOffA = 1301666666.6666667;
inline constexpr double kOffB = 1.3e9;
inline constexpr std::array<double, 4> kDivider = {2, 3, 4, 6};
// The reference list of revision 2 and later and of the other two models; entries 0 and 5
// are the same 80 MHz.
inline constexpr std::array<double, 6> kReference = {80e6, 98461538.46153846, 93090909.0909091,
                                                     94814814.81481482, 85333333.33333333, 80e6};
inline constexpr int kMaxReferenceIndex = 5;
}  // namespace downmixer

// The check boxes of the service form, read at every word computation.
struct TDownMixerSwitches {
  bool RefAuto = false;     // "REF AUTO"
  bool IfAuto = false;      // "IF AUTO"
  bool AltIfSel = false;    // "Alt IF SEL"
  bool DmxLo2Auto = false;  // "Dmx LO2 AUTO"
  bool RfLo2Sel = false;    // "RF LO2 SEL"
  bool LoLo2Sel = true;     // "LO LO2 SEL"
};

struct TVcoBandSetting {
  std::uint32_t Band = 0;
  std::uint32_t Fine = 0;
};

// One synthesizer of a down-mixer model; table 0 is its VCO band table (band + fine / 1000
// by VCO frequency).
struct TDownMixerChannel {
  explicit TDownMixerChannel(bool isLo);
  bool IsLo;
  double SearchAbove = 0, SearchBelow = 0;
  std::array<TFrequencyTable, 2> Tables;
};

// Reference 1, or 2 on the narrow frequency ranges where reference 1 puts a spur into the IF.
std::uint32_t DownMixerReferenceOfFrequency(double f);
// Whether an LO of f mixed with the 1.3 GHz second LO puts a product near the IF.
bool IsLo2SpurOffB(double f, double ifFrequency);
// The integer and fractional parts of fvco in units of twice the reference, as the words
// hold them (fraction of kFracMax), and the VCO frequency they give back.
struct TFractionalSetting {
  std::uint32_t Int = 0;
  std::uint32_t Frac = 0;
};
TFractionalSetting FractionalSetting(double fvco, double fref);
double FractionalVco(std::uint32_t intPart, std::uint32_t frac, double fref);
// The VCO frequency of a word's fields over the shared reference list; entries past the list
// count as its last.
double SharedListVco(std::uint32_t intPart, std::uint32_t frac, std::uint32_t refEntry);
template <class Fields>
double SharedListVco(const Fields& w) {
  return SharedListVco(w.Int, w.Frac, w.RefEntry);
}
// The band table's defaults (14 rows, a pair at each band edge).
std::span<const TFrequencyCode> DefaultVcoBandTable();

// The first divider of kDivider that lifts fvco to the VCO range: fvco multiplied and its
// index stored; false (fvco unchanged) when none does.
bool LiftByDivider(double& fvco, std::uint32_t& dividerEntry);
// Delay in milliseconds as ticks of delayStep seconds, truncated and saturated.
std::uint32_t DelayStepTicks(double ms, double delayStep);
void ClampDelay(double& ms);

// The part of a down-mixer model that does not depend on the word layout.
class TDownMixerModel : public TSynthModel {
public:
  explicit TDownMixerModel(const TSynthHardware& hardware);

  TDownMixerSwitches Switches;
  int RefNum = 1;                // "REF", used while "REF AUTO" is off
  std::uint8_t SelectedVco = 0;  // 0: automatic
  bool OffsetMode = false;       // one fixed reference while a frequency-offset port is computed
  void SetOffsetMode(bool on) override { OffsetMode = on; }
  std::function<void()> OnChange;
  TDownMixerChannel RfChannel{false};
  TDownMixerChannel LoChannel{true};

  // block 0: the LO channel's band table, 1: the RF channel's; another block raises
  // "Invalid RF/LO Block adress" (200) and changes nothing.
  void AddBandPoint(std::uint16_t block, std::uint8_t band, std::uint8_t fraction, double f);
  void ClearBandTable(std::uint16_t block);

  TVcoBandSetting VcoBandCode(const TDownMixerChannel& channel, double fvco) const;
  // The back-scan delay when either VCO drops by more than 1 GHz from the previous point.
  std::uint32_t VcoJumpDelay(const TSynthWord& rf, const TSynthWord& lo, const TSynthWord& previousRf,
                             const TSynthWord& previousLo) const;

  virtual TSynthWord CalcWords(const TDownMixerChannel& channel, double fw, double fa) const = 0;
  virtual double VcoFrequency(const TSynthWord& word) const = 0;
  virtual std::uint32_t VCOBSDelayTicks() const = 0;

  bool CalcSourceWords(TSynthWord& word, double f) override;
  bool CalcLoWords(TSynthWord& word, double f, double fSource) override;

protected:
  // Where a word's computation starts: the LO synthesizes one IF above fa, and its band
  // follows the requested fw where fa is the RF that it mixes with.
  struct TWordStart {
    bool Lo = false;
    bool AutoVco = false;  // no VCO chosen on the service form
    double Fa = 0, Fvco = 0, Fband = 0;
  };
  TWordStart StartWord(const TDownMixerChannel& channel, double fw, double fa) const;
  // The reference index: the automatic choice, or "REF" (held to the list) while "REF AUTO"
  // is off.
  std::uint32_t ChosenReference(std::uint32_t automatic) const;
  // The same on the shared reference list: automatically entry 5 with a chosen VCO or in
  // offset mode, else the entry for fw.
  std::uint32_t ChosenSharedListReference(bool autoVco, double fw) const;
  // A word's tuning: the reference entry, the fractional setting of fvco over the entry's
  // frequency fref, and the VCO band code of the channel's table.
  template <class Fields>
  void SetTuning(Fields& w, const TDownMixerChannel& channel, double fvco, std::uint32_t refEntry,
                 double fref) const {
    w.RefEntry = refEntry;
    const TFractionalSetting setting = FractionalSetting(fvco, fref);
    w.Int = setting.Int;
    w.Frac = setting.Frac;
    const TVcoBandSetting vco = VcoBandCode(channel, fvco);
    w.Core = vco.Band;
    w.CapCode = vco.Fine;
  }
  // Whether the LO2 path takes its alternative oscillator: the automatic choice, or the
  // channel's SEL box while "Dmx LO2 AUTO" is off.
  bool ChosenLo2(const TDownMixerChannel& channel, bool automatic) const;
  // The LO's alternative IF: the automatic choice, or "Alt IF SEL" while "IF AUTO" is off.
  bool ChosenAltIf(bool automatic) const;
  void SetChannelDefaults();
  std::uint32_t Ticks(double ms) const { return DelayStepTicks(ms, hardware_.DelayStep); }

  TSynthHardware hardware_;

private:
  TDownMixerChannel& ChannelOfBlock(std::uint16_t block);
};

// A down-mixer model with its service settings S, and as ticks the delays that every
// model's settings hold and those that some hold (only where S holds them).
template <class S>
class TDownMixerModelWith : public TDownMixerModel {
public:
  using TDownMixerModel::TDownMixerModel;

  S Settings;

  std::uint32_t CommonDelayTicks() const { return Ticks(Settings.CommonDelay); }
  std::uint32_t REFTuneDelayTicks() const { return Ticks(Settings.REFTuneDelay); }
  std::uint32_t DivswDelayTicks() const { return Ticks(Settings.DivswDelay); }
  std::uint32_t PortSwitchDelayTicks() const { return Ticks(Settings.PortSwitchDelay); }
  std::uint32_t VCOBSDelayTicks() const override { return Ticks(Settings.VCOBSDelay); }
  std::uint32_t Delay1Ticks() const requires requires(S s) { s.Delay1; } { return Ticks(Settings.Delay1); }
  std::uint32_t Delay2Ticks() const requires requires(S s) { s.Delay2; } { return Ticks(Settings.Delay2); }
  std::uint32_t Mul2swDelayTicks() const requires requires(S s) { s.Mul2swDelay; } {
    return Ticks(Settings.Mul2swDelay);
  }
  std::uint32_t DmxDelayTicks() const requires requires(S s) { s.DmxDelay; } { return Ticks(Settings.DmxDelay); }
};

}  // namespace orbel
