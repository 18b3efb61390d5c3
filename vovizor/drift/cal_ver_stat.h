#pragma once
// The drift statistics dialog ("Repeated VoviZor Statistic"): a first and a last VoviZor state
// file of a series and a reference state file chosen; "Calculate" recalls, in name (time) order,
// every state of the first file's folder named "VoviZor_yyyymmdd_hhnnss.sta" whose time lies in
// the window and writes the table of its drift from the reference and from the file before it
// into that folder (drift_statistics.h). Every name of the folder is checked first, a file
// without channel 1's full two-port calibration or of the reference's point count is skipped
// with a line that names it, the table is written atomically, and the user's analyzer state is
// back afterwards, also after a failure. The presenter shows it (modules/module_forms.h).
#include <functional>
#include <string>

#include "controls/path_label.h"

namespace orbel {

class FileChooser;
class TAnalyzer;
class TMain;

class TCalVerStat {
public:
  // The analyzer whose states are recalled and the file dialogs of the select buttons.
  TCalVerStat(TAnalyzer& analyzer, const FileChooser& files);
  explicit TCalVerStat(TMain& main);

  // The select buttons: the file dialog of the CalVer folder; accepted, the label takes the
  // path and the folder is remembered.
  void btFirstCalFileSelectClick();
  void btLastCalFileSelectClick();
  void btRefCalFileSelectClick();
  // The calculation; false when it was refused or failed (its error box shown, no file written).
  bool btCalculateClick();

  const TFileLabel& flFirstCalFile() const { return first_; }
  const TFileLabel& flLastCalFile() const { return last_; }
  const TFileLabel& flRefCalFile() const { return reference_; }
  // The name without folder of the file last written.
  const std::string& OutFileName() const { return outFile_; }
  // "Files Processed:": the series files of the last calculation compared.
  const std::string& FilesProcessedText() const { return filesProcessed_; }
  // Runs after every change of what the form shows.
  std::function<void()> OnChange;

private:
  void Select(TFileLabel& label);
  // The calculation after the user's state was saved; its error text, or empty.
  std::string Calculate();
  void Changed() const;

  TAnalyzer& analyzer_;
  const FileChooser& files_;
  TFileLabel first_, last_, reference_;
  std::string outFile_, filesProcessed_ = "0";
};

}  // namespace orbel
