/*
 * Draws lamps from one shared picture strip and keeps the state that picks the cell. Each lamp
 * joins the shared bitmap in its constructor and leaves it in its destructor, so the picture lives
 * while a lamp holds it. State changes call Invalidate and fire OnChangeState; painting then maps
 * enabled, lit and colour to a cell. The label reuses that lamp painting and adds a caption, with
 * rectangles computed by Arrange rather than during Paint.
 */
#include "controls/lamp.h"

#include <algorithm>

#include "foundation/text/text_encoding.h"


namespace orbel {
namespace {

// The one picture of the process while lamps live (GUI thread only).
std::weak_ptr<TLEDBitmap>& Shared() {
  // Weak, so this static never keeps the picture alive; the shared pointers handed out by Join do.
  static std::weak_ptr<TLEDBitmap> shared;
  return shared;
}

constexpr std::size_t kCaptionLimit = 255;

// The first `limit` characters of a UTF-8 text, each character whole.
std::string FirstCharacters(const std::string& text, std::size_t limit) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < limit && pos < text.size(); ++n) DecodeUtf8(text, pos);
  return text.substr(0, pos);
}

}  // namespace

std::shared_ptr<TLEDBitmap> TLEDBitmap::Join(TLED& lamp) {
  std::shared_ptr<TLEDBitmap> bitmap = Shared().lock();
  if (!bitmap) {
    bitmap = std::make_shared<TLEDBitmap>();
    Shared() = bitmap;
  }
  // Only the address is stored: the lamp is still under construction when its constructor calls
  // this.
  bitmap->list_.push_back(&lamp);
  return bitmap;
}

// The temporary lock ends on return, so the raw pointer is good only while some lamp still holds
// the bitmap.
TLEDBitmap* TLEDBitmap::Current() { return Shared().lock().get(); }

TLEDBitmap::TLEDBitmap() : pics_(TPicture::FromResource("LED_PICS")) {}

TLEDBitmap::~TLEDBitmap() = default;

void TLEDBitmap::Leave(TLED& lamp) { std::erase(list_, &lamp); }

// Column 1, row 2 starts at pixel (12, 26). The transparent colour comes from the whole strip's
// bottom-left pixel, not from each cell.
TPicture TLEDBitmap::Cell(int column, int row, TColor background) const {
  const TColor transparent = Trans_Color();
  std::vector<TColor> pixels;
  pixels.reserve(kLedWidth * kLedHeight);
  for (int y = 0; y < kLedHeight; ++y)
    for (int x = 0; x < kLedWidth; ++x) {
      const TColor p = pics_.Pixel(kLedWidth * column + x, kLedHeight * row + y);
      pixels.push_back(p == transparent ? background : p);
    }
  return TPicture(kLedWidth, kLedHeight, std::move(pixels));
}

TLED::TLED() : bitmap_(TLEDBitmap::Join(*this)) { SetBounds(0, 0, kLedWidth, kLedHeight); }

TLED::~TLED() {
  // Dropping the shared pointer alone would leave this lamp's address dangling in the list while
  // other lamps live.
  bitmap_->Leave(*this);
  // The last lamp's reference frees the picture with it.
}

void TLED::Resized() {
  // The lamp's size is fixed.
  SetBounds(Left(), Top(), kLedWidth, kLedHeight);
}

void TLED::StateChanged() {
  Invalidate();
  if (!designing_ && OnChangeState) OnChangeState(*this);
}

void TLED::SetLit(bool on) {
  if (on == lit_) return;
  lit_ = on;
  StateChanged();
}

void TLED::SetLampColor(TLEDColor c) {
  if (c == color_) return;
  color_ = c;
  StateChanged();
}

// Fires the event directly instead of through StateChanged, so the design-time flag does not
// silence it.
bool TLED::ChangeState() {
  lit_ = !lit_;
  Invalidate();
  if (OnChangeState) OnChangeState(*this);
  return lit_;
}

TLEDColor TLED::ChangeColor() {
  color_ = color_ == TLEDColor::lcRed     ? TLEDColor::lcGreen
           : color_ == TLEDColor::lcGreen ? TLEDColor::lcYellow
                                          : TLEDColor::lcRed;
  Invalidate();
  if (OnChangeState) OnChangeState(*this);
  return color_;
}

