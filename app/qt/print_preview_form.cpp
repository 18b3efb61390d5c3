/*
 * Two dialogs and a few shared functions put one image on a page. The page set-up writes its
 * choices straight into the shared QtPrintSetup, and the preview reads that same object whenever
 * it lays out, paints or prints, so a change needs no message between them. No printer stays open:
 * each step gets a fresh one from OpenSetupPrinter, reads its metrics and drops it. LayOutPage
 * sizes the nested widgets, after which PaintPage fills the innermost one.
 */
#include "app/qt/print_preview_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "foundation/localisation/translate_hook.h"

namespace orbel {
namespace {

QString PrintText(const char* text) { return QString::fromStdString(TranslateText(text)); }

// A widget painted by its owner.
class PrintPaintBox final : public QWidget {
public:
  // The callback runs at each repaint with the box's current size, so whatever it captures must
  // live as long as the box.
  PrintPaintBox(QWidget* parent, std::function<void(QPainter&, int, int)> paint)
      : QWidget(parent), paint_(std::move(paint)) {}

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paint_(painter, width(), height());
  }

private:
  std::function<void(QPainter&, int, int)> paint_;
};

}  // namespace

// Builds a new printer at each call and hands it to the caller. A stored name the system doesn't
// know yields null; it does not fall back to the default printer, which is taken just for an empty
// name.
std::unique_ptr<QPrinter> OpenSetupPrinter(const QtPrintSetup& setup) {
  if (!setup.usePrinters) return nullptr;
  const QPrinterInfo info =
      setup.printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(setup.printerName);
  if (info.isNull()) return nullptr;
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // Set before the printer is handed out, because callers read the page's width, height and edges
  // from it and these depend on the orientation.
  printer->setPageOrientation(setup.orientation);
  return printer;
}

// Takes the base class so that any paged device will do. A QPaintDevice doesn't tell where its
// printable area starts, hence the two offsets from the caller.
PrinterMetrics PagedDeviceMetrics(const QPaintDevice& device, int offsetX, int offsetY) {
  PrinterMetrics m;
  m.pageWidth = device.width();
  m.pageHeight = device.height();
  m.dpiX = device.logicalDpiX();
  m.dpiY = device.logicalDpiY();
  m.pageWidthMm = device.widthMM();
  m.pageHeightMm = device.heightMM();
  m.offsetX = offsetX;
  m.offsetY = offsetY;
  return m;
}

PrinterMetrics PrinterMetricsOf(const QPrinter& printer) {
  // The rectangle must be asked for at the printer's own resolution, so that its left and top are
  // in the same dots as the dpi they are later used with.
  const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
  return PagedDeviceMetrics(printer, paint.left(), paint.top());
}

// True means that the job both started and ended without an error. The image is stretched or
// shrunk to the target rectangle, whatever its own pixel size.
bool PrintImageOnPrinter(QPrinter& printer, const PrintMargins& margins, const QImage& image) {
  const TRect r = PrintedImageRect(PrinterMetricsOf(printer), margins, image.width(), image.height());
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), image);
  return painter.end();
}

// ---- the page set-up

