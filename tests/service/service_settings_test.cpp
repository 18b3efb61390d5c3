// The service object's settings that the service keys show: their defaults, their clamps, and
// one change event for each stored change (none for an unchanged or equal-enough value).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "link/device.h"
#include "service/scaled_int16_table.h"
#include "service/service.h"
#include "service/service_model_values.h"
#include "support/expect_abort.h"

namespace orbel::test {
namespace service_settings_test {

TEST(ServiceSettings, StartAtTheirDefaultsWithTheModelsTestLevel) {
  TDevice device;
  device.MaxPower = 12.5;
  TDevice::Install(&device);
  TService service;
  TDevice::Install(nullptr);
  const ServiceAdjustments& s = service.Adjustments();
  EXPECT_EQ(s.TestPowerLevel, 12.5);
  EXPECT_EQ(s.DdsMinFreq, 80e6);
  EXPECT_EQ(s.DdsMaxFreq, 90e6);
  EXPECT_EQ(s.AdapterDelay, 1.5e-10);
  EXPECT_EQ(s.TermSourcePort, 1);
  EXPECT_EQ(s.TermReceiverPort, 1);
  EXPECT_EQ(s.VxtPortLo, (std::array<bool, 2>{true, true}));
  EXPECT_EQ(s.ReceiverGainHigh, (std::array<bool, 4>{}));
}

// The RF power DACs start at the start code and the full scale of the model's power table: the
// DAC type of the model type, or the extender heads' table while the VXT3267 is in use on a model
// that takes it.
TEST(ServiceSettings, RfPowerDacsStartAtThePowerTablesDefaultCode) {
  const struct {
    int modelType;
    int extenderKind;
    int dac, dac2;
  } cases[] = {
      {44, 0, 6554, 65535},   // the PXI module: DAC type 12
      {44, 4, 6554, 65535},   // the kind stored on a model without extenders changes nothing
      {26, 0, 512, 4095},     // DAC type 10
      {14, 0, 1024, 4095},    // DAC type 5
      {34, 0, 0, 0},          // a model without a source power DAC
      {31, 4, 16384, 65535},  // family 14 with the VXT3267 heads
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelType);
    TDevice device;
    device.ModelType = c.modelType;
    device.LoadModelRow();
    device.FreqExtType = c.extenderKind;
    TDevice::Install(&device);
    TService service;
    TDevice::Install(nullptr);
    EXPECT_EQ(service.Adjustments().RfPowerDac, c.dac);
    EXPECT_EQ(service.Adjustments().RfPowerDac2, c.dac2);
    // The attenuators keep their fixed starts.
    EXPECT_EQ(service.Adjustments().RfPowerAtten, 10);
    EXPECT_EQ(service.Adjustments().RfPowerAtten2, 20);
  }
}

TEST(ServiceSettings, SettersClampStoreAndNotifyOnlyOnAChange) {
  TService service;
  int changes = 0;
  service.OnChange = [&] { ++changes; };
  const ServiceAdjustments& s = service.Adjustments();
  const struct {
    const char* name;
    std::function<void()> set;
    std::function<bool()> holds;
    int changes;  // the count after the step
  } steps[] = {
      {"tuning port: lowest bit", [&] { service.SetPowerTuningPort(3); }, [&] { return s.PowerTuningPort == 1; }, 1},
      {"same port again", [&] { service.SetPowerTuningPort(1); }, [&] { return s.PowerTuningPort == 1; }, 1},
      {"test receiver port", [&] { service.SetTReceiverPort(2); }, [&] { return s.TReceiverPort == 0; }, 1},
      {"DDS sweep", [&] { service.SetDdsSweep(true); }, [&] { return s.DdsSweep; }, 2},
      {"DDS minimum within tolerance", [&] { service.SetDdsMinFrequency(80e6 * (1 + 1e-15)); },
       [&] { return s.DdsMinFreq == 80e6; }, 2},
      {"DDS maximum", [&] { service.SetDdsMaxFrequency(1e9); }, [&] { return s.DdsMaxFreq == 1e9; }, 3},
      {"test level", [&] { service.SetTestPowerLevel(-5); }, [&] { return s.TestPowerLevel == -5; }, 4},
      {"adapter delay", [&] { service.SetAdapterDelay(2e-9); }, [&] { return s.AdapterDelay == 2e-9; }, 5},
      {"explorer source port clamped", [&] { service.SetExploreSrcPort(9); }, [&] { return s.TermSourcePort == 2; }, 6},
      {"explorer receiver port clamped", [&] { service.SetExploreRcvPort(-9); },
       [&] { return s.TermReceiverPort == 1; }, 6},
      {"receiver gain", [&] { service.SetReceiverGain(2, true); }, [&] { return service.GetReceiverGain(2); }, 7},
      {"gain meander", [&] { service.SetGainMeander(true); }, [&] { return s.ReceiverGainMeander; }, 8},
      {"LO DAC meander", [&] { service.SetLoDacMeander(true); }, [&] { return s.LoDacMeander; }, 9},
      {"port LO while the control is off", [&] { service.SetExtenderPortLo(0, false); },
       [&] { return service.GetExtenderPortLo(0); }, 9},
      {"LO control", [&] { service.SetExtenderLoControl(true); }, [&] { return s.VxtLoControl; }, 10},
      {"port LO", [&] { service.SetExtenderPortLo(1, false); }, [&] { return !service.GetExtenderPortLo(1); }, 11},
      {"LO control again sets both ports", [&] {
         service.SetExtenderLoControl(false);
         service.SetExtenderLoControl(true);
       }, [&] { return service.GetExtenderPortLo(1); }, 13},
  };
  for (const auto& step : steps) {
    step.set();
    EXPECT_TRUE(step.holds()) << step.name;
    EXPECT_EQ(changes, step.changes) << step.name;
  }
  for (int bad : {-1, 4}) {
    ExpectAbort([&] { service.SetReceiverGain(bad, true); }, 0, "");
    ExpectAbort([&] { (void)service.GetReceiverGain(bad); }, 0, "");
  }
  ExpectAbort([&] { service.SetExtenderPortLo(2, true); }, 0, "");
  EXPECT_EQ(changes, 13);
}

}  // namespace service_settings_test
}  // namespace orbel::test

