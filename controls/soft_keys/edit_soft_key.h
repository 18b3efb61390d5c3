#pragma once
// Edit soft keys: soft keys whose second line holds a value that is changed in place. A click
// opens an in-place editor exactly over the second line, bound to the key's value events; a
// second click commits and closes it. TKivEditButton edits numbers, TKivTextButton texts.
#include "controls/editors/inplaced_edit.h"
#include "controls/soft_keys/edit_key_editor.h"
#include "controls/soft_keys/soft_key.h"

#include <memory>

namespace orbel {

class TKivSpeedButton;

// What edit keys need of the window system: the side of a new editor (its parent is the
// key's bar), and an immediate paint of a key that has never been painted, so that its
// second line's box is known.
class TEditKeyHost {
public:
  virtual ~TEditKeyHost() = default;
  virtual std::unique_ptr<TInplacedEditView> NewEditorView() = 0;
  virtual void PaintNow(TKivSpeedButton& key) = 0;
};

class TKivCustomEdit : public TKivSpeedButton {
public:
  TKivCustomEdit();

  // Not owned; without a host no editor opens. The program's bar widget installs it.
  void SetEditorHost(TEditKeyHost* host) { host_ = host; }
  TEditKeyHost* EditorHost() const { return host_; }

  // The open editor, or none.
  TInplacedEdit* InplacedEdit() const { return editor_.Editor(); }

  // Opens the editor over the second line unless one is open.
  virtual void BeginEdit() = 0;
  void Execute() override;
  void Click() override;

protected:
  // The second line's box, painting the key first when it has never been painted.
  TRect SubCaptionBox();
  void Hold(std::unique_ptr<TInplacedEdit> editor) { editor_.Hold(std::move(editor)); }

private:
  TEditKeyHost* host_ = nullptr;
  TEditKeyEditor editor_;
};

class TKivEditButton : public TKivCustomEdit {
public:
  bool DelayedIncrement() const { return delayedIncrement_; }
  void SetDelayedIncrement(bool v) { delayedIncrement_ = v; }
  bool UseSufficses() const { return useSufficses_; }
  void SetUseSufficses(bool v) { useSufficses_ = v; }
  bool BigValue() const { return bigValue_; }
  void SetBigValue(bool v) { bigValue_ = v; }

  void BeginEdit() override;

  TOnGetValue OnGetValue;
  TOnSetValue OnSetValue;
  TOnIncrement OnIncrement;  // without it the editor has no spin button

private:
  bool delayedIncrement_ = false;
  bool useSufficses_ = true;
  bool bigValue_ = false;
};

class TKivTextButton : public TKivCustomEdit {
public:
  void BeginEdit() override;

  TOnSetText OnSetText;
  TNotifyEvent OnEnter;  // the key is the sender
  TNotifyEvent OnExit;
};

}  // namespace orbel
