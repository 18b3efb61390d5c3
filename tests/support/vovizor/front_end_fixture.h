#pragma once
// The module front end for tests: without any module (a collection with no transport), or on
// the emulated modules with a window whose procedure status cell and lock are recorded.
#include <memory>
#include <string>
#include <vector>

#include "app/main_window_services.h"
#include "instrument/analyzer_context.h"
#include "link/transports/usb_io.h"
#include "support/vovizor/module_fixture.h"
#include "vovizor/front_end/ecal_front_end.h"

namespace orbel::test {

// No module is ever found.
struct FrontEndWithoutModules {
  explicit FrontEndWithoutModules(const AnalyzerContext* context = nullptr) : ecal(modules, context) {}
  TECalModuleCollection modules{ModuleCollectionOptions{}};
  TECalFrontEnd ecal;
};

// The status cell and the lock page as the window would show them.
class RecordingModuleWindow final : public MainWindowServices {
public:
  bool HasHardwareWarnings() const override { return false; }
  void GoToLocal() override {}
  void GoToRemote() override {}
  void GoToRemoteLockout() override {}
  std::unique_ptr<MeasurementLock> BeginMeasurementLock(const std::string& caption, const std::string&) override {
    lockCaption = caption;
    ++locks;
    return std::make_unique<MeasurementLock>([this] { --locks; });
  }
  void ShowECalProgress(bool on) override { cellShown = on; }
  void SetECalProgressWarning(bool on) override { warning = on; }
  void SetECalProgressText(const std::string& text) override { cellText = text; }
  void SetChannelMaximize(bool on) override { maximizes.push_back(on); }

  bool cellShown = false, warning = false;
  std::vector<bool> maximizes;
  std::string cellText, lockCaption;
  int locks = 0;
};

class FrontEndFixture : public ModuleCollectionFixture {
public:
  FrontEndFixture() {
    context.window = &window;
    modules = MakeCollection(&forms);
    ecal = std::make_unique<TECalFrontEnd>(*modules, &context);
    ecal->OnChange = [this] { ++changes; };
  }
  ~FrontEndFixture() {
    ecal.reset();
    modules.reset();
  }

  RecordingModuleWindow window;
  AnalyzerContext context;
  ScriptedForms forms;
  std::unique_ptr<TECalModuleCollection> modules;
  std::unique_ptr<TECalFrontEnd> ecal;
  int changes = 0;
};

}  // namespace orbel::test
