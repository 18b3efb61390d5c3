#pragma once
// The arithmetic of the printed page: the preview's page size per zoom, where the image lies on
// the previewed and on the printed page, and the page set-up's margin rule. Sizes are pixels of
// the device named (screen or printer), margins whole millimetres.
#include <array>
#include <optional>
#include <string_view>

#include "controls/canvas.h"

namespace orbel {

// What the printer tells of its page.
struct PrinterMetrics {
  int pageWidth = 0, pageHeight = 0;      // the printable page in printer pixels
  int dpiX = 0, dpiY = 0;                 // printer pixels per inch
  int pageWidthMm = 0, pageHeightMm = 0;  // the page in millimetres
  int offsetX = 0, offsetY = 0;           // the unprintable edge in printer pixels
};

// The page set-up's margins in millimetres; 20 on every side until the user changes them.
struct PrintMargins {
  int left = 20, right = 20, top = 20, bottom = 20;
  friend bool operator==(const PrintMargins&, const PrintMargins&) = default;
};

// The preview's zoom list; "100%" is chosen when the preview opens.
inline constexpr std::array<std::string_view, 7> kPrintPreviewZooms{"200%", "150%", "100%", "75%",
                                                                    "50%",  "Page Width", "Full Page"};
inline constexpr int kPrintPreviewFirstZoom = 2;

// The preview's scroll box as the page is laid out in it.
struct PrintPreviewBox {
  int width = 0, clientWidth = 0, clientHeight = 0;
  int scrollBarWidth = 0;  // the system's vertical scroll bar
  int screenDpi = 96;      // the form's pixels per inch
};

// The page panel in the scroll box's content, and the scroll ranges (0: no scrolling that way).
struct PrintPreviewPage {
  TRect panel;
  int hRange = 0, vRange = 0;
  friend bool operator==(const PrintPreviewPage&, const PrintPreviewPage&) = default;
};

// The page panel for a zoom of kPrintPreviewZooms. Percentages scale the printer's page to the
// screen; "Page Width" fills the box's width; "Full Page" shows it whole. The panel is centred,
// never closer than 8 pixels to the left or top edge. Metrics without a page give an empty
// panel.
PrintPreviewPage LayOutPrintPreview(int zoom, const PrinterMetrics& printer, const PrintPreviewBox& box);

// The preview's keys over its scroll box: positions moved by the step, a page or to the ends,
// held to 0 .. the largest position.
enum class PrintPreviewKey { PageUp, PageDown, Home, End, Left, Right, Up, Down };
struct PrintPreviewScroll {
  int h = 0, v = 0;
  friend bool operator==(const PrintPreviewScroll&, const PrintPreviewScroll&) = default;
};
PrintPreviewScroll ScrollPrintPreview(PrintPreviewKey key, bool ctrl, PrintPreviewScroll at, PrintPreviewScroll largest,
                                      int clientWidth, int clientHeight, int step);

// Where the image lies on the previewed page (the paint box, screen pixels): at the margins,
// as large as the free part allows with its aspect kept.
TRect PreviewImageRect(int paintWidth, int paintHeight, int screenDpiX, int screenDpiY, const PrinterMetrics& printer,
                       const PrintMargins& margins, int imageWidth, int imageHeight);

// Where the image lies on the printed page (printer pixels): the width between the margins,
// the height by the image's aspect; when that is too high, the height between the margins.
TRect PrintedImageRect(const PrinterMetrics& printer, const PrintMargins& margins, int imageWidth, int imageHeight);

// The page set-up's margin rule: the least margin is the unprintable edge in whole millimetres.
int LeastPrintMarginMm(int offset, int dpi);
// A margin entry checked: nothing when it is no whole number (the entry is undone), else the
// number held to the least margin.
std::optional<int> CheckedPrintMargin(std::string_view text, int offset, int dpi);

}  // namespace orbel
