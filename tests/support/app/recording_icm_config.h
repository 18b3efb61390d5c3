/*
 * Keeps the three settings in plain fields that a test may also set or read directly, and turns
 * the procedure calls into text in `calls`. What concerns single modules answers empty or does
 * nothing, and the settings do not affect what the procedures record.
 */
#pragma once
// A stand-in for the in-line modules' configuration: its three settings, no module, and the
// procedures the keys call, recorded in order.
#include <string>
#include <vector>

#include "calkit/icm_config.h"

namespace orbel::test {

struct RecordingIcm final : TIcmConfig {
  bool AutoConfig() const override { return autoConfig; }
  void SetAutoConfig(bool on) override { autoConfig = on; }
  bool SameCharacterization() const override { return same; }
  void SetSameCharacterization(bool on) override { same = on; }
  int RecorrectionScope() const override { return scope; }
  void SetRecorrectionScope(int s) override { scope = s; }
  IcmPortConfig GetPortConfig(int) const override { return {}; }
  std::vector<std::string> ListedSerials() const override { return {}; }
  void AssignModule(int, const std::string&) override {}
  void SetPortCharNum(int, int) override {}
  IcmError LastError() const override { return {}; }
  void LoadSettings() override {}
  void SaveSettings() const override {}
  void ExecuteAutoConfig() override { calls.push_back("auto-config"); }
  void Recorrect() override { calls.push_back("re-correct"); }
  void RunReferenceCalibration(int count, const std::vector<int>& ports) override {
    // The ports follow the count in the order given: a count of 2 with ports 1 and 2 is recorded
    // as "reference 2: 1 2", and with no ports the text ends at the colon.
    std::string call = "reference " + std::to_string(count) + ":";
    for (int p : ports) call += " " + std::to_string(p);
    calls.push_back(call);
  }
  bool autoConfig = false, same = false;
  int scope = kRecorrectActiveChannel;
  std::vector<std::string> calls;
};

}  // namespace orbel::test
