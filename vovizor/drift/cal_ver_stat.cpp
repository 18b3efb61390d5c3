/*
 * Compares the channel 1 calibrations of a series of saved states and writes their drift as two
 * text tables. The three select handlers choose the first, last and reference files;
 * btCalculateClick then saves the user's state, runs Calculate and recalls that state. Calculate
 * loads each file of the series into the analyzer itself, which is why the user's state has to be
 * put aside. Errors travel as texts, an empty one meaning success, and are shown in one place at
 * the end.
 */
#include "vovizor/drift/cal_ver_stat.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "foundation/abort.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/files/atomic_file.h"
#include "foundation/files/data_folders.h"
#include "foundation/files/folder_history.h"
#include "foundation/localisation/translate_hook.h"
#include "instrument/analyzer.h"
#include "model/channel/channel.h"
#include "model/scan_range.h"
#include "model/scan_range_settings.h"
#include "vovizor/drift/drift_statistics.h"
#include "vovizor/drift/vovizor_state_files.h"

namespace orbel {
namespace {

constexpr const char* kStateFilter = "State files (*.sta)|*.sta|All files (*.*)|*.*";
constexpr const char* kLineEnd = "\r\n";
// The user's own state while the series is recalled, beside the states.
constexpr const char* kUserStateName = "~CalVerStat";

// The refusals and the reasons a series file is skipped.
constexpr const char* kBadNameText = "Not a VoviZor state file name: %s";
constexpr const char* kNoReferenceCalText = "Reference state does not contain Full 2-Port Calibration of channel 1: %s";
constexpr const char* kCannotSaveStateText = "Cannot save the analyzer state: %s";
constexpr const char* kCannotWriteText = "Cannot write file: %s";
// These reasons don't stop a run; they are translated and written into the tables on the file's
// "Skipped" line.
constexpr const char* kSkipNoCal = "no Full 2-Port Calibration of channel 1";
constexpr const char* kSkipPoints = "other number of points";
constexpr const char* kSkipGone = "file not found";
constexpr const char* kSkipUnreadable = "cannot read file";

std::string BareName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The time is parsed once while listing and used again for the file's table lines.
struct SeriesFile {
  std::string name;
  platform::LocalDateTime time;
};

// The series files of the folder inside the window, in name order; the first name off its
// date and time, if any, in `bad`.
std::vector<SeriesFile> ListSeries(const std::filesystem::path& folder, long long first, long long last,
                                   std::string& bad) {
  std::vector<SeriesFile> files;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!MatchesVoviZorStatePattern(name)) continue;
    const auto t = ParseVoviZorFileTime(name);
    if (!t) {
      // A name without a valid time cannot be placed inside or outside the window, so it is
      // reported wherever it belongs. Keeping the smallest such name makes the message independent
      // of the directory's order.
      if (bad.empty() || name < bad) bad = name;
      continue;
    }
    const long long s = StampSeconds(*t);
    // Both ends belong to the window. If the first time is later than the last, nothing matches.
    if (s >= first && s <= last) files.push_back({name, *t});
  }
  // Directory order is unspecified, and the second table compares neighbours, so the order decides
  // its values.
  std::sort(files.begin(), files.end(), [](const SeriesFile& a, const SeriesFile& b) { return a.name < b.name; });
  return files;
}

// Channel 1's calibration as recalled from one file.
struct RecalledCal {
  AdapterVector a, b;
  StateTemperatures temperatures;
  const char* skipped = nullptr;
};

// Loads the file into the analyzer, replacing its current state, and copies out what the
// comparison needs. A negative number of points turns the point check off, as for the reference,
// which sets the number for the others.
void Recall(TAnalyzer& analyzer, const std::string& path, int points, RecalledCal& cal) {
  cal.skipped = nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    cal.skipped = kSkipGone;
    return;
  }
  try {
    // A file gone meanwhile recalls the preset: it is told by its result.
    if (!analyzer.RecallState(path)) {
      cal.skipped = kSkipGone;
      return;
    }
  } catch (const EAbort&) {
    cal.skipped = kSkipUnreadable;
    return;
  }
  // Taken after the recall, so that it is the channel of the recalled state.
  TScanRange& range = *analyzer.Channel(0).ScanRange;
  // The call both extracts the terms into a and b and tells whether the calibration is there, so
  // it has to run before the point check.
  if (!CompareCalibrationTerms(cal.a, cal.b, range)) cal.skipped = kSkipNoCal;
  else if (points >= 0 && range.Plan().GetPointCount() != points) cal.skipped = kSkipPoints;
  else cal.temperatures = ReadStateTemperatures(path);
}

}  // namespace

TCalVerStat::TCalVerStat(TAnalyzer& analyzer, const FileChooser& files) : analyzer_(analyzer), files_(files) {}
TCalVerStat::TCalVerStat(TMain& main) : TCalVerStat(main.Analyzer(), main.Files()) {}

void TCalVerStat::Changed() const {
  if (OnChange) OnChange();
}

// A cancelled dialog leaves the label, the folder history and the listeners alone.
void TCalVerStat::Select(TFileLabel& label) {
  const std::optional<std::string> path = files_.Choose(false, DataFolder::CalVer, kStateFilter);
  if (!path) return;
  label.SetFileName(*path);
  SaveHistoryFolder(DataFolder::CalVer, *path);
  Changed();
}

void TCalVerStat::btFirstCalFileSelectClick() { Select(first_); }
void TCalVerStat::btLastCalFileSelectClick() { Select(last_); }
void TCalVerStat::btRefCalFileSelectClick() { Select(reference_); }

