/*
 * Runs the performance test form from creating or opening a report, through its modal showing, to
 * the saved file. NewReport and OpenReport fill the serial number, headers and record, decide
 * which pages show, call ShowModal and save once it returns. Pages post into the record through
 * the form, which drives them through the TPerfTestPage interface. A calibration interrupts this:
 * the showing ends with Ok while handOver_ holds the lent keys, and ResumeAfterCalibration picks
 * the form up again. While reportPath_ is empty no report is open, and saving and printing do
 * nothing.
 */
#include "verify/perftest/performance_test.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/calibration/calibration_hand_over.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/data_folders.h"
#include "foundation/localisation/lang.h"
#include "foundation/localisation/translate_hook.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/time/calendar.h"
#include "instrument/analyzer_context.h"
#include "link/device.h"
#include "platform/system_clock.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"
#include "verify/perftest/airline_phase.h"
#include "verify/perftest/directivity.h"
#include "verify/perftest/fixed_attenuators.h"
#include "verify/perftest/frequency_accuracy.h"
#include "verify/perftest/harmonics.h"
#include "verify/perftest/mismatched_airline.h"
#include "verify/perftest/noise_floor.h"
#include "verify/perftest/output_level.h"
#include "verify/perftest/report_program.h"
#include "verify/perftest/port_match.h"
#include "verify/perftest/spurious.h"
#include "verify/perftest/step_line.h"
#include "verify/perftest/stepped_attenuator.h"
#include "verify/perftest/trace_noise.h"
#include "verify/report/report_cells.h"
#include "verify/report/report_print.h"

namespace orbel {
namespace {

constexpr const char* kReportSection = "Report";
constexpr const char* kReportExtension = ".prf";
constexpr int kMaxReportSuffix = 99;
constexpr int kUnitDb = 1, kUnitDbm = 2, kUnitDbc = 13;

// The messages of the form, declared once.
constexpr const char* kNoSerialNumber = "Serial Number not assigned";
constexpr const char* kReportExists = "Report file already exists. Continue ?";
constexpr const char* kSerialMismatch = "Serial Number not correspond to Report. Continue ?";

// Plain replacement of the first %s, not a printf format: a translated pattern without the marker,
// or with other percent signs, passes through unchanged.
std::string WithModel(const std::string& pattern, const std::string& model) {
  std::string text = pattern;
  const std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, model);
  return text;
}

// Characters 2, 3, 4, 5, 7 and 8 of an eight-character serial, else empty.
std::string AdapterDefault(const std::string& serial) {
  // "12345678" gives "234578"; any other length gives an empty text, which also keeps the indexing
  // below in range.
  if (serial.size() != 8) return "";
  return {serial[1], serial[2], serial[3], serial[4], serial[6], serial[7]};
}

// Keys count from 1 while the array counts from 0: adapters[0] is stored as "Adapter1".
std::string AdapterKey(int i) { return "Adapter" + std::to_string(i + 1); }

// The localisation module's code; "en" where none is installed (tools, tests).
std::string LanguageCode() { return HasLang() ? Lang().Code() : "en"; }

constexpr int kReportProgramFamily = 3;  // the separate report program takes the test over

// The error_code overload does not throw for a path that can't be examined; such a path counts as
// absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

}  // namespace

TPerformanceTest::TPerformanceTest(PerfTestSession session, PerformanceTestPresenter* presenter)
    : session_(session), presenter_(presenter) {
  // Family and limits are set before the pages are built, because each page receives the form in
  // its constructor and can read them there.
  family_ = Device().HardwareFamily;
  limits_ = PerfTestLimitsOf(family_);
  pages_.push_back(std::make_unique<TFrequencyAccuracyPage>(*this));
  pages_.push_back(std::make_unique<TOutputLevelPage>(*this));
  pages_.push_back(std::make_unique<TPortMatchPage>(*this));
  pages_.push_back(std::make_unique<TDirectivityPage>(*this));
  pages_.push_back(std::make_unique<THarmonicsPage>(*this));
  pages_.push_back(std::make_unique<TSpuriousPage>(*this));
  pages_.push_back(std::make_unique<TSteppedAttenuatorPage>(*this));
  pages_.push_back(std::make_unique<TAirlinePhasePage>(*this));
  pages_.push_back(std::make_unique<TFixedAttenuatorsPage>(*this));
  pages_.push_back(std::make_unique<TMismatchedAirlinePage>(*this));
  pages_.push_back(std::make_unique<TStepLinePage>(*this));
  pages_.push_back(std::make_unique<TNoiseFloorPage>(*this));
  pages_.push_back(std::make_unique<TTraceNoisePage>(*this));
  english_ = LanguageCode() != "ru";
  record_.SetTexts(english_, limits_, TranslateText("Pass"), TranslateText("Fail"),
                   {UnitSymbol(kUnitDb), UnitSymbol(kUnitDbc), UnitSymbol(kUnitDbm)});
  if (english_) ApplyEnglishTexts();
  const std::string model = Device().GetModelName();
  primaryTitle_ = WithModel(TranslateText("%s Network Analyzer Primary Performance Test Record"), model);
  periodicTitle_ = WithModel(TranslateText("%s Network Analyzer Periodic Performance Test Record"), model);
  // isPrimary_ is still false here, so the form starts with the periodic set of pages until
  // NewReport or OpenReport sets the kind and calls this again.
  ShowReportPages();
}