TPageSetupFrm::TPageSetupFrm(QtPrintSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
  setWindowTitle(PrintText("Page Setup"));
  setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(this);
  auto* printerRow = new QHBoxLayout;
  stPrinterName_ = new QLabel(this);
  auto* btPrinter = new QPushButton(PrintText("Setup..."), this);
  printerRow->addWidget(stPrinterName_, 1);
  printerRow->addWidget(btPrinter);
  layout->addLayout(printerRow);
  auto* orientation = new QGroupBox(PrintText(" Orientation "), this);
  auto* orientationRow = new QHBoxLayout(orientation);
  rbPortrait_ = new QRadioButton(PrintText("Portrait"), orientation);
  rbLandscape_ = new QRadioButton(PrintText("Landscape"), orientation);
  orientationRow->addWidget(rbPortrait_);
  orientationRow->addWidget(rbLandscape_);
  layout->addWidget(orientation);
  auto* marginsBox = new QGroupBox(PrintText(" Margins (mm)"), this);
  auto* marginsForm = new QFormLayout(marginsBox);
  // Side numbers run left 0, right 1, top 2, bottom 3. MarginOf's array and the `side < 2` test in
  // CheckMargin rely on the same order, so all three change together.
  static constexpr const char* kLabels[] = {"Left:", "Right:", "Top:", "Bottom:"};
  for (int side = 0; side < 4; ++side) {
    edits_[side] = new QLineEdit(QString::number(MarginOf(side)), marginsBox);
    marginsForm->addRow(PrintText(kLabels[side]), edits_[side]);
    // The signal comes on Enter or when the entry loses the focus, not at each keystroke, so a
    // half-typed number is left alone. CheckMargin's own setText doesn't raise it.
    connect(edits_[side], &QLineEdit::editingFinished, this, [this, side] { CheckMargin(side); });
  }
  layout->addWidget(marginsBox);
  auto* buttons = new QHBoxLayout;
  auto* apply = new QPushButton(PrintText("Apply"), this);
  auto* cancel = new QPushButton(PrintText("Cancel"), this);
  buttons->addStretch(1);
  buttons->addWidget(apply);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  connect(btPrinter, &QPushButton::clicked, this, [this] {
    std::unique_ptr<QPrinter> printer = OpenSetupPrinter(setup_);
    if (!printer) return;
    // The dialog edits the local printer, which is declared first and so outlives it. Just the
    // name and orientation are copied to the set-up, and not before the dialog is accepted.
    QPrintDialog dialog(printer.get(), this);
    if (dialog.exec() == QDialog::Accepted) {
      setup_.printerName = printer->printerName();
      setup_.orientation = printer->pageLayout().orientation();
    }
    Refresh();
  });
  connect(rbPortrait_, &QRadioButton::clicked, this, [this] { SetOrientation(false); });
  connect(rbLandscape_, &QRadioButton::clicked, this, [this] { SetOrientation(true); });
  connect(apply, &QPushButton::clicked, this, [this] {
    // The two buttons exclude each other within their group box, so portrait unchecked means
    // landscape. The call also checks all four margins, which takes in an entry still being
    // edited.
    SetOrientation(!rbPortrait_->isChecked());
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives a reference into the shared set-up, so an assignment through it changes what the preview
// uses. `side` must be 0 to 3; it is not checked.
int& TPageSetupFrm::MarginOf(int side) {
  int* sides[] = {&setup_.margins.left, &setup_.margins.right, &setup_.margins.top, &setup_.margins.bottom};
  return *sides[side];
}

void TPageSetupFrm::showEvent(QShowEvent* event) {
  Refresh();
  QDialog::showEvent(event);
}

void TPageSetupFrm::Refresh() {
  const std::unique_ptr<QPrinter> printer = OpenSetupPrinter(setup_);
  stPrinterName_->setText(printer ? printer->printerName() : PrintText("No printer"));
  // setChecked raises no clicked signal, so filling the form doesn't run SetOrientation.
  rbPortrait_->setChecked(setup_.orientation == QPageLayout::Portrait);
  rbLandscape_->setChecked(setup_.orientation != QPageLayout::Portrait);
  for (int side = 0; side < 4; ++side) CheckMargin(side);
}

void TPageSetupFrm::SetOrientation(bool landscape) {
  // Stored before the margins are checked: CheckMargin opens a printer with this orientation, and
  // turning the page can change the edges the margins are held to.
  setup_.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  for (int side = 0; side < 4; ++side) CheckMargin(side);
}

// Left and right are checked against the horizontal offset and dpi, top and bottom against the
// vertical ones. When no value comes back the stored margin stays and the entry takes the focus.
// Either way the entry ends up showing the stored number: with 10 stored, the text "abc" turns
// back into 10.
void TPageSetupFrm::CheckMargin(int side) {
  const std::unique_ptr<QPrinter> printer = OpenSetupPrinter(setup_);
  const PrinterMetrics m = printer ? PrinterMetricsOf(*printer) : PrinterMetrics{};
  const bool horizontal = side < 2;
  const std::optional<int> value = CheckedPrintMargin(edits_[side]->text().trimmed().toStdString(),
                                                      horizontal ? m.offsetX : m.offsetY, horizontal ? m.dpiX : m.dpiY);
  if (value) MarginOf(side) = *value;
  else edits_[side]->setFocus();
  edits_[side]->setText(QString::number(MarginOf(side)));
}

// ---- the preview

TPreviewer::TPreviewer(QtPrintSetup& setup, QWidget* parent) : QDialog(parent), setup_(setup) {
  setWindowTitle(PrintText("Print Preview"));
  setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QToolBar(this);
  QAction* print = bar->addAction(PrintText("Print"));
  QAction* pageSetup = bar->addAction(PrintText("Page Setup"));
  QAction* copy = bar->addAction(PrintText("Copy to Clipboard"));
  cbScale_ = new QComboBox(bar);
  // The items keep the order of kPrintPreviewZooms, since LayOutPage passes the chosen index on as
  // the zoom. The temporary string supplies the terminating zero that a string_view need not have.
  for (std::string_view zoom : kPrintPreviewZooms) cbScale_->addItem(PrintText(std::string(zoom).c_str()));
  // Chosen before the change signal is connected; LayOutPage would otherwise run while scrollBox_
  // is still null.
  cbScale_->setCurrentIndex(kPrintPreviewFirstZoom);
  bar->addWidget(cbScale_);
  QAction* close = bar->addAction(PrintText("Close"));
  layout->addWidget(bar);
  scrollBox_ = new QScrollArea(this);
  scrollBox_->setBackgroundRole(QPalette::Dark);
  // Made without a parent because setWidget takes ownership. The scroll area doesn't resize it by
  // itself, so LayOutPage has to.
  content_ = new QWidget;
  scrollBox_->setWidget(content_);
  shadow_ = new QWidget(content_);
  shadow_->setAutoFillBackground(true);
  QPalette dark = shadow_->palette();
  dark.setColor(QPalette::Window, Qt::darkGray);
  shadow_->setPalette(dark);
  paintBox_ = new PrintPaintBox(shadow_, [this](QPainter& p, int w, int h) { PaintPage(p, w, h); });
  layout->addWidget(scrollBox_, 1);

  connect(print, &QAction::triggered, this, [this] { PrintImage(image_); });
  print->setEnabled(OpenSetupPrinter(setup_) != nullptr);
  connect(pageSetup, &QAction::triggered, this, [this] {
    TPageSetupFrm form(setup_, this);
    form.exec();
    // Runs however the set-up was closed, as the printer or orientation may have changed. It also
    // repaints, which brings in new margins.
    LayOutPage();
  });
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setImage(image_); });
  connect(close, &QAction::triggered, this, &QDialog::close);
  connect(cbScale_, &QComboBox::currentIndexChanged, this, [this] { LayOutPage(); });
}

// Returns when the user closes the form. The page is laid out before the form opens, and again by
// resizeEvent at each change of size.
void TPreviewer::ShowImage(const QImage& image) {
  image_ = image;
  LayOutPage();
  exec();
}

bool TPreviewer::PrintImage(const QImage& image) {
  image_ = image;
  const std::unique_ptr<QPrinter> printer = OpenSetupPrinter(setup_);
  // Without a printer the right-hand side is never evaluated, so the null pointer is not
  // dereferenced and the result is false.
  return printer && PrintImageOnPrinter(*printer, setup_.margins, image_);
}

void TPreviewer::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOutPage();
}

