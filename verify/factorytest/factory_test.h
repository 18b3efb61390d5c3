#pragma once
// The factory acceptance test form ("Заводские испытания"): the production test of an analyzer
// before it leaves the factory. The protocol ("Главная") lists sixteen items with the limits of
// the analyzer's hardware family; each test page sets the analyzer up, measures on the active
// channel (or takes typed gauge readings), fills its grids and posts its result and "Pass"/"Fail"
// into the protocol. The report is kept as "<serial>.fct" in the PerformanceTest folder, written
// at every tab change, every "На Главную" and when the form closes. The logic of the form; it is
// shown modally through a FactoryTestPresenter (the program's Qt one, a test's scripted one;
// without one it closes at once).
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_loop.h"
#include "verify/factorytest/factory_test_pacing.h"
#include "verify/factorytest/factory_limits.h"
#include "verify/factorytest/factory_pages.h"
#include "verify/factorytest/factory_protocol.h"
#include "verify/factorytest/factory_test_page.h"
#include "verify/perftest/performance_test.h"

namespace orbel {

class ServiceAccess;
class TDevice;
class TFactoryTest;
class TScanner;

enum class FactoryModalResult { None, Close };

class FactoryTestPresenter {
public:
  virtual ~FactoryTestPresenter() = default;
  // Shows the form modally until it has a modal result.
  virtual void ShowModal(TFactoryTest& form) = 0;
};

class TFactoryTest {
public:
  // The session's analyzer, engine, service object, clock and the main window's wait (perftest's
  // session: the one measuring context of the test forms).
  TFactoryTest(PerfTestSession session, FactoryTestPacing pacing, FactoryTestPresenter* presenter);
  ~TFactoryTest();
  TFactoryTest(const TFactoryTest&) = delete;
  TFactoryTest& operator=(const TFactoryTest&) = delete;

  // ---- entry points ("Create Report", "Open Report" of the service menu's "Factory Test")
  void NewReport();
  void OpenReport(const std::string& path);

  // ---- state
  static constexpr const char* kCaption = "Заводские испытания";
  static constexpr const char* kProtocolTitle =
      "Протокол приемо-сдаточных испытаний измерителя комплексных коэффициентов передачи и отражения";
  const std::string& ReportSerial() const { return serial_; }
  const std::string& ReportPath() const { return reportPath_; }
  // edDate's text.
  const std::string& Date() const { return date_; }
  void SetDate(std::string text) { date_ = std::move(text); }
  const std::string& ModelName() const { return model_; }
  int HardwareFamily() const { return family_; }
  const FactoryLimits& Limits() const { return limits_; }
  const PerfTestSession& Session() const { return session_; }
  const FactoryTestPacing& Pacing() const { return pacing_; }
  platform::TimePoint Now() const;
  const TDevice& Device() const;
  // The engine the session measures with; null without one.
  TScanner* Engine() const;
  // The session's service object, or the stand-in that refuses every member.
  ServiceAccess& Service() const;
  TFactoryProtocol& Protocol() { return protocol_; }
  const TFactoryProtocol& Protocol() const { return protocol_; }

  // ---- pages
  FactoryPage ActivePage() const { return active_; }
  // The test page's logic; null for the protocol and a page not built.
  TFactoryTestPage* TestPage(FactoryPage page) const;
  template <class Page>
  Page& TestPageOf(FactoryPage page) const {
    return dynamic_cast<Page&>(*TestPage(page));
  }
  // A page's set-up or button: what it raises (a session without a service object, a refused
  // setting) is shown in a box, and the form stays.
  void RunGuarded(const std::function<void()>& action);
  // The tab shown from code: the page's set-up runs, nothing is saved.
  void SelectPage(FactoryPage page);
  // The user chose a tab: it shows and the report is saved.
  void UserSelectPage(FactoryPage page);
  // "На Главную" of every page: the protocol, then the report saved.
  void MainPageClick();
  // "Выполнить" of item 1 toggles its conclusion; of items 2 to 16, their page shows.
  void ExecuteClick(int item);
  // "Печать": the protocol panel into "<serial>.pdf"; the path, empty when nothing was printed.
  std::string PrintClick();
  // "Закрыть".
  void CloseClick() { EndModal(FactoryModalResult::Close); }

  // ---- modal showing
  FactoryModalResult ModalResult() const { return modalResult_; }
  void EndModal(FactoryModalResult result);
  // What the presenter does when the form has its result (closes its window).
  void SetModalEndHandler(std::function<void()> handler) { modalEnd_ = std::move(handler); }

  // ---- what the pages use
  void SetConclusion(int item, bool pass) { protocol_.SetConclusion(item, pass); }
  void ClearConclusion(int item) { protocol_.ClearConclusion(item); }
  void SetResultText(int item, std::string_view text) { protocol_.SetResultText(item, text); }

  // ---- the report
  // Limits and texts of the connected model's family, into the protocol and the pages.
  void ApplyModelLimits();
  // Writes the report whole; with nothing to write an existing file stays. A store that can't be
  // written shows its error and leaves the old file; false then.
  bool SaveReport();
  void LoadReport();
  void ClearReport();
  std::string ReportFilePath(bool create) const;

private:
  void ShowModal();

  PerfTestSession session_;
  FactoryTestPacing pacing_;
  FactoryTestPresenter* presenter_;
  std::string serial_, reportPath_, date_, model_;
  int family_ = 0;
  FactoryLimits limits_;
  TFactoryProtocol protocol_;
  FactoryPage active_ = FactoryPage::Protocol;
  std::vector<std::unique_ptr<TFactoryTestPage>> pages_;  // in the report file's order
  FactoryModalResult modalResult_ = FactoryModalResult::None;
  std::function<void()> modalEnd_;
};

}  // namespace orbel
