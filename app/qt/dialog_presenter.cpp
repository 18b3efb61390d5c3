/*
 * Answers file and colour requests from the base class's queue or by running a modal Qt dialog.
 * The constructor settles once whether the platform is offscreen; each request then checks that
 * flag and its own queue before a dialog opens. A cancelled dialog yields an empty optional.
 */
#include "app/qt/dialog_presenter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>

#include <algorithm>

namespace orbel {

std::string QtFileDialogFilter(const std::string& filter) {
  std::string out;
  for (const FileDialogFilter& f : FileDialogFilters(filter)) {
    if (!out.empty()) out += ";;";
    out += f.description;
    // A bracket in the description counts as patterns already named. Without one, "Data" with
    // "*.a;*.b" becomes "Data (*.a *.b)".
    if (f.description.find('(') != std::string::npos) continue;
    // Qt separates the patterns of one filter by blanks.
    std::string patterns = f.patterns;
    std::replace(patterns.begin(), patterns.end(), ';', ' ');
    out += " (" + patterns + ")";
  }
  return out;
}

QtDialogPresenter::QtDialogPresenter(QWidget* parent)
    : unattended_(QGuiApplication::platformName() == "offscreen"), parent_(parent) {}

std::optional<std::string> QtDialogPresenter::ChooseFile(const FileDialogRequest& request) {
  if (unattended_ || HasQueuedFile()) return QueuedDialogs::ChooseFile(request);
  QFileDialog dialog(parent_, QString(), QString::fromStdString(request.initialFolder),
                     QString::fromStdString(QtFileDialogFilter(request.filter)));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<TColor> QtDialogPresenter::ChooseColor(TColor initial) {
  if (unattended_ || HasQueuedColor()) return QueuedDialogs::ChooseColor(initial);
  // The colour is converted before its red, green and blue parts are read for Qt.
  const TColor rgb = ColorToRGB(initial);
  const QColor chosen = QColorDialog::getColor(QColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb)), parent_);
  // Qt reports a cancelled colour dialog by an invalid colour, which must not be turned into an
  // RGB value.
  if (!chosen.isValid()) return std::nullopt;
  return RGB(chosen.red(), chosen.green(), chosen.blue());
}

}  // namespace orbel
