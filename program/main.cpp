// The analyzer program: the entry gate, the Qt application and its loop, the forms over the
// program's modules (program_modules.h), the main window's delayed start-up on the loop, and
// one shut-down however the program ends.
#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QScreen>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/about_texts.h"
#include "app/startup/command_line.h"
#include "app/form_hooks.h"
#include "app/startup/intro.h"
#include "app/main_window.h"
#include "app/startup/module_selection.h"
#include "app/startup/program_entry.h"
#include "app/qt/about_form.h"
#include "app/qt/font_registrar.h"
#include "app/qt/graph_area_mouse.h"
#include "app/qt/step_size_popup.h"
#include "app/qt/graph_area_painting.h"
#include "app/qt/intro_form.h"
#include "app/qt/main_window_form.h"
#include "app/qt/cellar_widget.h"
#include "app/qt/soft_key_panel.h"
#include "app/qt/dialog_presenter.h"
#include "app/qt/message_box_presenter.h"
#include "app/qt/print_image_painter.h"
#include "app/qt/pxi_launcher_form.h"
#include "app/qt/status_bar_painting.h"
#include "automation/automation_server.h"
#include "automation/server_registration.h"
#include "controls/qt/qt_text_width.h"
#include "display/display_properties.h"
#include "display/qt/step_size_form.h"
#include "foundation/alerts/message_boxes.h"
#include "link/device.h"
#include "platform/main_thread_ledger.h"
#include "platform/qt/qt_event_loop.h"
#include "program/program_modules.h"
#include "shutdown_signals.h"
#include "sweep/factory/calibration_date_record.h"
#include "service/qt/freq_cal_form.h"
#include "service/qt/service_dialog_form.h"
#include "sweep/qt/freq_ext_setup_form.h"
#include "sweep/qt/point_time_cal_form.h"
#include "sweep/qt/synth_dialog_form.h"
#include "verify/calver/qt/cal_and_ver_dates_form.h"
#include "verify/factorytest/qt/factory_test_form.h"
#include "verify/perftest/qt/performance_test_form.h"
#include "sweep/scanner/scanner.h"
#include "vovizor/qt/ecal_form_presenter.h"

