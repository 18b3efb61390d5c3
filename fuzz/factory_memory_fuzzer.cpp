// The factory tables of an instrument's memory, read from an image of the input: the first
// byte chooses the analyzer (hardware family, variable receiver gain, voltmeter), the rest is
// the memory image, and the sub-modules' memories hold the same bytes. Every table that is not
// loaded answers its neutral default.
#include <cmath>
#include <vector>

#include "foundation/abort.h"
#include "fuzz_support.h"
#include "sweep/adjust/adc_linearity.h"
#include "sweep/factory/factory_checks.h"
#include "sweep/factory/factory_memory.h"
#include "sweep/factory/power_module.h"

ORBEL_FUZZ_TARGET(factory_memory, data, size) {
  using namespace orbel;
  if (size == 0) return;
  constexpr int kFamilies[4] = {21, 22, 14, 9};
  TFactoryContext context;
  context.HardwareFamily = kFamilies[data[0] & 3];
  context.VariableRcvGain = data[0] & 4;
  context.VoltmeterPresent = data[0] & 8;
  const std::vector<std::uint8_t> image(data + 1, data + size);
  context.MemorySize = static_cast<std::uint32_t>(image.size());

  TMemoryImage memory(image);
  memory.SetModule(0, image);
  memory.SetModule(2, image);
  TPowerModule module(41);
  try {
    module.LoadFactoryTables(memory, context);
  } catch (const EAbort&) {
  }
  module.ReadLoPowerTable(memory, context.HardwareFamily);

  // The linearity tables: a loaded table gives finite factors for every finite amplitude.
  memory.SetModule(1, image);
  TAdcLinearity linearity;
  linearity.Load(memory, context.MemorySize, data[0] & 16, data[0] & 32);
  for (const auto& table : linearity.LinTables) {
    fuzz::Check(IsUsableLinTable(table), "only usable linearity tables are kept");
    for (float m : {0.0f, 1e-6f, 0.3f, 1.0f, 10.0f})
      fuzz::Check(std::isfinite(LinearityFactor(table, 7e6f, 4e6f, 1e9f, m)), "linearity factors are finite");
  }
  ReadSlopeTable(memory, 0);
  ReadSlopeTable(memory, 1);
  ReadLoLevelTable(memory);
  for (auto t : {TSynthPowerTable::LoPower, TSynthPowerTable::RfAlc, TSynthPowerTable::LoLmxPower,
                 TSynthPowerTable::RfLmxPower})
    ReadSynthPowerTable(memory, context.MemorySize, t);

  for (int port : {0, 1}) {
    if (!module.SystemCalLoaded(port)) {
      const auto terms = module.GetSystemTerms(port, 1e9);
      fuzz::Check(terms[0] == (Complex{1, 0}) && terms[1] == Complex{} && terms[2] == Complex{},
                  "system terms are neutral while their table is missing");
    }
    if (!module.VmLoaded)
      fuzz::Check(module.GetVmScaleA(port) == 1 && module.GetVmOffsetB(port) == 0,
                  "voltmeter values are neutral while missing");
    for (double f : {-1.0, 0.0, 3e5, 1e9, 8.5e9, 1e12}) {
      module.GetSystemTerms(port, f);
      module.GetReceiverFactor(port, f);
      module.GetSourceAmplitudeFactor(port, f);
      module.GetRcvGainTermA(port, f);
      module.GetRcvGainTermB(port, f);
      for (double power : {-60.0, -10.0, 0.0, 10.0}) module.GetSourcePowerSetting(port, power, f);
      module.GetLoDriveDac(0, f);
    }
    module.RfPowerDate(port);
    module.SystemCalDate(port);
  }
}
