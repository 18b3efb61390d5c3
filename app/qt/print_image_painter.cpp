/*
 * Renders a part of the graph area, or a free canvas drawing, into an image that can be saved,
 * printed, previewed or written as PDF. The painter owns the print set-up and lends it by
 * reference to the images it makes, so it must outlive them, and a later change of the set-up
 * reaches them too. PaintCanvas also hands on its drawing function, which the PDF runs again.
 * Failures to write or print throw, while having no printer or no display returns false.
 */
#include "app/qt/print_image_painter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "app/editors/marker_table.h"
#include "app/main_window.h"
#include "app/qt/graph_area_painting.h"
#include "controls/qt/qpainter_canvas.h"
#include "display/display_properties.h"
#include "foundation/errors.h"

namespace orbel {
namespace {

// Ties the img tag to the image registered in the document under the same name; no file is read.
constexpr const char* kPrintImageSource = "orbel-screen-image";

bool OnOffscreenPlatform() { return QGuiApplication::platformName() == "offscreen"; }

// A4 at 300 dpi, the set-up's orientation, no margins of its own: the page arithmetic places
// the image at the set-up's margins.
void SetUpPdfPage(QPdfWriter& writer, const QtPrintSetup& setup) {
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(setup.orientation);
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  writer.setResolution(300);
}

// Keeps the finished pixels. An empty draw_ marks an image with no drawing to repeat, and SavePdf
// then places the pixels instead.
class QtPrintImage final : public PrintImage {
public:
  QtPrintImage(QImage image, QtPrintSetup& setup) : image_(std::move(image)), setup_(setup) {}
  // A canvas drawing: its PDF draws it again on the page, so its texts stay text.
  QtPrintImage(QImage image, QtPrintSetup& setup, std::function<void(TCanvas&)> draw)
      : image_(std::move(image)), setup_(setup), draw_(std::move(draw)) {}
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  void Save(const std::string& path, bool png) const override {
    // Quality 0 is Qt's compression level 9; its PNG writer lets libpng choose every filter.
    if (!image_.save(QString::fromStdString(path), png ? "PNG" : "BMP", png ? 0 : -1))
      throw CannotCreateFile.About(path);
  }

  bool PrintOnDefaultPrinter() const override {
    const std::unique_ptr<QPrinter> printer = OpenSetupPrinter(setup_);
    // No printer is an answer for the caller; a printer that fails is an error.
    if (!printer) return false;
    if (!PrintImageOnPrinter(*printer, setup_.margins, image_)) throw ScreenNotPrinted();
    return true;
  }

  void SavePdf(const std::string& path) const override {
    QPdfWriter writer(QString::fromStdString(path));
    // Must come before the metrics are read, as the image's rectangle is worked out from the
    // page's size and resolution.
    SetUpPdfPage(writer, setup_);
    const TRect r = PrintedImageRect(PagedDeviceMetrics(writer, 0, 0), setup_.margins, image_.width(), image_.height());
    QPainter painter;
    if (!painter.begin(&writer)) throw CannotCreateFile.About(path);
    if (draw_) {
      painter.translate(r.left, r.top);
      // Lets the drawing go on using image pixels: an image 800 wide on a rectangle 2400 wide is
      // scaled by 3.
      painter.scale(static_cast<double>(r.Width()) / image_.width(), static_cast<double>(r.Height()) / image_.height());
      // Cuts off what the drawing puts outside the image, as the bitmap's edges do.
      painter.setClipRect(0, 0, image_.width(), image_.height());
      TQPainterCanvas canvas(painter);
      draw_(canvas);
    } else {
      painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), image_);
    }
    if (!painter.end()) throw CannotCreateFile.About(path);
  }

  void SaveHtmlPdf(const std::string& path,
                   const std::function<std::string(const std::string& imageHtml)>& page) const override {
    QPdfWriter writer(QString::fromStdString(path));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(setup_.orientation);
    const PrintMargins& m = setup_.margins;
    // Here the writer has the margins itself, since the text must flow within the printable area.
    writer.setPageMargins(QMarginsF(m.left, m.top, m.right, m.bottom), QPageLayout::Millimeter);
    writer.setResolution(300);
    // The document counts in pixels of 96 per inch; the image is as wide as the page allows.
    const double freeInches = writer.pageLayout().paintRect(QPageLayout::Inch).width();
    // A4 upright with side margins of 20 mm leaves about 6.69 inches, or 642 pixels: an image 1000
    // wide shrinks to 642, one 500 wide stays. The lower bound keeps the width positive when
    // margins use up the page.
    const int width = std::max(1, std::min(image_.width(), static_cast<int>(freeInches * 96)));
    const std::string imageHtml =
        std::string("<img src=\"") + kPrintImageSource + "\" width=\"" + std::to_string(width) + "\">";
    QTextDocument document;
    // Registered before the HTML is set, so that the tag finds it.
    document.addResource(QTextDocument::ImageResource, QUrl(kPrintImageSource), QVariant(image_));
    document.setHtml(QString::fromStdString(page(imageHtml)));
    // Makes the layout measure text at the writer's 300 dpi, the unit of the page size below;
    // measured for the screen, the text would come out too small on the page.
    document.documentLayout()->setPaintDevice(&writer);
    const QSizeF pageSize = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    document.setPageSize(pageSize);
    // One page after another, each shifted up by the pages before it.
    QPainter painter;
    if (!painter.begin(&writer)) throw CannotCreateFile.About(path);
    for (int p = 0; p < document.pageCount(); ++p) {
      // Beginning the painter opened the first page already, so a new one is needed from the
      // second on.
      if (p > 0 && !writer.newPage()) throw CannotCreateFile.About(path);
      painter.save();
      // With pages 3000 high, page index 2 moves up by 6000 and draws the band from 6000 to 9000.
      // Saving and restoring keep the shifts from adding up.
      painter.translate(0, -p * pageSize.height());
      document.drawContents(&painter, QRectF(0, p * pageSize.height(), pageSize.width(), pageSize.height()));
      painter.restore();
    }
    if (!painter.end()) throw CannotCreateFile.About(path);
  }