// An empty list makes HandOverCalibration lend nothing, so a page that needs a calibration must
// have its case here.
std::vector<KeyId> CalibrationKeysOf(PerfPage page) {
  using K = KeyId;
  switch (page) {
    case PerfPage::TransMagnitude757a: return {K::btF2Done, K::btECal2Port, K::btRTDone};
    case PerfPage::TransPhase757b: return {K::btERDone};
    case PerfPage::Transmission758: return {K::btF2Done};
    case PerfPage::Reflection759n:
      return {K::btTRLDone, K::btF2Done, K::btF1Done, K::btECal2Port, K::btECalPort1Select, K::btECalPort2Select};
    case PerfPage::Reflection759: return {K::btF1Done};
    default: return {};
  }
}

// Defined here, where CalibrationHandOver is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TPerformanceTest::~TPerformanceTest() = default;

const TDevice& TPerformanceTest::Device() const {
  // Without an engine the shared instance answers, so the constructor can read the family and
  // model name even from an empty session.
  const TScanner* engine = Engine();
  return engine ? engine->Device() : TDevice::Instance();
}

TScanner* TPerformanceTest::Engine() const {
  return session_.context && session_.context->engine ? session_.context->engine->Engine() : nullptr;
}

std::string TPerformanceTest::PageCaption(PerfPage page) const {
  const PerfPageInfo& info = PerfPageInfoOf(page);
  return english_ ? info.englishCaption : info.russianCaption;
}

TPerfTestPage* TPerformanceTest::TestPage(PerfPage page) const {
  for (const auto& p : pages_)
    if (p->Page() == page) return p.get();
  return nullptr;
}

void TPerformanceTest::ApplyEnglishTexts() {
  caption_ = "Performance Test";
  for (const auto& page : pages_) page->ApplyEnglishTexts();
}

void TPerformanceTest::ShowReportPages() {
  // The last two cases below are opposites, so a page of one kind shows exactly when a page of the
  // other is hidden: family 1 with English texts takes NotFamilyOneRussian.
  const bool familyOneRussian = family_ == 1 && LanguageCode() == "ru";
  for (const PerfPageInfo& info : kPerfPages) {
    bool shown = true;
    switch (info.shown) {
      case PerfPageShown::PrimaryOnly: shown = isPrimary_; break;
      case PerfPageShown::PeriodicOnly: shown = !isPrimary_; break;
      case PerfPageShown::Both: shown = true; break;
      case PerfPageShown::FamilyOneRussian: shown = familyOneRussian; break;
      case PerfPageShown::NotFamilyOneRussian: shown = !familyOneRussian; break;
    }
    shown_[static_cast<int>(info.page)] = shown;
  }
  // Assigned directly rather than through SelectPage, so no page's Hide or Show runs here.
  active_ = isPrimary_ ? PerfPage::Primary : PerfPage::Period;
}

void TPerformanceTest::SelectPage(PerfPage page) {
  if (!PageShown(page)) return;
  // Hide runs only on a real change of page, but Show runs again even when the active page is
  // selected once more.
  if (page != active_)
    if (TPerfTestPage* left = TestPage(active_)) left->Hide();
  // Set before Show, so a page that asks the form during its Show finds itself active.
  active_ = page;
  if (TPerfTestPage* p = TestPage(page)) p->Show();
}

void TPerformanceTest::UserSelectPage(PerfPage page) {
  SelectPage(page);
  SaveReport();
}

void TPerformanceTest::MainPageClick() {
  SelectPage(isPrimary_ ? PerfPage::Primary : PerfPage::Period);
  SaveReport();
}

// Where pages share a record item, the first one shown wins, so the choice follows the flags set
// by ShowReportPages. An item with no shown page does nothing.
void TPerformanceTest::ExecuteClick(int item) {
  for (const PerfPageInfo& info : kPerfPages)
    if (info.recordItem == item && PageShown(info.page)) {
      SelectPage(info.page);
      return;
    }
}

void TPerformanceTest::EndModal(PerfModalResult result) {
  // Stored before the handler runs: the handler closes the window, after which ShowModal reads the
  // result.
  modalResult_ = result;
  if (modalEnd_) modalEnd_();
}

