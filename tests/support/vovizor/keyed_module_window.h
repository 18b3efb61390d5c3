#pragma once
// The keyed main window on the emulated modules: the calibrating bench's analyzer behind its
// error boxes, with the window given the bench's module front end and collection, engine, kits
// and measurement record, as the program gives them. A key's handler waits nested, its pump
// driving the engine, whose records reach the window's loop as the link posts them.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "support/vovizor/calibrating_bench.h"

namespace orbel::test {

class KeyedModuleWindow : public CalibratingBench {
protected:
  void SetUp() override {
    CalibratingBench::SetUp();
    MainWindowModules m;
    m.device = &h.swept.device;
    m.engine = h.module.get();
    m.calKits = h.kits.get();
    m.calMeasure = &h.state;
    m.ecal = ecal.get();
    m.ecalModules = modules.get();
    m.dialogs = &dialogs;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    // The bench's channel is the one the front end calibrates, as the checked accessors find it.
    h.swept.InstallViews();
    engineTimer = loop.startPeriodic(std::chrono::milliseconds(10), [this] { h.swept.loop.RunPending(); });
  }
  void TearDown() override {
    loop.stopTimer(engineTimer);
    main->Shutdown();
    main.reset();
  }
  // The key clicked with its page in front, as a user reaches it; returns once its wait ended.
  void Click(PageId page, KeyId key) {
    TSoftKeyPages& pages = main->Controllers().SoftKeys().Pages();
    pages.Page(page).SetTopmost(true);
    pages.Key(key).Click();
  }

  QueuedDialogs dialogs;  // nothing queued: every dialog is cancelled
  std::unique_ptr<TMain> main;
  platform::TimerId engineTimer = 0;
};

}  // namespace orbel::test