// Maps the key to a scroll step and lets ScrollPrintPreview work out both bar positions. Ctrl is
// passed on as a flag and isn't part of the match. Keys outside the table go to QDialog, which
// keeps Escape closing the form.
void TPreviewer::keyPressEvent(QKeyEvent* event) {
  static const std::pair<int, PrintPreviewKey> kKeys[] = {
      {Qt::Key_PageUp, PrintPreviewKey::PageUp}, {Qt::Key_PageDown, PrintPreviewKey::PageDown},
      {Qt::Key_Home, PrintPreviewKey::Home},     {Qt::Key_End, PrintPreviewKey::End},
      {Qt::Key_Left, PrintPreviewKey::Left},     {Qt::Key_Right, PrintPreviewKey::Right},
      {Qt::Key_Up, PrintPreviewKey::Up},         {Qt::Key_Down, PrintPreviewKey::Down},
  };
  for (const auto& [code, key] : kKeys) {
    if (event->key() != code) continue;
    QScrollBar* h = scrollBox_->horizontalScrollBar();
    QScrollBar* v = scrollBox_->verticalScrollBar();
    const PrintPreviewScroll to = ScrollPrintPreview(
        key, event->modifiers() & Qt::ControlModifier, {h->value(), v->value()}, {h->maximum(), v->maximum()},
        scrollBox_->viewport()->width(), scrollBox_->viewport()->height(), v->singleStep());
    // A scroll bar holds the value to its own range, so a target past either end stops there.
    h->setValue(to.h);
    v->setValue(to.v);
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// A printer's page, or A4 at 600 dpi when there is none, so the preview still shows the page.
static PrinterMetrics PreviewMetrics(const QtPrintSetup& setup) {
  if (const std::unique_ptr<QPrinter> printer = OpenSetupPrinter(setup)) return PrinterMetricsOf(*printer);
  const bool landscape = setup.orientation == QPageLayout::Landscape;
  // A4 in dots: 210 mm / 25.4 * 600 gives 4961 and 297 mm gives 7016, rounded. Landscape swaps
  // both the dots and the millimetres.
  PrinterMetrics a4{4961, 7016, 600, 600, 210, 297, 0, 0};
  if (landscape) a4 = {7016, 4961, 600, 600, 297, 210, 0, 0};
  return a4;
}

void TPreviewer::LayOutPage() {
  const QWidget* viewport = scrollBox_->viewport();
  PrintPreviewBox box;
  box.width = scrollBox_->width();
  box.clientWidth = viewport->width();
  box.clientHeight = viewport->height();
  box.scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  box.screenDpi = logicalDpiX();
  const PrintPreviewPage page = LayOutPrintPreview(cbScale_->currentIndex(), PreviewMetrics(setup_), box);
  // The content is never smaller than the visible area: a range of 300 in a viewport 500 wide
  // gives 500.
  content_->resize(std::max(page.hRange, box.clientWidth), std::max(page.vRange, box.clientHeight));
  shadow_->setGeometry(page.panel.left, page.panel.top, page.panel.Width(), page.panel.Height());
  // The sheet is 4 pixels smaller than the panel, which leaves a dark strip at its right and
  // bottom as a shadow. A panel 100 wide gives a sheet of 96; one of 3 gives 0, not -1.
  paintBox_->setGeometry(0, 0, std::max(page.panel.Width() - 4, 0), std::max(page.panel.Height() - 4, 0));
  scrollBox_->horizontalScrollBar()->setValue(0);
  scrollBox_->verticalScrollBar()->setValue(0);
  paintBox_->update();
}

// Works in the sheet's own coordinates, with 0, 0 at the paper's corner. The image's place is
// worked out anew at each repaint from the current set-up, and an empty rectangle leaves the paper
// white.
void TPreviewer::PaintPage(QPainter& painter, int width, int height) const {
  painter.fillRect(0, 0, width, height, Qt::white);
  const TRect r = PreviewImageRect(width, height, logicalDpiX(), logicalDpiY(), PreviewMetrics(setup_),
                                   setup_.margins, image_.width(), image_.height());
  if (!r.Empty()) painter.drawImage(QRect(r.left, r.top, r.Width(), r.Height()), image_);
}

}  // namespace orbel
