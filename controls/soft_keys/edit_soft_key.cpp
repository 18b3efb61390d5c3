/*
 * Joins a soft key to its in-place editor: the click goes through the editor's click rules, which
 * run the plain key click and then BeginEdit. BeginEdit places the editor over the second line, in
 * the coordinates of the key's bar, and hands it to the key to hold.
 */
#include "controls/soft_keys/edit_soft_key.h"

#include "controls/soft_keys/soft_key_bar.h"

namespace orbel {

TKivCustomEdit::TKivCustomEdit() : editor_([this] { return IsDown(); }) {}

void TKivCustomEdit::Execute() {
  // Selecting the key can move the focus to the bar's title, so this is skipped while an editor is
  // open; the click below then commits that editor.
  if (!editor_.IsOpen())
    if (TKivButtonBar* bar = ParentBar()) {
      bar->SetTopmost(true);
      SetSelected(true);
    }
  if (Enabled()) Click();
}

void TKivCustomEdit::Click() {
  editor_.Click([this] { TKivSpeedButton::Click(); }, [this] { BeginEdit(); });
}

TRect TKivCustomEdit::SubCaptionBox() {
  // A width of 0 stands for a key not painted yet, as painting sets the box. Without a host it is
  // returned as it is.
  if (SubCaptRect().Width() == 0 && host_) host_->PaintNow(*this);
  return SubCaptRect();
}

void TKivEditButton::BeginEdit() {
  if (InplacedEdit() || !EditorHost()) return;
  const TRect r = NumericEditorBounds(BoundsRect(), SubCaptionBox());
  TNumericBinding binding;
  binding.UseSuffixes = useSufficses_;
  binding.DelayedIncrement = delayedIncrement_;
  binding.BigValue = bigValue_;
  binding.OnGetValue = OnGetValue;
  binding.OnSetValue = OnSetValue;
  binding.OnIncrement = OnIncrement;
  Hold(TInplacedEdit::CompactNumeric(EditorHost()->NewEditorView(), r.left, r.top, r.Width(), r.Height(),
                                     std::move(binding)));
}

void TKivTextButton::BeginEdit() {
  if (InplacedEdit() || !EditorHost()) return;
  const TRect r = TextEditorBounds(BoundsRect(), SubCaptionBox());
  // OnEnter and OnExit are looked up when they fire, so a handler set after the editor opened
  // still runs.
  Hold(TInplacedEdit::TextWithLabel(
      EditorHost()->NewEditorView(), r.left, r.top, r.Width(), r.Height(), clWhite, SubCaption(), "", edNone,
      OnSetText, [this] { if (OnEnter) OnEnter(*this); }, [this] { if (OnExit) OnExit(*this); }));
}

}  // namespace orbel
