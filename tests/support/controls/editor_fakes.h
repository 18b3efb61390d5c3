#pragma once
// Headless window-system sides of the in-place editor and list, and a main loop on a manual
// clock for their deferred freeing and the spin button's repeat timer.
#include "controls/editors/inplaced_edit.h"
#include "controls/editors/inplaced_list_box.h"
#include "controls/recording_canvas.h"
#include "controls/soft_keys/edit_soft_key.h"
#include "platform/poll_event_loop.h"
#include "support/scoped_locale_multiplier.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace orbel::test {

// Every character is 6 pixels wide, as a fixed rule for layout tests.
inline constexpr int kCharWidth = 6;

inline int CharCount(std::string_view text) {
  int n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The platform's focus: giving it back makes the editor lose it at once, as the platform
// would report.
struct FakeFocus {
  bool editorHasFocus = false;
  int restores = 0;
  int changes = 0;
};

class FakeEditView final : public TInplacedEditView {
public:
  FakeEditView(FakeFocus& focus, int parentWidth) : focus_(focus), parentWidth_(parentWidth) {}
  void Bind(TInplacedEdit& editor) override { editor_ = &editor; }
  void TakeFocus() override {
    focus_.editorHasFocus = true;
    editor_->FocusEntered();
  }
  void RestoreFocus() override {
    ++focus_.restores;
    if (!focus_.editorHasFocus) return;
    focus_.editorHasFocus = false;
    editor_->FocusLost();
  }
  int TextWidth(std::string_view text) override { return kCharWidth * CharCount(text); }
  int ParentWidth() override { return parentWidth_; }
  void Changed() override { ++focus_.changes; }

private:
  FakeFocus& focus_;
  int parentWidth_;
  TInplacedEdit* editor_ = nullptr;
};

class FakeListView final : public TInplacedListBoxView {
public:
  explicit FakeListView(FakeFocus& focus) : focus_(focus) {}
  void Bind(TInplacedListBox& list) override { list_ = &list; }
  void TakeFocus() override { focus_.editorHasFocus = true; }
  void RestoreFocus() override {
    ++focus_.restores;
    if (!focus_.editorHasFocus) return;
    focus_.editorHasFocus = false;
    list_->FocusLost();
  }
  int TextWidth(std::string_view text) override { return kCharWidth * CharCount(text); }
  int ItemHeight() override { return 13; }
  void Changed() override {}

private:
  FakeFocus& focus_;
  TInplacedListBox* list_ = nullptr;
};

// The main loop of one test on a manual clock.
// The edit keys' host of the key tests: fake editor views, and a key painted once on a
// recording canvas so that its second line's box is known.
class PaintingKeyEditorHost final : public TEditKeyHost {
public:
  std::unique_ptr<TInplacedEditView> NewEditorView() override { return std::make_unique<FakeEditView>(focus, 400); }
  void PaintNow(TKivSpeedButton& key) override {
    TRecordingCanvas canvas;
    key.Paint(canvas);
  }
  FakeFocus focus;
};

class ManualMainLoop {
public:
  ManualMainLoop() { platform::installMainLoop(&loop); }
  ~ManualMainLoop() { platform::installMainLoop(nullptr); }
  // Runs what is posted and due now.
  void Pump() { loop.processEvents(platform::Duration::zero()); }
  // Lets the given time pass, running the timers that fall due on the way.
  void Wait(std::chrono::milliseconds ms) { loop.processEvents(ms); }
  long long NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(loop.now().time_since_epoch()).count();
  }
  platform::PollEventLoop loop{platform::PollEventLoop::ClockKind::Manual};
};

}  // namespace orbel::test