void TPerformanceTest::HandOverCalibration() {
  const std::vector<KeyId> keys = CalibrationKeysOf(active_);
  // The keys are lent before the showing ends, so they are ready when the main window is in front
  // again. With no soft keys or an empty list nothing is lent, but the showing still ends with Ok.
  if (session_.softKeys && !keys.empty())
    handOver_ = std::make_unique<CalibrationHandOver>(*session_.softKeys, keys, [this] { ResumeAfterCalibration(); });
  EndModal(PerfModalResult::Ok);
}

bool TPerformanceTest::HandOverPending() const { return handOver_ && handOver_->Pending(); }

void TPerformanceTest::ResumeAfterCalibration() {
  if (handOver_) handOver_->Restore();
  ShowModal();
  SaveReport();
  // During the showing above the user may have started another calibration. The form is then still
  // needed, and the finished handler waits for the resume that follows that calibration.
  if (!HandOverPending() && finished_) {
    // The handler may free the form: it is taken off the form first, and nothing follows it.
    const std::function<void()> finished = std::move(finished_);
    finished();
  }
}

// Gives up the loan by dropping handOver_. Unlike ResumeAfterCalibration it does not run the
// finished handler, so the owner still has the form afterwards.
void TPerformanceTest::EndHandOver() {
  if (!HandOverPending()) return;
  handOver_.reset();
  SaveReport();
}

void TPerformanceTest::ShowModal() {
  // Reset first, so the result of an earlier showing can't pass for this one's. A presenter that
  // returns without setting a result counts as Close, so callers never find None afterwards.
  modalResult_ = PerfModalResult::None;
  if (presenter_) presenter_->ShowModal(*this);
  if (modalResult_ == PerfModalResult::None) {
    if (!presenter_) std::fprintf(stderr, "orbel: the performance test has no window; it closes at once\n");
    modalResult_ = PerfModalResult::Close;
  }
}

void TPerformanceTest::NewReport(bool primary) {
  isPrimary_ = primary;
  if (family_ == kReportProgramFamily) {
    StartReportProgram(true, primary);
    return;
  }
  TScanner* engine = Engine();
  if (!engine || !engine->HasSerialNumber()) {
    ShowMessageBoxT(kNoSerialNumber, "Error", MB_OK | MB_ICONERROR);
    return;
  }
  serial_ = engine->GetSerialNumber();
  // Takes the first free suffix: with -1 and -2 on disk the path ends in -3. If all 99 are taken
  // the path stays at -99, and the question below is about that file.
  for (int i = 1; i <= kMaxReportSuffix; ++i) {
    reportPath_ = GetDataFilePath(DataFolder::PerformanceTest, ReportFileNamePart(serial_) + "-" + std::to_string(i),
                                  kReportExtension, false);
    if (!Exists(reportPath_)) break;
  }
  if (Exists(reportPath_) && ShowMessageBoxT(kReportExists, "Warning", MB_OKCANCEL | MB_ICONWARNING) != IDOK) return;
  const platform::SystemClock& clock =
      session_.context && session_.context->clock ? *session_.context->clock : platform::InstalledSystemClock();
  const platform::LocalDateTime now = clock.Now();
  const std::string today = LocalShortDateText(DateValueOf({now.year, now.month, now.day}).value_or(0));
  const std::string adapters = AdapterDefault(serial_);
  // Both headers are filled whatever the kind, so either record page shows the same serial number,
  // date and adapters.
  for (PerfRecordHeader* header : {&primaryHeader_, &periodicHeader_}) {
    header->serial = serial_;
    header->date = today;
    header->adapters.fill(adapters);
  }
  // Empties the record's results and the pages but not the headers, which is why it can follow
  // their filling.
  ClearReport();
  ShowReportPages();
  ShowModal();
  // Also reached when the showing ended for a calibration, so the results so far are on file while
  // the hand-over is pending.
  SaveReport();
}

void TPerformanceTest::OpenReport(const std::string& fileName, bool primary) {
  if (family_ == kReportProgramFamily) {
    isPrimary_ = primary;
    StartReportProgram(false, primary);
    return;
  }
  if (fileName.empty() && family_ == 4) {
    NewReport(primary);
    return;
  }
  // Holds only until LoadReport takes the kind from the file, so ShowReportPages has to come after
  // the load.
  isPrimary_ = primary;
  reportPath_ = fileName;
  // Needed before the load: LoadMarks sets only the marks present in the file, and those of a
  // report opened earlier would otherwise remain.
  ClearReport();
  LoadReport();
  TScanner* engine = Engine();
  // Asked only when the connected analyzer has a serial number; without an engine a report opens
  // with no comparison.
  if (engine && engine->HasSerialNumber() && engine->GetSerialNumber() != serial_ &&
      ShowMessageBoxT(kSerialMismatch, "Warning", MB_OKCANCEL | MB_ICONWARNING) != IDOK)
    return;
  ShowReportPages();
  ShowModal();
  SaveReport();
}

