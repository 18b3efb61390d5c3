#include "app/qt/print_image_painter.h"

#include <QFontMetrics>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "app/main_window.h"
#include "app/qt/graph_area_painting.h"
#include "controls/qt/qpainter_canvas.h"
#include "display/display_properties.h"
#include "foundation/abort.h"

namespace orbel {
namespace {

// The page set-up's margins, which stay at their first values: 20 mm on every side.
constexpr double kMarginMm = 20;

[[noreturn]] void CannotCreate(const std::string& path) {
  throw EAbort("Cannot create file \"" + path + "\"", 200);
}

// The image as large as the page's width between the margins allows, its aspect kept; when
// that is too high, as high as the margins allow. Drawn at the top-left margin.
void DrawOnPage(QPainter& painter, const QPaintDevice& page, const QImage& image) {
  const double dpiX = page.logicalDpiX(), dpiY = page.logicalDpiY();
  const int left = static_cast<int>(std::lround(kMarginMm / 25.4 * dpiX));
  const int top = static_cast<int>(std::lround(kMarginMm / 25.4 * dpiY));
  int width = page.width() - 2 * left;
  int height = static_cast<int>(std::lround(width / dpiX * image.height() / image.width() * dpiY));
  if (height > page.height() - 2 * top) {
    height = page.height() - 2 * top;
    width = static_cast<int>(std::lround(height / dpiY * image.width() / image.height() * dpiX));
  }
  painter.drawImage(QRect(left, top, width, height), image);
}

class QtPrintImage final : public PrintImage {
public:
  QtPrintImage(QImage image, bool usePrinters) : image_(std::move(image)), usePrinters_(usePrinters) {}
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  void Save(const std::string& path, bool png) const override {
    // Quality 0 is Qt's compression level 9; its PNG writer lets libpng choose every filter.
    if (!image_.save(QString::fromStdString(path), png ? "PNG" : "BMP", png ? 0 : -1)) CannotCreate(path);
  }

  bool PrintOnDefaultPrinter() const override {
    if (!usePrinters_) return false;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) return false;
    QPrinter printer(info, QPrinter::HighResolution);
    QPainter painter;
    if (!painter.begin(&printer)) throw EAbort("The screen cannot be printed", 200);
    DrawOnPage(painter, printer, image_);
    if (!painter.end()) throw EAbort("The screen cannot be printed", 200);
    return true;
  }

  void SavePdf(const std::string& path) const override {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(300);
    QPainter painter;
    if (!painter.begin(&writer)) CannotCreate(path);
    DrawOnPage(painter, writer, image_);
    if (!painter.end()) CannotCreate(path);
  }

private:
  QImage image_;
  bool usePrinters_;
};

}  // namespace

std::unique_ptr<PrintImage> QtPrintImagePainter::Paint(const TMain& main, const PrintImageFrame& frame) {
  const QFont font = ToQFont(frame.font);
  const QFontMetrics metrics(font);
  const int stampHeight = frame.stamped ? metrics.height() + 2 : 0;
  const TRect& area = frame.area;
  QImage image(std::max(area.Width(), 1), stampHeight + std::max(area.Height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  if (frame.stamped) {
    const QString stamp = QString::fromStdString(frame.stamp);
    painter.setFont(font);
    painter.setPen(ToQColor(frame.font.color));
    painter.drawText(image.width() - metrics.horizontalAdvance(stamp), metrics.ascent(), stamp);
  }
  // The canvas sets the painter's world transform itself: the window mapping alone moves the
  // print area below the stamp.
  painter.setViewport(0, 0, image.width(), image.height());
  painter.setWindow(area.left, area.top - stampHeight, image.width(), image.height());
  PaintGraphArea(painter, main, main.Display()->Settings(),
                 QRegion(area.left, area.top, area.Width(), area.Height()));
  painter.end();
  return std::make_unique<QtPrintImage>(std::move(image), usePrinters_);
}

}  // namespace orbel
