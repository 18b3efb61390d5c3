#pragma once
// The in-place editor of an edit soft key and the click rules around it: a click with the
// editor open commits and closes it; otherwise the key's own click runs and a new editor
// opens. An editor that closed and went while the key was held down (the press took the
// focus from it) makes the click that completes on release do nothing, so that click never
// reopens it.
#include "controls/canvas.h"
#include "controls/editors/inplaced_edit.h"
#include "controls/editors/short_lived.h"

#include <functional>
#include <memory>

namespace orbel {

// Where an edit key's editor opens, from the key's bounds and its sub-caption box (in key
// coordinates): the numeric editor 2 pixels around the box, the text editor 2 pixels inside.
TRect NumericEditorBounds(const TRect& key, const TRect& subCaption);
TRect TextEditorBounds(const TRect& key, const TRect& subCaption);

class TEditKeyEditor {
public:
  // keyHeldDown: whether the key's mouse button is down at this moment.
  explicit TEditKeyEditor(std::function<bool()> keyHeldDown);

  TInplacedEdit* Editor() const { return editor_.get(); }
  bool IsOpen() const { return editor_.get() != nullptr; }
  bool InhibitNext() const { return inhibitNext_; }

  // Keeps a new editor.
  void Hold(std::unique_ptr<TInplacedEdit> editor) { editor_.Hold(std::move(editor)); }

  // The key's click handling: keyClick is the soft key's own click (selection, OnClick),
  // beginEdit opens the editor.
  void Click(const std::function<void()>& keyClick, const std::function<void()>& beginEdit);

private:
  void Removed();

  std::function<bool()> keyHeldDown_;
  bool inhibitNext_ = false;
  TShortLived<TInplacedEdit> editor_{[this] { Removed(); }};
};

}  // namespace orbel
