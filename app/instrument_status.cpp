/*
 * Turns the state of the device and the scanner into the error texts and codes that are reported.
 * FactoryCalFactsOf reads both objects once into plain flags, and FactoryCalCodes and
 * UpdateFactoryCalTexts decide from those flags alone. The texts gather in a StatusErrorTexts,
 * which JoinStatusErrors and HasStatusErrors only read. The caller fills the reference lock and
 * power trip texts itself; PowerTripText words the latter.
 */
#include "app/instrument_status.h"

#include "foundation/localisation/translate_hook.h"
#include "link/device.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

std::string JoinStatusErrors(const StatusErrorTexts& t) {
  std::string joined;
  // This list sets the order of the joined text, which is not the order of the struct's fields.
  for (const std::string* text : {&t.refLock, &t.freqAlign, &t.adcAlign, &t.factoryCal, &t.powerTrip}) {
    if (text->empty()) continue;
    if (!joined.empty()) joined += "; ";
    joined += *text;
  }
  return joined;
}

// Tests the same five texts as JoinStatusErrors, so it is true exactly when the joined text is not
// empty; a new text belongs in both.
bool HasStatusErrors(const StatusErrorTexts& t) {
  return !t.refLock.empty() || !t.freqAlign.empty() || !t.adcAlign.empty() || !t.factoryCal.empty() ||
         !t.powerTrip.empty();
}

int StatusIndicatorCode(bool hasErrors, bool ready) { return (hasErrors ? 2 : 0) + (ready ? 1 : 0); }

// Both ports tripped end the text with "1,2", the second alone with "2"; with none tripped the
// bare prefix comes back.
std::string PowerTripText(const std::array<bool, 2>& tripped) {
  std::string ports;
  for (std::size_t i = 0; i < tripped.size(); ++i) {
    if (!tripped[i]) continue;
    if (!ports.empty()) ports += ',';
    ports += std::to_string(i + 1);
  }
  return TranslateText("Power trip, overload port: ") + ports;
}

FactoryCalFacts FactoryCalFactsOf(const TDevice& d, const TScanner& s) {
  FactoryCalFacts f;
  f.demoMode = d.DemoMode;
  f.sourcePowerMissing = !s.Power().AllRfPowerLoaded();
  f.secondPowerMissing = !s.Power().AllSystemCalLoaded();
  f.slopeNeeded = d.HasSlopeCal;
  // One failed check of the two is enough, since both share the code SL.
  f.slopeMissing = !s.Status().Checks().RFSlopeCalOk || !s.Status().Checks().LOSlopeCalOk;
  f.loPowerNeeded = d.HasLoPowerCal;
  f.loPowerMissing = !s.Status().Checks().LOPowerCalOk;
  f.alcNeeded = d.HardwareFamily == 23;
  f.alcMissing = !s.Status().Checks().RFALCCalOk;
  f.rcvGainNeeded = d.HasVariableRcvGain;
  f.rcvGainMissing = !s.Power().RcvGainLoaded;
  f.ifSwitchNeeded = d.HasIfSwitchingCal;
  f.ifSwitchMissing = !s.Power().IfSwitchLoaded;
  f.voltmeterNeeded = s.Status().VoltmeterBlock();
  f.voltmeterMissing = !s.Power().VmLoaded;
  f.headTablesNeeded = d.FreqExtCapable && d.FreqExtType == kHeadTablesExtender;
  f.headPowerMissing = !s.Power2().AllRfPowerLoaded();
  f.headSecondMissing = !s.Power2().AllSystemCalLoaded();
  f.freqAlignOk = s.Status().Checks().FreqAlignOk;
  f.adcAlignOk = s.Status().Checks().ADCAlignOk;
  return f;
}

std::string FactoryCalCodes(const FactoryCalFacts& f) {
  if (f.demoMode) return {};
  // The row order is the order of the codes. The first two rows have no "needed" flag and so apply
  // to every model: a missing second power table and a needed, missing slope give "PT,SL".
  const struct {
    bool collected;
    const char* code;
  } rows[] = {
      {f.sourcePowerMissing, "PW"},
      {f.secondPowerMissing, "PT"},
      {f.slopeNeeded && f.slopeMissing, "SL"},
      {f.loPowerNeeded && f.loPowerMissing, "LOP"},
      {f.alcNeeded && f.alcMissing, "ALC"},
      {f.rcvGainNeeded && f.rcvGainMissing, "ED"},
      {f.ifSwitchNeeded && f.ifSwitchMissing, "IF"},
      {f.voltmeterNeeded && f.voltmeterMissing, "VM"},
      {f.headTablesNeeded && f.headPowerMissing, "xPW"},
      {f.headTablesNeeded && f.headSecondMissing, "xPT"},
  };
  std::string codes;
  for (const auto& row : rows) {
    if (!row.collected) continue;
    if (!codes.empty()) codes += ',';
    codes += row.code;
  }
  return codes;
}

void UpdateFactoryCalTexts(const FactoryCalFacts& f, StatusErrorTexts& t) {
  // Cleared before the demo mode return, so that texts of an earlier update do not stay on in demo
  // mode.
  t.factoryCal.clear();
  t.freqAlign.clear();
  t.adcAlign.clear();
  if (f.demoMode) return;
  if (const std::string codes = FactoryCalCodes(f); !codes.empty())
    t.factoryCal = TranslateText("Factory Cal Failure: ") + codes;
  if (!f.freqAlignOk) t.freqAlign = TranslateText("Freq Align Error");
  // The alignment's failure shows as its own text, so a failed alignment never reads as
  // "No failures".
  if (!f.adcAlignOk) t.adcAlign = TranslateText("ADC Align Error");
}

}  // namespace orbel
