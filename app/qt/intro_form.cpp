/*
 * Builds a borderless splash window that stacks a logo over two centred text lines and fixes its
 * size to fit them. The constructor does nearly all the work: it registers the narrow font before
 * the labels look up its family, loads the picture and records whether that succeeded.
 */
#include "app/qt/intro_form.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "app/qt/font_registrar.h"

namespace orbel {
namespace {

constexpr QRgb kModelColour = qRgb(0, 157, 79);

QLabel* Line(QWidget* parent, const std::string& text, int pixels, bool bold) {
  auto* label = new QLabel(QString::fromStdString(text), parent);
  QFont font(QString::fromStdString(FontFamilyOfResource(kNarrowFontResource)));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStretch(QFont::Condensed);  // a narrow face also where a stand-in serves the family
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  // A label paints no background by default, so without this the white Window colour would not
  // show.
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, Qt::white);
  label->setPalette(palette);
  return label;
}

}  // namespace

TIntroForm::TIntroForm(const QString& logoFile, const IntroTexts& texts)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("Intro");
  setWindowTitle("Intro");
  RegisterResourceFont(kNarrowFontResource);
  const QPixmap picture(logoFile);
  // An unreadable file gives a null pixmap of size zero; construction still runs to its end.
  loaded_ = !picture.isNull();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  logo_ = new QLabel(this);
  logo_->setPixmap(picture);
  logo_->setFixedSize(picture.size());
  layout->addWidget(logo_);
  model_ = Line(this, texts.model, 24, true);
  QPalette modelPalette = model_->palette();
  modelPalette.setColor(QPalette::WindowText, QColor(kModelColour));
  model_->setPalette(modelPalette);
  layout->addWidget(model_);
  version_ = Line(this, texts.version, 15, false);
  layout->addWidget(version_);
  // The picture's width; its height plus the two lines.
  setFixedSize(picture.width(), picture.height() + model_->sizeHint().height() + version_->sizeHint().height());
}

// Halves are whole numbers: a splash 401 wide centred at x 960 gets its left edge at 760.
void TIntroForm::CentreAt(int x, int y) { move(x - width() / 2, y - height() / 2); }

}  // namespace orbel
