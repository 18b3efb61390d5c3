/*
 * Turns printer metrics, margins and box sizes into rectangles, scroll ranges and positions,
 * keeping no state between calls. The functions that lay out a page or an image first ask
 * PrinterHasPage, because the metrics serve as divisors afterwards, and return an empty result
 * when it fails. The previewed and the printed image start at the same margins but are fitted
 * separately: the preview takes the smaller of two scales, the print tries the full width first
 * and falls back to the height.
 */
#include "app/print/print_page.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace orbel {
namespace {

constexpr int kPrintPreviewEdge = 8;       // the least gap to the scroll box's left and top
constexpr int kPrintPreviewRangeAdd = 16;  // the scroll range beyond the panel

int PrintRounded(double v) { return static_cast<int>(std::lround(v)); }
int PrintHalfUp(double v) { return static_cast<int>(v + 0.5); }

bool PrinterHasPage(const PrinterMetrics& p) {
  // The offsets are left out on purpose of the test: a printer with no unprintable edge still has
  // a page.
  return p.pageWidth > 0 && p.pageHeight > 0 && p.dpiX > 0 && p.dpiY > 0 && p.pageWidthMm > 0 && p.pageHeightMm > 0;
}

}  // namespace

PrintPreviewPage LayOutPrintPreview(int zoom, const PrinterMetrics& printer, const PrintPreviewBox& box) {
  PrintPreviewPage out;
  if (!PrinterHasPage(printer) || zoom < 0 || zoom >= static_cast<int>(kPrintPreviewZooms.size())) return out;
  // 64 bits, because the product for 200% at 96 dpi passes the 32-bit range once the page is wider
  // than 111848 pixels.
  const std::int64_t wMm = printer.pageWidthMm, hMm = printer.pageHeightMm;
  std::int64_t width = 0, height = 0;
  if (zoom <= 4) {
    static constexpr int kPercent[] = {200, 150, 100, 75, 50};
    // Multiplied before dividing, to keep the fraction: 100% at 96 dpi of a page 4800 pixels wide
    // at 600 dpi gives 768. The height follows from the millimetres, so for 210 x 297 mm it is
    // 1086, and the ranges become 784 and 1102.
    width = std::int64_t{kPercent[zoom]} * box.screenDpi * printer.pageWidth / printer.dpiX / 100;
    height = width * hMm / wMm;
    out.hRange = static_cast<int>(width) + kPrintPreviewRangeAdd;
    out.vRange = static_cast<int>(height) + kPrintPreviewRangeAdd;
  } else if (zoom == 5) {  // Page Width
    // The scroll bar's width is taken off beforehand since the page may be taller than the box;
    // hRange stays 0.
    width = box.width - box.scrollBarWidth - 20;
    height = width * hMm / wMm;
    out.vRange = static_cast<int>(height) + kPrintPreviewRangeAdd;
  } else {  // Full Page
    // Fitted by height first, then by width if that comes out too wide. A client area of 800 x 600
    // with a 210 x 297 mm page gives 412 x 584. Both ranges stay 0.
    height = box.clientHeight - 16;
    width = height * wMm / hMm;
    if (width > box.clientWidth - 16) {
      width = box.clientWidth - 16;
      height = width * hMm / wMm;
    }
  }
  // A box smaller than the gaps taken off gives negative sizes; held to 0, the panel is empty
  // rather than inverted.
  width = std::max<std::int64_t>(width, 0);
  height = std::max<std::int64_t>(height, 0);
  const int left = std::max(kPrintPreviewEdge, static_cast<int>((box.clientWidth - width) / 2));
  const int top = std::max(kPrintPreviewEdge, static_cast<int>((box.clientHeight - height) / 2));
  out.panel = {left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
  return out;
}

PrintPreviewScroll ScrollPrintPreview(PrintPreviewKey key, bool ctrl, PrintPreviewScroll at, PrintPreviewScroll largest,
                                      int clientWidth, int clientHeight, int step) {
  using K = PrintPreviewKey;
  PrintPreviewScroll to = at;
  switch (key) {
    case K::PageUp: to.v = ctrl ? 0 : at.v - (clientHeight + step); break;
    case K::PageDown: to.v = ctrl ? largest.v : at.v + (clientHeight - step); break;
    case K::Home:
      to.h = 0;
      if (ctrl) to.v = 0;
      break;
    case K::End:
      to.h = largest.h;
      if (ctrl) to.v = largest.v;
      break;
    case K::Left: to.h = ctrl ? at.h - (clientWidth + step) : at.h - step; break;
    case K::Right: to.h = ctrl ? at.h + (clientWidth - step) : at.h + step; break;
    case K::Up: to.v = at.v - step; break;
    case K::Down: to.v = at.v + step; break;
  }
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a page
  // that fits its box therefore stays at 0.
  to.h = std::clamp(to.h, 0, std::max(largest.h, 0));
  to.v = std::clamp(to.v, 0, std::max(largest.v, 0));
  return to;
}

TRect PreviewImageRect(int paintWidth, int paintHeight, int screenDpiX, int screenDpiY, const PrinterMetrics& printer,
                       const PrintMargins& margins, int imageWidth, int imageHeight) {
  if (!PrinterHasPage(printer) || screenDpiX <= 0 || screenDpiY <= 0 || imageWidth <= 0 || imageHeight <= 0) return {};
  // Screen pixels per printer pixel, as the page is shown.
  const double scaleX = (static_cast<double>(paintWidth) / screenDpiX) / printer.pageWidth * printer.dpiX;
  const double scaleY = (static_cast<double>(paintHeight) / screenDpiY) / printer.pageHeight * printer.dpiY;
  // The screen resolution cancels out, leaving painted pixels per printed inch. A paint box 768
  // wide for 4800 printer pixels at 600 dpi has 96 per inch, so 20 mm become 75.6, rounded to 76.
  const int left = PrintHalfUp(margins.left / 25.4 * scaleX * screenDpiX);
  const int right = PrintHalfUp(margins.right / 25.4 * scaleX * screenDpiX);
  const int top = PrintHalfUp(margins.top / 25.4 * scaleY * screenDpiY);
  const int bottom = PrintHalfUp(margins.bottom / 25.4 * scaleY * screenDpiY);
  const double freeWidth = paintWidth - left - right, freeHeight = paintHeight - top - bottom;
  // Margins that use up the page leave an empty rectangle at their corner instead of a negative
  // scale.
  if (freeWidth <= 0 || freeHeight <= 0) return {left, top, left, top};
  const double scale = std::min(freeHeight / imageHeight, freeWidth / imageWidth);
  return {left, top, left + PrintHalfUp(imageWidth * scale), top + PrintHalfUp(imageHeight * scale)};
}

TRect PrintedImageRect(const PrinterMetrics& printer, const PrintMargins& margins, int imageWidth, int imageHeight) {
  if (!PrinterHasPage(printer) || imageWidth <= 0 || imageHeight <= 0) return {};
  const int left = PrintRounded(margins.left / 25.4 * printer.dpiX);
  const int right = PrintRounded(margins.right / 25.4 * printer.dpiX);
  const int top = PrintRounded(margins.top / 25.4 * printer.dpiY);
  const int bottom = PrintRounded(margins.bottom / 25.4 * printer.dpiY);
  int width = printer.pageWidth - left - right;
  // Goes through inches so that the aspect holds when dpiX and dpiY differ. With 4800 pixels at
  // 600 dpi and margins of 20 mm (472 each), the width is 3856 and an 800 x 600 image becomes 2892
  // high.
  int height = PrintRounded(static_cast<double>(width) / printer.dpiX * imageHeight / imageWidth * printer.dpiY);
  if (height > printer.pageHeight - top - bottom) {
    height = printer.pageHeight - top - bottom;
    width = PrintRounded(static_cast<double>(height) / printer.dpiY * imageWidth / imageHeight * printer.dpiX);
  }
  // Margins larger than the page would make a size negative; it ends at 0.
  return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

int LeastPrintMarginMm(int offset, int dpi) {
  if (dpi <= 0 || offset <= 0) return 0;
  // Rounded to the nearest millimetre: 100 pixels at 600 dpi are 4.23 mm and give 4, 110 pixels
  // are 4.66 mm and give 5.
  return PrintHalfUp(offset * 25.4 / dpi);
}

std::optional<int> CheckedPrintMargin(std::string_view text, int offset, int dpi) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12a" stops before the end, and a leading blank or plus
  // sign is refused, as is a value beyond int. "-5" does parse and is then raised to the least
  // margin.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return std::max(value, LeastPrintMarginMm(offset, dpi));
}

}  // namespace orbel