namespace orbel {
namespace {

// Qt ends the process with exit() when the X server goes away, right after it reports the
// broken connection. While the main window lives, that report saves the settings first, as the
// shut-down on SIGTERM does, and ends the program before exit() tears down what the save uses.
std::function<void()> windowSystemLost;
QtMessageHandler qtMessages = nullptr;

void WatchForLostDisplay(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (qtMessages) qtMessages(type, context, message);
  if (message.startsWith(QStringLiteral("The X11 connection broke")))
    if (auto save = std::exchange(windowSystemLost, nullptr)) save();
}

int RunProgram(int argc, char** argv) {
  UseOffscreenPlatformWithoutDisplay();
  QApplication application(argc, argv);
  // One loop over Qt's: widgets, dialogs, servers, link and timers all pump on it.
  platform::QtEventLoop loop;
  platform::installMainLoop(&loop);
  struct LoopUninstall {
    ~LoopUninstall() { platform::installMainLoop(nullptr); }
  } loopUninstall;
  // A benchmark that names a ledger file reads there where this thread's time goes.
  std::optional<platform::MainThreadLedger> ledger;
  if (const char* path = std::getenv(platform::kMainThreadLedgerEnv); path && *path) {
    ledger.emplace(path);
    platform::installMainThreadLedger(&*ledger);
  }
  struct LedgerUninstall {
    ~LedgerUninstall() { platform::installMainThreadLedger(nullptr); }
  } ledgerUninstall;

  QtLauncherPresenter launcher;
  EntryHooks hooks;
  // The registration runs: the result box through the program's presenter (offscreen it logs).
  hooks.registerServer = [](ServerRun run) {
    QtMessageBoxPresenter boxes;
    SetMessageBoxPresenter(&boxes);
    std::error_code ec;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    const bool done = automation::RunServerRegistration(run, program);
    SetMessageBoxPresenter(nullptr);
    return done;
  };
  hooks.selectModule = [&](StartupOptions& o) { return SelectPxiModule(o, FindSystemModules, launcher); };
  EntryGate gate = PassEntryGate(CommandLineText(argc, argv), hooks);
  if (gate.outcome != EntryOutcome::Run) return ExitCodeOf(gate.outcome);
  const StartupOptions& options = gate.options;

  QtMessageBoxPresenter messageBoxes;
  QtDialogPresenter dialogs;
  QtPrintImagePainter printImages;
  // The engine's dialogs: the custom extender's set-up, the point time calibration's form and
  // the synthesizer models' service dialogs.
  QtFreqExtSetupPresenter freqExtSetup;
  QtPointTimeCalPresenter pointTimeCal;
  QtSynthDialogPresenter synthDialogs;
  QtECalFormPresenter ecalForms;
  QtServiceFormPresenter serviceForms;
  QtServiceDialogPresenter serviceDialog;
  QtVerifyFormPresenter verifyForms;
  QtPerformanceTestPresenter performanceTest;
  QtFactoryTestPresenter factoryTest;
  InstallFreqExtSetupPresenter(&freqExtSetup);
  InstallPointTimeCalPresenter(&pointTimeCal);
  InstallSynthDialogPresenter(&synthDialogs);
  struct EngineDialogsUninstall {
    ~EngineDialogsUninstall() {
      InstallSynthDialogPresenter(nullptr);
      InstallPointTimeCalPresenter(nullptr);
      InstallFreqExtSetupPresenter(nullptr);
    }
  } engineDialogsUninstall;
  std::unique_ptr<TIntroForm> introForm;
  std::optional<TIntro> intro;
  std::unique_ptr<TMainForm> form;
  TMain* mainWindow = nullptr;  // once the modules exist
  ProgramFrontEnd frontEnd;
  // The normal shut-down, set once the modules exist; TERMinate, SYSTem:TERMinate and the
  // automation server's quit rule post it.
  std::function<void()> endProgram;
  frontEnd.terminate = [&endProgram] {
    if (endProgram) endProgram();
  };
  frontEnd.setVisible = [&form](bool visible) {
    if (form) form->setVisible(visible);
  };
  frontEnd.automationStarted = ReadServerSwitches(CommandLineText(argc, argv)).automation;
  frontEnd.fontRegistrar = QtFontRegistrar();
  frontEnd.messageBoxes = &messageBoxes;
  frontEnd.dialogs = &dialogs;
  frontEnd.ecalForms = &ecalForms;
  frontEnd.serviceForms = &serviceForms;
  frontEnd.serviceDialog = &serviceDialog;
  frontEnd.verifyForms = &verifyForms;
  frontEnd.performanceTest = &performanceTest;
  frontEnd.factoryTest = &factoryTest;
  frontEnd.printImages = &printImages;
  frontEnd.screenWidth = QApplication::primaryScreen() ? QApplication::primaryScreen()->size().width() : 1024;
  // The splash: the logo written to the System folder and shown where the main window will be.
  frontEnd.deviceReady = [&](const TDevice& device) {
    if (!options.hideMainWindow) {
      if (const std::string logo = SaveIntroLogo(); !logo.empty())
        introForm = std::make_unique<TIntroForm>(QString::fromStdString(logo), MakeIntroTexts(device.GetModelName()));
      if (introForm && !introForm->Loaded()) introForm.reset();
    }
    intro.emplace(loop, options.hideMainWindow, introForm != nullptr, [&introForm] { introForm.reset(); });
    if (intro->Shown()) {
      const QSize screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->size() : QSize(1024, 768);
      const IntroCentre centre = IntroCentreOnScreen(screen.width(), screen.height());
      introForm->CentreAt(centre.x, centre.y);
      introForm->show();
    }
  };
  frontEnd.showWindow = [&form] { form->show(); };
  frontEnd.panelsChanged = [&form, &mainWindow] {
    if (form && mainWindow) form->ApplyPanels(*mainWindow);
  };
  frontEnd.adoptSoftKeyPages = [&form](const std::vector<TKivButtonBar*>& pages) {
    if (form) form->SoftKeyBar().AdoptPages(pages);
  };
  frontEnd.repaintWindow = [&form](const TRect& r) {
    if (form) form->UpdateClient(r.left, r.top, r.Width(), r.Height());
  };
  frontEnd.textMeasure = QtTextWidth;
  // The user's regional short date; the numbers of the times stay locale-free.
  frontEnd.shortDate = [](std::time_t t) {
    return QLocale::system().toString(QDateTime::fromSecsSinceEpoch(t).date(), QLocale::ShortFormat).toStdString();
  };
  frontEnd.closeSplash = [&intro] {
    if (intro) intro->CloseSoon();
  };
  frontEnd.applyFrame = [&form, &options](const MainWindowFrame& frame) {
    if (!form || options.hideMainWindow) return;
    const bool shown = form->isVisible();
    if (frame.fullScreen) {
      form->hide();
      form->setWindowFlag(Qt::FramelessWindowHint, true);
      form->showMaximized();
      return;
    }
    form->setWindowFlag(Qt::FramelessWindowHint, !frame.border);
    if (shown) form->showNormal();
  };
  // The window's state, client size and the centre of its frame, as the next start restores it.
  frontEnd.placement = [&form] {
    MainWindowPlacement p;
    p.state = form->isMinimized() ? 1 : form->isMaximized() || form->isFullScreen() ? 2 : 0;
    const QRect normal = form->isMaximized() || form->isMinimized() ? form->normalGeometry() : form->geometry();
    p.width = normal.width() > 0 ? normal.width() : form->width();
    p.height = normal.height() > 0 ? normal.height() : form->height();
    const QRect frame = form->frameGeometry();
    p.centreX = frame.center().x();
    p.centreY = frame.center().y();
    return p;
  };
  frontEnd.screen = [&form] {
    MainWindowScreen s;
    if (const QScreen* primary = QApplication::primaryScreen()) {
      s.width = primary->size().width();
      s.height = primary->size().height();
      const QRect v = primary->virtualGeometry();
      s.desktop = {v.left(), v.top(), v.left() + v.width(), v.top() + v.height()};
    }
    if (form) {
      s.frameWidth = std::max(0, form->frameGeometry().width() - form->width());
      s.frameHeight = std::max(0, form->frameGeometry().height() - form->height());
    }
    return s;
  };
  frontEnd.applyPlacement = [&form, &options](const MainWindowPlacement& p) {
    if (!form) return;
    form->resize(p.width, p.height);
    const QRect frame = form->frameGeometry();
    form->move(p.centreX - frame.width() / 2, p.centreY - frame.height() / 2);
    if (p.state == 2 && !options.hideMainWindow) form->setWindowState(Qt::WindowMaximized);
  };
  ProgramModules modules(loop, options, std::move(frontEnd));
  TMain& main = modules.Main();
  mainWindow = &main;
  TScanner& scanner = modules.Scanner();
  modules.StepSizes().SetPresenter(std::make_unique<QtStepSizePresenter>());
  endProgram = [&] {
    main.Shutdown();
    loop.quit();
  };
  TMainForm::Hooks formHooks;
  formHooks.onClose = endProgram;
  formHooks.paint = [&](QPainter& painter, const QRegion& dirty) {
    if (main.Controllers().Panels().DisplayHidden()) return PaintRemoteControlLabel(painter, form->rect(), form->palette().window().color());
    return PaintStatusBar(painter, main, dirty);
  };
  formHooks.paintGraphArea = [&](QPainter& painter, const QRegion& dirty) {
    return PaintGraphArea(painter, main, modules.Display().Settings(), dirty);
  };
  formHooks.resized = [&](int w, int h) { main.Controllers().Panels().SetClientSize(w, h); };
  formHooks.cellarSplitterMoved = [&](int height) { main.Controllers().Cellar().SplitterMoved(height); };
  formHooks.keyDown = [&](int key, TShiftState shift) { return main.Controllers().SoftKeys().KeyDown(key, shift); };
  form = std::make_unique<TMainForm>(std::move(formHooks));
  form->AttachMainMenu(main);
  // The bottom panel's editors as widgets; the form owns them, and they go before the editors.
  AddCellarEditorWidgets(form->Cellar(), main);
  // Presses, drags and clicks on the channel windows, and the editors and menus they open.
  auto graphMouse = std::make_unique<TGraphAreaMouse>(form->GraphArea(), main, modules.Display().Settings());
  // A right press on a main value key: the "Step Size" menu at the cursor.
  auto stepSizePopup = std::make_unique<TStepSizePopup>(*form, main);
  // The about box, made last; its texts follow the instrument each time it is shown.
  auto about = std::make_unique<TAboutForm>(
      [&] {
        AboutFacts facts = AboutFactsOf(modules.Device(), scanner.Ready(), scanner.Status().Temperature(),
                                        scanner.Status().SupplyCurrent());
        double date = 0;
        int verification = 0, calibration = 0;
        if (ReadCalibrationDateRecord(scanner, date, verification, calibration)) {
          facts.lastVerificationDate = date;
          facts.verificationInterval = verification;
        }
        return MakeAboutTexts(facts);
      },
      form.get());
  // "About..." shows it modally.
  InstallFormOpener("TAbout", [&about](TMain&, FormShow, const FormRequest&) {
    if (about) about->exec();
  });
  // The forms go before the modules they paint, however this function ends.
  struct FormsFirst {
    std::unique_ptr<TAboutForm>& about;
    std::unique_ptr<TGraphAreaMouse>& graphMouse;
    std::unique_ptr<TStepSizePopup>& stepSizePopup;
    std::unique_ptr<TMainForm>& form;
    TMain*& mainWindow;
    ~FormsFirst() {
      mainWindow = nullptr;
      InstallFormOpener("TAbout", {});
      about.reset();
      graphMouse.reset();
      stepSizePopup.reset();
      form.reset();
    }
  } formsFirst{about, graphMouse, stepSizePopup, form, mainWindow};
  ShutdownSignals shutdownSignals(loop, endProgram);
  qtMessages = qInstallMessageHandler(WatchForLostDisplay);
  windowSystemLost = [&] {
    std::fputs("orbel: the display went away: the settings are saved and the program ends\n", stderr);
    loop.setWindowSystemLost();
    try {
      main.Shutdown();
    } catch (...) {
    }
    // Qt's exit() would tear down its objects under a connection that is gone.
    std::fflush(stderr);
    std::_Exit(1);
  };
  struct LostDisplayWatchOff {
    ~LostDisplayWatchOff() {
      windowSystemLost = nullptr;
      qInstallMessageHandler(qtMessages);
    }
  } lostDisplayWatchOff;
  int startupFailures = 0;
  const platform::TimerId delayInit =
      loop.startTimer(std::chrono::milliseconds(20), [&] {
        main.Controllers().Panels().SetClientSize(form->width(), form->ClientHeight());
        startupFailures = main.DelayedStartup();
        // Clients find the program only once the engine, the device and the channels exist; the
        // start-up's end has released the remote servers' clients already.
        if (!main.ShutdownDone()) modules.Automation().Publish();
      });

  loop.run();
  loop.stopTimer(delayInit);
  main.Shutdown();
  return startupFailures > 0 ? kStartupFailedExitCode : 0;
}

}  // namespace
}  // namespace orbel

int main(int argc, char** argv) {
  try {
    return orbel::RunProgram(argc, argv);
  } catch (const std::exception& e) {
    orbel::ShowErrorBox(e.what());
  } catch (...) {
    orbel::ShowErrorBox("");
  }
  return orbel::kStartupFailedExitCode;
}
