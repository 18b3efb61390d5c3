/*
 * Fills a table of handler slots, one for each key action, and runs a single action inside an
 * exception guard. BeginFeature names the feature that later Set calls are checked against; all of
 * them but SetIncrement reach their slot through Open, which hands out only an empty slot of that
 * feature. A breach of the rules throws std::logic_error while the table is being filled.
 * DispatchKeyAction does not read the table: its caller passes the call in ready made.
 */
#include "app/keys/key_actions.h"

#include <cstdio>
#include <exception>
#include <stdexcept>

#include "foundation/abort.h"
#include "foundation/alerts/message_boxes.h"

namespace orbel {

// Nothing closes a feature: it stays open until the next call replaces it.
void KeyActionTable::BeginFeature(KeyFeature feature) {
  feature_ = feature;
  featureOpen_ = true;
}

KeyActionHandlers& KeyActionTable::Open(KeyAction action) {
  const std::string name = KeyActionName(action);
  if (action == KeyAction::None) throw std::logic_error("a handler for no action");
  if (!featureOpen_) throw std::logic_error("handler of " + name + " set outside a feature's registration");
  const KeyFeature feature = KeyActionRowOf(action).feature;
  if (feature != feature_)
    throw std::logic_error(name + " belongs to the feature " + KeyFeatureName(feature) + ", not " +
                           KeyFeatureName(feature_));
  KeyActionHandlers& slot = handlers_[static_cast<std::size_t>(action)];
  if (!slot.Empty()) throw std::logic_error(name + " is registered twice");
  return slot;
}

namespace {

template <class F>
F HandlerGiven(F handler, KeyAction action) {
  if (!handler) throw std::logic_error(std::string("null handler for ") + KeyActionName(action));
  return handler;
}

}  // namespace

// The right side of the assignment is evaluated first, so a null handler throws before Open looks
// at the slot.
void KeyActionTable::SetClick(KeyAction action, KeyClickHandler handler) { Open(action).click = HandlerGiven(handler, action); }

void KeyActionTable::SetValue(KeyAction action, KeyGetValueHandler get, KeySetValueHandler set,
                              KeyIncrementHandler increment) {
  // Get and set are tested before the slot is opened, so a null one leaves it empty; the increment
  // goes in untested because null is allowed.
  HandlerGiven(get, action);
  HandlerGiven(set, action);
  KeyActionHandlers& slot = Open(action);
  slot.getValue = get;
  slot.setValue = set;
  slot.increment = increment;
}

void KeyActionTable::SetIncrement(KeyAction action, KeyIncrementHandler handler) {
  const std::string name = KeyActionName(action);
  if (action == KeyAction::None) throw std::logic_error("an increment for no action");
  if (!featureOpen_ || feature_ != KeyFeature::stepping)
    throw std::logic_error("the increment of " + name + " set outside the stepping feature's registration");
  // Open cannot serve here: it refuses a filled slot and an action of another feature. An
  // increment set before its triple would fill the slot and make the later SetValue throw.
  KeyActionHandlers& slot = handlers_[static_cast<std::size_t>(action)];
  if (slot.increment) throw std::logic_error(name + " has an increment already");
  if (slot.click || slot.setText || slot.pageEvent || slot.mouseDown)
    throw std::logic_error(name + " is no value action");
  slot.increment = HandlerGiven(handler, action);
}

void KeyActionTable::SetText(KeyAction action, KeyTextHandler handler) { Open(action).setText = HandlerGiven(handler, action); }

void KeyActionTable::SetMouseDown(KeyAction action, KeyMouseDownHandler handler) {
  Open(action).mouseDown = HandlerGiven(handler, action);
}

void KeyActionTable::SetPageEvent(KeyAction action, PageEventHandler handler) {
  Open(action).pageEvent = HandlerGiven(handler, action);
}

void KeyActionTable::Replace(KeyAction action, const KeyActionHandlers& handlers) {
  // The bounds are still kept: at() throws std::out_of_range for an action beyond the table.
  handlers_.at(static_cast<std::size_t>(action)) = handlers;
}

bool DispatchKeyAction(KeyAction action, const std::function<void()>& call) {
  try {
    call();
    return true;
  } catch (const EAbort& e) {
    std::fprintf(stderr, "orbel: key action %s ended: %s\n", KeyActionName(action), e.what());
  } catch (const std::exception& e) {
    ShowErrorBox(e.what());
  }
  return false;
}

}  // namespace orbel
