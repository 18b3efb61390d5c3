/*
 * Keeps the adjustments a caller sets in one plain struct and hands that struct back by reference,
 * so a test can set through the interface and read the result from the object itself. Setters with
 * an empty body drop their arguments. The spur search is driven by a function the test supplies,
 * and its count is an ordinary field.
 */
#pragma once
// A service object whose switches are stored, nothing more: what a session's keys and commands
// reach when a test gives the session one.
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>

#include "instrument/service_access.h"

namespace orbel::test {

struct StoringService final : ServiceAccess {
  void SaveRawDataFile(const std::string&) override {}
  const ServiceAdjustments& Adjustments() const override { return a; }
  void SetRfPowerControlState(bool on) override { a.RfPowerControlState = on; }
  void SetRfPowerAttenMeander(bool on) override { a.RfPowerAttenMeander = on; }
  void SetRfPowerAttenRamp(bool on) override { a.RfPowerAttenRamp = on; }
  void SetRfPowerDacMeander(bool on) override { a.RfPowerDacMeander = on; }
  void SetRfPowerDacRamp(bool on) override { a.RfPowerDacRamp = on; }
  void SetRfPowerAtten(int value) override { a.RfPowerAtten = value; }
  void SetRfPowerAtten2(int value) override { a.RfPowerAtten2 = value; }
  void SetRfPowerDac(int value) override { a.RfPowerDac = value; }
  void SetRfPowerDac2(int value) override { a.RfPowerDac2 = value; }
  void SetSynthDelayState(bool on) override { a.SynthDelayState = on; }
  void SetSynthDelayValue(double seconds) override {
    // An infinite or NaN delay is ignored without an error, and the last finite value stays.
    if (std::isfinite(seconds)) a.SynthDelayValue = seconds;
  }
  void SetExtenderLoControl(bool on) override { a.VxtLoControl = on; }
  // The index is checked: port -1 becomes a huge size_t and throws, instead of reading outside the
  // container.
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
  // Stored as it comes, in the field SetRfPowerDac uses, so the later of the two calls wins.
  void SetRfPowerDacByOffset(int offset) override { a.RfPowerDac = offset; }
  // The spur search: each run as the test's function decides (none: stopped at once).
  void ClearNeedles() override { needles = 0; }
  bool RunNeedleTest(int ms) override { return needleRun ? needleRun(ms) : false; }
  int NeedleCount() const override { return needles; }
  ServiceAdjustments a;
  std::function<bool(int ms)> needleRun;
  // RunNeedleTest doesn't change this; needleRun has to raise it itself for NeedleCount to report
  // a find.
  int needles = 0;
};

}  // namespace orbel::test
