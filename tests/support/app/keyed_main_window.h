#pragma once
// A started main window with the program's soft-key pages and key actions over the simulated
// engine (not connected; the window's engine), the trace folder's traces in its channels, its
// services for the remote commands (`window`), queued file dialogs and a manual main loop. Keys
// are pressed by id.
// A fixture gives the window more of its modules (a calibration module front end, a service
// object) through the constructor; the loop, device, dialogs and failure report are this one's.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/file_dialogs.h"
#include "app/keys/soft_key_pages.h"
#include "app/main_window.h"
#include "app/main_window_services.h"
#include "calkit/data/cal_data_parts.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "controls/soft_keys/soft_key.h"
#include "controls/soft_keys/soft_key_bar.h"
#include "display/channel_window.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_install.h"
#include "support/sweep/swept_channels.h"
#include "sweep/scanner/scanner_module.h"
#include "trace/trace.h"
#include "trace/trace_accessors.h"
#include "trace/trace_parts.h"

namespace orbel::test {

class KeyedMainWindow : public ::testing::Test {
protected:
  KeyedMainWindow() : KeyedMainWindow(MainWindowModules{}) {}
  explicit KeyedMainWindow(MainWindowModules m) {
    platform::installMainLoop(&loop);
    TDevice::Install(&swept.device);
    m.device = &swept.device;
    if (!m.engine) m.engine = &module;
    m.dialogs = &dialogs;
    m.reportFailure = [](const std::string& step, const std::string& what) { ADD_FAILURE() << step << ": " << what; };
    main = std::make_unique<TMain>(std::move(m), true);
    main->DelayedStartup();
    window = WindowServicesOf(*main);
  }
  ~KeyedMainWindow() override {
    main->Shutdown();
    main.reset();
    TDevice::Install(nullptr);
    platform::installMainLoop(nullptr);
  }

  // The modules of a window whose keys work on `session` (a fixture's, made before the window).
  static MainWindowModules WithSession(const AnalyzerContext& session) {
    MainWindowModules m;
    m.context = &session;
    return m;
  }

  TKivSpeedButton& Key(KeyId id) { return main->Controllers().SoftKeys().Pages().Key(id); }
  TKivEditButton& Edit(KeyId id) { return dynamic_cast<TKivEditButton&>(Key(id)); }
  TKivButtonBar& Page(PageId id) { return main->Controllers().SoftKeys().Pages().Page(id); }
  void Press(KeyId id) { Key(id).Execute(); }
  // The key pressed with its own page in front, as a user reaches it.
  void PressOn(PageId page, KeyId id) {
    Page(page).SetTopmost(true);
    Press(id);
  }
  TTrace& Trace() { return GetActiveTraceOfActiveChannel(); }
  TView& Window() { return main->Controllers().ChannelWindows().View(main->Analyzer().ActiveView()); }
  TScanner& Engine() { return *swept.scanner; }

  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
  SweptChannels swept{SweepBackend::Simulation};
  TScannerModule module{*swept.scanner};
  ScopedInstall moduleSeam{InstallScannerModule, &module};
  QueuedDialogs dialogs;  // nothing queued: every dialog is cancelled
  CalDataChannelParts calDataParts;
  TraceChannelParts parts{&calDataParts};
  ScopedInstall partsSeam{InstallChannelParts, &parts};
  std::unique_ptr<TMain> main;
  std::unique_ptr<MainWindowServices> window;
};

}  // namespace orbel::test
