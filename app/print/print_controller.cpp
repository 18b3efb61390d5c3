// The main window's printing: the options on their keys, the print image, and the image saved,
// printed at once or previewed, printed through a page template as PDF and through the
// system's image program; the bitmaps, files and pages are the installed painter's.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/print/print_controller.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/editors/main_window_editors.h"
#include "app/editors/marker_table.h"
#include "app/keys/key_context.h"
#include "app/main_window.h"
#include "app/print/print_image.h"
#include "app/print/print_template.h"
#include "controls/color_math.h"
#include "controls/colors.h"
#include "controls/soft_keys/soft_key.h"
#include "display/channel_window.h"
#include "display/display_properties.h"
#include "foundation/text/ascii_case.h"
#include "foundation/files/data_folders.h"
#include "foundation/errors.h"
#include "foundation/settings/fast_ini.h"
#include "foundation/files/folder_history.h"
#include "foundation/alerts/message_boxes.h"
#include "link/device.h"
#include "sweep/scanner/scanner.h"

namespace orbel {
namespace {

namespace fs = std::filesystem;

// The soft keys' face (red 216, green 212, blue 200): the channel windows' colour on paper.
constexpr TColor kPrintFaceColor = 13161688;
constexpr TColor kWhite = 0xFFFFFF;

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

bool PrintController::DateStamp() const {
  const TKivSpeedButton* key = main_.Controllers().SoftKeys().Keys().Key("btPrintTime");
  return key ? key->Checked() : main_.Controllers().Sections().PrintTime();
}

void PrintController::SetDateStamp(bool on) {
  main_.Controllers().Sections().SetPrintTime(on);
  main_.Controllers().SoftKeys().Keys().SetChecked("btPrintTime", on);
}

bool PrintController::Inverted() const {
  const TKivSpeedButton* key = main_.Controllers().SoftKeys().Keys().Key("btPrintInverted");
  return key ? key->Checked() : main_.Controllers().Sections().PrintInverted();
}

void PrintController::SetInverted(bool on) {
  main_.Controllers().Sections().SetPrintInverted(on);
  main_.Controllers().SoftKeys().Keys().SetChecked("btPrintInverted", on);
}

void PrintController::SetImageText(std::string_view text) {
  if (StartsWithTextAscii(text, "NORM")) SetInverted(false);
  else if (StartsWithTextAscii(text, "INV")) SetInverted(true);
}

const std::string& PrintController::ColorText() const { return main_.Controllers().Sections().PrintColor(); }

void PrintController::SetColorText(std::string_view text) {
  if (auto color = PrintColorOf(text)) main_.Controllers().Sections().SetPrintColor(*color);
}


// The display settings, the windows' colours and layouts change for this one image only: the
// settings go into a store first and come back from it however the painting ends.
std::unique_ptr<PrintImage> PrintController::RenderImage() {
  PrintImagePainter* painter = InstalledPrintImagePainter();
  TDisplayProperties* display = modules_.display;
  if (!painter || !display) throw ScreenImagesNotMade();
  const bool gray = main_.Controllers().Sections().PrintColor() == "GRAY";
  const bool blackWhite = main_.Controllers().Sections().PrintColor() == "BW";
  TFastIni saved;
  display->Save(saved, kInterfaceSection);
  // The settings change many at a time: the windows hear of each batch once, not of every
  // colour (each hearing rebuilds all sixteen windows' backgrounds).
  TDisplayProperties::ChangeEvent onChange = display->OnChange;
  auto changeSilently = [&](auto&& change) {
    const DisplaySettings before = display->Settings();
    auto tell = [&] {
      display->OnChange = onChange;
      if (onChange && !(display->Settings() == before)) onChange(*display);
    };
    display->OnChange = nullptr;
    try {
      change();
    } catch (...) {
      tell();
      throw;
    }
    tell();
  };
  std::vector<std::pair<TView*, TColor>> windows;
  // The print area holds the marker table when it shows in front of the bottom panel.
  TMarkerTable* table = main_.Controllers().Cellar().Panel().Front() == CellarEditor::MarkerTable && !main_.Controllers().Panels().Layout().cellar.Empty()
                            ? main_.Controllers().Cellar().Editors().MarkerTable1.get()
                            : nullptr;
  bool tableFramed = false;
  // Every step runs even when one before it raises, so one window that fails to come back
  // leaves no other in print colours; the first failure is what the restore reports.
  auto restore = [&] {
    std::exception_ptr failed;
    auto step = [&failed](auto&& run) {
      try {
        run();
      } catch (...) {
        if (!failed) failed = std::current_exception();
      }
    };
    for (auto& [view, color] : windows) {
      step([&, view = view, color = color] { view->SetColor(color); });
      step([&, view = view] { view->RestorePrintLayout(); });
    }
    if (tableFramed) step([&] { table->SetUnframed(); });
    step([&] { changeSilently([&] { display->Load(saved, kInterfaceSection); }); });
    return failed;
  };
  std::unique_ptr<PrintImage> image;
  try {
    const DisplaySettings s = display->Settings();
    changeSilently([&] {
      if (gray || blackWhite) {
        // On black and white paper every trace takes the colour opposite the background.
        const TColor opposite = InvertedColor(BlackOrWhite(s.BkgndColor));
        for (int i = 0; i < kDisplayColors; ++i) {
          display->SetTraceColor(i, gray ? GreyColor(s.TraceColor[i]) : opposite);
          display->SetMemColor(i, gray ? GreyColor(s.MemColor[i]) : opposite);
          display->SetMarkerColor(i, gray ? GreyColor(s.MkrColor[i]) : opposite);
        }
      }
      if (gray) {
        display->SetBackgroundColor(GreyColor(s.BkgndColor));
        display->SetGridColor(GreyColor(s.GridColor));
      } else if (blackWhite) {
        const TColor background = BlackOrWhite(s.BkgndColor);
        display->SetBackgroundColor(background);
        display->SetGridColor(InvertedColor(background));
        if (s.TraceWidth == 1) display->SetTraceWidth(2);
      }
      // The key inverts whatever the screen shows.
      display->SetInvertColor(Inverted() != s.InvertColor);
    });
    // The windows last: a display change rebuilds their footers, which would show the tags again.
    for (int i = 0; i < main_.Analyzer().ViewCount(); ++i) {
      if (main_.Controllers().Arrangement().ViewBounds(i).Empty()) continue;
      TView& view = main_.Controllers().ChannelWindows().View(i);
      windows.emplace_back(&view, view.Color());
      view.SetColor(blackWhite ? kWhite : gray ? GreyColor(kPrintFaceColor) : kPrintFaceColor);
      view.SetPrintLayout(blackWhite);
    }
    PrintImageFrame frame;
    frame.area = main_.Controllers().Arrangement().GraphArea();
    if (table) {
      tableFramed = true;
      table->SetFramed(blackWhite);
      frame.markerTable = table;
      frame.markerTableRect = main_.Controllers().Panels().Layout().cellar;
      frame.area.bottom = std::max(frame.area.bottom, main_.Controllers().Panels().Layout().cellar.bottom);
    }
    frame.stamped = DateStamp();
    if (frame.stamped) {
      const std::time_t now = modules_.wallClock ? modules_.wallClock() : std::time(nullptr);
      frame.stamp = DateTimeText(true, false, now, modules_.shortDate) + " " + DateTimeText(false, true, now, nullptr);
    }
    if (main_.Analyzer().ViewCount() > 0) frame.font = main_.Controllers().ChannelWindows().View(0).DiagramFont();
    frame.font.color = clBlack;
    image = painter->Paint(main_, frame);
  } catch (...) {
    restore();  // the painting's own failure is the one to report
    throw;
  }
  if (const std::exception_ptr failed = restore()) std::rethrow_exception(failed);
  return image;
}

void PrintController::WriteScreenImage(const std::string& path) {
  const std::string extension = fs::path(path).extension().string();
  RenderImage()->Save(path, SameTextAscii(extension, ".png"));
}

void PrintController::SaveScreenImage(const std::string& name) {
  if (!InstalledPrintImagePainter()) throw ScreenImagesNotSaved();
  const std::optional<std::string> path = ResolveOutsideFilePath(DataFolder::Image, name, ".bmp", true);
  if (!path) throw FileNameError();
  WriteScreenImage(*path);
}

void PrintController::PrintScreen(bool direct) {
  if (!InstalledPrintImagePainter()) throw ScreenNotPrinted();
  const std::unique_ptr<PrintImage> image = RenderImage();
  if (!direct) {
    if (!image->ShowPreview(main_.Controllers().Placement().GetWindowBounds())) std::fprintf(stderr, "orbel: no display; no print preview shown\n");
    return;
  }
  if (image->PrintOnDefaultPrinter()) return;
  const std::string path = PrintNewPdfPath(modules_.wallClock ? modules_.wallClock() : std::time(nullptr));
  image->SavePdf(path);
  std::fprintf(stderr, "orbel: no printer; the screen was saved to %s\n", path.c_str());
  throw ExecutionError("No printer: the screen was saved to " + path);
}

void PrintController::SaveScreenImageAs() {
  const std::time_t now = modules_.wallClock ? modules_.wallClock() : std::time(nullptr);
  const std::optional<std::string> path = main_.Files().Choose(
      true, DataFolder::Image, "Png files (*.png)|*.png|Bmp files (*.bmp)|*.bmp", "png", PrintDatedName(now));
  if (!path) return;
  WriteScreenImage(*path);
  SaveHistoryFolder(DataFolder::Image, *path);
}

void PrintController::PrintTemplatePage() {
  if (!InstalledPrintImagePainter()) throw ScreenNotPrinted();
  const std::string templatePath = GetDataFolder(DataFolder::Image, true) + kPrintTemplateName;
  bool unreadable = false;
  const std::optional<std::string> text = ReadPrintTemplate(templatePath, unreadable);
  const std::string model = modules_.device ? modules_.device->GetModelName() : std::string();
  const TScanner* scanner = KeyContext(main_).Engine();
  const std::string serial =
      scanner && scanner->Started() && scanner->HasSerialNumber() ? scanner->GetSerialNumber() : "00000000";
  // A template is tried before anything is painted: one that cannot be filled writes nothing.
  if (unreadable || (text && !FillPrintTemplate(*text, model, serial, {}))) {
    ShowMessageBoxT("File " + templatePath + " has an invalid format", "Print Template Error", MB_OK | MB_ICONERROR);
    return;
  }
  const std::unique_ptr<PrintImage> image = RenderImage();
  const std::string path = PrintNewPdfPath(modules_.wallClock ? modules_.wallClock() : std::time(nullptr));
  image->SaveHtmlPdf(path, [&](const std::string& imageHtml) {
    return text ? FillPrintTemplate(*text, model, serial, imageHtml).value_or(std::string())
                : PrintPageWithoutTemplate(imageHtml);
  });
  OpenPrintedFile(path);
}

void PrintController::OpenInImageProgram() {
  if (!InstalledPrintImagePainter()) throw ScreenNotPrinted();
  const std::string path = GetDataFilePath(DataFolder::Image, "$$temp.png", ".png", true);
  WriteScreenImage(path);
  OpenPrintedFile(path);
}

}  // namespace orbel