std::string TPerformanceTest::ReportFilePath(bool create) const {
  return GetDataFilePath(DataFolder::PerformanceTest, reportPath_, kReportExtension, create);
}

std::string TPerformanceTest::PrintPanel(PerfPage panel, TTableGrid& grid) {
  if (reportPath_.empty()) return "";
  const bool record = panel == PerfPage::Primary || panel == PerfPage::Period;
  // The stem drops folder and extension: a path ending in "12345678-4.prf" gives "12345678-4".
  const std::string report = std::filesystem::path(ReportFilePath(false)).stem().string();
  const std::string name = record ? report : report + " " + PerfPageInfoOf(panel).section;
  const std::string title = record ? (panel == PerfPage::Primary ? primaryTitle_ : periodicTitle_) + "   S/N " + serial_
                                   : PageCaption(panel);
  return PrintReportPanel(name, title, grid);
}

bool TPerformanceTest::SaveMarks(TFastIni& store) const {
  bool written = false;
  for (int item = 0; item < kInspectionItemCount; ++item) {
    // The primary record's rows form the keys for both kinds of report, and LoadMarks builds its
    // keys the same way; the two must stay in step.
    const int row = kRecordItems[static_cast<std::size_t>(item)].primaryRow;
    const std::string& mark = record_.Primary().SafeGetCell(kRecordConclusionColumn, row);
    // An unset mark writes no key, which LoadMarks tells apart from a stored false by asking
    // ValueExists.
    if (mark.empty()) continue;
    // Stored as a flag rather than the displayed word, so a report saved with one language's texts
    // loads with another's.
    store.WriteBool(kReportSection, CellKey(kRecordConclusionColumn, row), mark == record_.PassText());
    written = true;
  }
  return written;
}

void TPerformanceTest::LoadMarks(const TFastIni& store) {
  for (int item = 0; item < kInspectionItemCount; ++item) {
    const std::string key = CellKey(kRecordConclusionColumn, kRecordItems[static_cast<std::size_t>(item)].primaryRow);
    if (store.ValueExists(kReportSection, key)) record_.SetConclusion(item, store.ReadBool(kReportSection, key, false));
  }
}

bool TPerformanceTest::SaveReport() {
  if (reportPath_.empty()) return false;
  try {
    // The store loads the older file: it is emptied, so the report is all the file holds.
    TFastIni store(ReportFilePath(true));
    store.Clear();
    const PerfRecordHeader& header = Header(isPrimary_);
    // These header entries do not count as written: a report with neither marks nor page cells
    // leaves the file on disk untouched, and the function still returns true.
    store.WriteBool(kReportSection, "Primary", isPrimary_);
    store.WriteString(kReportSection, "S/N", serial_);
    store.WriteString(kReportSection, "Date", header.date);
    for (int i = 0; i < 6; ++i) store.WriteString(kReportSection, AdapterKey(i), header.adapters[static_cast<std::size_t>(i)]);
    bool written = SaveMarks(store);
    // The |= calls Save on every page; a short-circuiting || would skip the pages after the first
    // that wrote something.
    for (const auto& page : pages_) written |= page->Save(store, PerfPageInfoOf(page->Page()).section);
    // With nothing to write an older file of the name stays: it may be one this build could
    // not read.
    if (written) store.Save();
    return true;
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
    return false;
  }
}

void TPerformanceTest::LoadReport() {
  try {
    const TFastIni store(ReportFilePath(false));
    // A file without this entry loads as a periodic report.
    isPrimary_ = store.ReadBool(kReportSection, "Primary", false);
    // The current value is the default here and for the date and adapters below, so an entry
    // missing from the file leaves the text as it was.
    serial_ = store.ReadString(kReportSection, "S/N", serial_);
    for (PerfRecordHeader* header : {&primaryHeader_, &periodicHeader_}) {
      header->serial = serial_;
      header->date = store.ReadString(kReportSection, "Date", header->date);
      for (int i = 0; i < 6; ++i) {
        std::string& adapter = header->adapters[static_cast<std::size_t>(i)];
        adapter = store.ReadString(kReportSection, AdapterKey(i), adapter);
      }
    }
    LoadMarks(store);
    // Each page evaluates after reading its cells, so its results and conclusion are worked out
    // anew from the readings.
    for (const auto& page : pages_) page->Load(store, PerfPageInfoOf(page->Page()).section);
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
}

void TPerformanceTest::ClearReport() {
  record_.ClearResults();
  for (const auto& page : pages_) page->Clear();
}

}  // namespace orbel
