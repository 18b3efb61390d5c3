/*
 * Runs an edit box from its opening to a single commit. A static factory builds the editor, binds
 * it to number callbacks or to a text callback, and opens it last. Typing, pasting and stepping
 * all work on text_, and a changed text goes through TextChanged, which widens the box and tells
 * the view. No number is stored: Decode reads it back from the text when it is needed. To close,
 * the editor asks the view to restore the focus; the FocusLost that follows commits or discards
 * according to discardData_, then asks for the editor to be freed.
 */
#include "controls/editors/inplaced_edit.h"

#include "controls/editors/editor_value.h"
#include "controls/editors/prefix_keys.h"

#include <algorithm>
#include <cmath>

namespace orbel {
namespace {

constexpr int kNumericMaxLength = 15;
constexpr TColor kSpinFace = 0xC8D4D8;
constexpr TColor kSpinLight = 0xF4FEFF;
constexpr TColor kSpinShadow = 0x787F82;
constexpr TColor kCompactSpinShadow = 0x383F32;

// The spin button's width in the compact and rectangle forms: 11/15 of the height less one.
int CompactButtonWidth(int height) { return (height - 1) * 11 / 15; }

// Zero marks a key that does not step; KeyDown and KeyUp both test for it.
int RateOf(int key) {
  switch (key) {
    case kKeyUp: return 1;
    case kKeyDown: return -1;
    case kKeyPageUp: return 10;
    case kKeyPageDown: return -10;
    default: return 0;
  }
}

}  // namespace

// The spin callbacks capture this, so the editor must stay at one address for its whole life.
TInplacedEdit::TInplacedEdit(std::unique_ptr<TInplacedEditView> view, int left, int top, int width, int height,
                             TColor color, TExpDirection direction)
    : view_(std::move(view)),
      left_(left),
      top_(top),
      width_(width),
      height_(height),
      color_(color),
      expDirection_(direction),
      spin_({[this](int rate) { Increment(rate); }, [this] { EndIncrement(); },
             [this] { ShowSpinPicture(); }}) {
  view_->Bind(*this);
}

// The window-system side goes first: its widgets refer to the spin button.
TInplacedEdit::~TInplacedEdit() { view_.reset(); }

void TInplacedEdit::BindNumeric(TNumericBinding binding, TRect spinBounds, TColor spinShadow) {
  numeric_ = true;
  // Limits typing and pasting only; ShowValue may put in a longer text.
  text_.SetMaxLength(kNumericMaxLength);
  onGetValue_ = std::move(binding.OnGetValue);
  onSetValue_ = std::move(binding.OnSetValue);
  onIncrement_ = std::move(binding.OnIncrement);
  delayedIncrement_ = binding.DelayedIncrement;
  useSuffixes_ = binding.UseSuffixes;
  TLbSpeedButton& b = scrollButton_;
  b.SetBounds(spinBounds.left, spinBounds.top, spinBounds.Width(), spinBounds.Height());
  b.SetColor(kSpinFace);
  b.SetLightColor(kSpinLight);
  b.SetShadowColor(spinShadow);
  b.SetSpacing(0);
  b.OnMouseEnter = [this](TControl&) { spin_.PointerEnter(); };
  b.OnMouseExit = [this](TControl&) { spin_.PointerLeave(); };
  b.OnMouseMove = [this](TControl&, TShiftState, int, int y) { spin_.PointerMove(y); };
  b.OnMouseDown = [this](TControl&, TMouseButton button, TShiftState, int, int) {
    if (button == TMouseButton::Left) spin_.Press();
  };
  b.OnMouseUp = [this](TControl&, TMouseButton button, TShiftState, int, int) {
    if (button == TMouseButton::Left) spin_.Release();
  };
  spin_.SetSize(spinBounds.Width(), spinBounds.Height());
  ShowSpinPicture();
  // ShowValue ends in TextChanged, which reads numeric_ and the button's left and width, so these
  // must be set by now.
  if (onGetValue_) ShowValue(onGetValue_());
  bigValue_ = binding.BigValue;
}

void TInplacedEdit::BindText(std::string text, TOnSetText onSetText, TOnFocusChange onEnter,
                             TOnFocusChange onExit) {
  text_.SetText(text);
  TextChanged();
  onSetText_ = std::move(onSetText);
  onEnter_ = std::move(onEnter);
  onExit_ = std::move(onExit);
}

void TInplacedEdit::ShowSpinPicture() {
  scrollButton_.SetGlyph(TPicture::FromResource(spin_.PictureName()));
  scrollButton_.SetNumGlyphs(1);
  view_->Changed();
}

void TInplacedEdit::Open() {
  text_.SelectAll();  // the edit box selects its text when it takes the focus
  view_->Changed();
  // Taking the focus comes last, when the callbacks are bound and FocusEntered can already reach
  // onEnter_.
  view_->TakeFocus();
}

std::unique_ptr<TInplacedEdit> TInplacedEdit::NumericWithLabel(std::unique_ptr<TInplacedEditView> view,
                                                               int aLeft, int aTop, int aWidth, int aHeight,
                                                               TColor aColor, std::string aLabel,
                                                               TExpDirection ExpDirection,
                                                               TNumericBinding binding) {
  std::unique_ptr<TInplacedEdit> e(
      new TInplacedEdit(std::move(view), aLeft, aTop, aWidth, aHeight, aColor, ExpDirection));
  e->label_ = std::move(aLabel);
  // Read before binding is moved from below. Here the button is square and lies to the right of
  // aWidth, not inside it.
  const int button = binding.OnIncrement ? aHeight : 0;
  const int left = aLeft + aWidth;
  e->BindNumeric(std::move(binding), {left, aTop, left + button, aTop + aHeight}, kSpinShadow);
  e->Open();
  return e;
}

std::unique_ptr<TInplacedEdit> TInplacedEdit::CompactNumeric(std::unique_ptr<TInplacedEditView> view, int aLeft,
                                                             int aTop, int aWidth, int aHeight,
                                                             TNumericBinding binding) {
  const int button = binding.OnIncrement ? CompactButtonWidth(aHeight) : 0;
  // The button is taken out of aWidth: 60 wide and 16 high gives a button of 15 * 11 / 15 = 11 and
  // an edit box of 49. With edNone neither moves later.
  std::unique_ptr<TInplacedEdit> e(
      new TInplacedEdit(std::move(view), aLeft, aTop, aWidth - button, aHeight, clWhite, edNone));
  e->bevel_ = TEditorBevel::Tile;
  const int left = aLeft + aWidth - button;
  // The button starts one pixel lower than the edit box, which gives it the height less one that
  // its width was worked out from.
  e->BindNumeric(std::move(binding), {left, aTop + 1, left + button, aTop + aHeight}, kCompactSpinShadow);
  e->Open();
  return e;
}

std::unique_ptr<TInplacedEdit> TInplacedEdit::NumericInRect(std::unique_ptr<TInplacedEditView> view,
                                                            const TRect& Rect, TNumericBinding binding) {
  const int button = binding.OnIncrement ? CompactButtonWidth(Rect.Height()) : 0;
  std::unique_ptr<TInplacedEdit> e(new TInplacedEdit(std::move(view), Rect.left, Rect.top,
                                                     Rect.Width() - button, Rect.Height(), clWhite, edNone));
  e->bevel_ = TEditorBevel::Flat;
  e->BindNumeric(std::move(binding), {Rect.right - button, Rect.top, Rect.right, Rect.bottom}, kSpinShadow);
  e->Open();
  return e;
}

std::unique_ptr<TInplacedEdit> TInplacedEdit::TextWithLabel(std::unique_ptr<TInplacedEditView> view, int aLeft,
                                                            int aTop, int aWidth, int aHeight, TColor aColor,
                                                            std::string aText, std::string aLabel,
                                                            TExpDirection ExpDirection, TOnSetText OnSetText,
                                                            TOnFocusChange OnEnter, TOnFocusChange OnExit) {
  std::unique_ptr<TInplacedEdit> e(
      new TInplacedEdit(std::move(view), aLeft, aTop, aWidth, aHeight, aColor, ExpDirection));
  e->label_ = std::move(aLabel);
  e->BindText(std::move(aText), std::move(OnSetText), std::move(OnEnter), std::move(OnExit));
  e->Open();
  return e;
}

std::unique_ptr<TInplacedEdit> TInplacedEdit::TextInRect(std::unique_ptr<TInplacedEditView> view,
                                                         const TRect& Rect, std::string aText,
                                                         TOnSetText OnSetText) {
  std::unique_ptr<TInplacedEdit> e(new TInplacedEdit(std::move(view), Rect.left, Rect.top, Rect.Width(),
                                                     Rect.Height(), clWhite, edNone));
  e->bevel_ = TEditorBevel::Flat;
  e->BindText(std::move(aText), std::move(OnSetText), {}, {});
  e->Open();
  return e;
}

TColor TInplacedEdit::FontColor() const {
  const TColor rgb = ColorToRGB(color_);
  // The weighted sum runs from 0 to 1530. Pure red gives 510 and gets white text; pure green gives
  // 765 and gets black.
  return 2 * RedOf(rgb) + 3 * GreenOf(rgb) + BlueOf(rgb) <= 638 ? clWhite : clBlack;
}

void TInplacedEdit::Close(bool PreserveInput) {
  // Must be set before the focus moves, because FocusLost reads it. Passing true also cancels an
  // earlier discard.
  discardData_ = !PreserveInput;
  view_->RestoreFocus();
}

std::optional<double> TInplacedEdit::Decode() const { return DecodeString(text_.Text(), bigValue_); }

void TInplacedEdit::ShowValue(double value) {
  text_.SetText(EditorValueText(value, useSuffixes_));
  text_.CaretToEnd();
  TextChanged();
}

// Each step starts from the number as shown, so what the user has typed counts, and a text that
// does not decode is left alone. With delayed increments the new value is only shown here, and
// EndIncrement hands it over.
void TInplacedEdit::Increment(int Rate) {
  if (!onIncrement_) return;
  const std::optional<double> decoded = Decode();
  if (!decoded) return;
  double value = *decoded;
  onIncrement_(value, Rate);
  if (!delayedIncrement_) {
    if (onSetValue_) onSetValue_(value);
    // Reads the value back so that the editor shows what the owner made of it, which may differ
    // from what was set.
    if (onGetValue_) value = onGetValue_();
  }
  ShowValue(value);
}

void TInplacedEdit::EndIncrement() {
  // Without the delay, Increment has already set the value at each step, so there is nothing left
  // to hand over.
  if (!onSetValue_ || !delayedIncrement_) return;
  const std::optional<double> decoded = Decode();
  if (!decoded) return;
  double value = *decoded;
  onSetValue_(value);
  if (onGetValue_) value = onGetValue_();
  ShowValue(value);
}

bool TInplacedEdit::KeyDown(int key) {
  // Stepping keys are tried first. In a text editor they fall through to the default case and are
  // reported as not taken.
  if (numeric_ && onIncrement_ && RateOf(key) != 0) {
    Increment(RateOf(key));
    return true;
  }
  switch (key) {
    case kKeyReturn:
      // Leaves discardData_ as it is, so the FocusLost that follows normally commits; Escape sets
      // it first.
      view_->RestoreFocus();
      return true;
    case kKeyEscape:
      discardData_ = true;
      view_->RestoreFocus();
      return true;
    case kKeyLeft: text_.CaretKey(TLineText::TCaretKey::Left); break;
    case kKeyRight: text_.CaretKey(TLineText::TCaretKey::Right); break;
    case kKeyHome: text_.CaretKey(TLineText::TCaretKey::Home); break;
    case kKeyEnd: text_.CaretKey(TLineText::TCaretKey::End); break;
    case kKeyDelete:
      if (text_.CaretKey(TLineText::TCaretKey::Delete)) TextChanged();
      break;
    default: return false;
  }
  view_->Changed();
  return true;
}

void TInplacedEdit::KeyUp(int key) {
  // Holding a stepping key repeats KeyDown; with delayed increments the owner hears of the value
  // once the key comes up.
  if (numeric_ && onIncrement_ && RateOf(key) != 0) EndIncrement();
}

// The numeric editor's own handling of a typed character; false hands it to the edit box.
bool TInplacedEdit::TypeNumeric(char32_t c) {
  // A multiplier of 1 means the character is no prefix key. Any other one finishes the input: 4.7
  // with a multiplier of 1000 sets 4700 and closes the editor.
  const double multiplier = PrefixMultiplier(c, bigValue_);
  if (multiplier != 1) {
    const std::optional<double> value = Decode();
    // onSetValue_ is known to be set, as KeyPress checks it before calling. A product that
    // overflows to infinity is not passed on, but the editor still closes.
    if (value && std::isfinite(*value * multiplier)) onSetValue_(*value * multiplier);
    // Keeps FocusLost from committing the unscaled number over the one just set.
    discardData_ = true;
    view_->RestoreFocus();
    return true;
  }
  // The minus key toggles the sign wherever the caret is: 12 becomes -12, and a second press gives
  // 12 again. The caret moves along with its character; a caret of -1, from in front of the sign,
  // is clamped to 0 by SetSelection.
  if (c == U'-') {
    std::u32string rest = text_.WithoutSelection();
    int caret = text_.SelStart();
    if (!rest.empty() && rest.front() == U'-') {
      rest.erase(0, 1);
      --caret;
    } else {
      rest.insert(rest.begin(), U'-');
      ++caret;
    }
    text_.SetChars(std::move(rest));
    text_.SetSelection(caret, 0);
    TextChanged();
    return true;
  }
  // A comma counts as a point. A second point is swallowed and leaves text and selection alone,
  // but one typed over a selection holding the old point is accepted.
  if (c == U'.' || c == U',') {
    std::u32string rest = text_.WithoutSelection();
    if (rest.find(U'.') == std::u32string::npos) {
      // Must be read before SetChars, which puts the caret back to 0.
      const int caret = text_.SelStart();
      rest.insert(static_cast<std::size_t>(caret), 1, U'.');
      text_.SetChars(std::move(rest));
      text_.SetSelection(caret + 1, 0);
      TextChanged();
    }
    return true;
  }
  // Only digits and backspace go on to the edit box; every other character is swallowed here.
  return !(c >= U'0' && c <= U'9') && c != 8;
}

void TInplacedEdit::KeyPress(char32_t c) {
  if (closed_) return;
  // The filter depends on onSetValue_, not on numeric_: a numeric editor without that callback
  // takes characters as plain text.
  if (onSetValue_ && TypeNumeric(c)) return;
  if (text_.Type(c)) TextChanged();
  view_->Changed();
}

// Pasted text does not pass through TypeNumeric, so a numeric editor may hold text that is no
// number; Decode then yields nothing and no value is set.
void TInplacedEdit::Paste(std::string_view text) {
  if (text_.Insert(text)) TextChanged();
}

void TInplacedEdit::PasteKey(std::string_view clipboardText) {
  if (!onSetValue_) Paste(clipboardText);
}

void TInplacedEdit::SetSelection(int start, int length) { text_.SetSelection(start, length); }

// Every change of the text has to end here, or the box keeps its old width. The added 0 leaves
// room for the next character, and storing the width back is what keeps the box from shrinking.
void TInplacedEdit::TextChanged() {
  const TEditorSpan span = WidenEditor(expDirection_, {left_, width_, scrollButton_.Left()},
                                       view_->TextWidth(text_.Text() + "0"), view_->ParentWidth(),
                                       numeric_, scrollButton_.Width());
  left_ = span.left;
  width_ = span.width;
  if (numeric_) scrollButton_.SetLeft(span.buttonLeft);
  view_->Changed();
}

void TInplacedEdit::FocusEntered() {
  if (onEnter_) onEnter_();
}

void TInplacedEdit::FocusLost() {
  if (closed_) return;
  // Set before any callback runs, so a further focus loss caused by one of them cannot commit a
  // second time.
  closed_ = true;
  // Runs before the commit, and also when the input is discarded.
  if (onExit_) onExit_();
  if (!discardData_) {
    if (onSetText_) onSetText_(text_.Text());
    if (onSetValue_)
      if (const std::optional<double> value = Decode()) onSetValue_(*value);
  }
  // Dropping the callbacks keeps a late key or spin event from setting a value after the close.
  onSetText_ = nullptr;
  onSetValue_ = nullptr;
  // Stays last, because the holder may free the editor in answer.
  if (freeRequest_) freeRequest_();
}

void TInplacedEdit::ParentResized() {
  try {
    // Closes as an ordinary focus loss does, so the input is committed unless a discard was
    // already set.
    view_->RestoreFocus();
  } catch (...) {
    // The parent is being rearranged; a focus change that fails there must not stop it.
  }
}

}  // namespace orbel
