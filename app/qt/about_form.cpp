/*
 * Builds a frameless dialog once and refills its text rows from a callback at each show, so
 * reopening it shows the callback's current values. The rows are created empty in the constructor,
 * and FillTexts sets them by position.
 */
#include "app/qt/about_form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace orbel {
namespace {

constexpr int kLeftMargin = 16;

}  // namespace

TAboutForm::TAboutForm(std::function<AboutTexts()> texts, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), texts_(std::move(texts)) {
  setObjectName("About");
  setWindowTitle("About");
  QFont font("Tahoma");
  font.setPixelSize(13);
  setFont(font);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kLeftMargin, 8, kLeftMargin, 8);
  layout->setAlignment(Qt::AlignTop);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i] = new QLabel(this);
    // Object names count from 1 while the array counts from 0: lines_[0] is "stStr1".
    lines_[i]->setObjectName(QString("stStr%1").arg(i + 1));
    layout->addWidget(lines_[i]);
  }
  auto* bevel = new QFrame(this);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  layout->addWidget(bevel);
  web_ = new QLabel(kMakerWebAddress, this);
  mail_ = new QLabel(kMakerSupportMail, this);
  layout->addWidget(web_);
  layout->addWidget(mail_);
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  // The layout keeps fitting the dialog, so it shrinks when FillTexts hides a row.
  layout->setSizeConstraint(QLayout::SetFixedSize);  // sized to its contents
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutForm::FillTexts() {
  // An empty callback gives empty texts instead of a throw.
  const AboutTexts t = texts_ ? texts_() : AboutTexts{};
  // This order decides which row shows which text. lines_ may have no more rows than the eight
  // entries here, and the supply current must stay at index 5, which the visibility rule below
  // uses.
  const std::string* text[] = {&t.title,   &t.serial,  &t.version,          &t.revision,
                               &t.temperature, &t.current, &t.lastVerification, &t.nextVerification};
  for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i]->setText(QString::fromStdString(*text[i]));
  // Only models that report their supply current have the line.
  lines_[5]->setVisible(!t.current.empty());
}

void TAboutForm::showEvent(QShowEvent* event) {
  // Filled before the base class handles the event, so the rows are set by then.
  FillTexts();
  QDialog::showEvent(event);
}

}  // namespace orbel
