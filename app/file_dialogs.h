#pragma once
// The file and colour dialogs that the keys open, behind one small interface: the program
// installs Qt's dialogs; where nobody can answer (the offscreen platform, the tests) every
// dialog is cancelled unless an answer was queued for it. The filter is written as pairs of a
// description and its patterns, all joined by "|": "Calibration files (*.cal)|*.cal|All files
// (*.*)|*.*".
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/colors.h"

namespace orbel {

struct FileDialogRequest {
  bool save = false;  // a save dialog asks before it lets an existing file be chosen
  std::string filter;
  std::string defaultExtension;  // without the dot; added to a name chosen without one
  std::string initialFolder;
  std::string fileName;
};

struct FileDialogFilter {
  std::string description;
  std::string patterns;  // "*.cal" or "*.sta;*.cfg"
  friend bool operator==(const FileDialogFilter&, const FileDialogFilter&) = default;
};
// The filter's pairs; a description left without patterns shows all files ("*").
std::vector<FileDialogFilter> FileDialogFilters(std::string_view filter);

class DialogPresenter {
public:
  virtual ~DialogPresenter() = default;
  // The file chosen (its full path), or none when the dialog was cancelled.
  virtual std::optional<std::string> ChooseFile(const FileDialogRequest& request) = 0;
  // The colour chosen, or none when the dialog was cancelled.
  virtual std::optional<TColor> ChooseColor(TColor initial) = 0;
};

// The dialogs nobody sees: each takes the next queued answer of its kind, and Cancel when none
// is left. It keeps what was asked.
class QueuedDialogs : public DialogPresenter {
public:
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  std::optional<TColor> ChooseColor(TColor initial) override;
  // The next file dialog ends with this file (none: Cancel).
  void QueueFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
  void QueueColor(std::optional<TColor> color) { colors_.push_back(color); }
  bool HasQueuedFile() const { return !files_.empty(); }
  bool HasQueuedColor() const { return !colors_.empty(); }
  const std::vector<FileDialogRequest>& FileRequests() const { return fileRequests_; }
  const std::vector<TColor>& ColorRequests() const { return colorRequests_; }

private:
  std::deque<std::optional<std::string>> files_;
  std::deque<std::optional<TColor>> colors_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<TColor> colorRequests_;
};

// The main window's file dialogs of the data folders, which its keys, controllers and parts
// open (TMain::Files()). Each opens on the last folder of its kind, with the filter and, for a
// save, the default extension (none without one); none when cancelled, when the name is empty
// or without dialogs.
class FileChooser {
public:
  explicit FileChooser(DialogPresenter* dialogs) : dialogs_(dialogs) {}
  // `fileName` is the name the dialog starts on.
  std::optional<std::string> Choose(bool save, int folderKind, const char* filter, const char* extension = nullptr,
                                    const std::string& fileName = {}) const;

private:
  DialogPresenter* dialogs_;
};

}  // namespace orbel
