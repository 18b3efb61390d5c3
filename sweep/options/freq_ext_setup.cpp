/*
 * Keeps the dialog's state purely as eight texts: Fill formats values into them, typing and
 * spinning replace them, and each getter parses its text afresh. RunCustomExtenderSetup drives the
 * sequence of filling, showing through the installed presenter, validating and copying back. With
 * no presenter installed, a built-in one answers Cancel, so the caller's values stay as they were.
 */
#include "sweep/options/freq_ext_setup.h"

#include <cmath>
#include <cstdio>

#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/numerics/numeric.h"
#include "foundation/text/ascii_case.h"
#include "foundation/text/number_text.h"
#include "foundation/text/text_format.h"
#include "link/device.h"

namespace orbel {
namespace {

// Unit kinds of the localised symbols: Hz and dBm.
constexpr int kUnitHz = 0;
constexpr int kUnitDBm = 2;

bool ContainsNoCase(std::string_view text, std::string_view part) {
  // An empty part would be found in any text, so an empty unit name must count as no match.
  if (part.empty()) return false;
  return AsciiLowerCopy(text).find(AsciiLowerCopy(part)) != std::string::npos;
}

bool IsFrequencyEdit(TFreqExtEdit edit) { return edit == TFreqExtEdit::Start || edit == TFreqExtEdit::Stop; }
bool IsHarmonicEdit(TFreqExtEdit edit) { return edit == TFreqExtEdit::RfHarmonic || edit == TFreqExtEdit::LoHarmonic; }
bool IsPowerEdit(TFreqExtEdit edit) { return edit == TFreqExtEdit::RfPower || edit == TFreqExtEdit::LoPower; }

bool Within(double x, double low, double high) { return x >= low && x <= high; }

class UnattendedFreqExtSetup final : public FreqExtSetupPresenter {
public:
  bool ShowModal(TFreqExtSetup&) override { return AnswerFreqExtSetupUnattended(); }
};

// One slot shared by the installer and the look-up; it stays null until a presenter is installed.
FreqExtSetupPresenter*& InstalledPresenterSlot() {
  static FreqExtSetupPresenter* presenter = nullptr;
  return presenter;
}

}  // namespace

double ParseExtNumber(std::string_view text) {
  std::string s(text);
  // Every comma is replaced, so "12,5 dBm" reads as 12.5 and "1,500" as 1.5, not as fifteen
  // hundred.
  for (char& c : s)
    if (c == ',') c = '.';
  const auto scanned = ScanNumber(s);
  return scanned && std::isfinite(scanned->value) ? scanned->value : 0.0;
}

double ParseExtFrequency(std::string_view text) {
  const double x = std::fabs(ParseExtNumber(text));
  const std::string hz = UnitSymbol(kUnitHz);
  // The units are tried before the bare-number rule, otherwise "500 MHz" would be taken as 500
  // GHz.
  if (ContainsNoCase(text, MultiplierName(9) + hz)) return x * 1e9;
  if (ContainsNoCase(text, MultiplierName(6) + hz)) return x * 1e6;
  // The limit is exclusive: "999" means 999 GHz, while "1000" means 1000 Hz.
  if (x < 1000) return x * 1e9;
  return x;
}

std::string FormatExtFrequency(double hz) { return FormatReadoutNumber(5, false, true, hz) + UnitSymbol(kUnitHz); }
std::string FormatExtPower(double dBm) { return FormatReadoutPadded(4, false, false, true, dBm) + UnitSymbol(kUnitDBm); }
std::string FormatExtSlope(double dBPerGHz) {
  return FormatReadoutPadded(4, false, false, true, dBPerGHz) + TranslateText("dB/GHz");
}

TFreqExtSetup::TFreqExtSetup(const TDevice& device) : device_(device) {}

// The dialog object is reused between showings, so all eight texts must be overwritten here.
void TFreqExtSetup::Fill(double rfPower, double loPower, double rfSlope, double loSlope) {
  texts_[Index(TFreqExtEdit::Start)] = FormatExtFrequency(device_.CustomFreqExtStart);
  texts_[Index(TFreqExtEdit::Stop)] = FormatExtFrequency(device_.CustomFreqExtStop);
  texts_[Index(TFreqExtEdit::RfHarmonic)] = FormatInt(device_.CustomFreqExtRF_N);
  texts_[Index(TFreqExtEdit::LoHarmonic)] = FormatInt(device_.CustomFreqExtLO_N);
  texts_[Index(TFreqExtEdit::RfPower)] = FormatExtPower(rfPower);
  texts_[Index(TFreqExtEdit::LoPower)] = FormatExtPower(loPower);
  texts_[Index(TFreqExtEdit::RfSlope)] = FormatExtSlope(rfSlope);
  texts_[Index(TFreqExtEdit::LoSlope)] = FormatExtSlope(loSlope);
}

// Only the two frequency edits look at the unit; the other six use the leading number alone and
// keep its sign.
double TFreqExtSetup::Value(TFreqExtEdit edit) const {
  return IsFrequencyEdit(edit) ? ParseExtFrequency(Text(edit)) : ParseExtNumber(Text(edit));
}

std::string TFreqExtSetup::Format(TFreqExtEdit edit, double value) const {
  if (IsFrequencyEdit(edit)) return FormatExtFrequency(value);
  // A harmonic typed as 2.5 stays "2.5" here, and its getter then truncates it to 2.
  if (IsHarmonicEdit(edit)) return FormatGeneral(value, 15);
  if (IsPowerEdit(edit)) return FormatExtPower(value);
  return FormatExtSlope(value);
}

// The formatted text replaces what was typed, so digits the format drops are lost to the getters
// too.
void TFreqExtSetup::Exit(TFreqExtEdit edit) { texts_[Index(edit)] = Format(edit, Value(edit)); }

double TFreqExtSetup::SpinStep(TFreqExtEdit edit) {
  if (IsFrequencyEdit(edit)) return 1e9;
  if (IsHarmonicEdit(edit)) return 1;
  if (IsPowerEdit(edit)) return 0.1;
  return 0.01;
}

void TFreqExtSetup::Spin(TFreqExtEdit edit, bool up) {
  // The spin writes the sum unparsed, so a start spun below zero shows its sign until the
  // edit is left (the parse drops it).
  const double step = SpinStep(edit);
  // A harmonic of 6 spun up becomes "7". Limits are not applied here; IsValid judges the result.
  texts_[Index(edit)] = Format(edit, Value(edit) + (up ? step : -step));
}

double TFreqExtSetup::GetStart() const { return Value(TFreqExtEdit::Start); }
double TFreqExtSetup::GetStop() const { return Value(TFreqExtEdit::Stop); }
// A typed fraction or a huge number becomes an integer without an undefined conversion.
int TFreqExtSetup::GetRfHarmonic() const { return TruncSaturated<int>(Value(TFreqExtEdit::RfHarmonic)); }
int TFreqExtSetup::GetLoHarmonic() const { return TruncSaturated<int>(Value(TFreqExtEdit::LoHarmonic)); }
double TFreqExtSetup::GetRfPower() const { return Value(TFreqExtEdit::RfPower); }
double TFreqExtSetup::GetLoPower() const { return Value(TFreqExtEdit::LoPower); }
double TFreqExtSetup::GetRfSlope() const { return Value(TFreqExtEdit::RfSlope); }
double TFreqExtSetup::GetLoSlope() const { return Value(TFreqExtEdit::LoSlope); }

bool TFreqExtSetup::IsValid() const {
  const double start = GetStart(), stop = GetStop();
  const int nRF = GetRfHarmonic(), nLO = GetLoHarmonic();
  // Requires a span of at least 1 MHz, which also rejects a stop below the start. The negated
  // comparison catches NaN as well, which arises when both frequencies overflow to infinity.
  if (!(stop - start >= 1e6)) return false;
  // This must come before the divisions below, since it rules out a harmonic number of 0.
  if (nRF < 2 || nRF > 100 || nLO < 2 || nLO > 100) return false;
  // The analyzer supplies the extender's range divided by the harmonic number: 75 to 110 GHz with
  // harmonic 6 needs 12.5 to about 18.33 GHz, and both ends must lie within the RF limits. The LO
  // check below works the same way with its own number.
  if (!(start / nRF >= device_.ExtRFFreqMin && stop / nRF <= device_.ExtRFFreqMax)) return false;
  if (!(start / nLO >= device_.ExtLOFreqMin && stop / nLO <= device_.ExtLOFreqMax)) return false;
  if (!Within(GetRfPower(), device_.ExtRFPowerMin, device_.ExtRFPowerMax)) return false;
  if (!Within(GetLoPower(), TDevice::GetMinExtLOPower(), device_.GetMaxExtLOPower())) return false;
  return Within(GetRfSlope(), 0, 0.3) && Within(GetLoSlope(), 0, 0.3);
}

// Copies without checking, so the caller must have found IsValid true first.
void TFreqExtSetup::CopyTo(TDeviceHost::TCustomExtenderValues& values) const {
  values.Start = GetStart();
  values.Stop = GetStop();
  values.RF_N = GetRfHarmonic();
  values.LO_N = GetLoHarmonic();
  values.RFPower = GetRfPower();
  values.LOPower = GetLoPower();
  values.RFSlope = GetRfSlope();
  values.LOSlope = GetLoSlope();
}

// The slot is read at every call, so a newly installed presenter serves the next showing and
// installing nullptr brings back the unattended answer.
FreqExtSetupPresenter& InstalledFreqExtSetupPresenter() {
  static UnattendedFreqExtSetup unattended;
  FreqExtSetupPresenter* p = InstalledPresenterSlot();
  return p ? *p : unattended;
}

void InstallFreqExtSetupPresenter(FreqExtSetupPresenter* presenter) { InstalledPresenterSlot() = presenter; }

bool AnswerFreqExtSetupUnattended() {
  std::fprintf(stderr, "Frequency Extender Setup: [Cancel]\n");
  return false;
}

bool TFreqExtDeviceHost::RunCustomExtenderSetup(TCustomExtenderValues& values) {
  dialog_.Fill(values.RFPower, values.LOPower, values.RFSlope, values.LOSlope);
  // Apply is enabled only while the values are valid; a presenter that answers otherwise
  // changes nothing.
  if (!InstalledFreqExtSetupPresenter().ShowModal(dialog_) || !dialog_.IsValid()) return false;
  dialog_.CopyTo(values);
  return true;
}

}  // namespace orbel
