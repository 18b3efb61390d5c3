#pragma once
// The print image of the main window: the print area (the channel windows) painted into a
// bitmap below an optional date stamp. Laying the window out for printing is the window's own
// work (TMain::RenderPrintImage); the bitmap and its painting, files and printer belong to the
// front end, which installs its painter here. Without one no image can be made.
#include <memory>
#include <string>

#include "controls/canvas.h"

namespace orbel {

class TMain;

// What the painter needs beyond the window: the stamp's text and font (none: no stamp row).
struct PrintImageFrame {
  TRect area;          // the print area in the window's client coordinates
  bool stamped = false;
  std::string stamp;   // short date, a blank, the time
  TFont font;          // the first channel window's diagram font, in black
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
};

class PrintImagePainter {
public:
  virtual ~PrintImagePainter() = default;
  // Paints the window's print area as it now stands, with the frame's stamp above it.
  virtual std::unique_ptr<PrintImage> Paint(const TMain& main, const PrintImageFrame& frame) = 0;
};

// Not owned; null takes it back.
void InstallPrintImagePainter(PrintImagePainter* painter);
PrintImagePainter* InstalledPrintImagePainter();

}  // namespace orbel
