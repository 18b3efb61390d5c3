#pragma once
// The print image as a Qt image: the graph area painted as the screen paints it, below the
// date stamp, saved as PNG or BMP, printed on the page set-up's printer, written as a one-page
// PDF or as the PDF of an HTML page, and shown in the print preview. A print at once opens no
// dialog, so a remote print never waits for an answer; on the offscreen platform the preview
// is not shown.
#include "app/print/print_image.h"
#include "app/qt/print_preview_form.h"

namespace orbel {

class QtPrintImagePainter final : public PrintImagePainter {
public:
  // Without `usePrinters` no printer is looked for, as on a machine that has none.
  explicit QtPrintImagePainter(bool usePrinters = true);
  std::unique_ptr<PrintImage> Paint(const TMain& main, const PrintImageFrame& frame) override;
  std::unique_ptr<PrintImage> PaintCanvas(int width, int height, const std::function<void(TCanvas&)>& draw) override;
  bool HasDisplay() const override;
  // The page set-up's printer and margins, which live for the whole run.
  QtPrintSetup& Setup() { return setup_; }

private:
  QtPrintSetup setup_;
};

}  // namespace orbel
