/*
 * Takes a factory test report from creation or opening to the saved file. NewReport and OpenReport
 * both set the path, apply the device's limits, empty the old results, show the form and save once
 * it closes; OpenReport also loads the file before showing. While the form is up, choosing a tab
 * runs that page's set-up under RunGuarded and then saves. The pages share the form's limits and
 * protocol, so the limits must be in place before a page is cleared, loaded or evaluated, because
 * those steps post conclusions.
 */
#include "verify/factorytest/factory_test.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/time/calendar.h"
#include "instrument/analyzer_context.h"
#include "instrument/service_access.h"
#include "link/device.h"
#include "platform/system_clock.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "verify/factorytest/connector_size.h"
#include "verify/factorytest/connector_stress.h"
#include "verify/factorytest/needle_run.h"
#include "verify/factorytest/port_isolation.h"
#include "verify/factorytest/receiver_flatness.h"
#include "verify/factorytest/settling_time.h"
#include "verify/factorytest/source_power.h"
#include "verify/factorytest/temperature_drift.h"
#include "verify/factorytest/trace_noise_groups.h"
#include "verify/factorytest/transients.h"
#include "verify/report/report_cells.h"
#include "verify/report/report_print.h"

namespace orbel {
namespace {

constexpr const char* kReportSection = "Report";
constexpr const char* kReportExtension = ".fct";

// The messages of the form, declared once.
constexpr const char* kNoSerialNumber = "Serial Number is not assigned";
constexpr const char* kReportExists = "Report file already exists. Continue anyway?";
constexpr const char* kSerialMismatch = "Serial Number does not correspond to Report. Continue anyway?";

constexpr int kVisualInspectionItem = 0;

// The error_code overload reports failure without throwing, so a path that can't be checked counts
// as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

TFactoryTest::TFactoryTest(PerfTestSession session, FactoryTestPacing pacing, FactoryTestPresenter* presenter)
    : session_(session), pacing_(std::move(pacing)), presenter_(presenter) {
  protocol_.SetPassFailTexts(TranslateText("Pass"), TranslateText("Fail"));
  // In the report file's order: pages 2 to 11-15, then 16.
  pages_.push_back(std::make_unique<TConnectorSizePage>(*this));
  pages_.push_back(std::make_unique<TReceiverFlatnessPage>(*this));
  pages_.push_back(std::make_unique<TTraceNoiseGroupsPage>(*this));
  pages_.push_back(std::make_unique<TTemperatureDriftPage>(*this, FactoryPage::ReflectionDrift5));
  pages_.push_back(std::make_unique<TSettlingTimePage>(*this));
  pages_.push_back(std::make_unique<TNeedleRunPage>(*this));
  pages_.push_back(std::make_unique<TTemperatureDriftPage>(*this, FactoryPage::TransmissionDrift8));
  pages_.push_back(std::make_unique<TConnectorStressPage>(*this));
  pages_.push_back(std::make_unique<TPortIsolationPage>(*this));
  pages_.push_back(std::make_unique<TSourcePowerPage>(*this));
  pages_.push_back(std::make_unique<TTransientsPage>(*this));
  // Runs last because it calls into the pages, which must all have been built by then.
  ApplyModelLimits();
}

TFactoryTest::~TFactoryTest() = default;

platform::TimePoint TFactoryTest::Now() const { return pacing_.now ? pacing_.now() : platform::Clock::now(); }

// Falls back to the global device, so limits can be worked out in a session without an engine.
const TDevice& TFactoryTest::Device() const {
  const TScanner* engine = Engine();
  return engine ? engine->Device() : TDevice::Instance();
}

TScanner* TFactoryTest::Engine() const {
  return session_.context && session_.context->engine ? session_.context->engine->Engine() : nullptr;
}

ServiceAccess& TFactoryTest::Service() const { return ServiceOrStandIn(session_.context ? session_.context->service : nullptr); }

TFactoryTestPage* TFactoryTest::TestPage(FactoryPage page) const {
  for (const auto& p : pages_)
    if (p->Page() == page) return p.get();
  return nullptr;
}

// Only std::exception and types derived from it are caught; anything else passes on to the caller.
void TFactoryTest::RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

void TFactoryTest::SelectPage(FactoryPage page) {
  // Set before the set-up runs, so the page stays selected even if its Show raises.
  active_ = page;
  if (TFactoryTestPage* p = TestPage(page)) RunGuarded([p] { p->Show(); });
}

void TFactoryTest::UserSelectPage(FactoryPage page) {
  SelectPage(page);
  // Reached even after a failed set-up, since SelectPage shows a standard exception in a box and
  // returns.
  SaveReport();
}

void TFactoryTest::MainPageClick() {
  SelectPage(FactoryPage::Protocol);
  SaveReport();
}

void TFactoryTest::ExecuteClick(int item) {
  if (item == kVisualInspectionItem) {
    protocol_.ToggleConclusion(item);
    return;
  }
  // The page table is searched by zero-based item; the first match is shown, and an item without a
  // page does nothing.
  for (const FactoryPageInfo& info : kFactoryPages)
    if (info.item == item) {
      UserSelectPage(info.page);
      return;
    }
}

std::string TFactoryTest::PrintClick() {
  if (serial_.empty() && reportPath_.empty()) return "";
  const std::string name = std::filesystem::path(ReportFilePath(false)).stem().string();
  // One line above the grid: the serial and date first, so that a narrow panel clips the title.
  const std::string title =
      "Серийный номер прибора: " + serial_ + "   Дата испытаний: " + date_ + "   " + kProtocolTitle;
  return PrintReportPanel(name, title, protocol_.Grid());
}

void TFactoryTest::EndModal(FactoryModalResult result) {
  // Stored before the handler is called, so that the handler can already read the result.
  modalResult_ = result;
  if (modalEnd_) modalEnd_();
}

void TFactoryTest::ShowModal() {
  // Reset so that the result of an earlier showing can't count for this one; a presenter that
  // returns without setting a result is taken as Close.
  modalResult_ = FactoryModalResult::None;
  SelectPage(FactoryPage::Protocol);
  if (presenter_) presenter_->ShowModal(*this);
  if (modalResult_ == FactoryModalResult::None) {
    if (!presenter_) std::fprintf(stderr, "orbel: the factory test has no window; it closes at once (Закрыть)\n");
    modalResult_ = FactoryModalResult::Close;
  }
}

void TFactoryTest::ApplyModelLimits() {
  active_ = FactoryPage::Protocol;
  const TDevice& device = Device();
  model_ = device.GetModelName();
  family_ = device.HardwareFamily;
  // Recomputed before the loop below, because pages read the form's Limits() in their own
  // ApplyModelLimits.
  limits_ = FactoryLimitsOf(family_, device.MinFrequency, device.MaxFrequency);
  protocol_.ApplyLimits(limits_);
  for (const auto& page : pages_) page->ApplyModelLimits();
}

void TFactoryTest::NewReport() {
  TScanner* engine = Engine();
  if (!engine || !engine->HasSerialNumber()) {
    ShowMessageBoxT(kNoSerialNumber, "Error", MB_OK | MB_ICONERROR);
    return;
  }
  serial_ = engine->GetSerialNumber();
  reportPath_ = GetDataFilePath(DataFolder::PerformanceTest, ReportFileNamePart(serial_), kReportExtension, false);
  // The question is asked only if the file exists; any answer but OK leaves the form unshown and
  // the file untouched.
  if (Exists(reportPath_) && ShowMessageBoxT(kReportExists, "Warning", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  const platform::SystemClock& clock =
      session_.context && session_.context->clock ? *session_.context->clock : platform::InstalledSystemClock();
  const platform::LocalDateTime now = clock.Now();
  date_ = LocalShortDateText(DateValueOf({now.year, now.month, now.day}).value_or(0));
  ApplyModelLimits();
  // Follows the new limits, because clearing a page evaluates it, and precedes the showing, so
  // that results of an earlier report don't enter this one.
  ClearReport();
  ShowModal();
  SaveReport();
}

void TFactoryTest::OpenReport(const std::string& path) {
  reportPath_ = path;
  ApplyModelLimits();
  // Keeps results of a previously open report from mixing with those of the file. Loading
  // evaluates the pages as well, so the limits come before both steps.
  ClearReport();
  LoadReport();
  TScanner* engine = Engine();
  // Compares with the serial just read from the file, hence its place after LoadReport. Without an
  // engine or an assigned serial number there is nothing to compare, and the form opens unasked.
  if (engine && engine->HasSerialNumber() && engine->GetSerialNumber() != serial_ &&
      ShowMessageBoxT(kSerialMismatch, "Warning", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  ShowModal();
  SaveReport();
}

std::string TFactoryTest::ReportFilePath(bool create) const {
  return GetDataFilePath(DataFolder::PerformanceTest, reportPath_, kReportExtension, create);
}

bool TFactoryTest::SaveReport() {
  if (reportPath_.empty()) return false;
  try {
    // The store loads the older file: it is emptied, so the report is all the file holds.
    TFastIni store(ReportFilePath(true));
    store.Clear();
    store.WriteString(kReportSection, "S/N", serial_);
    store.WriteString(kReportSection, "Date", date_);
    // Only the conclusion in row 0 is saved from the protocol: it is toggled by hand and no page
    // can recompute it, while the other items are posted again when the pages load.
    bool written = SaveCells(store, kReportSection, protocol_.Grid(), kProtocolConclusionColumn, 0,
                             kProtocolConclusionColumn, 0);
    // The compound |= calls Save on each page; a short-circuiting || would skip the pages after
    // the first one that wrote something.
    for (const auto& page : pages_) written |= page->Save(store);
    // With nothing to write an older file of the name stays: it may be one this build could
    // not read (damaged, or encrypted under another key).
    if (written) store.Save();
    // Also returned when there was nothing to write; false means an empty path or an exception.
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
    return false;
  }
}

void TFactoryTest::LoadReport() {
  try {
    const TFastIni store(ReportFilePath(false));
    serial_ = store.ReadString(kReportSection, "S/N", serial_);
    date_ = store.ReadString(kReportSection, "Date", date_);
    LoadCells(store, kReportSection, protocol_.Grid(), kProtocolConclusionColumn, 0, kProtocolConclusionColumn, 0);
    for (const auto& page : pages_) page->Load(store);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

void TFactoryTest::ClearReport() {
  protocol_.ClearResults();
  for (const auto& page : pages_) page->Clear();
}

}  // namespace orbel