void TLED::SetEnabled(bool on) {
  if (on == Enabled()) return;
  // Runs before the base call, so a handler reading Enabled() still sees the old value.
  if (OnChangeState) OnChangeState(*this);
  TControl::SetEnabled(on);
  Invalidate();
}

TPoint TLED::PictureCell() const {
  // A disabled lamp ignores lit and colour; a lit yellow one gives (1, 2).
  if (!Enabled()) return {0, kLedDisabledRow};
  return {lit_ ? 1 : 0, static_cast<int>(color_)};
}

void TLED::PaintLED(TCanvas& canvas, const TRect& where) const {
  const TPoint cell = PictureCell();
  canvas.DrawPicture(where.left, where.top, bitmap_->Cell(cell.x, cell.y, canvas.Brush().color));
}

void TLED::Paint(TCanvas& canvas) const {
  canvas.FillRect({0, 0, kLedWidth, kLedHeight});
  PaintLED(canvas, {0, 0, kLedWidth, kLedHeight});
}

TLEDLabel::TLEDLabel() { SetBounds(0, 0, 97, 17); }

void TLEDLabel::SetCaption(const std::string& text) { Store(caption_, text); }

void TLEDLabel::SetAlignment(TCaptionAlignment a) {
  if (a == alignment_) return;
  alignment_ = a;
  Arrange();
  Invalidate();
}

// The alignment names the caption's side, so the lamp goes opposite. The text stays 3 pixels clear
// of it: 15 is 12 + 3 and 16 is 13 + 3. At 97 x 17 with caRight the lamp is {0, 2, 12, 15} and the
// text {15, 0, 97, 17}.
void TLEDLabel::Arrange() {
  const int w = Width(), h = Height();
  switch (alignment_) {
    case TCaptionAlignment::caLeft:
      ledRect_ = {w - kLedWidth, (h - kLedHeight) / 2, w, (h - kLedHeight) / 2 + kLedHeight};
      textRect_ = {0, 0, w - 15, h};
      break;
    case TCaptionAlignment::caRight:
      ledRect_ = {0, (h - kLedHeight) / 2, kLedWidth, (h - kLedHeight) / 2 + kLedHeight};
      textRect_ = {15, 0, w, h};
      break;
    case TCaptionAlignment::caTop:
      ledRect_ = {(w - kLedWidth) / 2, h - kLedHeight, (w - kLedWidth) / 2 + kLedWidth, h};
      textRect_ = {0, 0, w, h - 16};
      break;
    case TCaptionAlignment::caBottom:
      ledRect_ = {(w - kLedWidth) / 2, 0, (w - kLedWidth) / 2 + kLedWidth, kLedHeight};
      textRect_ = {0, 16, w, h};
      break;
  }
}

void TLEDLabel::Paint(TCanvas& canvas) const {
  if (!transparent_) canvas.FillRect({0, 0, Width(), Height()});
  PaintLED(canvas, ledRect_);
  TTextFormat format;
  format.singleLine = true;
  format.noPrefix = true;
  switch (alignment_) {
    case TCaptionAlignment::caLeft:
    case TCaptionAlignment::caRight:
      format.vertical = TVertAlign::Center;
      break;
    case TCaptionAlignment::caTop:
      format.align = THorzAlign::Center;
      format.vertical = TVertAlign::Bottom;
      break;
    case TCaptionAlignment::caBottom:
      format.align = THorzAlign::Center;
      break;
  }
  const std::string text = FirstCharacters(caption_, kCaptionLimit);
  TFont font = Font();
  if (!Enabled()) {
    // Engraved: a highlight copy one pixel down and right under the shadow-coloured text.
    font.color = ColorToRGB(clBtnHighlight);
    canvas.SetFont(font);
    canvas.DrawText(textRect_.Offset(1, 1), text, format);
    font.color = ColorToRGB(clBtnShadow);
  }
  canvas.SetFont(font);
  canvas.DrawText(textRect_, text, format);
}

}  // namespace orbel
