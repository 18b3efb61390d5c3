// The factory data checks of the start-up and the ADC linearity correction.
#include "foundation/errors.h"
#include "sweep/factory/factory_checks.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TScanner::CheckSlopeCal() {
  TStartupChecks& checks = status_.MutableChecks();
  std::tie(checks.LOSlopeCalOk, checks.RFSlopeCalOk) = CheckSlopeTables({FactoryMemory(), device_, power_, model_.get()});
}

void TScanner::CheckLOPowerCal() {
  status_.MutableChecks().LOPowerCalOk = CheckLoPowerTables({FactoryMemory(), device_, power_, model_.get()});
}

void TScanner::CheckALCCal() {
  status_.MutableChecks().RFALCCalOk = CheckAlcTable({FactoryMemory(), device_, power_, model_.get()});
}

void TScanner::CheckLMXPowerCal() {
  TStartupChecks& checks = status_.MutableChecks();
  std::tie(checks.RFLMXPowerCalOk, checks.LOLMXPowerCalOk) =
      CheckLmxPowerTables({FactoryMemory(), device_, power_, model_.get()});
}

void TScanner::LoadADCLinearity() {
  receiver_.SetLinearityLoaded(false);
  if (device_.HasAdcLinearization) {
    receiver_.MutableLinearity().Load(FactoryMemory(), static_cast<std::uint32_t>(std::max(device_.MemorySize, 0)),
                   device_.IfThresholdGroupA, device_.IfThresholdGroupB);
    receiver_.SetLinearityLoaded(receiver_.Linearity().Loaded);
  }
  receiver_.SetLinearityOn(receiver_.ADCLinearityLoaded());
  FireSettingsChanged();
}

void TScanner::SetLinLow(int k, double value) {
  if (receiver_.MutableLinearity().SetLinLow(k, value)) FireSettingsChanged();
}

void TScanner::SetLinHigh(int k, double value) {
  if (receiver_.MutableLinearity().SetLinHigh(k, value)) FireSettingsChanged();
}

void TScanner::StartAdcLinearization() { throw ParameterExecutionError(); }

void TScanner::GetReceiverLinearity() { throw ParameterExecutionError(); }

}  // namespace orbel
