/*
 * Turns a request for a file into a dialog call and its answer into an optional path. FileChooser
 * fills in the request and passes it to whatever dialogs it was given; QueuedDialogs is one that
 * shows nothing, records each request and replies from answers queued beforehand.
 * FileDialogFilters splits a filter text into its name and pattern pairs.
 */
#include "app/file_dialogs.h"

#include "foundation/files/folder_history.h"

namespace orbel {

std::vector<FileDialogFilter> FileDialogFilters(std::string_view filter) {
  std::vector<std::string> parts;
  // The end position itself is still visited, so a closing bar yields one last empty part: "a|b|"
  // gives "a", "b" and "".
  for (std::size_t at = 0; at <= filter.size();) {
    const std::size_t bar = filter.find('|', at);
    const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
    parts.emplace_back(filter.substr(at, end - at));
    at = end + 1;
  }
  std::vector<FileDialogFilter> out;
  for (std::size_t i = 0; i < parts.size(); i += 2) {
    // A pair with neither name nor patterns is dropped, so an empty filter gives an empty list. A
    // name without patterns gets "*".
    if (parts[i].empty() && (i + 1 >= parts.size() || parts[i + 1].empty())) continue;
    const std::string patterns = i + 1 < parts.size() && !parts[i + 1].empty() ? parts[i + 1] : "*";
    out.push_back({parts[i], patterns});
  }
  return out;
}

std::optional<std::string> QueuedDialogs::ChooseFile(const FileDialogRequest& request) {
  // Recorded before the queue is looked at, so a request left without an answer is kept too. An
  // empty queue answers like a cancelled dialog.
  fileRequests_.push_back(request);
  if (files_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(files_.front());
  files_.pop_front();
  return answer;
}

std::optional<TColor> QueuedDialogs::ChooseColor(TColor initial) {
  colorRequests_.push_back(initial);
  if (colors_.empty()) return std::nullopt;
  const std::optional<TColor> answer = colors_.front();
  colors_.pop_front();
  return answer;
}

std::optional<std::string> FileChooser::Choose(bool save, int folderKind, const char* filter, const char* extension,
                                               const std::string& fileName) const {
  if (!dialogs_) return std::nullopt;
  FileDialogRequest request;
  request.save = save;
  request.filter = filter;
  // Opening a file sends no default extension, even when the caller names one.
  if (save && extension) request.defaultExtension = extension;
  request.initialFolder = GetHistoryFolder(folderKind, save);
  request.fileName = fileName;
  std::optional<std::string> path = dialogs_->ChooseFile(request);
  // An empty path counts as cancelled, so callers need to test only whether there is a value.
  if (path && path->empty()) path.reset();
  return path;
}

}  // namespace orbel
