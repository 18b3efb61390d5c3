// The factory data checks of the start-up and the ADC linearity correction.
#include "foundation/errors.h"
#include "sweep/factory/factory_checks.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/scanner/scanner.h"

namespace orbel {

void TScanner::CheckSlopeCal() {
  std::tie(LOSlopeCalOk, RFSlopeCalOk) = CheckSlopeTables({FactoryMemory(), Device, Power, Model.get()});
}

void TScanner::CheckLOPowerCal() { LOPowerCalOk = CheckLoPowerTables({FactoryMemory(), Device, Power, Model.get()}); }

void TScanner::CheckALCCal() { RFALCCalOk = CheckAlcTable({FactoryMemory(), Device, Power, Model.get()}); }

void TScanner::CheckLMXPowerCal() {
  std::tie(RFLMXPowerCalOk, LOLMXPowerCalOk) = CheckLmxPowerTables({FactoryMemory(), Device, Power, Model.get()});
}

void TScanner::LoadADCLinearity() {
  ADCLinearityLoaded = false;
  if (Device.HasAdcLinearization) {
    Linearity.Load(FactoryMemory(), static_cast<std::uint32_t>(std::max(Device.MemorySize, 0)),
                   Device.IfThresholdGroupA, Device.IfThresholdGroupB);
    ADCLinearityLoaded = Linearity.Loaded;
  }
  ADCLinearityOn = ADCLinearityLoaded;
  FireSettingsChanged();
}

void TScanner::SetLinLow(int k, double value) {
  if (Linearity.SetLinLow(k, value)) FireSettingsChanged();
}

void TScanner::SetLinHigh(int k, double value) {
  if (Linearity.SetLinHigh(k, value)) FireSettingsChanged();
}

void TScanner::StartAdcLinearization() { throw ParameterExecutionError(); }

void TScanner::GetReceiverLinearity() { throw ParameterExecutionError(); }

}  // namespace orbel
