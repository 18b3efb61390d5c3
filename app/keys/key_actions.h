#pragma once
// The key-action table: the handler of every action the page table names (a key's click, its
// value triple or text, a value key's mouse-down, a page's events). Handlers are grouped by
// feature; each feature fills its actions in one registration function, and the list of
// registrations is in key_features.cpp. An action without a handler does nothing: its key only
// opens its link.
#include <array>
#include <functional>
#include <string>

#include "app/keys/key_context.h"
#include "app/keys/page_table.h"
#include "controls/control.h"

namespace orbel {

class TKivSpeedButton;
class TKivEditButton;
class TKivTextButton;
class TKivButtonBar;

using KeyClickHandler = void (*)(const KeyContext& ctx, TKivSpeedButton& key);
using KeyGetValueHandler = double (*)(const KeyContext& ctx, TKivEditButton& key);
using KeySetValueHandler = void (*)(const KeyContext& ctx, TKivEditButton& key, double value);
using KeyIncrementHandler = void (*)(const KeyContext& ctx, TKivEditButton& key, double& value, int rate);
using KeyTextHandler = void (*)(const KeyContext& ctx, TKivTextButton& key, const std::string& text);
using KeyMouseDownHandler = void (*)(const KeyContext& ctx, TKivEditButton& key, TMouseButton button, TShiftState shift,
                                     int x, int y);
// A page event (show, hide, enter, click) or the title key's click or enter.
using PageEventHandler = void (*)(const KeyContext& ctx, TKivButtonBar& page);

// What one action runs; an action fills the slots of its kind only.
struct KeyActionHandlers {
  KeyClickHandler click = nullptr;
  KeyGetValueHandler getValue = nullptr;
  KeySetValueHandler setValue = nullptr;
  KeyIncrementHandler increment = nullptr;
  KeyTextHandler setText = nullptr;
  KeyMouseDownHandler mouseDown = nullptr;
  PageEventHandler pageEvent = nullptr;
  bool Empty() const {
    return !click && !getValue && !setValue && !increment && !setText && !mouseDown && !pageEvent;
  }
};

class KeyActionTable {
public:
  // A registration function opens its own feature before it sets actions.
  void BeginFeature(KeyFeature feature);
  // Each registers an action of the open feature. An action registered before, one of another
  // feature, None, a null handler or a set without an open feature throw std::logic_error.
  void SetClick(KeyAction action, KeyClickHandler handler);
  // The value triple; the increment may be null (the editor then has no spin button).
  void SetValue(KeyAction action, KeyGetValueHandler get, KeySetValueHandler set, KeyIncrementHandler increment);
  // The stepping rules of the main value keys belong to the stepping feature, whichever feature
  // a key's get and set belong to: only its registration sets an increment on its own, and it
  // runs last in the list, after the triples it completes. A second increment, or one on an
  // action that holds a click, text or page handler, throws std::logic_error.
  void SetIncrement(KeyAction action, KeyIncrementHandler handler);
  void SetText(KeyAction action, KeyTextHandler handler);
  void SetMouseDown(KeyAction action, KeyMouseDownHandler handler);
  void SetPageEvent(KeyAction action, PageEventHandler handler);
  // Puts handlers on an action whatever it held, unchecked: tables of tests built over the
  // program's.
  void Replace(KeyAction action, const KeyActionHandlers& handlers);

  const KeyActionHandlers& Get(KeyAction action) const { return handlers_.at(static_cast<std::size_t>(action)); }
  bool HasHandler(KeyAction action) const { return !Get(action).Empty(); }

private:
  KeyActionHandlers& Open(KeyAction action);

  std::array<KeyActionHandlers, kKeyActionCount> handlers_{};
  KeyFeature feature_{};
  bool featureOpen_ = false;
};

// Every feature's handlers, registered once per process.
const KeyActionTable& KeyActions();

// The one way every key action runs: the call is made and true answered when it ran to its
// end. An EAbort ends the action silently (a log line names it); any other failure is shown in
// the standard error box. A key's link opens after its click only when the click answered true.
bool DispatchKeyAction(KeyAction action, const std::function<void()>& call);

}  // namespace orbel
