#pragma once
// The performance verification form ("Поверка", "Performance Test"): a primary or a periodic
// record of an analyzer's verification, with one page per test. The pages measure on the
// session's active channel or take typed readings of outside instruments; each posts its result
// and "Pass"/"Fail" into the record. The record is kept as a ".prf" report file in the
// PerformanceTest folder, rewritten at every page change and after each showing. The logic of
// the form; it is shown modally through a PerformanceTestPresenter (the program's Qt one, a
// test's scripted one; without one it closes at once).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/keys/page_table.h"
#include "verify/perftest/perf_limits.h"
#include "verify/perftest/perf_pages.h"
#include "verify/perftest/perf_record.h"
#include "verify/perftest/perf_test_page.h"

namespace orbel {

struct AnalyzerContext;
class CalibrationHandOver;
class FileChooser;
class TDevice;
class TFastIni;
class TPerformanceTest;
class TScanner;
class TSoftKeyPages;
class TWaitingFor;

// What the form measures with: the session (analyzer, engine, power meter, clock) and the
// main window's measurement wait. Either may be null where a test composes less.
struct PerfTestSession {
  const AnalyzerContext* context = nullptr;
  TWaitingFor* waits = nullptr;
  // Zeroes the power sensor as the main window's key does; none: no zeroing.
  std::function<void()> zeroPowerSensor;
  // The main window's soft-key pages, whose calibration keys a page lends for a calibration;
  // none: no hand-over.
  TSoftKeyPages* softKeys = nullptr;
  // The main window's file dialogs of the data folders (set-up data files); none: cancelled.
  const FileChooser* files = nullptr;
};

// The main window's calibration keys a page lends to the form for its calibration (empty: the
// page makes none). 7.5.7a's three are the full two-port "Apply", the two-port module key and
// the response "Apply".
std::vector<KeyId> CalibrationKeysOf(PerfPage page);

enum class PerfModalResult { None, Ok, Close };

// Shows the form modally until it has a modal result.
class PerformanceTestPresenter {
public:
  virtual ~PerformanceTestPresenter() = default;
  virtual void ShowModal(TPerformanceTest& form) = 0;
};

// The texts of one record page's header.
struct PerfRecordHeader {
  std::string serial = "00000000";
  std::string date = "10.08.07";
  std::array<std::string, 6> adapters{"000000", "000000", "000000", "000000", "000000", "000000"};
};

class TPerformanceTest {
public:
  // Builds the form for the connected model: texts by language, limits and tables by family.
  TPerformanceTest(PerfTestSession session, PerformanceTestPresenter* presenter);
  ~TPerformanceTest();
  TPerformanceTest(const TPerformanceTest&) = delete;
  TPerformanceTest& operator=(const TPerformanceTest&) = delete;

  // ---- entry points (the main window's "Create Report" and "Open Report")
  void NewReport(bool primary);
  // An empty name on hardware family 4 starts a new report of the kind, as NewReport does.
  void OpenReport(const std::string& fileName, bool primary);

  // ---- state
  bool IsPrimary() const { return isPrimary_; }
  const std::string& SerialNumber() const { return serial_; }
  const std::string& ReportPath() const { return reportPath_; }
  int HardwareFamily() const { return family_; }
  bool English() const { return english_; }
  const PerfTestLimits& Limits() const { return limits_; }
  const PerfTestSession& Session() const { return session_; }
  const TDevice& Device() const;
  // The engine the session measures with; null without one.
  TScanner* Engine() const;
  std::string Caption() const { return caption_; }
  const std::string& PrimaryTitle() const { return primaryTitle_; }
  const std::string& PeriodicTitle() const { return periodicTitle_; }
  // Adapter labels and edits show only with the Russian texts; their texts are kept all the same.
  bool AdaptersShown() const { return !english_; }
  PerfRecordHeader& Header(bool primaryRecord) { return primaryRecord ? primaryHeader_ : periodicHeader_; }
  const PerfRecordHeader& Header(bool primaryRecord) const { return primaryRecord ? primaryHeader_ : periodicHeader_; }
  TPerfRecord& Record() { return record_; }
  const TPerfRecord& Record() const { return record_; }

