#pragma once
// A service object whose switches are stored, nothing more: what a session's keys and commands
// reach when a test gives the session one.
#include <cstddef>
#include <string>

#include "instrument/service_access.h"

namespace orbel::test {

struct StoringService final : ServiceAccess {
  void SaveRawDataFile(const std::string&) override {}
  const ServiceAdjustments& Adjustments() const override { return a; }
  void SetRfPowerControlState(bool) override {}
  void SetRfPowerAttenMeander(bool) override {}
  void SetRfPowerAttenRamp(bool) override {}
  void SetRfPowerDacMeander(bool) override {}
  void SetRfPowerDacRamp(bool) override {}
  void SetRfPowerAtten(int) override {}
  void SetRfPowerAtten2(int) override {}
  void SetRfPowerDac(int) override {}
  void SetRfPowerDac2(int) override {}
  void SetSynthDelayState(bool on) override { a.SynthDelayState = on; }
  void SetSynthDelayValue(double seconds) override { a.SynthDelayValue = seconds; }
  void SetExtenderLoControl(bool on) override { a.VxtLoControl = on; }
  bool GetExtenderPortLo(int port) const override { return a.VxtPortLo.at(static_cast<std::size_t>(port)); }
  void SetExtenderPortLo(int port, bool on) override { a.VxtPortLo.at(static_cast<std::size_t>(port)) = on; }
  void SetLoDacControl(bool) override {}
  void SetLoDacRamp(bool) override {}
  void SetLoDacValue(int) override {}
  void SetLoDacRampAmplitude(int) override {}
  void SetFactorySweep() override {}
  void SetFactorySweep2() override {}
  void SetExploreSrcPort(int) override {}
  void SetExploreRcvPort(int) override {}
  void SetReceiverGain(int, bool) override {}
  void SetGainMeander(bool) override {}
  void ResetReceiverGains() override {}
  void ExploreTerms(int) override {}
  void RunVariableGainCal() override {}
  ServiceAdjustments a;
};

}  // namespace orbel::test
