#pragma once
// The short-lived edit box that opens over a soft key, a grid cell or a readout: a number
// with SI-prefix keys or a free text, stepped with the arrow keys or its spin button,
// committed when it loses the focus; then it asks its holder (short_lived.h) to free it.
//
// The logic is here; the window-system side (the edit box on the screen, its caption label,
// the spin button's face, the keyboard focus) is a TInplacedEditView, which delivers the
// window's key, pointer and focus events to the editor and shows its state.
#include "controls/canvas.h"
#include "controls/colors.h"
#include "controls/editors/editor_widening.h"
#include "controls/editors/line_text.h"
#include "controls/editors/spin_repeat.h"
#include "controls/flat_button.h"
#include "controls/key_codes.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orbel {

using TOnGetValue = std::function<double()>;
using TOnSetValue = std::function<void(double Value)>;
using TOnIncrement = std::function<void(double& Value, int Rate)>;
using TOnSetText = std::function<void(const std::string& Value)>;
using TOnSelect = std::function<void(int Value)>;
using TOnFocusChange = std::function<void()>;

class TInplacedEdit;

class TInplacedEditView {
public:
  virtual ~TInplacedEditView() = default;
  // The view delivers its window's events to this editor from now on.
  virtual void Bind(TInplacedEdit& editor) = 0;
  virtual void TakeFocus() = 0;
  // Gives the focus back to the window that had it when the editor was made, or, when that
  // window has gone, takes it from the editor; either way the editor's FocusLost follows.
  virtual void RestoreFocus() = 0;
  // Pixel width of a text in the caption label's font.
  virtual int TextWidth(std::string_view text) = 0;
  virtual int ParentWidth() = 0;
  // The editor's text, caret, bounds or spin picture changed.
  virtual void Changed() = 0;
};

// What a numeric editor is bound to.
struct TNumericBinding {
  bool UseSuffixes = true;
  bool DelayedIncrement = false;
  bool BigValue = false;
  TOnGetValue OnGetValue;
  TOnSetValue OnSetValue;
  TOnIncrement OnIncrement;  // without it, no spin button
};

// The frame the view draws around the edit box.
enum class TEditorBevel { None, Tile, Flat };

class TInplacedEdit {
public:
  // The five forms: numeric or text with a caption label at a position, compact numeric at a
  // position (the numeric soft keys), numeric or text over a rectangle (table cells).
  static std::unique_ptr<TInplacedEdit> NumericWithLabel(std::unique_ptr<TInplacedEditView> view, int aLeft,
                                                         int aTop, int aWidth, int aHeight, TColor aColor,
                                                         std::string aLabel, TExpDirection ExpDirection,
                                                         TNumericBinding binding);
  static std::unique_ptr<TInplacedEdit> CompactNumeric(std::unique_ptr<TInplacedEditView> view, int aLeft,
                                                       int aTop, int aWidth, int aHeight,
                                                       TNumericBinding binding);
  static std::unique_ptr<TInplacedEdit> NumericInRect(std::unique_ptr<TInplacedEditView> view, const TRect& Rect,
                                                      TNumericBinding binding);
  static std::unique_ptr<TInplacedEdit> TextWithLabel(std::unique_ptr<TInplacedEditView> view, int aLeft,
                                                      int aTop, int aWidth, int aHeight, TColor aColor,
                                                      std::string aText, std::string aLabel,
                                                      TExpDirection ExpDirection, TOnSetText OnSetText,
                                                      TOnFocusChange OnEnter, TOnFocusChange OnExit);
  static std::unique_ptr<TInplacedEdit> TextInRect(std::unique_ptr<TInplacedEditView> view, const TRect& Rect,
                                                   std::string aText, TOnSetText OnSetText);

  ~TInplacedEdit();
  TInplacedEdit(const TInplacedEdit&) = delete;
  TInplacedEdit& operator=(const TInplacedEdit&) = delete;

  // Gives the focus back, which closes the editor: with commit when PreserveInput is set.
  void Close(bool PreserveInput);

  // ---- events from the view ----
  // A key before character translation (controls/key_codes.h); true when the editor took it
  // (it then arrives as no character).
  bool KeyDown(int key);
  void KeyUp(int key);
  // A typed character after translation.
  void KeyPress(char32_t c);
  // Text pasted by the platform's clipboard command (a context menu or program call).
  void Paste(std::string_view text);
  // The paste key (Ctrl+V) with the clipboard's text: a numeric editor drops it as it drops
  // every control character; a text editor pastes.
  void PasteKey(std::string_view clipboardText);
  // The view's selection changed by the pointer.
  void SetSelection(int start, int length);
  void FocusEntered();
  void FocusLost();
  void ParentResized();
  // The spin button: a flat button whose pointer events the editor hears (its widget passes
  // them on); zero wide without OnIncrement, absent in text editors.
  TLbSpeedButton& ScrollButton() { return scrollButton_; }
  const TSpinRepeat& SpinState() const { return spin_; }

  // ---- state the view shows ----
  std::string Text() const { return text_.Text(); }
  const TLineText& Line() const { return text_; }
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  TColor Color() const { return color_; }
  // White on dark editor colours, else black.
  TColor FontColor() const;
  const std::string& LabelText() const { return label_; }
  TEditorBevel Bevel() const { return bevel_; }
  bool IsNumeric() const { return numeric_; }
  bool HasSpinButton() const { return numeric_; }  // numeric editors have one, maybe 0 wide
  TRect SpinButtonBounds() const { return numeric_ ? scrollButton_.BoundsRect() : TRect{}; }
  std::string SpinPicture() const { return spin_.PictureName(); }
  bool Closed() const { return closed_; }
  bool DiscardData() const { return discardData_; }

  // The holder's way of freeing the editor once it has closed.
  void SetFreeRequest(std::function<void()> request) { freeRequest_ = std::move(request); }

private:
  TInplacedEdit(std::unique_ptr<TInplacedEditView> view, int left, int top, int width, int height, TColor color,
                TExpDirection direction);
  void BindNumeric(TNumericBinding binding, TRect spinBounds, TColor spinShadow);
  void ShowSpinPicture();
  void BindText(std::string text, TOnSetText onSetText, TOnFocusChange onEnter, TOnFocusChange onExit);
  void Open();

  std::optional<double> Decode() const;
  void Increment(int Rate);
  void EndIncrement();
  void ShowValue(double value);
  bool TypeNumeric(char32_t c);
  void TextChanged();

  std::unique_ptr<TInplacedEditView> view_;
  TLineText text_;
  int left_, top_, width_, height_;
  TColor color_;
  std::string label_;
  TExpDirection expDirection_;
  TEditorBevel bevel_ = TEditorBevel::None;

  bool numeric_ = false;
  TLbSpeedButton scrollButton_;
  TSpinRepeat spin_;

  bool delayedIncrement_ = false;
  bool useSuffixes_ = true;
  bool bigValue_ = false;
  bool discardData_ = false;
  bool closed_ = false;
  TOnGetValue onGetValue_;
  TOnSetValue onSetValue_;
  TOnIncrement onIncrement_;
  TOnSetText onSetText_;
  TOnFocusChange onEnter_, onExit_;
  std::function<void()> freeRequest_;
};

}  // namespace orbel
