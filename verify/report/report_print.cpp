/*
 * Paints a title and a grid onto one image, saves it as a PDF in the performance test folder and
 * opens it. The file is complete under a temporary name before it takes its final one. Failures
 * while saving or opening end in an error box and an empty path.
 */
#include "verify/report/report_print.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/print/print_image.h"
#include "controls/canvas.h"
#include "controls/table_grid/table_grid.h"
#include "foundation/alerts/message_boxes.h"
#include "foundation/errors.h"
#include "foundation/files/data_folders.h"

namespace orbel {
namespace {

// Used for the page height, the title's box and the grid's offset, which must agree or the grid
// overlaps the title or is cut off.
constexpr int kPrintTitleHeight = 28;

}  // namespace

std::string ReportFileNamePart(const std::string& serial) {
  std::string name = serial;
  // Separators would make the name a path, and a zero character would cut it short: "12/34"
  // becomes "12_34".
  for (char& c : name)
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  if (name == "." || name == "..") name = "_";
  return name;
}

std::string PrintReportPanel(const std::string& name, const std::string& title, TTableGrid& grid) {
  PrintImagePainter* painter = InstalledPrintImagePainter();
  if (!painter) return "";
  const int width = grid.View().ClientWidth(), height = kPrintTitleHeight + grid.View().ClientHeight();
  const std::unique_ptr<PrintImage> image = painter->PaintCanvas(width, height, [&](TCanvas& canvas) {
    TFont font;
    font.size = 10;
    font.bold = true;
    font.color = clBlack;
    canvas.SetFont(font);
    canvas.DrawText({4, 4, width - 4, kPrintTitleHeight}, title, TTextFormat{.singleLine = true, .noPrefix = true});
    canvas.Save();
    // Moves the origin down so that the grid, which paints from its own zero, lands below the
    // title. Restore undoes the shift.
    canvas.Translate(0, kPrintTitleHeight);
    grid.Paint(canvas);
    canvas.Restore();
  });
  if (!image) return "";
  try {
    // Written aside and moved over: a failed print leaves an older one of the name whole.
    const std::string folder = GetDataFolder(DataFolder::PerformanceTest, true);
    const std::string path = folder + ReportFileNamePart(name) + ".pdf";
    // In the same folder as the target, so the rename stays within one file system.
    const std::string aside = folder + "." + ReportFileNamePart(name) + ".pdf.part";
    image->SavePdf(aside);
    std::error_code ec;
    // Replaces an existing file of that name.
    std::filesystem::rename(aside, path, ec);
    if (ec) {
      // Drops the temporary file. The throw after it goes to the handler below, which shows the
      // message.
      std::filesystem::remove(aside, ec);
      throw CannotCreateFile.About(path);
    }
    OpenPrintedFile(path);
    return path;
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
    return "";
  }
}

}  // namespace orbel