  bool ShowPreview(const WindowBounds& owner) const override {
    if (OnOffscreenPlatform()) return false;
    TPreviewer previewer(setup_, nullptr);
    // A small or empty owner still gives a preview of at least 320 by 240.
    previewer.setGeometry(owner.left, owner.top, std::max(owner.width, 320), std::max(owner.height, 240));
    previewer.ShowImage(image_);
    return true;
  }

private:
  QImage image_;
  QtPrintSetup& setup_;
  std::function<void(TCanvas&)> draw_;
};

}  // namespace

QtPrintImagePainter::QtPrintImagePainter(bool usePrinters) { setup_.usePrinters = usePrinters; }

bool QtPrintImagePainter::HasDisplay() const { return !OnOffscreenPlatform(); }

std::unique_ptr<PrintImage> QtPrintImagePainter::Paint(const TMain& main, const PrintImageFrame& frame) {
  const QFont font = ToQFont(frame.font);
  const QFontMetrics metrics(font);
  // A strip above the print area, such as 16 pixels for a font 14 high; zero without a stamp,
  // which drops it from the offsets below.
  const int stampHeight = frame.stamped ? metrics.height() + 2 : 0;
  const TRect& area = frame.area;
  // At least one pixel each way, because an image of size zero is null and cannot be painted on.
  QImage image(std::max(area.Width(), 1), stampHeight + std::max(area.Height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  if (frame.stamped) {
    const QString stamp = QString::fromStdString(frame.stamp);
    painter.setFont(font);
    painter.setPen(ToQColor(frame.font.color));
    // Ends at the right edge; the y given is the baseline, so the ascent keeps the letters below
    // the top.
    painter.drawText(image.width() - metrics.horizontalAdvance(stamp), metrics.ascent(), stamp);
  }
  // The canvas sets the painter's world transform itself: the window mapping alone moves the
  // print area below the stamp.
  painter.setViewport(0, 0, image.width(), image.height());
  // For an area starting at (50, 30) and a strip of 16 the window starts at (50, 14), so area
  // point (50, 30) lands on image point (0, 16).
  painter.setWindow(area.left, area.top - stampHeight, image.width(), image.height());
  PaintGraphArea(painter, main, main.Modules().display->Settings(),
                 QRegion(area.left, area.top, area.Width(), area.Height()));
  // Ended here because an image takes one active painter at a time, and the marker table may need
  // another.
  painter.end();
  if (frame.markerTable && !frame.markerTableRect.Empty()) {
    // The lines the screen shows, from the table's scroll position.
    const TRect& r = frame.markerTableRect;
    // Drawn on an image of its own, whose edges cut the table to its rectangle.
    QImage table(r.Width(), r.Height(), QImage::Format_RGB32);
    table.fill(Qt::white);
    QPainter tablePainter(&table);
    tablePainter.translate(0, -frame.markerTable->ViewTop());
    TQPainterCanvas canvas(tablePainter);
    frame.markerTable->PaintBox1Paint(canvas);
    tablePainter.end();
    QPainter onImage(&image);
    // From window to image coordinates: with the area at (50, 30) and a strip of 16, a table at
    // (60, 130) goes to (10, 116).
    onImage.drawImage(r.left - area.left, stampHeight + r.top - area.top, table);
  }
  return std::make_unique<QtPrintImage>(std::move(image), setup_);
}

std::unique_ptr<PrintImage> QtPrintImagePainter::PaintCanvas(int width, int height,
                                                          const std::function<void(TCanvas&)>& draw) {
  QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  TQPainterCanvas canvas(painter);
  draw(canvas);
  // The painter must let go of the image before it is moved out.
  painter.end();
  // The image keeps a copy of draw for a later SavePdf, so whatever it captures by reference must
  // live as long as the image.
  return std::make_unique<QtPrintImage>(std::move(image), setup_, draw);
}

}  // namespace orbel
