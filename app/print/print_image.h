#pragma once
// The print image of the main window: the print area (the channel windows) painted into a
// bitmap below an optional date stamp. Laying the window out for printing is the window's own
// work (PrintController::RenderImage); the bitmap and its painting, files, printer, preview and page
// set-up belong to the front end, which installs its painter here. Without one no image can be
// made.
#include <functional>
#include <memory>
#include <string>

#include "app/window/window_bounds.h"
#include "controls/canvas.h"

namespace orbel {

class TMain;
class TMarkerTable;

// What the painter needs beyond the window: the stamp's text and font (none: no stamp row).
struct PrintImageFrame {
  TRect area;          // the print area in the window's client coordinates
  bool stamped = false;
  std::string stamp;   // short date, a blank, the time
  TFont font;          // the first channel window's diagram font, in black
  // The bottom panel's marker table when it shows in front, and where (client coordinates,
  // inside the area): painted there as the screen shows it.
  TMarkerTable* markerTable = nullptr;
  TRect markerTableRect;
};

// One rendered image; the caller owns it.
class PrintImage {
public:
  virtual ~PrintImage() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // PNG (every row filter, compression level 9) or a Windows bitmap; raises EAbort
  // "Cannot write file" (200) when the file cannot be written.
  virtual void Save(const std::string& path, bool png) const = 0;
  // Prints on the system's default printer at once, nothing shown; false when there is none.
  virtual bool PrintOnDefaultPrinter() const = 0;
  // One page of the size the printer would use, the image placed as it would be printed;
  // raises as Save does.
  virtual void SavePdf(const std::string& path) const = 0;
  // A PDF of the HTML page that `page` makes of the image's markup (an <img> element sized to
  // the page's width); raises as Save does.
  virtual void SaveHtmlPdf(const std::string& path,
                           const std::function<std::string(const std::string& imageHtml)>& page) const = 0;
  // The print preview over the owner's bounds, modal, with its page set-up and printing; false
  // when nobody could see it (no display), and nothing was shown.
  virtual bool ShowPreview(const WindowBounds& owner) const = 0;
};

class PrintImagePainter {
public:
  virtual ~PrintImagePainter() = default;
  // Paints the window's print area as it now stands, with the frame's stamp above it.
  virtual std::unique_ptr<PrintImage> Paint(const TMain& main, const PrintImageFrame& frame) = 0;
  // A drawing of the given size through the canvas on white (a form's panel); its PDF keeps
  // the drawing's texts as text. What `draw` draws must outlive the image. None when no image
  // can be made.
  virtual std::unique_ptr<PrintImage> PaintCanvas(int width, int height, const std::function<void(TCanvas&)>& draw) {
    return nullptr;
  }
  // Whether a user sees what is opened (false on a platform without a display): printed files
  // are opened with the system's program only then.
  virtual bool HasDisplay() const = 0;
};

// Not owned; null takes it back. A seam: the painter is the Qt front end's, which this floor
// cannot name, and it is one per process.
void InstallPrintImagePainter(PrintImagePainter* painter);
PrintImagePainter* InstalledPrintImagePainter();

// Opens a printed file with the system's program when a user can see it (xdg-open, never
// waited for); else the log names the file.
void OpenPrintedFile(const std::string& path);

}  // namespace orbel
