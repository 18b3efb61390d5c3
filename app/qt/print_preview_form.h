#pragma once
// The print preview (`TPreviewer`) and the page set-up (`TPageSetupFrm`) on Qt's print support,
// with the printer the page set-up chose and its margins, which stay for the whole run. The
// page arithmetic is app/print/print_page.h's.
#include <QDialog>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <memory>

#include "app/print/print_page.h"

class QComboBox;
class QLineEdit;
class QLabel;
class QPainter;
class QPrinter;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace orbel {

// What the page set-up keeps for the whole run.
struct QtPrintSetup {
  PrintMargins margins;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QString printerName;      // empty: the system's default printer
  bool usePrinters = true;  // false: the machine has none (tests, a headless analyzer)
};

// The set-up's printer in high resolution, or none when there is no printer to use.
std::unique_ptr<QPrinter> OpenSetupPrinter(const QtPrintSetup& setup);
// The metrics of a printer's or a PDF writer's page as the page arithmetic takes them.
PrinterMetrics PagedDeviceMetrics(const QPaintDevice& device, int offsetX, int offsetY);
PrinterMetrics PrinterMetricsOf(const QPrinter& printer);
// Prints the image on the printer as one page at the set-up's margins; false when the printer
// could not take the job.
bool PrintImageOnPrinter(QPrinter& printer, const PrintMargins& margins, const QImage& image);

class TPageSetupFrm final : public QDialog {
public:
  TPageSetupFrm(QtPrintSetup& setup, QWidget* parent);
  // The margins in millimetres as the entries hold them.
  int GetLeftMargin() const { return setup_.margins.left; }
  int GetRightMargin() const { return setup_.margins.right; }
  int GetTopMargin() const { return setup_.margins.top; }
  int GetBottomMargin() const { return setup_.margins.bottom; }
  // The printer's name and orientation shown, every margin checked (on show, after the printer
  // dialog and after an orientation click).
  void Refresh();
  // One entry left: a text that is no whole number is undone; else held to the printer's
  // unprintable edge.
  void CheckMargin(int side);
  QLineEdit* MarginEdit(int side) const { return edits_[side]; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void SetOrientation(bool landscape);
  int& MarginOf(int side);

  QtPrintSetup& setup_;
  QLabel* stPrinterName_ = nullptr;
  QRadioButton* rbPortrait_ = nullptr;
  QRadioButton* rbLandscape_ = nullptr;
  QLineEdit* edits_[4] = {};  // left, right, top, bottom
};

class TPreviewer final : public QDialog {
public:
  TPreviewer(QtPrintSetup& setup, QWidget* parent);
  // Keeps the image and shows the form modally.
  void ShowImage(const QImage& image);
  // Keeps the image and prints it at once; false without a printer.
  bool PrintImage(const QImage& image);
  // The page laid out again for the zoom chosen and the box's size.
  void LayOutPage();
  QComboBox* ScaleList() const { return cbScale_; }
  QWidget* PagePanel() const { return shadow_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  // The keys reach the form before the scroll box (with or without Ctrl).
  void keyPressEvent(QKeyEvent* event) override;

private:
  void PaintPage(QPainter& painter, int width, int height) const;

  QtPrintSetup& setup_;
  QImage image_;
  QComboBox* cbScale_ = nullptr;
  QScrollArea* scrollBox_ = nullptr;
  QWidget* content_ = nullptr;
  QWidget* shadow_ = nullptr;
  QWidget* paintBox_ = nullptr;
};

}  // namespace orbel
