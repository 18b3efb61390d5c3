#pragma once
// One soft key (TKivSpeedButton): a windowless key with a caption, a second line, a check mark
// or radio bullet, a link mark when it opens a sub-menu and break lines between groups.
// Pressing selects it; clicking runs its click event and opens its Link bar. Edit keys derive
// from it.
#include "controls/control.h"
#include "controls/soft_keys/soft_key_painting.h"

#include <string>

namespace orbel {

class TKivButtonBar;

class TKivSpeedButton : public TControl {
public:
  TKivSpeedButton();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  const std::string& SubCaption() const { return subCaption_; }
  void SetSubCaption(const std::string& v);
  const std::string& ShortSubCaption() const { return shortSubCaption_; }
  void SetShortSubCaption(const std::string& v);
  bool ExportSubCaption() const { return exportSubCaption_; }
  void SetExportSubCaption(bool v);
  TColor SelectColor() const { return selectColor_; }
  void SetSelectColor(TColor v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool v);
  bool Selected() const { return selected_; }
  void SetSelected(bool v);
  bool Selectable() const { return selectable_; }
  void SetSelectable(bool v);
  // The bar opened on a click; not owned (bars live as long as the form holding them).
  TKivButtonBar* Link() const { return link_; }
  void SetLink(TKivButtonBar* v);
  TBreakType Break() const { return break_; }
  void SetBreak(TBreakType v);
  TBreakType BreakHide() const { return breakHide_; }
  void SetBreakHide(TBreakType v);
  TColor BreakColor() const { return breakColor_; }
  void SetBreakColor(TColor v);
  TKivButtonStyle Style() const { return style_; }
  void SetStyle(TKivButtonStyle v);
  const TPicture& Glyph() const { return glyph_; }
  // A picture is taken as it is (NumGlyphs unchanged); an empty one also sets NumGlyphs to 0.
  void SetGlyph(const TPicture& v);
  int NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(int v);
  int Margin() const { return margin_; }
  void SetMargin(int v);
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);

  // Index in the parent bar's key list; 0 when absent or without a bar parent.
  int Ordinal() const;
  // The parent when it is a bar.
  TKivButtonBar* ParentBar() const;

  // The key's face into (0, 0, Width, Height) of the canvas, whose brush is the parent's.
  virtual void Paint(TCanvas& canvas);
  // Runs the key as if it had been pressed: its bar to the front, the key selected, then its
  // click when enabled.
  virtual void Execute();

  void Click() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoMouseEnter() override;
  void DoMouseLeave() override;

  // The second line's box as last painted, in key coordinates.
  TRect SubCaptRect() const { return subCaptRect_; }
  // The left mouse button went down on the key and has not come up.
  bool IsDown() const { return down_; }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  // The program's action of the key, run on a click before OnClick; false (it failed) ends the
  // click there, so the link does not open.
  std::function<bool(TKivSpeedButton& key)> OnAction;

protected:
  void Changed();
  void SetSubCaptRect(const TRect& r) { subCaptRect_ = r; }
  // The face arguments of this key as Paint passes them (height: the face's).
  TKivFace Face(int faceHeight) const;

private:
  // Store, fire OnChange and repaint, when the text changed.
  void SetText(std::string& field, const std::string& v);

  std::string caption_, subCaption_, shortSubCaption_;
  bool exportSubCaption_ = true;
  TColor selectColor_;
  bool checked_ = false;
  bool radioItem_ = false;
  bool selected_ = false;
  bool selectable_ = true;
  TKivButtonBar* link_ = nullptr;
  TBreakType break_ = btNone;
  TBreakType breakHide_ = btNone;
  TColor breakColor_ = 0xC08070;
  TKivButtonStyle style_ = bsNormal;
  TPicture glyph_;
  int numGlyphs_ = 0;
  int margin_ = 2;
  int spacing_ = 2;
  bool wordWrap_ = false;
  bool down_ = false;
  TRect subCaptRect_;
};

}  // namespace orbel
