#pragma once
// The print image as a Qt image: the graph area painted as the screen paints it, below the
// date stamp, saved as PNG or BMP, printed on the system's default printer or written as a
// one-page PDF. Nothing is ever shown: no printer dialog opens, so a remote print never waits
// for an answer.
#include "app/print_image.h"

namespace orbel {

class QtPrintImagePainter final : public PrintImagePainter {
public:
  // Without `usePrinters` no printer is looked for, as on a machine that has none.
  explicit QtPrintImagePainter(bool usePrinters = true) : usePrinters_(usePrinters) {}
  std::unique_ptr<PrintImage> Paint(const TMain& main, const PrintImageFrame& frame) override;

private:
  bool usePrinters_;
};

}  // namespace orbel