  // ---- pages
  bool PageShown(PerfPage page) const { return shown_[static_cast<int>(page)]; }
  PerfPage ActivePage() const { return active_; }
  std::string PageCaption(PerfPage page) const;
  // The test page's logic; null for a record page and a page not built.
  TPerfTestPage* TestPage(PerfPage page) const;
  template <class Page>
  Page& TestPageOf(PerfPage page) const {
    return dynamic_cast<Page&>(*TestPage(page));
  }
  // Selecting a page from code (the "Execute" keys): it shows, nothing is saved.
  void SelectPage(PerfPage page);
  // The user chose a tab: the page shows and the report is saved.
  void UserSelectPage(PerfPage page);
  // "Main Page" of every test page: the record page of the report kind, then the report saved.
  void MainPageClick();
  // "Execute" beside a record item: its test page (7.5.9 or 7.5.9n by ShowReportPages' rule).
  void ExecuteClick(int item);
  // "Set/Clear" of an inspection item 0..4.
  void MarkClick(int item) { record_.CycleMark(item); }
  // "Close" of both records.
  void CloseClick() { EndModal(PerfModalResult::Close); }

  // ---- modal showing
  PerfModalResult ModalResult() const { return modalResult_; }
  void EndModal(PerfModalResult result);
  // What the presenter does when the form has its result (closes its window).
  void SetModalEndHandler(std::function<void()> handler) { modalEnd_ = std::move(handler); }

  // ---- the calibration hand-over
  // The page's "Calibration" key, once the page has set the channel up: the page's calibration
  // keys are lent to the main window's calibration page (in front) and the modal showing ends
  // with OK. A press of one runs its own calibration and then ResumeAfterCalibration.
  void HandOverCalibration();
  bool HandOverPending() const;
  // The keys are the main window's again, the form shows modally again on the page it left
  // (the page is not shown anew: its preset would undo the calibration), and the report is
  // saved; then, with no hand-over pending, the finished handler runs (it may free the form).
  void ResumeAfterCalibration();
  // A new report or the shut-down while a hand-over is pending: the keys are the main
  // window's again and the report is saved; nothing shows.
  void EndHandOver();
  // What the owner does when a resumed form is done (frees it).
  void SetFinishedHandler(std::function<void()> handler) { finished_ = std::move(handler); }

  // ---- printing
  // "Print" of a record and "Print Table" of a page: the panel (its title above the grid as the
  // grid's window shows it) drawn through the canvas, its PDF written aside and moved into the
  // PerformanceTest folder, then opened: the report's name + ".pdf" for a record, the report's
  // name, a blank and the page's section + ".pdf" for a page's table ("12345678-4 7.5.7a.pdf").
  // The path; empty when nothing was printed (no painter, or the file's error shown).
  std::string PrintPanel(PerfPage panel, TTableGrid& grid);

  // ---- what the pages use
  void SetConclusion(int item, bool pass) { record_.SetConclusion(item, pass); }
  void ClearConclusion(int item) { record_.ClearConclusion(item); }
  void SetResultText(int item, std::string_view text) { record_.SetResultText(item, text); }

  // ---- the report
  // Writes the report file whole; with nothing to write an existing file stays. A store that
  // can't be written shows its error and leaves the old file; false then.
  bool SaveReport();
  void LoadReport();
  void ClearReport();
  void ShowReportPages();
  void ApplyEnglishTexts();
  // The report file's full path.
  std::string ReportFilePath(bool create) const;

private:
  void ShowModal();
  bool SaveMarks(TFastIni& store) const;
  void LoadMarks(const TFastIni& store);

  PerfTestSession session_;
  PerformanceTestPresenter* presenter_;
  bool isPrimary_ = false;
  std::string serial_, reportPath_;
  int family_ = 0;
  bool english_ = false;
  PerfTestLimits limits_;
  std::string caption_ = "Поверка", primaryTitle_, periodicTitle_;
  PerfRecordHeader primaryHeader_, periodicHeader_;
  TPerfRecord record_;
  std::array<bool, kPerfPageCount> shown_{};
  PerfPage active_ = PerfPage::Primary;
  std::vector<std::unique_ptr<TPerfTestPage>> pages_;  // in the report file's order
  PerfModalResult modalResult_ = PerfModalResult::None;
  std::function<void()> modalEnd_;
  std::unique_ptr<CalibrationHandOver> handOver_;
  std::function<void()> finished_;
};

}  // namespace orbel
