/*
 * Places an edit key's editor and decides what a click on the key does, using a flag that a
 * vanishing editor sets and the next click consumes.
 */
#include "controls/soft_keys/edit_key_editor.h"

namespace orbel {

TRect NumericEditorBounds(const TRect& key, const TRect& subCaption) {
  // With the key at 100 and the box from 10 to 60, the editor spans 108 to 160.
  const int left = key.left + subCaption.left - 2;
  const int top = key.top + subCaption.top - 2;
  return {left, top, left + subCaption.Width() + 2, top + subCaption.Height() + 2};
}

TRect TextEditorBounds(const TRect& key, const TRect& subCaption) {
  // The same key and box give 110 to 158 here.
  const int left = key.left + subCaption.left;
  const int top = key.top + subCaption.top;
  return {left, top, left + subCaption.Width() - 2, top + subCaption.Height() - 2};
}

TEditKeyEditor::TEditKeyEditor(std::function<bool()> keyHeldDown) : keyHeldDown_(std::move(keyHeldDown)) {}

void TEditKeyEditor::Click(const std::function<void()>& keyClick, const std::function<void()>& beginEdit) {
  if (TInplacedEdit* editor = editor_.get()) {
    editor->Close(true);
  } else if (!inhibitNext_) {
    keyClick();
    beginEdit();
  }
  // Cleared last on each path, also after Close, so one press suppresses one click at most.
  inhibitNext_ = false;
}

void TEditKeyEditor::Removed() {
  if (keyHeldDown_ && keyHeldDown_()) inhibitNext_ = true;
}

}  // namespace orbel