namespace orbel::test {
namespace service_settings_test {

// The model values the service procedures size their tables by, with the VXT3267 override.
TEST(ServiceModel, ValuesComeFromTheModelTypeAndTheExtender) {
  const struct {
    int modelType, extenderKind, version;
    int points;
    std::size_t steps;
    int first, second;
  } cases[] = {
      {41, 0, 0, 62, 7, 33, 33}, {44, 0, 0, 62, 7, 33, 33}, {2, 0, 0, 63, 7, 12, 13},  {12, 0, 0, 77, 12, 24, 25},
      {34, 0, 0, 255, 0, 30, 30}, {52, 0, 0, 65, 19, 47, 47}, {31, 4, 0, 33, 19, 32, 32}, {31, 4, 2, 32, 19, 32, 32},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modelType);
    TDevice device;
    device.ModelType = c.modelType;
    device.LoadModelRow();
    device.FreqExtType = c.extenderKind;
    device.VXT3267Version = c.version;
    device.LoadModelRow();
    const ServiceModelValues v = ServiceModelValuesOf(&device);
    EXPECT_EQ(v.PowerCalPoints, c.points);
    EXPECT_EQ(v.AttenuatorSteps.size(), c.steps);
    EXPECT_EQ(v.FactorySweepTable, c.first);
    EXPECT_EQ(v.FactorySweepTable2, c.second);
    EXPECT_EQ(v.MaxFrequency, device.MaxFrequency);
    EXPECT_EQ(v.MaxPower, device.MaxPower);
  }
  TDevice pxi;
  pxi.LoadModelRow();
  EXPECT_EQ(ServiceModelValuesOf(&pxi).AttenuatorSteps.back(), 21);
}

TEST(ScaledInt16Table, PacksAboutTheBoundsMiddleAndRefusesWhatTheWordsCannotHold) {
  const struct {
    std::vector<double> values;
    std::optional<std::vector<std::int16_t>> words;
  } cases[] = {
      {{1.0, 2.0, 3.0}, std::vector<std::int16_t>{100, 300, -32000, 0, 32000}},
      {{2.5, 2.5}, std::vector<std::int16_t>{250, 250, 0, 0}},  // equal bounds
      {{}, std::vector<std::int16_t>{0, 0}},
      {{-1.0, 0.0, 0.25}, std::vector<std::int16_t>{-100, 25, -32000, 19200, 32000}},
      {{1.0, 400.0}, std::nullopt},
      {{1.0, std::nan("")}, std::nullopt},
      {{-INFINITY}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.size());
    EXPECT_EQ(PackScaledInt16Table(c.values), c.words);
  }
  EXPECT_EQ(PackScaledInt16Table(std::vector<double>{1.0, 2.0, 3.0})->size() * 2, 10u) << "2 n + 4 bytes";
}

}  // namespace service_settings_test
}  // namespace orbel::test