bool TCalVerStat::btCalculateClick() {
  TAnalyzer& analyzer = analyzer_;
  const std::string userState = GetDataFilePath(DataFolder::State, kUserStateName, ".sta", true);
  try {
    // Must succeed before anything is recalled. On failure the handler returns with the analyzer
    // as it was, as there would be nothing to go back to.
    analyzer.SaveState(userState, kSaveCalMemState, false);
  } catch (const EAbort& e) {
    ShowErrorBox(TranslateWithName(kCannotSaveStateText, e.what()));
    return false;
  }
  std::string error;
  try {
    error = Calculate();
  } catch (const EAbort& e) {
    // Caught here, so that an abort in the middle of the series still reaches the recall of the
    // user's state below.
    error = e.what();
  }
  // The user's state back whatever happened; a state that cannot be read back says so.
  try {
    analyzer.RecallState(userState);
  } catch (const EAbort& e) {
    // An error from the calculation takes precedence, being the earlier one.
    if (error.empty()) error = e.what();
  }
  std::error_code ec;
  // A failed removal is ignored and does not affect the result.
  std::filesystem::remove(userState, ec);
  if (!error.empty()) ShowErrorBox(error);
  // Runs after failures of the calculation too, not only after success.
  Changed();
  return error.empty();
}

// Returns an empty text on success, otherwise the message to show. The file names are checked
// before the first recall, so a bad name costs no change of the analyzer's state.
std::string TCalVerStat::Calculate() {
  const std::string firstName = BareName(first_.FileName()), lastName = BareName(last_.FileName());
  const auto tFirst = ParseVoviZorFileTime(firstName);
  if (!tFirst) return TranslateWithName(kBadNameText, firstName);
  const auto tLast = ParseVoviZorFileTime(lastName);
  if (!tLast) return TranslateWithName(kBadNameText, lastName);
  // The series comes from the first file's folder. Of the last file only the name's time counts,
  // not its folder.
  const std::filesystem::path folder = std::filesystem::path(first_.FileName()).parent_path();
  std::string bad;
  const std::vector<SeriesFile> series = ListSeries(folder, StampSeconds(*tFirst), StampSeconds(*tLast), bad);
  if (!bad.empty()) return TranslateWithName(kBadNameText, bad);

  TAnalyzer& analyzer = analyzer_;
  RecalledCal reference;
  Recall(analyzer, reference_.FileName(), -1, reference);
  if (reference.skipped) return TranslateWithName(kNoReferenceCalText, BareName(reference_.FileName()));
  const TStimulusRange& plan = analyzer.Channel(0).ScanRange->Plan();
  const int points = plan.GetPointCount();
  // Copied out now, because each later recall replaces the channel's plan and the header line is
  // built only at the end.
  std::vector<double> frequencies(static_cast<std::size_t>(points));
  for (int i = 0; i < points; ++i) frequencies[static_cast<std::size_t>(i)] = plan.GetPointFrequency(i);

  // One recall per file gives its lines of both tables: against the reference and against the
  // file compared before it (the first against itself).
  std::string table1, table2;
  RecalledCal file, previous;
  bool havePrevious = false;
  int count = 0;
  DifferenceBoundVectors scratch;
  std::vector<double> deviations;
  for (const SeriesFile& s : series) {
    Recall(analyzer, (folder / s.name).string(), points, file);
    // A skipped file gets a line in both tables, is not counted and does not become the previous
    // one. With A, B skipped and C, the second table compares A with A and C with A, and the count
    // is 2.
    if (file.skipped) {
      const std::string line = "Skipped\t" + s.name + "\t" + TranslateText(file.skipped) + kLineEnd;
      table1 += line;
      table2 += line;
      continue;
    }
    ++count;
    if (!havePrevious) {
      // A real copy, since file is still needed for both comparisons below. The first line of the
      // second table thus has temperature differences of 0.
      previous = file;
      havePrevious = true;
    }
    ThruDeviations(file.a, file.b, reference.a, reference.b, scratch, deviations);
    table1 += DriftDataLine(s.time, file.temperatures.vna - reference.temperatures.vna,
                            file.temperatures.acm - reference.temperatures.acm, DriftBandValues(deviations)) +
              kLineEnd;
    ThruDeviations(file.a, file.b, previous.a, previous.b, scratch, deviations);
    table2 += DriftDataLine(s.time, file.temperatures.vna - previous.temperatures.vna,
                            file.temperatures.acm - previous.temperatures.acm, DriftBandValues(deviations)) +
              kLineEnd;
    // Hands the terms on without copying them. What file holds afterwards is stale, but the next
    // Recall refills it or marks it skipped before it is read.
    std::swap(previous, file);
  }

  // Named after the two selected times, even if the files found cover less of the window.
  const std::string name = DriftStatisticsFileName(*tFirst, *tLast);
  // Each table line already ends with a line end, so the extra ones make a blank line after the
  // header and between the tables.
  const std::string text = DriftHeaderLine(frequencies) + kLineEnd + kLineEnd + table1 + kLineEnd + table2;
  // A true result means the write failed.
  if (WriteFileAtomic(folder / name, text)) return TranslateWithName(kCannotWriteText, name);
  // Set only after the file is written, so a failed run keeps the name and count of the last
  // successful one.
  outFile_ = name;
  filesProcessed_ = std::to_string(count);
  return {};
}

}  // namespace orbel
