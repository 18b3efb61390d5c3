#pragma once
// The title button of a soft-key bar (TKivButton): a focusable control with a caption and a
// second line that holds the keyboard focus for its bar, shows a back mark when it has a Link
// and brings the linked (parent) bar to the front when clicked.
#include "controls/control.h"
#include "controls/soft_keys/soft_key_painting.h"

#include <functional>
#include <string>

namespace orbel {

class TKivButtonBar;

using TKeyEvent = std::function<void(TControl& sender, int key, TShiftState shift)>;

class TKivButton : public TControl {
public:
  TKivButton();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  const std::string& SubCaption() const { return subCaption_; }
  void SetSubCaption(const std::string& v);
  TColor FocusColor() const { return focusColor_; }
  void SetFocusColor(TColor v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  // The button's own flag: greys the text and ignores clicks, but the button keeps taking the
  // mouse and the keyboard.
  void SetEnabled(bool v) override;
  // The parent menu; not owned.
  TKivButtonBar* Link() const { return link_; }
  void SetLink(TKivButtonBar* v);
  const TPicture& Glyph() const { return glyph_; }
  // Also sets NumGlyphs to the picture's width div its height (0 for an empty picture).
  void SetGlyph(const TPicture& v);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int v);
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  TKivButtonStyle Style() const { return style_; }
  void SetStyle(TKivButtonStyle v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);

  void Paint(TCanvas& canvas);

  void Click() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;
  void DoFocusChanged(bool focused) override;

  // A key went down while the button has the focus (every key, Tab, arrows, Enter and Escape
  // included); fires OnKeyDown.
  void KeyDown(int key, TShiftState shift);
  TKeyEvent OnKeyDown;
  // The button took the focus. When the focus came from outside its bar, the bar's own OnEnter
  // fires first.
  TNotifyEvent OnEnter;

  bool IsDown() const { return down_; }
  bool CursorOnButton() const { return cursorOnButton_; }

protected:
  bool AcceptsMouse() const override { return true; }
  bool ClicksItself() const override { return true; }

private:
  std::string caption_, subCaption_;
  TColor focusColor_ = 0xA07060;
  bool checked_ = false;
  TKivButtonBar* link_ = nullptr;
  TPicture glyph_;
  int numGlyphs_ = 0;
  int spacing_ = 2;
  TKivButtonStyle style_ = bsNormal;
  bool wordWrap_ = false;
  bool down_ = false;
  bool cursorOnButton_ = false;
};

}  // namespace orbel
