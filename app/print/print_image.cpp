#include "app/print/print_image.h"

namespace orbel {
namespace {
PrintImagePainter*& Painter() {
  static PrintImagePainter* painter = nullptr;
  return painter;
}
}  // namespace

void InstallPrintImagePainter(PrintImagePainter* painter) { Painter() = painter; }
PrintImagePainter* InstalledPrintImagePainter() { return Painter(); }

}  // namespace orbel
