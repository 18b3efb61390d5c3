#pragma once
// The instrument's error conditions as the status bar and the remote status query show them:
// five texts, each empty while its condition is absent, joined into the one error cell; and
// the factory data that are needed by the connected model and missing, as short codes.
#include <array>
#include <string>

namespace orbel {

class TDevice;
class TScanner;

struct StatusErrorTexts {
  std::string powerTrip;
  std::string factoryCal;
  std::string freqAlign;
  std::string refLock;
  std::string adcAlign;
};

// The non-empty texts joined by "; ": reference, frequency alignment, ADC alignment, factory
// calibration, power trip.
std::string JoinStatusErrors(const StatusErrorTexts& texts);
bool HasStatusErrors(const StatusErrorTexts& texts);

// The module's status indicator: 3 errors while ready, 2 errors while not, 1 ready, 0 neither.
int StatusIndicatorCode(bool hasErrors, bool ready);

// The translated "Power trip, overload port: " and the 1-based numbers of the tripped ports.
std::string PowerTripText(const std::array<bool, 2>& tripped);

// What decides the factory codes: whether each data is needed and whether it is missing.
struct FactoryCalFacts {
  bool demoMode = false;
  bool sourcePowerMissing = false;      // PW
  bool secondPowerMissing = false;      // PT
  bool slopeNeeded = false, slopeMissing = false;          // SL
  bool loPowerNeeded = false, loPowerMissing = false;      // LOP
  bool alcNeeded = false, alcMissing = false;              // ALC
  bool rcvGainNeeded = false, rcvGainMissing = false;      // ED
  bool ifSwitchNeeded = false, ifSwitchMissing = false;    // IF
  bool voltmeterNeeded = false, voltmeterMissing = false;  // VM
  bool headTablesNeeded = false;                           // xPW, xPT
  bool headPowerMissing = false, headSecondMissing = false;
  bool freqAlignOk = true;
  bool adcAlignOk = true;
};
FactoryCalFacts FactoryCalFactsOf(const TDevice& device, const TScanner& scanner);

// The codes of needed and missing data, "," between them; empty in demo mode.
std::string FactoryCalCodes(const FactoryCalFacts& facts);

// The factory calibration, frequency alignment and ADC alignment texts of the facts (the other
// two texts are kept).
void UpdateFactoryCalTexts(const FactoryCalFacts& facts, StatusErrorTexts& texts);

}  // namespace orbel
