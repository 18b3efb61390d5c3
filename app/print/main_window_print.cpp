// The main window's printing: the screen image saved, printed at once or previewed, printed
// through a page template as PDF and through the system's image program. The image itself is
// RenderPrintImage's (main_window.cpp); the files and pages are the installed painter's.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/print/print_image.h"
#include "app/print/print_template.h"
#include "foundation/data_folders.h"
#include "foundation/errors.h"
#include "foundation/folder_history.h"
#include "foundation/message_boxes.h"
#include "foundation/text/ascii_case.h"
#include "link/device.h"
#include "platform/ipc/process.h"
#include "sweep/scanner/scanner.h"
#include "sweep/scanner/scanner_module.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// "yyyy-mm-dd_hhnnss" of a moment: the dated names of prints and of the file key's default.
std::string PrintDatedName(std::time_t now) {
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H%M%S", &local);
  return text;
}

// A new PDF in the Image folder under the moment's name; a second print within the same
// second keeps the first one's file.
std::string PrintNewPdfPath(std::time_t now) {
  const std::string base = GetDataFolder(DataFolder::Image, true) + PrintDatedName(now);
  std::string path = base + ".pdf";
  std::error_code ec;
  for (int n = 2; fs::exists(path, ec); ++n) path = base + "_" + std::to_string(n) + ".pdf";
  return path;
}

// The openers started so far: each is reaped once it has ended, never waited for.
std::vector<platform::ChildProcess>& PrintOpeners() {
  static std::vector<platform::ChildProcess> openers;
  return openers;
}

// Opens a printed file with the system's program when a user can see it; else the log names it.
void OpenPrintedFile(const std::string& path) {
  std::vector<platform::ChildProcess>& openers = PrintOpeners();
  std::erase_if(openers, [](platform::ChildProcess& p) { return !p.running(); });
  const PrintImagePainter* painter = InstalledPrintImagePainter();
  if (painter && painter->HasDisplay()) {
    if (auto opener = platform::ChildProcess::spawn("xdg-open", {"xdg-open", path}, true)) {
      openers.push_back(*opener);
      return;
    }
    std::fprintf(stderr, "orbel: xdg-open did not start; the print is in %s\n", path.c_str());
    return;
  }
  std::fprintf(stderr, "orbel: no display; the print is in %s\n", path.c_str());
}

// The template's text, or nothing when there is no template; raises nothing: a template that
// cannot be read is `unreadable`.
std::optional<std::string> ReadPrintTemplate(const std::string& path, bool& unreadable) {
  unreadable = false;
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  std::string text;
  if (in && fs::is_regular_file(path, ec)) {
    // One byte beyond the limit is enough to tell that it is too large.
    text.resize(kPrintTemplateMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!in.bad()) return text;
  }
  unreadable = true;
  return std::nullopt;
}

}  // namespace

void TMain::WriteScreenImage(const std::string& path) {
  const std::string extension = fs::path(path).extension().string();
  RenderPrintImage()->Save(path, SameTextAscii(extension, ".png"));
}

void TMain::SaveScreenImage(const std::string& name) {
  if (!InstalledPrintImagePainter()) throw ScreenImagesNotSaved();
  const std::optional<std::string> path = ResolveOutsideFilePath(DataFolder::Image, name, ".bmp", true);
  if (!path) throw FileNameError();
  WriteScreenImage(*path);
}

void TMain::PrintScreen(bool direct) {
  if (!InstalledPrintImagePainter()) throw ScreenNotPrinted();
  const std::unique_ptr<PrintImage> image = RenderPrintImage();
  if (!direct) {
    if (!image->ShowPreview(GetWindowBounds())) std::fprintf(stderr, "orbel: no display; no print preview shown\n");
    return;
  }
  if (image->PrintOnDefaultPrinter()) return;
  const std::string path = PrintNewPdfPath(modules_.wallClock ? modules_.wallClock() : std::time(nullptr));
  image->SavePdf(path);
  std::fprintf(stderr, "orbel: no printer; the screen was saved to %s\n", path.c_str());
  throw ExecutionError("No printer: the screen was saved to " + path);
}

void TMain::btPrint2FileClick() {
  const std::time_t now = modules_.wallClock ? modules_.wallClock() : std::time(nullptr);
  const std::optional<std::string> path = ChooseDataFile(
      true, DataFolder::Image, "Png files (*.png)|*.png|Bmp files (*.bmp)|*.bmp", "png", PrintDatedName(now));
  if (!path) return;
  WriteScreenImage(*path);
  SaveHistoryFolder(DataFolder::Image, *path);
}

void TMain::PrintWithWord() {
  if (!InstalledPrintImagePainter()) throw ScreenNotPrinted();
  const std::string templatePath = GetDataFolder(DataFolder::Image, true) + kPrintTemplateName;
  bool unreadable = false;
  const std::optional<std::string> text = ReadPrintTemplate(templatePath, unreadable);
  const std::string model = modules_.device ? modules_.device->GetModelName() : std::string();
  const TScanner* scanner = InstalledScanner();
  const std::string serial =
      scanner && scanner->Started && scanner->HasSerialNumber() ? scanner->GetSerialNumber() : "00000000";
  // A template is tried before anything is painted: one that cannot be filled writes nothing.
  if (unreadable || (text && !FillPrintTemplate(*text, model, serial, {}))) {
    ShowMessageBoxT("File " + templatePath + " has an invalid format", "Print Template Error", MB_OK | MB_ICONERROR);
    return;
  }
  const std::unique_ptr<PrintImage> image = RenderPrintImage();
  const std::string path = PrintNewPdfPath(modules_.wallClock ? modules_.wallClock() : std::time(nullptr));
  image->SaveHtmlPdf(path, [&](const std::string& imageHtml) {
    return text ? FillPrintTemplate(*text, model, serial, imageHtml).value_or(std::string())
                : PrintPageWithoutTemplate(imageHtml);
  });
  OpenPrintedFile(path);
}

void TMain::PrintWithShell() {
  if (!InstalledPrintImagePainter()) throw ScreenNotPrinted();
  const std::string path = GetDataFilePath(DataFolder::Image, "$$temp.png", ".png", true);
  WriteScreenImage(path);
  OpenPrintedFile(path);
}

}  // namespace orbel
